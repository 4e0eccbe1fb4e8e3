#pragma once
// A hidden window with a current OpenGL context, for tests that need a real driver. The pixel
// format is double-buffered RGBA with 24 colour and 24 depth bits; tests render into the back
// buffer and read it back with glReadPixels.

#include "test_window.h"

#include <windows.h>

class GlTestContext {
public:
    explicit GlTestContext(int width = 256, int height = 256);
    ~GlTestContext();
    GlTestContext(const GlTestContext&) = delete;
    GlTestContext& operator=(const GlTestContext&) = delete;

    // True when the window, its pixel format and a current context exist.
    bool ready() const { return context_ != nullptr && current_; }
    HWND window() const { return window_.handle(); }
    HDC deviceContext() const { return deviceContext_; }
    HGLRC renderingContext() const { return context_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_;
    int height_;
    TestWindow window_;
    HDC deviceContext_ = nullptr;
    HGLRC context_ = nullptr;
    bool current_ = false;
};

struct Rgba8 {
    unsigned char r, g, b, a;
};

// One pixel of the back buffer, with (x, y) counted from the top-left corner of the window.
Rgba8 readBackPixel(const GlTestContext& context, int x, int y);

// The swap interval the driver holds for the current context (wglGetSwapIntervalEXT); -1
// without the function.
int driverSwapInterval();
