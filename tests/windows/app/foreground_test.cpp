// The main window in full screen losing the activation, where the foreground window decides.
// These tests run with nothing beside them: another test's window taking the foreground would
// change what they see.

#include "app/win32/window_procedure.h"
#include "main_window_fixture.h"
#include "scene/demo_state.h"
#include "test_window.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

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
    // A generous limit that only detects a hang.
    const DWORD start = GetTickCount();
    while (!IsIconic(window) && GetTickCount() - start < 60000) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        pumpPendingMessages();
    }
    SetEvent(done);
    thief.join();
    CloseHandle(done);
    EXPECT_TRUE(IsIconic(window));
    EXPECT_FALSE(demoState.isActive);
    EXPECT_TRUE(demoState.isFullscreen);
}

} // namespace
