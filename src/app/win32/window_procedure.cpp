#include "app/win32/window_procedure.h"

#include "app/window_commands.h"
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
constexpr UINT APPLY_FRAME = SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE;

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

void onActivate(HWND window, WPARAM wParam) {
    switch (activationChangeFor(wParam)) {
    case ActivationChange::Deactivate:
        // A full-screen window that loses the activation gets out of the way.
        if (demoState.isFullscreen) {
            ShowWindow(window, SW_MINIMIZE);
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

} // namespace

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        // Also the 0 x 0 of a minimised window.
        demoState.windowWidth = LOWORD(lParam);
        demoState.windowHeight = HIWORD(lParam);
        break;
    case WM_ACTIVATE:
        onActivate(window, wParam);
        break;
    case WM_CHAR:
        runKeyCommand(window, keyCommandFor(wParam));
        break;
    case WM_SYSKEYDOWN:
        // ALT+ENTER arrives here, not as a character; every auto-repeat toggles again.
        if (wParam == VK_RETURN) {
            toggleFullscreen();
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
    demoState.isFullscreen = !demoState.isFullscreen;

    // NOTE: each SetWindowPos sends WM_SIZE before it returns, so when this function returns the
    // size fields hold the client size of the new form, not the outer size written below.
    if (demoState.isFullscreen) {
        savedExStyle = GetWindowLongA(window, GWL_EXSTYLE);
        savedStyle = GetWindowLongA(window, GWL_STYLE);
        GetWindowRect(window, &savedWindowRect);

        SetWindowLongA(window, GWL_EXSTYLE, 0);
        SetWindowLongA(window, GWL_STYLE, FULLSCREEN_STYLE);
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, APPLY_FRAME);

        demoState.windowWidth = GetSystemMetrics(SM_CXSCREEN);
        demoState.windowHeight = GetSystemMetrics(SM_CYSCREEN);
        SetWindowPos(window, HWND_TOPMOST, 0, 0, demoState.windowWidth, demoState.windowHeight,
                     SWP_SHOWWINDOW);
    } else {
        SetWindowLongA(window, GWL_EXSTYLE, savedExStyle);
        SetWindowLongA(window, GWL_STYLE, savedStyle);
        SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, APPLY_FRAME);

        const int width = savedWindowRect.right - savedWindowRect.left;
        const int height = savedWindowRect.bottom - savedWindowRect.top;
        demoState.windowWidth = width;
        demoState.windowHeight = height;
        SetWindowPos(window, HWND_NOTOPMOST, savedWindowRect.left, savedWindowRect.top, width,
                     height, SWP_SHOWWINDOW);
    }
}
