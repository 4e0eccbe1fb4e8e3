// The benchmark's bare loop: the demo's window and pixel format with the cheapest frame there is.
// It registers a class of the demo's style, makes the same centred half-screen window, asks for
// the same multisampled pixel format with vertical sync off, pins its main thread as the demo
// does, and then only clears colour and depth and swaps. Its frame rate is the upper bound for the
// demo's window on this driver. ESC or the close box ends it.

#include "base/startup_error.h"
#include "gl/win32/rendering_context.h"
#include "reference_window.h"
#include "scene/demo_state.h"

#include <windows.h>

#include <GL/gl.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    constexpr const char* CLASS_NAME = "VantorelBareLoopClass";
    if (!createReferenceWindow(instance, CLASS_NAME, "Vantorel Bare Loop")) {
        return 1;
    }
    try {
        createRenderingContext();
    } catch (const StartupError& error) {
        MessageBoxA(nullptr, error.what(), "Error", MB_ICONERROR);
        destroyRenderingContext();
        UnregisterClassA(CLASS_NAME, instance);
        return 1;
    }
    showPinned(showCommand);

    int exitCode = 0;
    while (pumpMessages(exitCode)) {
        glViewport(0, 0, demoState.windowWidth, demoState.windowHeight);
        glClearColor(0.3f, 0.5f, 0.9f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SwapBuffers(mainDeviceContext);
    }
    destroyRenderingContext();
    UnregisterClassA(CLASS_NAME, instance);
    return exitCode;
}
