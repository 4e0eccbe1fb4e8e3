#pragma once
// The PIXELFORMATDESCRIPTOR the main window and the search's hidden window hand to
// ChoosePixelFormat and SetPixelFormat; they differ in their flags only.

#include "gl/pixel_format_flags.h"

#include <windows.h>

static_assert(PIXEL_FORMAT_DOUBLE_BUFFER == PFD_DOUBLEBUFFER, "PFD flag value");
static_assert(PIXEL_FORMAT_DRAW_TO_WINDOW == PFD_DRAW_TO_WINDOW, "PFD flag value");
static_assert(PIXEL_FORMAT_SUPPORT_OPENGL == PFD_SUPPORT_OPENGL, "PFD flag value");
static_assert(PIXEL_FORMAT_SUPPORT_COMPOSITION == PFD_SUPPORT_COMPOSITION, "PFD flag value");
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "PIXELFORMATDESCRIPTOR layout");

// RGBA in the main plane with the common colour and depth depths; every other field is 0.
inline PIXELFORMATDESCRIPTOR pixelFormatDescriptor(std::uint32_t flags) {
    PIXELFORMATDESCRIPTOR descriptor = {};
    descriptor.nSize = sizeof descriptor;
    descriptor.nVersion = 1;
    descriptor.dwFlags = flags;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    descriptor.cColorBits = PIXEL_FORMAT_COLOR_BITS;
    descriptor.cDepthBits = PIXEL_FORMAT_DEPTH_BITS;
    descriptor.iLayerType = PFD_MAIN_PLANE;
    return descriptor;
}
