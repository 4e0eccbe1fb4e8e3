#pragma once
// The pixel formats the program asks GDI for, as plain numbers so that the choice can be tested
// without <windows.h>. The values are those of the PFD_* flags, which the platform layer checks.

#include <cstdint>

constexpr std::uint32_t PIXEL_FORMAT_DOUBLE_BUFFER = 0x00000001;       // PFD_DOUBLEBUFFER
constexpr std::uint32_t PIXEL_FORMAT_DRAW_TO_WINDOW = 0x00000004;      // PFD_DRAW_TO_WINDOW
constexpr std::uint32_t PIXEL_FORMAT_SUPPORT_OPENGL = 0x00000020;      // PFD_SUPPORT_OPENGL
constexpr std::uint32_t PIXEL_FORMAT_SUPPORT_COMPOSITION = 0x00008000; // PFD_SUPPORT_COMPOSITION

// Both windows ask for 24 colour and 16 depth bits and nothing else: no alpha, stencil,
// accumulation or auxiliary buffers.
constexpr int PIXEL_FORMAT_COLOR_BITS = 24;
constexpr int PIXEL_FORMAT_DEPTH_BITS = 16;

// The hidden window of the multisample search only needs a context, so it is single-buffered.
constexpr std::uint32_t DUMMY_WINDOW_PIXEL_FORMAT_FLAGS =
    PIXEL_FORMAT_DRAW_TO_WINDOW | PIXEL_FORMAT_SUPPORT_OPENGL;

// The main window's flags on an operating system of the given major version: double-buffered,
// and from Windows Vista (6) on also fit for the desktop compositor.
constexpr std::uint32_t mainWindowPixelFormatFlags(unsigned long osMajorVersion) {
    return DUMMY_WINDOW_PIXEL_FORMAT_FLAGS | PIXEL_FORMAT_DOUBLE_BUFFER |
           (osMajorVersion >= 6 ? PIXEL_FORMAT_SUPPORT_COMPOSITION : 0u);
}
