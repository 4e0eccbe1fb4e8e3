#pragma once
// What the benchmark's two reference programs share: the demo's window, and a message pump that
// ends on the quit message. ESC or the close box ends a reference.

#include <windows.h>

// Registers `className` with the demo's class style and a procedure that closes the window on ESC
// and quits when it is destroyed, then creates the demo's centred half-screen window, hidden,
// titled `title`, into demoState.mainWindow. False when either cannot be made.
bool createReferenceWindow(HINSTANCE instance, const char* className, const char* title);

// Pins the main thread as the demo does, once the context exists, and shows the window.
void showPinned(int showCommand);

// Dispatches every queued message. False once the quit message has come; its code is then in
// `exitCode`.
bool pumpMessages(int& exitCode);
