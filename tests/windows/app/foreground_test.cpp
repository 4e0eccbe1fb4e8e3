// The main window in full screen losing the activation, where the foreground window decides.
// These tests run with nothing beside them: another test's window taking the foreground would
// change what they see.

#include "app/win32/window_procedure.h"
#include "import_patch.h"
#include "main_window_fixture.h"
#include "scene/demo_state.h"
#include "test_window.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Pumps the window's messages until `done` holds or a minute has passed; a limit that only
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

// Under a window manager Wine's own remapping of the window on the switch to full screen takes
// the activation away for a moment, with a deactivation that names no window; the window gets
// it back. That must not minimise the window.
TEST_F(MainWindow, AFullScreenWindowThatStaysInTheForegroundIsNotMinimised) {
    SendMessageA(window, WM_SYSKEYDOWN, VK_RETURN, 1 << 29);
    ASSERT_TRUE(demoState.isFullscreen);
    ASSERT_EQ(GetForegroundWindow(), window);
    SendMessageA(window, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(demoState.isActive);
    pumpPendingMessages();
    EXPECT_FALSE(IsIconic(window));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(demoState.isFullscreen);
}

// Another thread's window taking the activation: the deactivation may name no window, and the
// full-screen window still gives way once the other window is in the foreground.
TEST_F(MainWindow, AnotherThreadsWindowTakingTheActivationMinimisesAFullScreenWindow) {
    SendMessageA(window, WM_SYSKEYDOWN, VK_RETURN, 1 << 29);
    ASSERT_TRUE(demoState.isFullscreen);
    ASSERT_EQ(GetForegroundWindow(), window);

    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(done, nullptr);
    std::thread thief([done] {
        TestWindow other(0, 0, 200, 100, WS_POPUP);
        ShowWindow(other.handle(), SW_SHOW);
        SetForegroundWindow(other.handle());
        while (MsgWaitForMultipleObjects(1, &done, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
            pumpPendingMessages();
        }
    });
    pumpUntil([this] { return IsIconic(window) != FALSE; });
    SetEvent(done);
    thief.join();
    CloseHandle(done);
    EXPECT_TRUE(IsIconic(window));
    EXPECT_FALSE(demoState.isActive);
    EXPECT_TRUE(demoState.isFullscreen);
}

// The foreground as the program sees it, played by the tests below: no window for the first
// `foregroundNoneCalls` questions, then `foregroundLater` (null: no window ever).
int foregroundCalls = 0;
int foregroundNoneCalls = 0;
HWND foregroundLater = nullptr;

HWND WINAPI playedForegroundWindow() {
    foregroundCalls += 1;
    return foregroundCalls <= foregroundNoneCalls ? nullptr : foregroundLater;
}

class MainWindowLosingTheActivationToNoWindow : public MainWindow {
protected:
    void SetUp() override {
        MainWindow::SetUp();
        foregroundCalls = 0;
        foregroundNoneCalls = 0;
        foregroundLater = nullptr;
        ASSERT_TRUE(patch_.ready());
    }
    // Full screen, then a deactivation that names no window, and the look it posts.
    void enterFullScreenAndLoseTheActivation() {
        SendMessageA(window, WM_SYSKEYDOWN, VK_RETURN, 1 << 29);
        ASSERT_TRUE(demoState.isFullscreen);
        SendMessageA(window, WM_ACTIVATE, WA_INACTIVE, 0);
        pumpPendingMessages();
        ASSERT_GE(foregroundCalls, 1) << "the deactivation was not looked at";
        ASSERT_FALSE(IsIconic(window));
    }
    // Pumps until the program has asked nothing for a second.
    void pumpUntilTheQuestionsEnd() {
        int asked = -1;
        DWORD since = GetTickCount();
        EXPECT_TRUE(pumpUntil([&] {
            if (foregroundCalls != asked) {
                asked = foregroundCalls;
                since = GetTickCount();
            }
            return GetTickCount() - since > 1000;
        })) << "the program kept asking for the foreground window";
    }

    ImportPatch patch_{"user32.dll", "GetForegroundWindow", playedForegroundWindow};
};

// On a busy machine the look posted by the deactivation can come while another thread's window
// is still on its way to the foreground: the window gives way once it is there.
TEST_F(MainWindowLosingTheActivationToNoWindow, GivesWayOnceAnotherWindowIsInTheForeground) {
    TestWindow other(0, 0, 200, 100, WS_POPUP);
    foregroundNoneCalls = 3;
    foregroundLater = other.handle();
    enterFullScreenAndLoseTheActivation();
    EXPECT_TRUE(pumpUntil([this] { return IsIconic(window) != FALSE; }));
    EXPECT_TRUE(demoState.isFullscreen);
    pumpUntilTheQuestionsEnd();
}

// With no window in the foreground for good (under Wine, a program outside Wine took the focus),
// the window stays in full screen and stops asking after a while.
TEST_F(MainWindowLosingTheActivationToNoWindow, StaysInFullScreenWhileNoWindowIsInTheForeground) {
    foregroundNoneCalls = 1000000;
    enterFullScreenAndLoseTheActivation();
    pumpUntilTheQuestionsEnd();
    EXPECT_GT(foregroundCalls, 1) << "the deactivation was looked at only once";
    EXPECT_FALSE(IsIconic(window));
    EXPECT_TRUE(demoState.isFullscreen);
}

// The activation coming back (the window manager giving the focus back) ends the looking: the
// window, once active again, never gives way to a window that comes to the foreground later.
TEST_F(MainWindowLosingTheActivationToNoWindow, StopsLookingOnceActiveAgain) {
    TestWindow other(0, 0, 200, 100, WS_POPUP);
    foregroundNoneCalls = 1;
    foregroundLater = other.handle();
    enterFullScreenAndLoseTheActivation();
    SendMessageA(window, WM_ACTIVATE, WA_ACTIVE, 0);
    pumpUntilTheQuestionsEnd();
    EXPECT_EQ(foregroundCalls, 1);
    EXPECT_FALSE(IsIconic(window));
    EXPECT_TRUE(demoState.isActive);
    EXPECT_TRUE(demoState.isFullscreen);
}

} // namespace
