#include "app/win32/application.h"

#include "app/frame_rate_counter.h"
#include "app/processor_pin.h"
#include "app/win32/frame_clock.h"
#include "app/win32/message_box_text.h"
#include "app/win32/window_procedure.h"
#include "app/window_placement.h"
#include "base/startup_error.h"
#include "gl/gl_version.h"
#include "gl/win32/rendering_context.h"
#include "scene/demo_state.h"
#include "scene/win32/frame.h"
#include "scene/win32/scene.h"

#include <cstdio>
#include <new>
#include <string>
#include <type_traits>

// The main window's handle is kept in demoState under a type of the core's own.
static_assert(std::is_same<WindowHandle, HWND>::value, "WindowHandle is HWND");

const char* const MAIN_WINDOW_CLASS = "GL2WindowClass";
const char* const MAIN_WINDOW_TITLE = "Vantorel Demo";

namespace {

constexpr DWORD MAIN_WINDOW_EX_STYLE = WS_EX_OVERLAPPEDWINDOW;
// No sizing border and no maximise box: the user cannot resize the window.
constexpr DWORD MAIN_WINDOW_STYLE =
    WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

FrameClock frameClock;
FrameRateCounter frameRateCounter;

void showStartupFailure(const char* reason) {
    std::string text = "Application initialization failed!\n\n";
    text += reason;
    // NOTE: a box taller or wider than the screen puts its caption or its OK button off-screen
    // (a compile log can have thousands of lines, and a line can be one long word), so the box
    // shows what fits and the whole text goes where a failed check goes.
    const std::string shown = fitTextToScreenMessageBox(text);
    if (shown != text) {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
        OutputDebugStringA(text.c_str());
    }
    MessageBoxA(nullptr, shown.c_str(), "Error", MB_ICONERROR);
}

} // namespace

WNDCLASSEXA mainWindowClass(HINSTANCE instance) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = mainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = MAIN_WINDOW_CLASS;
    return windowClass;
}

HWND createMainWindow(const WNDCLASSEXA& windowClass) {
    HWND window = CreateWindowExA(MAIN_WINDOW_EX_STYLE, windowClass.lpszClassName,
                                  MAIN_WINDOW_TITLE, MAIN_WINDOW_STYLE, 0, 0, 0, 0, nullptr,
                                  nullptr, windowClass.hInstance, nullptr);
    if (!window) {
        return nullptr;
    }
    const WindowPlacement client =
        centredHalfScreen(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    RECT frame;
    SetRect(&frame, client.left, client.top, client.left + client.width,
            client.top + client.height);
    AdjustWindowRectEx(&frame, MAIN_WINDOW_STYLE, FALSE, MAIN_WINDOW_EX_STYLE);
    MoveWindow(window, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
               TRUE);

    RECT clientRect;
    GetClientRect(window, &clientRect);
    demoState.windowWidth = clientRect.right - clientRect.left;
    demoState.windowHeight = clientRect.bottom - clientRect.top;
    return window;
}

void pinToSingleProcessor() {
    DWORD_PTR processMask = 0;
    DWORD_PTR systemMask = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &processMask, &systemMask) ||
        processMask == 0) {
        return;
    }
    SetThreadAffinityMask(GetCurrentThread(), lowestProcessorOf(processMask));
}

bool initApplication() {
    try {
        createRenderingContext();
        int major = 0;
        int minor = 0;
        getGLVersion(major, minor);
        if (!supportsOpenGl20(major, minor)) {
            throw StartupError("This application requires OpenGL 2.0 support.");
        }
        initScene();
        return true;
    } catch (const StartupError& error) {
        showStartupFailure(error.what());
    } catch (const std::bad_alloc&) {
        // An image too large for memory is bad input like any other: a message, not a crash.
        showStartupFailure("Out of memory.");
    }
    return false;
}

void shutdownApplication() {
    cleanupScene();
    destroyRenderingContext();
}

int runMainLoop() {
    MSG message = {};
    for (;;) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            // Messages still queued behind the quit message are not processed.
            if (message.message == WM_QUIT) {
                return static_cast<int>(message.wParam);
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // NOTE: frames are drawn only while the window is active (isActive follows the low word
        // of WM_ACTIVATE, whatever its minimised flag says) and not minimised (the window's own
        // state, asked here each time). Windows tells a window minimised while active that it
        // loses the activation, with the minimised flag set (SW_MINIMIZE activates the next
        // window; Wine keeps it active, without the keyboard focus, until another window takes
        // the activation). A window activated while minimised (ALT+TAB to it, its task bar
        // button) is told WA_ACTIVE with the flag set, and the restore that follows may bring
        // no further WM_ACTIVATE, the window being active already; the restore repaints the
        // window, which ends the wait. So the drawing stops with the minimise and starts again
        // with the restore, however the activation messages around either came.
        if (!demoState.isActive || IsIconic(demoState.mainWindow)) {
            // No frames and no clock samples while inactive or minimised: the program uses no
            // processor time.
            WaitMessage();
            continue;
        }
        frameRateCounter.addFrame(frameClock.sample(), demoState.framesPerSecond);
        renderFrame();
        SwapBuffers(mainDeviceContext);
    }
}
