#pragma once
// The window procedure's side of camera navigation.

#include <windows.h>

// Runs camera navigation for a message the window procedure does not handle itself: mouse moves
// and the left, middle and right button presses and releases; everything else is ignored. It never
// consumes the message: the window procedure still hands it to DefWindowProcA.
void handleMouseMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
