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

#include <string>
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

// Two monitors, as the program sees them: the virtual screen and the cursor's confinement are
// played for the return from full screen; every other metric is the system's.
struct TwoMonitors {
    const char* name;
    RECT virtualScreen;
    RECT confinement;
    bool released;
};

bool playingTwoMonitors = false;
TwoMonitors played = {};
ImportPatch* metricsPatch = nullptr;
ImportPatch* clipPatch = nullptr;

int WINAPI playedSystemMetrics(int index) {
    if (playingTwoMonitors) {
        const RECT& screens = played.virtualScreen;
        switch (index) {
        case SM_XVIRTUALSCREEN:
            return screens.left;
        case SM_YVIRTUALSCREEN:
            return screens.top;
        case SM_CXVIRTUALSCREEN:
            return screens.right - screens.left;
        case SM_CYVIRTUALSCREEN:
            return screens.bottom - screens.top;
        default:
            break;
        }
    }
    return metricsPatch->original<decltype(GetSystemMetrics)>()(index);
}

BOOL WINAPI playedClipCursor(RECT* rect) {
    if (!playingTwoMonitors) {
        return clipPatch->original<decltype(GetClipCursor)>()(rect);
    }
    *rect = played.confinement;
    return TRUE;
}

// The primary monitor is the one the window covers in full screen, at the top left of the
// primary's coordinates; the other is to its right, or to its left, where coordinates are
// negative.
RECT primaryMonitor() {
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

std::vector<TwoMonitors> twoMonitorCases() {
    const RECT primary = primaryMonitor();
    const RECT rightOfIt = {0, 0, primary.right + 1280, primary.bottom + 256};
    const RECT leftOfIt = {-1280, 0, primary.right, primary.bottom};
    return {
        {"AnotherProgramsHoldOnThePrimaryWithASecondToTheRight", rightOfIt, primary, false},
        {"AnotherProgramsHoldOnThePrimaryWithASecondToTheLeft", leftOfIt, primary, false},
        {"NoHoldWithASecondToTheRight", rightOfIt, rightOfIt, true},
        {"NoHoldWithASecondToTheLeft", leftOfIt, leftOfIt, true},
    };
}

class MainWindowLeavingFullScreenOnTwoMonitors : public MainWindowLeavingFullScreen,
                                                 public ::testing::WithParamInterface<TwoMonitors> {
protected:
    // The patches are in place from here on, before the window is made.
    MainWindowLeavingFullScreenOnTwoMonitors() {
        metricsPatch = &metrics_;
        clipPatch = &clip_;
    }
    void SetUp() override {
        MainWindowLeavingFullScreen::SetUp();
        ASSERT_TRUE(metrics_.ready());
        ASSERT_TRUE(clip_.ready());
    }
    void TearDown() override {
        playingTwoMonitors = false;
        MainWindowLeavingFullScreen::TearDown();
    }

    ImportPatch metrics_{"user32.dll", "GetSystemMetrics", playedSystemMetrics};
    ImportPatch clip_{"user32.dll", "GetClipCursor", playedClipCursor};
};

INSTANTIATE_TEST_SUITE_P(Foreground, MainWindowLeavingFullScreenOnTwoMonitors,
                         ::testing::ValuesIn(twoMonitorCases()),
                         [](const ::testing::TestParamInfo<TwoMonitors>& info) {
                             return std::string(info.param.name);
                         });

// Leaving full screen on two monitors, the program ends the cursor's confinement only when it
// holds both monitors, the whole virtual screen (no confinement, or Wine's for the full-screen
// window): a confinement to the primary monitor alone is another program's, and stays.
TEST_P(MainWindowLeavingFullScreenOnTwoMonitors, EndsOnlyAConfinementThatHoldsBothMonitors) {
    altEnter();
    ASSERT_TRUE(demoState.isFullscreen);
    clipRequests.clear();
    played = GetParam();
    playingTwoMonitors = true;
    altEnter();
    playingTwoMonitors = false;
    ASSERT_FALSE(demoState.isFullscreen);
    if (!played.released) {
        EXPECT_TRUE(clipRequests.empty()) << "the program changed another program's confinement";
        return;
    }
    ASSERT_EQ(clipRequests.size(), 2u) << "no confinement that ends, then the release";
    // The virtual screen less one pixel column at one side, then the release.
    const RECT& screens = played.virtualScreen;
    const RECT& narrower = clipRequests.front();
    EXPECT_EQ(narrower.top, screens.top);
    EXPECT_EQ(narrower.bottom, screens.bottom);
    EXPECT_TRUE((narrower.left == screens.left && narrower.right == screens.right - 1) ||
                (narrower.left == screens.left + 1 && narrower.right == screens.right))
        << "confined to (" << narrower.left << ", " << narrower.top << ")-(" << narrower.right
        << ", " << narrower.bottom << ")";
    const RECT released = {0, 0, 0, 0};
    EXPECT_TRUE(EqualRect(&clipRequests.back(), &released)) << "the last request confines it";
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

// Under Wine the window can be the foreground one again while no activation comes to tell it so.
// The foreground window is the one the user works with: once the deactivation has settled the
// window stays in full screen and is active again, drawing, rather than holding a frozen picture
// over the screen or giving way to no other window.
TEST_F(MainWindowLosingTheActivationToNoWindow, InTheForegroundWithoutAnActivationIsActiveAgain) {
    foregroundLater = window;
    enterFullScreenAndLoseTheActivation();
    pumpUntilTheQuestionsEnd();
    EXPECT_FALSE(IsIconic(window));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(demoState.isFullscreen);
    EXPECT_TRUE(demoState.isActive) << "left inactive, so drawing nothing, in the foreground";
}

// The clock as the program sees it (GetTickCount64), standing still at `playedTicks` while a test
// below plays it: the time between the program's own change of form and its look at a
// deactivation is then exactly what the test says.
ULONGLONG playedTicks = 0;

ULONGLONG WINAPI playedTickCount64() {
    return playedTicks;
}

// A deactivation in full screen that names no window, looked at `lookAfterMs` after the latest
// of the program's own changes of form: the switch into full screen, or (with `restored`) a
// restore from minimised in full screen five seconds after it. With `answer` in the foreground
// for good, the window gives way at the first look or only once the deactivation has settled
// (the first look and thirty more).
struct LateDeactivation {
    const char* name;
    NoAnswer answer;
    bool restored;
    ULONGLONG lookAfterMs;
    int looksToGiveWay;
};

class MainWindowLosingTheActivationLate : public MainWindowLosingTheActivationToNoWindow,
                                          public ::testing::WithParamInterface<LateDeactivation> {
protected:
    void SetUp() override {
        MainWindowLosingTheActivationToNoWindow::SetUp();
        playedTicks = 0x100000000ull;
        ASSERT_TRUE(clock_.ready());
    }

    ImportPatch clock_{"kernel32.dll", "GetTickCount64", playedTickCount64};
};

// NOTE: Wine's desktop window in the foreground says that a program outside Wine has the focus,
// unless the deactivation comes right after the program's own change of form, when the window
// manager's remapping can hand the focus to no window of Wine's for a moment and give it back:
// within three seconds of the change the deactivation settles, later the window gives way at
// once.
// No foreground window at all never gives way before the deactivation has settled: on Windows
// that is what a secure desktop or another thread's window still on its way leaves.
INSTANTIATE_TEST_SUITE_P(
    Foreground, MainWindowLosingTheActivationLate,
    ::testing::Values(LateDeactivation{"DesktopWindowJustWithinTheSpanOfTheSwitch",
                                       NoAnswer::DesktopWindow, false, 2999, 31},
                      LateDeactivation{"DesktopWindowAtTheEndOfTheSpanOfTheSwitch",
                                       NoAnswer::DesktopWindow, false, 3000, 1},
                      LateDeactivation{"DesktopWindowLongAfterTheSwitch", NoAnswer::DesktopWindow,
                                       false, 60000, 1},
                      LateDeactivation{"DesktopWindowJustWithinTheSpanOfARestore",
                                       NoAnswer::DesktopWindow, true, 2999, 31},
                      LateDeactivation{"DesktopWindowAtTheEndOfTheSpanOfARestore",
                                       NoAnswer::DesktopWindow, true, 3000, 1},
                      LateDeactivation{"NoWindowLongAfterTheSwitch", NoAnswer::NoWindow, false,
                                       60000, 31}),
    [](const ::testing::TestParamInfo<LateDeactivation>& info) {
        return std::string(info.param.name);
    });

TEST_P(MainWindowLosingTheActivationLate, GivesWayAtTheFirstLookOnlyToAProgramOutsideWine) {
    const LateDeactivation& late = GetParam();
    foregroundEarly = foregroundFor(late.answer);
    foregroundEarlyCalls = 1000000;
    SendMessageA(window, WM_SYSKEYDOWN, VK_RETURN, 1 << 29);
    ASSERT_TRUE(demoState.isFullscreen);
    if (late.restored) {
        playedTicks += 5000;
        ShowWindow(window, SW_MINIMIZE);
        pumpPendingMessages();
        ASSERT_TRUE(IsIconic(window));
        ShowWindow(window, SW_RESTORE);
        pumpPendingMessages();
        ASSERT_FALSE(IsIconic(window));
        ASSERT_TRUE(demoState.isFullscreen);
    }
    playedTicks += late.lookAfterMs;
    foregroundCalls = 0;
    SendMessageA(window, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_TRUE(pumpUntil([this] { return IsIconic(window) != FALSE; }))
        << "stayed in full screen with the activation gone for good";
    EXPECT_EQ(foregroundCalls, late.looksToGiveWay)
        << (late.looksToGiveWay == 1 ? "settled a deactivation that came too long after the "
                                       "program's own change of form"
                                     : "gave way before the deactivation had settled");
    EXPECT_TRUE(demoState.isFullscreen);
    pumpUntilTheQuestionsEnd();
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
