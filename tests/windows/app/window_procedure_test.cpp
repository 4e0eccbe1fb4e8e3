#include "app/win32/application.h"
#include "app/win32/window_procedure.h"
#include "gl/win32/rendering_context.h"
#include "gl_test_context.h"
#include "main_window_fixture.h"
#include "scene/camera_navigation.h"
#include "scene/demo_state.h"
#include "test_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ios>
#include <vector>

namespace {

// Whether the window's outer rectangle is `expected`, saying both when it is not.
::testing::AssertionResult hasWindowRect(HWND window, const RECT& expected) {
    RECT actual = {0, 0, 0, 0};
    GetWindowRect(window, &actual);
    if (EqualRect(&actual, &expected)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "window at (" << actual.left << ", " << actual.top << ")-(" << actual.right << ", "
           << actual.bottom << "), expected (" << expected.left << ", " << expected.top << ")-("
           << expected.right << ", " << expected.bottom << ")";
}

TEST_F(MainWindow, IsCentredHalfTheScreenAndCannotBeResized) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    RECT client;
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    EXPECT_EQ(client.right, screenWidth / 2);
    EXPECT_EQ(client.bottom, screenHeight / 2);
    EXPECT_EQ(origin.x, (screenWidth - screenWidth / 2) / 2);
    EXPECT_EQ(origin.y, (screenHeight - screenHeight / 2) / 2);
    EXPECT_EQ(demoState.windowWidth, screenWidth / 2);
    EXPECT_EQ(demoState.windowHeight, screenHeight / 2);

    const LONG style = GetWindowLongA(window, GWL_STYLE);
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX | WS_VISIBLE), 0);
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX),
              WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_OVERLAPPEDWINDOW, WS_EX_OVERLAPPEDWINDOW);
    char title[64] = {};
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STREQ(title, "Vantorel Demo");
    EXPECT_EQ(GetClassLongA(window, GCL_STYLE), CS_OWNDC | CS_HREDRAW | CS_VREDRAW);
}

TEST_F(MainWindow, LightTypeKeysCycleAndTheLightFollowsAtOnce) {
    struct Step {
        WPARAM key;
        LightType type;
        float lightW;
    } steps[] = {
        {' ', LightType::Spot, 1.0f},      {' ', LightType::Directional, 0.0f},
        {8, LightType::Spot, 1.0f},        {8, LightType::Point, 1.0f},
        {8, LightType::Directional, 0.0f}, {' ', LightType::Point, 1.0f},
    };
    demoState.eye = {0.5f, 0.25f, 6.0f};
    for (const Step& step : steps) {
        typeCharacter(step.key);
        EXPECT_EQ(demoState.lightType, step.type) << step.key;
        EXPECT_EQ(demoState.lightPosition.w, step.lightW);
        EXPECT_EQ(demoState.lightPosition.z, step.lightW == 1.0f ? 6.0f : 1.0f);
    }
}

TEST_F(MainWindow, ToggleKeysActInBothCases) {
    // NOTE: a pointer to member is named through an alias, since clang-format 14 and 19 space a
    // declarator of one differently and the style check has to pass under either.
    using Toggle = bool DemoState::*;
    struct Case {
        WPARAM key;
        Toggle field;
    } cases[] = {
        {'H', &DemoState::showHelp},        {'h', &DemoState::showHelp},
        {'T', &DemoState::disableTextures}, {'t', &DemoState::disableTextures},
        {13, &DemoState::useShaders},
    };
    for (const Case& c : cases) {
        const bool before = demoState.*c.field;
        typeCharacter(c.key);
        EXPECT_NE(demoState.*c.field, before) << c.key;
        typeCharacter(c.key);
        EXPECT_EQ(demoState.*c.field, before) << c.key;
    }
    // Any other letter changes nothing.
    const DemoState before = demoState;
    for (WPARAM key : {WPARAM('a'), WPARAM('Z'), WPARAM('x'), WPARAM(10), WPARAM(9)}) {
        typeCharacter(key);
    }
    EXPECT_EQ(demoState.showHelp, before.showHelp);
    EXPECT_EQ(demoState.disableTextures, before.disableTextures);
    EXPECT_EQ(demoState.useShaders, before.useShaders);
    EXPECT_EQ(demoState.lightType, before.lightType);
}

TEST_F(MainWindow, DestroyPostsQuitWithZeroAndReturnsZero) {
    EXPECT_EQ(mainWindowProc(window, WM_DESTROY, 0, 0), 0);
    MSG message = {};
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 0u);
}

TEST_F(MainWindow, EscapeClosesTheWindowAndQuitsWithZero) {
    typeCharacter(27);
    EXPECT_TRUE(IsWindow(window)); // posted, not sent
    MSG message = {};
    bool quit = false;
    while (!quit && GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // GetMessageA returns 0 for the quit message.
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 0u);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(MainWindow, SizeAndActivationMessages) {
    SendMessageA(window, WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0));
    EXPECT_EQ(demoState.windowWidth, 0);
    EXPECT_EQ(demoState.windowHeight, 0);
    SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 480));
    EXPECT_EQ(demoState.windowWidth, 640);
    EXPECT_EQ(demoState.windowHeight, 480);

    // The low word decides, whatever the minimised flag in the high word says.
    struct Step {
        WPARAM wParam;
        bool active;
    } steps[] = {
        {WA_CLICKACTIVE, true},
        {MAKEWPARAM(WA_INACTIVE, 1), false},
        {MAKEWPARAM(WA_ACTIVE, 1), true},
        {WA_INACTIVE, false},
        {MAKEWPARAM(WA_CLICKACTIVE, 1), true},
        {MAKEWPARAM(3, 1), true}, // no state Windows names: no change
        {WA_INACTIVE, false},
        {WA_ACTIVE, true},
    };
    for (const Step& step : steps) {
        SendMessageA(window, WM_ACTIVATE, step.wParam, 0);
        EXPECT_EQ(demoState.isActive, step.active) << std::hex << step.wParam;
    }
}

TEST_F(MainWindow, MouseMessagesReachCameraNavigation) {
    SendMessageA(window, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(50, 50));
    EXPECT_EQ(GetCapture(), window);
    SendMessageA(window, WM_MOUSEMOVE, MK_MBUTTON, MAKELPARAM(50, 25));
    EXPECT_FLOAT_EQ(demoState.eye.z, 4.5f);
    EXPECT_FLOAT_EQ(demoState.lightPosition.z, 4.5f);
    SendMessageA(window, WM_MBUTTONUP, 0, MAKELPARAM(50, 25));
    EXPECT_EQ(GetCapture(), nullptr);
}

// The procedure's result is DefWindowProcA's for everything but WM_DESTROY. WM_GETTEXTLENGTH
// shows it: only the default handling knows the title.
TEST_F(MainWindow, MessagesArePassedOnToTheDefaultProcedure) {
    EXPECT_EQ(mainWindowProc(window, WM_GETTEXTLENGTH, 0, 0), 13); // "Vantorel Demo"
    EXPECT_EQ(mainWindowProc(window, WM_NCHITTEST, 0, MAKELPARAM(-5000, -5000)),
              DefWindowProcA(window, WM_NCHITTEST, 0, MAKELPARAM(-5000, -5000)));
    // Only the default procedure stores a title.
    mainWindowProc(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Passed on"));
    char title[32] = {};
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STREQ(title, "Passed on");
}

TEST_F(MainWindow, VKeyTogglesVerticalSyncThroughTheDriver) {
    createRenderingContext();
    // Wine offers WGL_EXT_swap_control, and creation switches vertical sync off.
    ASSERT_EQ(driverSwapInterval(), 0);
    typeCharacter('v');
    EXPECT_TRUE(demoState.vsyncEnabled);
    EXPECT_EQ(driverSwapInterval(), 1);
    typeCharacter('V');
    EXPECT_FALSE(demoState.vsyncEnabled);
    EXPECT_EQ(driverSwapInterval(), 0);
    destroyRenderingContext();
}

TEST_F(MainWindow, FullScreenAndBackRestoresTheSavedForm) {
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    const LONG exStyle = GetWindowLongA(window, GWL_EXSTYLE);
    RECT frame;
    GetWindowRect(window, &frame);
    const int clientWidth = demoState.windowWidth;
    const int clientHeight = demoState.windowHeight;

    SendMessageA(window, WM_SYSKEYDOWN, VK_RETURN, 1 << 29);
    EXPECT_TRUE(demoState.isFullscreen);
    EXPECT_EQ(demoState.windowWidth, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(demoState.windowHeight, GetSystemMetrics(SM_CYSCREEN));
    RECT full;
    GetWindowRect(window, &full);
    EXPECT_EQ(full.left, 0);
    EXPECT_EQ(full.top, 0);
    EXPECT_EQ(full.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(full.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & ~WS_VISIBLE,
              static_cast<LONG>(WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
    EXPECT_NE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_TRUE(demoState.useShaders); // ALT+ENTER is no ENTER

    SendMessageA(window, WM_SYSKEYDOWN, VK_RETURN, 1 << 29);
    EXPECT_FALSE(demoState.isFullscreen);
    EXPECT_TRUE(hasWindowRect(window, frame));
    // The saved style had no WS_VISIBLE; the restoring SetWindowPos shows the window.
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & ~WS_VISIBLE, style);
    EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE), exStyle);
    EXPECT_EQ(demoState.windowWidth, clientWidth);
    EXPECT_EQ(demoState.windowHeight, clientHeight);
}

// Every place and form the window takes, as each WM_WINDOWPOSCHANGED leaves it, while recording.
struct SeenForm {
    LONG style;
    RECT rect;
};
std::vector<SeenForm> seenForms;
HWND watchedWindow = nullptr;

LRESULT CALLBACK recordForm(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->hwnd == watchedWindow && sent->message == WM_WINDOWPOSCHANGED) {
        SeenForm form = {GetWindowLongA(sent->hwnd, GWL_STYLE), {0, 0, 0, 0}};
        GetWindowRect(sent->hwnd, &form.rect);
        seenForms.push_back(form);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The forms `window` takes through one ALT+ENTER, in their order.
std::vector<SeenForm> formsThroughAltEnter(HWND window) {
    seenForms.clear();
    watchedWindow = window;
    {
        const ThreadMessageHook hook(WH_CALLWNDPROCRET, recordForm);
        EXPECT_TRUE(hook.installed());
        SendMessageA(window, WM_SYSKEYDOWN, VK_RETURN, 1 << 29);
    }
    watchedWindow = nullptr;
    return seenForms;
}

// A window manager remembers the place it last saw before full screen to give it back on
// leaving; a frameless window at the windowed place would be remembered there with its client
// where the frame's corner was. Entering, the window is frameless only over the whole screen.
TEST_F(MainWindow, EnteringFullScreenShowsTheFramelessFormOnlyOverTheScreen) {
    ShowWindow(window, SW_SHOWNORMAL);
    const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const std::vector<SeenForm> forms = formsThroughAltEnter(window);

    ASSERT_TRUE(demoState.isFullscreen);
    ASSERT_FALSE(forms.empty());
    for (const SeenForm& form : forms) {
        if ((form.style & WS_CAPTION) == 0) {
            EXPECT_TRUE(EqualRect(&form.rect, &screen))
                << "frameless at (" << form.rect.left << ", " << form.rect.top << ")-("
                << form.rect.right << ", " << form.rect.bottom << ")";
        }
    }
    RECT last = forms.back().rect;
    EXPECT_TRUE(EqualRect(&last, &screen));
}

// Leaving, the window takes its framed form only at its windowed place: never framed at the
// screen's size on the way, a form with a size of its own that the window has no use for.
TEST_F(MainWindow, LeavingFullScreenShowsTheFramedFormOnlyAtItsWindowedPlace) {
    ShowWindow(window, SW_SHOWNORMAL);
    RECT windowed = {0, 0, 0, 0};
    GetWindowRect(window, &windowed);
    SendMessageA(window, WM_SYSKEYDOWN, VK_RETURN, 1 << 29);
    ASSERT_TRUE(demoState.isFullscreen);
    const std::vector<SeenForm> forms = formsThroughAltEnter(window);

    ASSERT_FALSE(demoState.isFullscreen);
    ASSERT_FALSE(forms.empty());
    for (const SeenForm& form : forms) {
        if ((form.style & WS_CAPTION) != 0) {
            EXPECT_TRUE(EqualRect(&form.rect, &windowed))
                << "framed at (" << form.rect.left << ", " << form.rect.top << ")-("
                << form.rect.right << ", " << form.rect.bottom << ")";
        }
    }
    RECT last = forms.back().rect;
    EXPECT_TRUE(EqualRect(&last, &windowed));
}

TEST_F(MainWindow, LosingTheActivationMinimisesOnlyAFullScreenWindow) {
    // The window being activated, as a deactivation names it.
    TestWindow other(0, 0, 100, 100);
    const LPARAM activated = reinterpret_cast<LPARAM>(other.handle());
    SendMessageA(window, WM_ACTIVATE, WA_ACTIVE, 0);
    SendMessageA(window, WM_ACTIVATE, WA_INACTIVE, activated);
    pumpPendingMessages();
    EXPECT_FALSE(IsIconic(window));
    EXPECT_FALSE(demoState.isActive);

    SendMessageA(window, WM_SYSKEYDOWN, VK_RETURN, 1 << 29);
    ASSERT_TRUE(demoState.isFullscreen);
    SendMessageA(window, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_TRUE(demoState.isActive);
    SendMessageA(window, WM_ACTIVATE, WA_INACTIVE, activated);
    EXPECT_TRUE(IsIconic(window));
    EXPECT_FALSE(demoState.isActive);
    EXPECT_TRUE(demoState.isFullscreen); // restored, it is still full screen
}

// ALT+ENTER can reach a minimised window (one that kept the activation, or one not yet
// restored): going back from full screen must still give the visible framed window at its
// place, not the minimised one.
TEST_F(MainWindow, AMinimisedWindowToggledTwiceIsBackFramedAtItsPlace) {
    ShowWindow(window, SW_SHOWNORMAL);
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    RECT frame;
    GetWindowRect(window, &frame);
    const int clientWidth = demoState.windowWidth;
    const int clientHeight = demoState.windowHeight;
    ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(window));

    SendMessageA(window, WM_SYSKEYDOWN, VK_RETURN, 1 << 29);
    SendMessageA(window, WM_SYSKEYDOWN, VK_RETURN, 1 << 29);
    pumpPendingMessages();
    EXPECT_FALSE(demoState.isFullscreen);
    EXPECT_FALSE(IsIconic(window));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(hasWindowRect(window, frame));
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE), style);
    EXPECT_EQ(demoState.windowWidth, clientWidth);
    EXPECT_EQ(demoState.windowHeight, clientHeight);
}

// Minimised in full screen (it lost the activation) and ALT+ENTER while it is still minimised:
// the framed window comes back at its place.
TEST_F(MainWindow, AMinimisedFullScreenWindowLeavesForItsFramedForm) {
    ShowWindow(window, SW_SHOWNORMAL);
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    RECT frame;
    GetWindowRect(window, &frame);
    SendMessageA(window, WM_SYSKEYDOWN, VK_RETURN, 1 << 29);
    ASSERT_TRUE(demoState.isFullscreen);
    ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(window));

    SendMessageA(window, WM_SYSKEYDOWN, VK_RETURN, 1 << 29);
    pumpPendingMessages();
    EXPECT_FALSE(demoState.isFullscreen);
    EXPECT_FALSE(IsIconic(window));
    EXPECT_TRUE(hasWindowRect(window, frame));
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE), style);
}

// A window whose place lies on no screen (Wine has been seen to report one under a window
// manager's restore animation) goes back from full screen where it was first put, at its size:
// its client area centred on the screen, which the outer rectangle centred is not (the title bar
// is higher than the bottom border; under openbox that was 9 pixels too low).
TEST_F(MainWindow, AWindowPlacedOffTheScreenComesBackWhereItWasFirstPut) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    RECT first;
    GetWindowRect(window, &first);
    RECT client;
    GetClientRect(window, &client);
    POINT clientTopLeft = {0, 0};
    ClientToScreen(window, &clientTopLeft);
    ASSERT_EQ(clientTopLeft.x, (screenWidth - screenWidth / 2) / 2);
    ASSERT_EQ(clientTopLeft.y, (screenHeight - screenHeight / 2) / 2);
    const int width = first.right - first.left;
    const int height = first.bottom - first.top;
    MoveWindow(window, screenWidth + 300, screenHeight + 600, width, height, FALSE);

    SendMessageA(window, WM_SYSKEYDOWN, VK_RETURN, 1 << 29);
    SendMessageA(window, WM_SYSKEYDOWN, VK_RETURN, 1 << 29);
    EXPECT_TRUE(hasWindowRect(window, first));
}

TEST_F(MainWindow, SystemKeysArePassedOnToo) {
    // ALT+F4 is the default procedure's: it closes the window only if the message reached it.
    SendMessageA(window, WM_SYSKEYDOWN, VK_F4, 1 << 29);
    pumpPendingMessages();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(demoState.isFullscreen);
}

TEST_F(MainWindow, QuitFoundWhileDrainingEndsTheLoopAtOnce) {
    // A quit message posted to the thread queues in order, ahead of the message behind it.
    PostThreadMessageA(GetCurrentThreadId(), WM_QUIT, 7, 0);
    PostMessageA(window, WM_CHAR, 'h', 0);
    demoState.isActive = false;
    EXPECT_EQ(runMainLoop(), 7);
    EXPECT_FALSE(demoState.showHelp); // the character behind the quit was not dispatched
    MSG message = {};
    ASSERT_TRUE(PeekMessageA(&message, window, WM_CHAR, WM_CHAR, PM_REMOVE));
    EXPECT_EQ(message.wParam, static_cast<WPARAM>('h'));
}

// ENTER's key-down as the system sends it: with ALT held (bit 29, the context code) it is
// ALT+ENTER; without, it is sent as a system key only because the window is active without the
// keyboard focus (minimised but active), and it is no ALT+ENTER.
TEST_F(MainWindow, OnlyEnterWithAltHeldToggles) {
    struct Case {
        LPARAM keyData;
        bool toggles;
    } cases[] = {
        {1, false},
        {1 | (1 << 30), false}, // auto-repeated
        {0x001C0001, false},    // with the key's scan code
        {1 | (1 << 29), true},
        {0x201C0001, true},
        {1 | (1 << 24) | (1 << 29), true}, // the keypad's ENTER
    };
    for (const Case& c : cases) {
        const bool before = demoState.isFullscreen;
        SendMessageA(window, WM_SYSKEYDOWN, VK_RETURN, c.keyData);
        EXPECT_EQ(demoState.isFullscreen != before, c.toggles) << std::hex << c.keyData;
        EXPECT_TRUE(demoState.useShaders);
    }
}

// What reached the main window while recording: the menu messages the default procedure's menu
// handling sends to the window it tracks a menu for.
std::vector<UINT> menuMessages;
HWND menuWatchedWindow = nullptr;

LRESULT CALLBACK recordMenuMessages(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->hwnd == menuWatchedWindow) {
        if (sent->message == WM_MENUCHAR || sent->message == WM_ENTERMENULOOP) {
            menuMessages.push_back(sent->message);
        }
        // A menu opened waits for the user: it is ended once it does.
        if (sent->message == WM_ENTERIDLE) {
            EndMenu();
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class MainWindowMenuKeys : public MainWindow {
protected:
    void SetUp() override {
        MainWindow::SetUp();
        menuMessages.clear();
        menuWatchedWindow = window;
        ASSERT_TRUE(hook_.installed());
    }
    void TearDown() override {
        menuWatchedWindow = nullptr;
        MainWindow::TearDown();
    }
    // A key pressed with ALT held and let go, queued as the system queues it and handled as the
    // program's loop handles it: translated, so that its character follows the key-down.
    void typeWithAlt(WPARAM key) {
        PostMessageA(window, WM_SYSKEYDOWN, key, 0x20000001);
        PostMessageA(window, WM_SYSKEYUP, key, 0xE0000001); // released: bits 30 and 31
        pumpPendingMessages();
    }
    static bool menuLoopEntered() {
        return std::find(menuMessages.begin(), menuMessages.end(),
                         static_cast<UINT>(WM_ENTERMENULOOP)) != menuMessages.end();
    }

    ThreadMessageHook hook_{WH_CALLWNDPROC, recordMenuMessages};
};

// ALT+ENTER is the program's command: its character, queued behind the key that toggled, opens
// no menu loop (which would take the mouse capture) and asks for no menu item (the default
// procedure rings the error bell when none answers it), entering full screen and leaving it.
TEST_F(MainWindowMenuKeys, AltEntersCharacterOpensNoMenu) {
    ShowWindow(window, SW_SHOWNORMAL);
    for (const bool entering : {true, false}) {
        SCOPED_TRACE(entering ? "entering full screen" : "leaving full screen");
        menuMessages.clear();
        typeWithAlt(VK_RETURN);
        EXPECT_EQ(demoState.isFullscreen, entering);
        EXPECT_TRUE(menuMessages.empty()) << "the menu loop ran for ALT+ENTER's character";
    }
    EXPECT_NE(GetWindowLongA(window, GWL_STYLE) & WS_SYSMENU, 0);
    EXPECT_TRUE(demoState.useShaders);
}

// The other system keys are the default procedure's still: ALT+SPACE opens the system menu.
TEST_F(MainWindowMenuKeys, AltSpaceStillOpensTheSystemMenu) {
    ShowWindow(window, SW_SHOWNORMAL);
    typeWithAlt(VK_SPACE);
    EXPECT_TRUE(menuLoopEntered()) << "ALT+SPACE opened no menu";
    EXPECT_FALSE(demoState.isFullscreen);
    EXPECT_EQ(demoState.lightType, DemoState{}.lightType); // no SPACE for the light
}

TEST_F(MainWindow, EveryAutoRepeatedAltEnterToggles) {
    for (int press = 1; press <= 3; ++press) {
        SendMessageA(window, WM_SYSKEYDOWN, VK_RETURN, (1 << 29) | (1 << 30));
        EXPECT_EQ(demoState.isFullscreen, press % 2 == 1);
    }
    SendMessageA(window, WM_SYSKEYDOWN, 'A', 1 << 29); // another ALT key: nothing
    EXPECT_TRUE(demoState.isFullscreen);
}

} // namespace
