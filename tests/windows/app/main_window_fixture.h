#pragma once
// The fixture of the main window's tests: the real main window, created hidden by
// createMainWindow with its registered class, and a fresh DemoState and camera navigator.

#include "app/win32/application.h"
#include "scene/camera_navigation.h"
#include "scene/demo_state.h"
#include "test_window.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

// Pumps this thread's messages until `done` holds or a minute has passed; a limit that only
// detects a hang.
template <typename Condition>
bool pumpUntil(Condition done) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > 60000) {
            return false;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        pumpPendingMessages();
    }
    return true;
}

// A hook of `kind` (WH_CALLWNDPROC, WH_CALLWNDPROCRET) on this thread's windows, for as long as
// this object lives.
class ThreadMessageHook {
public:
    ThreadMessageHook(int kind, HOOKPROC procedure)
        : hook_(SetWindowsHookExA(kind, procedure, nullptr, GetCurrentThreadId())) {}
    ~ThreadMessageHook() {
        if (hook_ != nullptr) {
            UnhookWindowsHookEx(hook_);
        }
    }
    ThreadMessageHook(const ThreadMessageHook&) = delete;
    ThreadMessageHook& operator=(const ThreadMessageHook&) = delete;

    bool installed() const { return hook_ != nullptr; }

private:
    HHOOK hook_;
};

// Another thread's window, shown and made the foreground one as another program's would be, for
// as long as this object lives; that thread pumps its messages meanwhile.
class ForegroundThief {
public:
    ForegroundThief() : done_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
        if (done_ == nullptr) {
            return;
        }
        thread_ = std::thread([done = done_] {
            TestWindow other(0, 0, 200, 100, WS_POPUP);
            ShowWindow(other.handle(), SW_SHOW);
            SetForegroundWindow(other.handle());
            while (MsgWaitForMultipleObjects(1, &done, FALSE, INFINITE, QS_ALLINPUT) !=
                   WAIT_OBJECT_0) {
                pumpPendingMessages();
            }
        });
    }
    ~ForegroundThief() {
        if (done_ != nullptr) {
            SetEvent(done_);
            thread_.join();
            CloseHandle(done_);
        }
    }
    ForegroundThief(const ForegroundThief&) = delete;
    ForegroundThief& operator=(const ForegroundThief&) = delete;

    bool started() const { return done_ != nullptr; }

private:
    HANDLE done_;
    std::thread thread_;
};

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        demoState = DemoState{};
        cameraNavigator = CameraNavigator{};
        windowClass = mainWindowClass(GetModuleHandleA(nullptr));
        ASSERT_NE(RegisterClassExA(&windowClass), 0);
        window = createMainWindow(windowClass);
        ASSERT_NE(window, nullptr);
        demoState.mainWindow = window;
    }
    void TearDown() override {
        if (IsWindow(window)) {
            DestroyWindow(window);
        }
        pumpPendingMessages();
        UnregisterClassA(MAIN_WINDOW_CLASS, GetModuleHandleA(nullptr));
    }
    LRESULT typeCharacter(WPARAM code) { return SendMessageA(window, WM_CHAR, code, 1); }

    WNDCLASSEXA windowClass = {};
    HWND window = nullptr;
};
