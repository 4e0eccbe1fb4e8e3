#pragma once
// The main window's OpenGL rendering context, and what the driver offers beyond OpenGL 1.1.

#include <windows.h>

#include <cstdint>

// The main window's device context and the context created on it; null when not held. Frames are
// presented with SwapBuffers(mainDeviceContext).
extern HDC mainDeviceContext;
extern HGLRC mainRenderingContext;

// Gives demoState.mainWindow its pixel format (multisampled when the driver has one) and a
// current context, switches vertical sync off and records anisotropyLevelInUse() in
// demoState.maxAnisotropy. Raises StartupError on failure, leaving what it got for
// destroyRenderingContext.
void createRenderingContext();

// The same with the format chosen by the caller: gives demoState.mainWindow `pixelFormat`, or
// the ordinary format when it is 0, and goes on as createRenderingContext does. For programs that
// draw the demo's scene with a format of their own; demoState.msaaSamples is theirs to record.
void createRenderingContextInFormat(int pixelFormat);

// Takes demoState.mainWindow's device context into mainDeviceContext unless it is held already;
// raises StartupError when the window has none.
void takeMainDeviceContext();

// Makes no context current, deletes the context and releases the device context. Safe in every
// state createRenderingContext can leave, and before it ran.
void destroyRenderingContext();

// Sets the swap interval to 1 (true) or 0 and records it in demoState.vsyncEnabled. Without
// WGL_EXT_swap_control it does nothing.
void setVSync(bool enabled);

// The anisotropic filtering level for the current context: the driver's highest, lowered where
// a driver workaround applies (gl/driver_workarounds.h); 1 without
// GL_EXT_texture_filter_anisotropic.
std::int32_t anisotropyLevelInUse();

// True when `name` occurs anywhere in the OpenGL or WGL extension string (a substring test).
bool supportsExtension(const char* name);

// The driver's OpenGL version, read once there is a current context.
void getGLVersion(int& major, int& minor);
