#include "app/win32/window_procedure.h"

#include "app/activation_change.h"
#include "app/key_commands.h"
#include "app/window_placement.h"
#include "gl/win32/rendering_context.h"
#include "scene/demo_state.h"
#include "scene/win32/camera_navigation.h"

// The activation states, copied into the core, are the system's.
static_assert(ACTIVATION_INACTIVE == WA_INACTIVE, "WA_ value");
static_assert(ACTIVATION_ACTIVE == WA_ACTIVE, "WA_ value");
static_assert(ACTIVATION_CLICK_ACTIVE == WA_CLICKACTIVE, "WA_ value");

LONG savedExStyle = 0;
LONG savedStyle = 0;
RECT savedWindowRect = {0, 0, 0, 0};

namespace {

constexpr LONG FULLSCREEN_STYLE = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
// Posted to the window by a deactivation in full screen that names no window being activated:
// handled once the activation change has settled.
constexpr UINT WM_SETTLED_DEACTIVATION = WM_APP + 1;
// While no other window has the activation, the deactivation is looked at again on this timer,
// every tenth of a second; after thirty more looks, three seconds in all, it has settled.
// NOTE: a window manager that takes the X focus for its own remapping of the window gives it
// back within a few hundredths of a second: in some 70 full-screen switches under openbox,
// metacity and mutter, idle and beside fifteen busy loops on fifteen processors, the longest gap
// between the deactivation and the activation coming back was 0.06 s (mutter; metacity 0.03 s;
// openbox takes none). Entering full screen right after a restore from minimised under mutter,
// beside such a load, the activation came back later than a second in about one run of five, and
// a second of looks minimised a window the user had just brought back. Three seconds cover that
// and are still short enough that a topmost window that lost the activation for good without
// another window taking it (a secure desktop on Windows) does not cover the screen for long. The
// looks are counted on a timer, whose messages come only once the queue is empty, so a busy
// program handles an activation that came back before it counts another look.
constexpr UINT_PTR DEACTIVATION_TIMER = 1;
constexpr UINT DEACTIVATION_CHECK_MS = 100;
constexpr int DEACTIVATION_CHECKS = 30;

int deactivationChecksLeft = 0;

// NOTE: Wine's desktop window in the foreground is taken for a window that took the activation,
// except at the first look at a deactivation that comes within three seconds of the program's own
// change of form; only such a deactivation waits to settle with the desktop window there. On
// Windows the desktop window is never the foreground one, so there this changes nothing. Under
// Wine it is the foreground one whenever the X focus has left Wine's windows: for good when the
// user switched to a program outside Wine, which must get the screen at once as it would on
// Windows, and for a moment when a window manager remaps the window for its new form and gives
// the focus back. Those moments follow the program's own changes: Wine remaps the window for its
// new style after a switch into or out of full screen, and a manager's restore from minimised
// can still be going on when ALT+ENTER comes. So the span starts at each such switch and at each
// restore from minimised, and ends at the first look (posted by the deactivation, so a busy
// program's late look is within the figures). In 80 such losses of the activation in full screen
// (round trips, and ALT+ENTER at once after a restore from minimised) under metacity and mutter
// with Wine 8, beside fifteen busy loops on fifteen processors, the first look came at most
// 0.16 s after the change (mutter; metacity 0.12 s; idle 0.08 s at most; openbox took the
// activation away in none); in 5 of mutter's 40 it found no window or the desktop window in the
// foreground, and the activation was back at the next look. The span is not one second, six
// times that, because the look waits for the program's one thread, pinned to one processor that
// other programs can be pinned to as well: several demos beside each other, each drawing flat
// out on the same processor, each get a fraction of it and can look that many times later (a
// test run starts a dozen such demos at once, and one of them, restored and switched at once
// into full screen, was found minimised in full screen while the span was a second). Three
// seconds, the settling time itself, is twenty times the longest seen alone; a user who switches
// to a program outside Wine within three seconds of ALT+ENTER or a restore waits for the
// settling as every such switch did before, three seconds at most, and any later switch gives
// way at once.
constexpr ULONGLONG OWN_CHANGE_SPAN_MS = 3000;

// When the program last changed its form itself (GetTickCount64), and whether it has.
ULONGLONG ownChangeTick = 0;
bool changedOwnForm = false;
// Whether the window was minimised at its latest WM_SIZE, so that the next one is a restore.
bool sizedMinimised = false;
// Whether the deactivation being looked at came within the span after the program's own change.
bool deactivationFollowsOwnChange = false;

void noteOwnFormChange() {
    ownChangeTick = GetTickCount64();
    changedOwnForm = true;
}

void noteSize(WPARAM kind) {
    if (kind == SIZE_MINIMIZED) {
        sizedMinimised = true;
    } else if (sizedMinimised) {
        sizedMinimised = false;
        noteOwnFormChange();
    }
}

void runKeyCommand(HWND window, KeyCommand command) {
    switch (command) {
    case KeyCommand::PreviousLightType:
        demoState.lightType = previousLightType(demoState.lightType);
        updateLightPosition();
        break;
    case KeyCommand::NextLightType:
        demoState.lightType = nextLightType(demoState.lightType);
        updateLightPosition();
        break;
    case KeyCommand::TogglePipeline:
        demoState.useShaders = !demoState.useShaders;
        break;
    case KeyCommand::Close:
        PostMessageA(window, WM_CLOSE, 0, 0);
        break;
    case KeyCommand::ToggleHelp:
        demoState.showHelp = !demoState.showHelp;
        break;
    case KeyCommand::ToggleTextures:
        demoState.disableTextures = !demoState.disableTextures;
        break;
    case KeyCommand::ToggleVSync:
        // Changes vsyncEnabled only when the driver offers swap-interval control.
        setVSync(!demoState.vsyncEnabled);
        break;
    case KeyCommand::None:
        break;
    }
}

// Whether a key message's data says ALT was held (bit 29, the context code).
bool altHeld(LPARAM keyData) {
    return (keyData & (LPARAM{1} << 29)) != 0;
}

// Gets a full-screen window out of the way of the window that took the activation from it.
void minimiseForAnotherWindow(HWND window) {
    ShowWindow(window, SW_MINIMIZE);
}

void onActivate(HWND window, WPARAM wParam, LPARAM lParam) {
    switch (activationChangeFor(wParam)) {
    case ActivationChange::Deactivate:
        // A window told it is minimised as it loses the activation is out of the way already.
        if (demoState.isFullscreen && HIWORD(wParam) == 0) {
            // NOTE: the program's own full-screen switch can cost it the activation for a moment:
            // Wine under a window manager (metacity) remaps the window to change its frame, the
            // manager takes the focus away and gives it back, and in between the window is told
            // it lost the activation, naming no window in lParam. A real switch names the window
            // being activated when it is one of this thread's; for another thread's window
            // lParam may be null as well, so a deactivation that names none is judged once the
            // change has settled, by whether another window is then in the foreground.
            const HWND activated = reinterpret_cast<HWND>(lParam);
            if (activated != nullptr && activated != window) {
                minimiseForAnotherWindow(window);
            } else {
                PostMessageA(window, WM_SETTLED_DEACTIVATION, 0, 0);
            }
        }
        demoState.isActive = false;
        break;
    case ActivationChange::Activate:
        demoState.isActive = true;
        break;
    case ActivationChange::None:
        break;
    }
}

// Whether the window in the foreground is one that took the activation: a window, not this one,
// and not the desktop window unless `desktopTakes`.
// NOTE: Windows means by the activation going to another window that another top-level window
// becomes the foreground one; the desktop window is never such a window. Wine makes its desktop
// window (explorer's, the one GetDesktopWindow returns) the foreground one whenever the X focus
// leaves Wine's windows: when a program outside Wine takes it, and when the window manager takes
// it for a moment while it remaps the window for its new style (mutter does on the second entry
// into full screen, and gives it back a tenth of a second later). So the desktop window in the
// foreground says as little as no window at all while the activation may yet come back, right
// after the program's own change of form; at any other time it is a program outside Wine's.
bool tookTheActivation(HWND foreground, HWND window, bool desktopTakes) {
    return foreground != nullptr && foreground != window &&
           (desktopTakes || foreground != GetDesktopWindow());
}

// A deactivation that named no window, looked at once the activation change has come through:
// the window gives way when another window took the activation, or, once the deactivation has
// `settled`, when the activation has not come back. True when that is decided: the window gave
// way, or it is no longer a full-screen window that lost the activation, or it is in the
// foreground when settled, and then active again.
bool judgeDeactivation(HWND window, bool settled) {
    if (!demoState.isFullscreen || demoState.isActive || IsIconic(window)) {
        return true;
    }
    const HWND foreground = GetForegroundWindow();
    if (tookTheActivation(foreground, window, !deactivationFollowsOwnChange) ||
        (settled && foreground != window)) {
        minimiseForAnotherWindow(window);
        return true;
    }
    if (settled) {
        // NOTE: Wine can make the window the foreground one again without telling it that it is
        // active (no WM_ACTIVATE comes). The foreground window is the one the user works with,
        // so the window takes itself for active again: left inactive it would draw nothing and
        // hold a frozen picture over the whole screen until the user switched away and back.
        demoState.isActive = true;
    }
    return settled;
}

// NOTE: no foreground window, or this one, or the desktop window, is not yet an answer.
// GetForegroundWindow is documented to return null while a window is losing the activation, and
// on a busy machine the posted look can come before another thread's window has become the
// foreground one; under a window manager Wine reports null or its desktop window while the
// manager is about to give the focus back. So the look is repeated until the deactivation has
// settled, and ends when the window is active again. A deactivation that lasts (on Windows a UAC
// prompt, CTRL+ALT+DEL or a lock, where no window is in the foreground; under Wine a program
// outside Wine) minimises the window as any other does: a topmost window left inactive in full
// screen would cover whatever comes to the front, and no further deactivation would end that.
void onSettledDeactivation(HWND window) {
    deactivationFollowsOwnChange =
        changedOwnForm && GetTickCount64() - ownChangeTick < OWN_CHANGE_SPAN_MS;
    if (judgeDeactivation(window, false)) {
        return;
    }
    deactivationChecksLeft = DEACTIVATION_CHECKS;
    SetTimer(window, DEACTIVATION_TIMER, DEACTIVATION_CHECK_MS, nullptr);
}

void onDeactivationTimer(HWND window) {
    deactivationChecksLeft -= 1;
    if (judgeDeactivation(window, deactivationChecksLeft <= 0)) {
        KillTimer(window, DEACTIVATION_TIMER);
    }
}

// The window's outer rectangle, moved onto the screen when it lies on none.
RECT windowedRectOnScreen(HWND window) {
    RECT rect = {0, 0, 0, 0};
    GetWindowRect(window, &rect);
    // NOTE: a window can be told a place on no screen at all: restored from minimised under
    // openbox, Wine reads the window's place from X in the middle of the manager's restore
    // animation, below the bottom of the screen, until the manager reports where it put it.
    // Going back there, Wine would unmap the window for good; it goes back where the program
    // first put it instead: its client area centred, the frame around it (centring the outer
    // rectangle would put it lower by the title bar's excess over the bottom border).
    if (MonitorFromRect(&rect, MONITOR_DEFAULTTONULL) == nullptr) {
        RECT client = {0, 0, 0, 0};
        GetClientRect(window, &client);
        const WindowPlacement centred =
            centredOnScreen(client.right - client.left, client.bottom - client.top,
                            GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        SetRect(&rect, centred.left, centred.top, centred.left + centred.width,
                centred.top + centred.height);
        AdjustWindowRectEx(&rect, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)));
    }
    return rect;
}

// NOTE: Wine confines the cursor to a foreground window that covers the whole screen, through an
// input-only X window over the screen, and keeps that confinement after the window has left full
// screen; under a window manager (openbox) the input window stays above the restored window and
// takes all its mouse input. ClipCursor(nullptr) alone does not end it, because the confining
// rectangle it reports is the whole virtual screen already, as for no confinement at all; a real
// confinement that ends does. The rectangle is the virtual screen less one pixel column away from
// the cursor, so the cursor does not move. Only a confinement that holds the whole virtual screen
// is ended: the program confines nothing itself, so one that leaves out any part of the virtual
// screen is another program's (on two monitors, a tool that keeps the pointer on the primary
// one), and is left alone; one that holds it all confines nothing, so releasing it takes nothing
// from anyone.
void releaseFullScreenConfinement() {
    RECT screens = {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN), 0, 0};
    screens.right = screens.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
    screens.bottom = screens.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    RECT current = {0, 0, 0, 0};
    RECT common = {0, 0, 0, 0};
    if (GetClipCursor(&current) &&
        !(IntersectRect(&common, &current, &screens) && EqualRect(&common, &screens))) {
        return;
    }
    RECT narrower = screens;
    POINT cursor = {0, 0};
    GetCursorPos(&cursor);
    if (cursor.x < narrower.right - 1) {
        narrower.right -= 1;
    } else {
        narrower.left += 1;
    }
    ClipCursor(&narrower);
    ClipCursor(nullptr);
}

} // namespace

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        KillTimer(window, DEACTIVATION_TIMER);
        PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        // Also the 0 x 0 of a minimised window.
        demoState.windowWidth = LOWORD(lParam);
        demoState.windowHeight = HIWORD(lParam);
        noteSize(wParam);
        break;
    case WM_ACTIVATE:
        handleMouseMessage(window, message, wParam, lParam);
        onActivate(window, wParam, lParam);
        break;
    case WM_SETTLED_DEACTIVATION:
        onSettledDeactivation(window);
        break;
    case WM_TIMER:
        if (wParam == DEACTIVATION_TIMER) {
            onDeactivationTimer(window);
        }
        break;
    case WM_CHAR:
        runKeyCommand(window, keyCommandFor(wParam));
        break;
    case WM_SYSKEYDOWN:
        // ALT+ENTER arrives here, not as a character; every auto-repeat toggles again. A key
        // with ALT up comes here too when the window is active without the keyboard focus
        // (minimised but active): a plain ENTER is no ALT+ENTER.
        if (wParam == VK_RETURN && altHeld(lParam)) {
            toggleFullscreen();
        }
        break;
    case WM_SYSCHAR:
        // NOTE: TranslateMessage queues ALT+ENTER's character, '\r' with ALT held, behind the
        // key that toggled full screen. The default procedure takes such a character for a menu
        // key: back in the framed form, with WS_SYSMENU again, it opens the system menu's loop,
        // which has no item for '\r', rings the error bell and takes the mouse capture (ending
        // a drag held across ALT+ENTER). The character is the command's, which has run, and is
        // not passed on; every other system character is (ALT+SPACE opens the system menu).
        if (wParam == '\r' && altHeld(lParam)) {
            return 0;
        }
        break;
    default:
        handleMouseMessage(window, message, wParam, lParam);
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void toggleFullscreen() {
    HWND window = demoState.mainWindow;
    // NOTE: ALT+ENTER can reach a minimised window (one that kept the activation, or one not yet
    // restored). Its style keeps WS_MINIMIZE whatever SetWindowLongA sets, so it would stay
    // minimised in either form, and entering would save the minimised form; restored first, it
    // switches visibly and saves its framed form at its windowed place.
    if (IsIconic(window)) {
        ShowWindow(window, SW_RESTORE);
    }
    demoState.isFullscreen = !demoState.isFullscreen;

    // NOTE: each SetWindowPos sends WM_SIZE before it returns, so when this function returns the
    // size fields hold the client size of the new form, not the outer size written below.
    if (demoState.isFullscreen) {
        savedExStyle = GetWindowLongA(window, GWL_EXSTYLE);
        savedStyle = GetWindowLongA(window, GWL_STYLE);
        savedWindowRect = windowedRectOnScreen(window);

        SetWindowLongA(window, GWL_EXSTYLE, 0);
        SetWindowLongA(window, GWL_STYLE, FULLSCREEN_STYLE);

        // NOTE: the frameless style and the whole screen go on in one SetWindowPos, never the
        // style first at the windowed place: SWP_FRAMECHANGED with a new place and size applies
        // the style there and recomputes the client area for it, so Windows ends in the same
        // form either way. Under Wine 10 the step between does harm: a manager (openbox) keeps
        // the last place it saw before full screen as the one to give back on leaving, and a
        // frameless window at the outer rectangle's place has its client where the frame's
        // corner was. Leaving, the manager put the frame back one border and title bar up and
        // left of its place, and Wine took that over the place the program asked for.
        demoState.windowWidth = GetSystemMetrics(SM_CXSCREEN);
        demoState.windowHeight = GetSystemMetrics(SM_CYSCREEN);
        SetWindowPos(window, HWND_TOPMOST, 0, 0, demoState.windowWidth, demoState.windowHeight,
                     SWP_SHOWWINDOW | SWP_FRAMECHANGED);
    } else {
        SetWindowLongA(window, GWL_EXSTYLE, savedExStyle);
        SetWindowLongA(window, GWL_STYLE, savedStyle);

        // NOTE: leaving, too, the style and the place go on in one SetWindowPos, so the window
        // is never framed at the screen's size on the way (with a WM_SIZE for that form). The
        // window came back to its windowed place this way as it did in two steps under openbox,
        // metacity and mutter with Wine 8, and under metacity and mutter 48 with Wine 10.
        const int width = savedWindowRect.right - savedWindowRect.left;
        const int height = savedWindowRect.bottom - savedWindowRect.top;
        demoState.windowWidth = width;
        demoState.windowHeight = height;
        SetWindowPos(window, HWND_NOTOPMOST, savedWindowRect.left, savedWindowRect.top, width,
                     height, SWP_SHOWWINDOW | SWP_FRAMECHANGED);
        releaseFullScreenConfinement();
    }
    noteOwnFormChange();
}
