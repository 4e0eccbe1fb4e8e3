// Process entry of Vantorel Demo.

#include "app/win32/application.h"
#include "scene/demo_state.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previousInstance*/, LPSTR /*commandLine*/,
                   int showCommand) {
    const WNDCLASSEXA windowClass = mainWindowClass(instance);
    if (!RegisterClassExA(&windowClass)) {
        return 0;
    }
    demoState.mainWindow = createMainWindow(windowClass);
    if (!demoState.mainWindow) {
        return 0;
    }
    if (!initApplication()) {
        // The window was never shown on this path.
        shutdownApplication();
        UnregisterClassA(MAIN_WINDOW_CLASS, instance);
        return 0;
    }
    // NOTE: pinned only now, with the context made: a software renderer sizes its pool of worker
    // threads from the processors of the thread that creates the context (under Wine a thread mask
    // is a Linux mask, inherited by every thread started after it). Nothing is timed before this
    // point; the frame clock is first read in the main loop.
    pinToSingleProcessor();
    ShowWindow(demoState.mainWindow, showCommand);
    UpdateWindow(demoState.mainWindow);

    const int exitCode = runMainLoop();

    shutdownApplication();
    UnregisterClassA(MAIN_WINDOW_CLASS, instance);
    return exitCode;
}
