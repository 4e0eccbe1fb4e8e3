// The benchmark's bare loop: the demo's window and pixel format with the cheapest frame there is.
// It registers a class of the demo's style, makes the same centred half-screen window, asks for
// the same multisampled pixel format with vertical sync off, pins its main thread as the demo
// does, and then only clears colour and depth and swaps. Its frame rate is the upper bound for the
// demo's window on this driver. ESC or the close box ends it.

#include "app/win32/application.h"
#include "base/startup_error.h"
#include "gl/win32/rendering_context.h"
#include "scene/demo_state.h"

#include <windows.h>

#include <GL/gl.h>

namespace {

LRESULT CALLBACK bareLoopWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_CHAR:
        if (wParam == 27) {
            PostMessageA(window, WM_CLOSE, 0, 0);
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    WNDCLASSEXA windowClass = mainWindowClass(instance);
    windowClass.lpfnWndProc = bareLoopWindowProc;
    windowClass.lpszClassName = "VantorelBareLoopClass";
    if (!RegisterClassExA(&windowClass)) {
        return 1;
    }
    demoState.mainWindow = createMainWindow(windowClass);
    if (!demoState.mainWindow) {
        return 1;
    }
    SetWindowTextA(demoState.mainWindow, "Vantorel Bare Loop");
    try {
        createRenderingContext();
    } catch (const StartupError& error) {
        MessageBoxA(nullptr, error.what(), "Error", MB_ICONERROR);
        destroyRenderingContext();
        return 1;
    }
    pinToSingleProcessor();
    ShowWindow(demoState.mainWindow, showCommand);
    UpdateWindow(demoState.mainWindow);

    MSG message = {};
    for (;;) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                destroyRenderingContext();
                UnregisterClassA(windowClass.lpszClassName, instance);
                return static_cast<int>(message.wParam);
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        glViewport(0, 0, demoState.windowWidth, demoState.windowHeight);
        glClearColor(0.3f, 0.5f, 0.9f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SwapBuffers(mainDeviceContext);
    }
}
