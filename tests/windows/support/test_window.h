#pragma once
// A plain top-level test window of its own class, created hidden at a given place, destroyed with
// its class when the object goes.
//
// NOTE: keep test windows hidden unless a test needs them shown. Under Wine without a window
// manager, hiding or destroying a shown window waits two seconds for a manager that never answers.

#include <windows.h>

class TestWindow {
public:
    TestWindow(int x, int y, int width, int height, DWORD style = WS_OVERLAPPEDWINDOW,
               WNDPROC procedure = DefWindowProcA);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND handle() const { return window_; }

private:
    char className_[64];
    HWND window_ = nullptr;
};

// Dispatches every message queued for this thread, without waiting.
void pumpPendingMessages();
