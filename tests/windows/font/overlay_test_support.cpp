/*
 * Lends the overlay font tests a window size held in demoState and copies GL textures and frames
 * into top-down CPU images; the read-backs and the clear act on whichever GL context is current.
 */
#include "overlay_test_support.h"

#include "scene/demo_state.h"

#include <algorithm>

MainWindowSize::MainWindowSize(HWND window)
    : previousWidth_(demoState.windowWidth), previousHeight_(demoState.windowHeight) {
    // Stays all zero if GetClientRect fails, so the recorded size is then 0 by 0.
    RECT client = {};
    GetClientRect(window, &client);
    resize(client.right - client.left, client.bottom - client.top);
}

MainWindowSize::~MainWindowSize() {
    resize(previousWidth_, previousHeight_);
}

void MainWindowSize::resize(std::int32_t width, std::int32_t height) {
    demoState.windowWidth = width;
    demoState.windowHeight = height;
}

AtlasImage readAtlas(const OverlayFont& font) {
    AtlasImage image;
    glBindTexture(GL_TEXTURE_2D, font.atlasTexture);
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    image.width = width;
    image.height = height;
    image.alpha.assign(static_cast<std::size_t>(width) * height, 0xCD);
    // The default alignment of 4 pads rows: a 5-pixel-wide alpha row would take 8 bytes and
    // overrun the tightly sized vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, image.alpha.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return image;
}

FrameImage readFrame(const GlTestContext& context) {
    FrameImage frame;
    frame.width = context.width();
    frame.height = context.height();
    std::vector<Rgba8> bottomUp(static_cast<std::size_t>(frame.width) * frame.height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    frame.pixels.resize(bottomUp.size());
    // GL returns the bottom row first, so rows are swapped end for end: with height 32, y = 0
    // copies source row 31.
    for (int y = 0; y < frame.height; ++y) {
        const Rgba8* source =
            &bottomUp[static_cast<std::size_t>(frame.height - 1 - y) * frame.width];
        std::copy(source, source + frame.width,
                  &frame.pixels[static_cast<std::size_t>(y) * frame.width]);
    }
    return frame;
}

void clearToBlue() {
    // The clear colour stays set in the context afterwards.
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
