// The main window minimised and restored, activated and deactivated, by the system's own calls,
// with the activation messages the system sends for them. These tests run with nothing beside
// them: they take the foreground, and another test's window taking it would change what they see.

#include "main_window_fixture.h"
#include "scene/demo_state.h"
#include "test_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The wParam of every WM_ACTIVATE the main window got while recording.
std::vector<WPARAM> activations;
HWND activationWatchedWindow = nullptr;

LRESULT CALLBACK recordActivations(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->hwnd == activationWatchedWindow &&
        sent->message == WM_ACTIVATE) {
        activations.push_back(sent->wParam);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class MainWindowActivation : public MainWindow {
protected:
    void SetUp() override {
        MainWindow::SetUp();
        activations.clear();
        activationWatchedWindow = window;
        ASSERT_TRUE(hook_.installed());
    }
    void TearDown() override {
        activationWatchedWindow = nullptr;
        MainWindow::TearDown();
    }
    // The window shown and in the foreground, as the program's start leaves it.
    void showActive() {
        ShowWindow(window, SW_SHOWNORMAL);
        SetForegroundWindow(window);
        pumpPendingMessages();
        ASSERT_EQ(GetForegroundWindow(), window);
        ASSERT_TRUE(demoState.isActive);
    }
    // Whether the system sent `wParam` since the recording began, saying what it sent if not.
    static ::testing::AssertionResult sent(WPARAM wParam) {
        if (std::find(activations.begin(), activations.end(), wParam) != activations.end()) {
            return ::testing::AssertionSuccess();
        }
        std::ostringstream text;
        text << std::hex << "no WM_ACTIVATE with 0x" << wParam << "; seen:";
        for (WPARAM each : activations) {
            text << " 0x" << each;
        }
        return ::testing::AssertionFailure() << text.str();
    }
    // A window of another class, shown, that takes the activation when asked.
    struct OtherWindow {
        OtherWindow() { ShowWindow(window.handle(), SW_SHOWNOACTIVATE); }
        TestWindow window{0, 0, 200, 100, WS_POPUP};
    };
    // The window minimised while active, and `other` then taking the activation from it: the
    // system tells the window it loses the activation with the minimised flag set.
    void minimiseAndLoseTheActivationTo(OtherWindow& other) {
        ShowWindow(window, SW_MINIMIZE);
        pumpPendingMessages();
        ASSERT_TRUE(IsIconic(window));
        SetForegroundWindow(other.window.handle());
        pumpPendingMessages();
        ASSERT_TRUE(sent(MAKEWPARAM(WA_INACTIVE, 1)));
    }

    ThreadMessageHook hook_{WH_CALLWNDPROC, recordActivations};
};

// A window minimised while active is told it loses the activation with the minimised flag set:
// on Windows at once (SW_MINIMIZE activates the next window), under Wine once another window
// takes the activation (Wine keeps the minimised window active until then). Either way it stops
// drawing. Activated again while still minimised (ALT+TAB to it), it is told so with the flag
// set too, and it is active: restored, it draws.
TEST_F(MainWindowActivation, TheMinimisedFlagChangesNothingOfTheActivation) {
    showActive();
    OtherWindow other;
    ASSERT_NO_FATAL_FAILURE(minimiseAndLoseTheActivationTo(other));
    EXPECT_FALSE(demoState.isActive);

    activations.clear();
    SetForegroundWindow(window);
    pumpPendingMessages();
    ASSERT_TRUE(IsIconic(window));
    ASSERT_TRUE(sent(MAKEWPARAM(WA_ACTIVE, 1)));
    EXPECT_TRUE(demoState.isActive);

    ShowWindow(window, SW_RESTORE);
    pumpPendingMessages();
    EXPECT_FALSE(IsIconic(window));
    EXPECT_TRUE(demoState.isActive);
}

// A full-screen window minimised while active (the system's own minimise, not the program's
// giving way) stays a full-screen window, minimised, and comes back in full screen.
TEST_F(MainWindowActivation, MinimisedInFullScreenItComesBackInFullScreen) {
    showActive();
    SendMessageA(window, WM_SYSKEYDOWN, VK_RETURN, 1 << 29);
    ASSERT_TRUE(demoState.isFullscreen);
    SetForegroundWindow(window);
    pumpPendingMessages();
    ASSERT_TRUE(demoState.isActive);
    OtherWindow other;
    ASSERT_NO_FATAL_FAILURE(minimiseAndLoseTheActivationTo(other));
    EXPECT_FALSE(demoState.isActive);
    EXPECT_TRUE(demoState.isFullscreen);
    EXPECT_TRUE(IsIconic(window));

    SetForegroundWindow(window);
    pumpPendingMessages();

    ShowWindow(window, SW_RESTORE);
    pumpPendingMessages();
    EXPECT_FALSE(IsIconic(window));
    EXPECT_TRUE(demoState.isActive);
    RECT frame = {0, 0, 0, 0};
    GetWindowRect(window, &frame);
    const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    EXPECT_TRUE(EqualRect(&frame, &screen));
}

// A window that is active and minimised (SW_SHOWMINIMIZED leaves it so, as Wine's SW_MINIMIZE
// does) has no keyboard focus, so the system sends it every key as a system key, ALT held or not.
// A plain ENTER is no ALT+ENTER.
TEST_F(MainWindowActivation, APlainEnterToAMinimisedActiveWindowIsNoAltEnter) {
    showActive();
    ShowWindow(window, SW_SHOWMINIMIZED);
    pumpPendingMessages();
    ASSERT_TRUE(IsIconic(window));
    ASSERT_EQ(GetForegroundWindow(), window);
    ASSERT_EQ(GetFocus(), nullptr);

    INPUT keys[2] = {};
    keys[0].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = VK_RETURN;
    keys[1] = keys[0];
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ASSERT_EQ(SendInput(2, keys, sizeof(INPUT)), 2u);
    const DWORD start = GetTickCount();
    MSG message = {};
    bool keyUpSeen = false;
    bool sentAsSystemKey = false;
    // The messages as the program's loop takes them, until ENTER's release has been handled.
    while (!keyUpSeen && GetTickCount() - start < 60000) {
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            continue;
        }
        sentAsSystemKey |= message.message == WM_SYSKEYDOWN && message.wParam == VK_RETURN;
        keyUpSeen = (message.message == WM_SYSKEYUP || message.message == WM_KEYUP) &&
                    message.wParam == VK_RETURN;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    ASSERT_TRUE(keyUpSeen) << "ENTER never reached the window";
    ASSERT_TRUE(sentAsSystemKey) << "ENTER came as a plain key";
    pumpPendingMessages();
    EXPECT_FALSE(demoState.isFullscreen);
    EXPECT_TRUE(demoState.useShaders); // and no ENTER for the pipeline either
}

} // namespace
