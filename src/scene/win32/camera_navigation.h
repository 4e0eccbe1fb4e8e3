#pragma once
// The window procedure's side of camera navigation.

#include <windows.h>

// Runs camera navigation for a message the window procedure does not handle itself: mouse moves
// and the left, middle and right button presses and releases, the loss of the capture and the
// window's minimising; the window procedure also hands it the activation messages it handles,
// since a drag ends when the window deactivates. Everything else is ignored. It never consumes the
// message: the window procedure still hands it to DefWindowProcA.
void handleMouseMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
