/*
 * Registers a window class and creates one window of it, then takes them down in reverse order,
 * since a class cannot be unregistered while a window of it exists.
 */
#include "test_window.h"

#include <cstdio>

TestWindow::TestWindow(int x, int y, int width, int height, DWORD style, WNDPROC procedure) {
    // Each window gets a class of its own, so tests never share window procedures or class styles.
    static int serial = 0;
    std::snprintf(className_, sizeof className_, "VantorelTestWindow%d", ++serial);

    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    // The window keeps one device context for its life, so settings made on it last between GetDC
    // calls.
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = className_;
    RegisterClassExA(&windowClass);
    window_ = CreateWindowExA(0, className_, "Vantorel test", style, x, y, width, height, nullptr,
                              nullptr, windowClass.hInstance, nullptr);
}

TestWindow::~TestWindow() {
    if (window_) {
        DestroyWindow(window_);
        pumpPendingMessages();
    }
    UnregisterClassA(className_, GetModuleHandleA(nullptr));
}

void pumpPendingMessages() {
    MSG message;
    // A WM_QUIT is removed like any other message and does not end the loop; only an empty queue
    // does.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}
