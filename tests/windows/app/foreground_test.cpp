// The main window in full screen losing the activation, where the foreground window decides.
// These tests run with nothing beside them: another test's window taking the foreground would
// change what they see.

#include "app/win32/window_procedure.h"
#include "base/startup_error.h"
#include "font/win32/gl_font.h"
#include "gl/win32/rendering_context.h"
#include "import_patch.h"
#include "main_window_fixture.h"
#include "scene/demo_state.h"
#include "test_window.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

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

    {
        ForegroundThief thief;
        ASSERT_TRUE(thief.started());
        pumpUntil([this] { return IsIconic(window) != FALSE; });
    }
    EXPECT_TRUE(IsIconic(window));
    EXPECT_FALSE(demoState.isActive);
    EXPECT_TRUE(demoState.isFullscreen);
}

// The cursor's confinement, asked for by this program, recorded and passed on. An empty record
// stands for a release (a null rectangle).
std::vector<RECT> clipRequests;
ImportPatch* clipCursorPatch = nullptr;

BOOL WINAPI recordingClipCursor(const RECT* rect) {
    clipRequests.push_back(rect != nullptr ? *rect : RECT{0, 0, 0, 0});
    return clipCursorPatch->original<decltype(ClipCursor)>()(rect);
}

RECT virtualScreen() {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
            top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

class MainWindowLeavingFullScreen : public MainWindow {
protected:
    void SetUp() override {
        MainWindow::SetUp();
        clipRequests.clear();
        clipCursorPatch = &clipCursor_;
        ASSERT_TRUE(clipCursor_.ready());
        ShowWindow(window, SW_SHOW);
        SetForegroundWindow(window);
        pumpPendingMessages();
        clipRequests.clear();
    }
    void TearDown() override {
        ClipCursor(nullptr);
        MainWindow::TearDown();
        clipCursorPatch = nullptr;
    }
    void altEnter() {
        SendMessageA(window, WM_SYSKEYDOWN, VK_RETURN, 1 << 29);
        pumpPendingMessages();
    }

    ImportPatch clipCursor_{"user32.dll", "ClipCursor", recordingClipCursor};
};

// Wine confines the cursor to a foreground window that covers the screen and kept that after the
// window had left full screen (under openbox the mouse no longer reached the window). After the
// return the cursor is released: no confinement is left, and the last thing the program asked
// of the cursor was its release.
TEST_F(MainWindowLeavingFullScreen, ReleasesTheCursorAfterTheReturn) {
    altEnter();
    ASSERT_TRUE(demoState.isFullscreen);
    altEnter();
    ASSERT_FALSE(demoState.isFullscreen);
    RECT clip = {0, 0, 0, 0};
    ASSERT_TRUE(GetClipCursor(&clip));
    const RECT screen = virtualScreen();
    EXPECT_TRUE(EqualRect(&clip, &screen))
        << "the cursor is confined to (" << clip.left << ", " << clip.top << ")-(" << clip.right
        << ", " << clip.bottom << ")";
    ASSERT_FALSE(clipRequests.empty()) << "the cursor was not released";
    const RECT released = {0, 0, 0, 0};
    EXPECT_TRUE(EqualRect(&clipRequests.back(), &released)) << "the last request confines it";
}

// Another program's confinement of the cursor to less than the screen is none of the full-screen
// window's: leaving full screen leaves it as it was.
TEST_F(MainWindowLeavingFullScreen, LeavesAnotherProgramsConfinementAlone) {
    altEnter();
    ASSERT_TRUE(demoState.isFullscreen);
    const RECT others = {10, 20, 210, 120};
    ASSERT_TRUE(clipCursorPatch->original<decltype(ClipCursor)>()(&others));
    RECT before = {0, 0, 0, 0};
    ASSERT_TRUE(GetClipCursor(&before));
    ASSERT_TRUE(EqualRect(&before, &others))
        << "confined to (" << before.left << ", " << before.top << ")-(" << before.right << ", "
        << before.bottom << ")";
    altEnter();
    ASSERT_FALSE(demoState.isFullscreen);
    RECT clip = {0, 0, 0, 0};
    ASSERT_TRUE(GetClipCursor(&clip));
    EXPECT_TRUE(EqualRect(&clip, &others))
        << "the cursor is confined to (" << clip.left << ", " << clip.top << ")-(" << clip.right
        << ", " << clip.bottom << ")";
    EXPECT_TRUE(clipRequests.empty()) << "the program changed another program's confinement";
}

// The foreground as the program sees it, played by the tests below: `foregroundEarly` (no
// window, or the desktop window) for the first `foregroundEarlyCalls` questions, then
// `foregroundLater` (null: no window ever). With `activationBackTo` set, the activation comes
// back to that window with the last early answer, as the window manager gives the focus back.
int foregroundCalls = 0;
int foregroundEarlyCalls = 0;
HWND foregroundEarly = nullptr;
HWND foregroundLater = nullptr;
HWND activationBackTo = nullptr;

HWND WINAPI playedForegroundWindow() {
    foregroundCalls += 1;
    if (foregroundCalls == foregroundEarlyCalls && activationBackTo != nullptr) {
        PostMessageA(activationBackTo, WM_ACTIVATE, WA_ACTIVE, 0);
    }
    return foregroundCalls <= foregroundEarlyCalls ? foregroundEarly : foregroundLater;
}

// The intervals of the timers the program starts, passed on as they are.
std::vector<UINT> timerIntervals;
ImportPatch* setTimerPatch = nullptr;

UINT_PTR WINAPI recordingSetTimer(HWND window, UINT_PTR id, UINT interval, TIMERPROC function) {
    timerIntervals.push_back(interval);
    return setTimerPatch->original<decltype(SetTimer)>()(window, id, interval, function);
}

// What the foreground can say before the activation has gone anywhere: no window, or Wine's
// desktop window.
enum class NoAnswer { NoWindow, DesktopWindow };

HWND foregroundFor(NoAnswer answer) {
    return answer == NoAnswer::DesktopWindow ? GetDesktopWindow() : nullptr;
}

class MainWindowLosingTheActivationToNoWindow : public MainWindow {
protected:
    void SetUp() override {
        MainWindow::SetUp();
        foregroundCalls = 0;
        foregroundEarlyCalls = 0;
        foregroundEarly = nullptr;
        foregroundLater = nullptr;
        activationBackTo = nullptr;
        timerIntervals.clear();
        setTimerPatch = &setTimer_;
        ASSERT_TRUE(foreground_.ready());
        ASSERT_TRUE(setTimer_.ready());
    }
    void TearDown() override {
        MainWindow::TearDown();
        setTimerPatch = nullptr;
    }
    // Full screen, then a deactivation that names no window, and the look it posts.
    void enterFullScreenAndLoseTheActivation() {
        SendMessageA(window, WM_SYSKEYDOWN, VK_RETURN, 1 << 29);
        ASSERT_TRUE(demoState.isFullscreen);
        SendMessageA(window, WM_ACTIVATE, WA_INACTIVE, 0);
        pumpPendingMessages();
        ASSERT_GE(foregroundCalls, 1) << "the deactivation was not looked at";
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

    ImportPatch foreground_{"user32.dll", "GetForegroundWindow", playedForegroundWindow};
    ImportPatch setTimer_{"user32.dll", "SetTimer", recordingSetTimer};
};

class MainWindowLosingTheActivationToNoAnswer : public MainWindowLosingTheActivationToNoWindow,
                                                public ::testing::WithParamInterface<NoAnswer> {};

INSTANTIATE_TEST_SUITE_P(Foreground, MainWindowLosingTheActivationToNoAnswer,
                         ::testing::Values(NoAnswer::NoWindow, NoAnswer::DesktopWindow),
                         [](const ::testing::TestParamInfo<NoAnswer>& info) {
                             return info.param == NoAnswer::DesktopWindow ? "DesktopWindow"
                                                                          : "NoWindow";
                         });

// On a busy machine the look posted by the deactivation can come while another thread's window
// is still on its way to the foreground: the window gives way once it is there, before the
// deactivation has settled.
TEST_P(MainWindowLosingTheActivationToNoAnswer, GivesWayOnceAnotherWindowIsInTheForeground) {
    TestWindow other(0, 0, 200, 100, WS_POPUP);
    foregroundEarly = foregroundFor(GetParam());
    foregroundEarlyCalls = 3;
    foregroundLater = other.handle();
    enterFullScreenAndLoseTheActivation();
    EXPECT_TRUE(pumpUntil([this] { return IsIconic(window) != FALSE; }));
    EXPECT_EQ(foregroundCalls, 4) << "gave way before another window was in the foreground, "
                                     "or only once the deactivation had settled";
    EXPECT_TRUE(demoState.isFullscreen);
    pumpUntilTheQuestionsEnd();
}

// Under mutter the second entry into full screen hands the activation to Wine's desktop window
// while the manager remaps the window, and back about a tenth of a second later. Coming back
// within the three seconds the deactivation takes to settle, it leaves the window in full screen:
// here the desktop window answers the posted look and 28 more, a tenth of a second apart, and the
// activation is back with the 29th.
TEST_P(MainWindowLosingTheActivationToNoAnswer, StaysInFullScreenWhenTheActivationComesBack) {
    foregroundEarly = foregroundFor(GetParam());
    foregroundEarlyCalls = 30;
    foregroundLater = window;
    activationBackTo = window;
    enterFullScreenAndLoseTheActivation();
    pumpUntilTheQuestionsEnd();
    EXPECT_EQ(foregroundCalls, 30) << "went on looking once the window was active again";
    EXPECT_FALSE(IsIconic(window));
    EXPECT_TRUE(demoState.isActive);
    EXPECT_TRUE(demoState.isFullscreen);
    EXPECT_EQ(timerIntervals, std::vector<UINT>{100});
}

// With no answer for good (a UAC prompt or a lock on Windows, a program outside Wine under Wine),
// the deactivation has settled three seconds after the posted look: the posted look and thirty
// more, a tenth of a second apart, and the last one minimises the window, which then stops asking.
TEST_P(MainWindowLosingTheActivationToNoAnswer, MinimisesOnceTheDeactivationHasSettled) {
    foregroundEarly = foregroundFor(GetParam());
    foregroundEarlyCalls = 1000000;
    enterFullScreenAndLoseTheActivation();
    EXPECT_FALSE(IsIconic(window)) << "minimised at the first look";
    EXPECT_TRUE(pumpUntil([this] { return IsIconic(window) != FALSE; }))
        << "stayed in full screen with the activation gone for good";
    EXPECT_EQ(foregroundCalls, 31) << "the deactivation settled after another number of looks";
    EXPECT_EQ(timerIntervals, std::vector<UINT>{100}) << "the looks came at another interval";
    EXPECT_TRUE(demoState.isFullscreen);
    EXPECT_FALSE(demoState.isActive);
    pumpUntilTheQuestionsEnd();
    EXPECT_EQ(foregroundCalls, 31);
}

// The activation coming back (the window manager giving the focus back) ends the looking: the
// window, once active again, never gives way to a window that comes to the foreground later.
TEST_F(MainWindowLosingTheActivationToNoWindow, StopsLookingOnceActiveAgain) {
    TestWindow other(0, 0, 200, 100, WS_POPUP);
    foregroundEarlyCalls = 1;
    foregroundLater = other.handle();
    enterFullScreenAndLoseTheActivation();
    SendMessageA(window, WM_ACTIVATE, WA_ACTIVE, 0);
    pumpUntilTheQuestionsEnd();
    EXPECT_EQ(foregroundCalls, 1);
    EXPECT_FALSE(IsIconic(window));
    EXPECT_TRUE(demoState.isActive);
    EXPECT_TRUE(demoState.isFullscreen);
}

// The main window with its rendering context and an overlay font drawing into it.
class MainWindowDrawingText : public MainWindow {
protected:
    void SetUp() override {
        MainWindow::SetUp();
        try {
            createRenderingContext();
        } catch (const StartupError& error) {
            FAIL() << error.what();
        }
        ASSERT_TRUE(font.create("Arial", 10));
    }
    void TearDown() override {
        font.destroy();
        destroyRenderingContext();
        MainWindow::TearDown();
    }
    // The pixels across and down that the text's projection spans.
    SIZE projectedSize() {
        font.begin();
        GLfloat projection[16] = {};
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        font.end();
        return {static_cast<LONG>(2.0f / projection[0] + 0.5f),
                static_cast<LONG>(-2.0f / projection[5] + 0.5f)};
    }

    OverlayFont font;
};

// While another program's window is in front (the moments of a switch) the demo can still draw a
// frame; its text is laid out for its own window all the same, not for the one in front.
TEST_F(MainWindowDrawingText, TheTextIsLaidOutForTheMainWindowWhileAnotherIsInTheForeground) {
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    pumpPendingMessages();
    RECT client = {};
    ASSERT_TRUE(GetClientRect(window, &client));

    ForegroundThief thief;
    ASSERT_TRUE(thief.started());
    ASSERT_TRUE(pumpUntil([this] {
        const HWND front = GetForegroundWindow();
        return front != nullptr && front != window;
    }));
    RECT other = {};
    ASSERT_TRUE(GetClientRect(GetForegroundWindow(), &other));
    ASSERT_NE(other.right, client.right);

    const SIZE projected = projectedSize();
    EXPECT_EQ(projected.cx, client.right);
    EXPECT_EQ(projected.cy, client.bottom);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
