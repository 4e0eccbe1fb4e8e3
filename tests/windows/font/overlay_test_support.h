#pragma once
// What the overlay font tests share: drawing into a hidden test window, and reading back the
// atlas and the whole frame.

#include "font/win32/gl_font.h"
#include "gl_test_context.h"

#include <cstdint>
#include <vector>

// Makes `window` the main window as far as OverlayFont::begin can tell: its client size goes into
// demoState, as WM_SIZE puts the main window's there, until the object goes, when the size from
// before comes back. resize() sets another, an empty one as a minimised window has.
class MainWindowSize {
public:
    explicit MainWindowSize(HWND window);
    ~MainWindowSize();
    MainWindowSize(const MainWindowSize&) = delete;
    MainWindowSize& operator=(const MainWindowSize&) = delete;

    void resize(std::int32_t width, std::int32_t height);

private:
    std::int32_t previousWidth_;
    std::int32_t previousHeight_;
};

struct AtlasImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> alpha; // rows top-down, as the surface was

    std::uint8_t at(std::int32_t x, std::int32_t y) const {
        return alpha[static_cast<std::size_t>(y) * width + x];
    }
};

// The level-0 alpha of the font's atlas texture.
AtlasImage readAtlas(const OverlayFont& font);

struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<Rgba8> pixels; // rows top-down

    const Rgba8& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The whole back buffer, rows from the top of the window.
FrameImage readFrame(const GlTestContext& context);

// Fills the back buffer with opaque blue.
void clearToBlue();
