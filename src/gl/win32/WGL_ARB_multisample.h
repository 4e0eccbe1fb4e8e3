#pragma once
// The search for a multisampled pixel format for the main window. wglChoosePixelFormatARB can be
// looked up only while a context is current, and a window's pixel format can be set only once, so
// the search runs on a hidden throw-away window with an ordinary format and context of its own,
// before the main window gets its format.

#include <windows.h>

using PfnChoosePixelFormatARB = BOOL(WINAPI*)(HDC deviceContext, const int* integerAttributes,
                                              const FLOAT* floatAttributes, UINT maxFormats,
                                              int* formats, UINT* formatCount);

// wglChoosePixelFormatARB, looked up on the search's first request and kept for the process.
extern PfnChoosePixelFormatARB pfnChoosePixelFormatARB;

// Sets `pixelFormat` to the best accelerated multisample format (16, 8, 4, 2 or 1 samples) and
// demoState.msaaSamples to its sample count; 0 and 1 when there is none, or when the hidden window
// or its context could not be made. Leaves no context current and the hidden window and its class
// gone.
void findMultisamplePixelFormat(int& pixelFormat);

// Creates the hidden window of class "DummyGLWindowClass" with its pixel format and context, and
// makes the context current. True when all of it succeeded; what was made stays recorded for
// destroyDummyWindow either way.
bool createDummyWindow();

// Releases whatever createDummyWindow made, in whatever state it left, and unregisters the class.
void destroyDummyWindow();

// The hidden window's procedure: holds the window's device context from WM_CREATE to WM_DESTROY.
LRESULT CALLBACK dummyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
