#pragma once
// The main window's procedure: size and activation tracking, the keyboard commands, ALT+ENTER for
// full screen, and camera navigation for the mouse.

#include <windows.h>

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Switches demoState.mainWindow between its framed form and a borderless topmost window covering
// the screen, at the current display mode, and back to exactly the saved form. A minimised window
// is restored first; a window whose place lies on no screen goes back centred at its size.
void toggleFullscreen();

// The windowed form saved on the latest entry into full screen.
extern LONG savedExStyle;
extern LONG savedStyle;
extern RECT savedWindowRect;
