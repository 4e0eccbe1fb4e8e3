/*
 * Sets up the window and message handling for the bench programs. Closing runs through the queue:
 * ESC posts WM_CLOSE, default handling destroys the window, WM_DESTROY posts WM_QUIT, and
 * pumpMessages returns false. showPinned needs the demoState.mainWindow that createReferenceWindow
 * stores.
 */
#include "reference_window.h"

#include "app/win32/application.h"
#include "scene/demo_state.h"

namespace {

LRESULT CALLBACK referenceWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_CHAR:
        if (wParam == 27) {
            PostMessageA(window, WM_CLOSE, 0, 0);
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

bool createReferenceWindow(HINSTANCE instance, const char* className, const char* title) {
    WNDCLASSEXA windowClass = mainWindowClass(instance);
    windowClass.lpfnWndProc = referenceWindowProc;
    windowClass.lpszClassName = className;
    if (!RegisterClassExA(&windowClass)) {
        return false;
    }
    demoState.mainWindow = createMainWindow(windowClass);
    if (!demoState.mainWindow) {
        // Undoes the registration above, so a failed call leaves no class behind; after success
        // the caller unregisters it.
        UnregisterClassA(className, instance);
        return false;
    }
    SetWindowTextA(demoState.mainWindow, title);
    return true;
}

void showPinned(int showCommand) {
    pinToSingleProcessor();
    ShowWindow(demoState.mainWindow, showCommand);
    UpdateWindow(demoState.mainWindow);
}

bool pumpMessages(int& exitCode) {
    MSG message = {};
    // PeekMessageA returns at once on an empty queue, so the caller's frames never wait for input.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            exitCode = static_cast<int>(message.wParam);
            return false;
        }
        // Makes the WM_CHAR that the ESC test relies on.
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return true;
}
