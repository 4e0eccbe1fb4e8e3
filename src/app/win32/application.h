#pragma once
// Process start-up, the main loop and shutdown.

#include <windows.h>

extern const char* const MAIN_WINDOW_CLASS;
extern const char* const MAIN_WINDOW_TITLE;

// The main window class: own device context, redrawn on resize, no double-clicks, no background.
WNDCLASSEXA mainWindowClass(HINSTANCE instance);

// Creates the main window hidden, with its client area half the screen each way and centred; sets
// demoState.windowWidth and windowHeight. Null on failure.
HWND createMainWindow(const WNDCLASSEXA& windowClass);

// Restricts the calling thread to the lowest-numbered processor the process may use, so that the
// frame clock never mixes the performance counters of different processors.
void pinToSingleProcessor();

// Brings up the rendering context and the scene. On failure shows "Application initialization
// failed!" and the reason in a message box and returns false; what was made stays for
// shutdownApplication.
bool initApplication();

// Releases the scene and the rendering context, in every state initApplication can leave.
void shutdownApplication();

// Runs the message loop until the quit message and returns its exit code. Renders and presents a
// frame per iteration while the window is active; otherwise waits for messages.
int runMainLoop();
