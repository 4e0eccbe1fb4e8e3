#pragma once
// The text overlay's bitmap font. create() rasterises the printable ASCII characters of a system
// font white on black into a 10 x 10 grid of cells, uploads that as a GL_ALPHA atlas texture and
// makes the vertex buffer the text is streamed through; begin() / drawText() / end() then draw
// text in window pixels, one texel per pixel, 256 quads per draw, with nothing allocated on the
// way. The program holds one OverlayFont, created once its rendering context is current and
// destroyed before that context goes.

#include "font/font_atlas_layout.h"
#include "font/text_batch.h"

#include <windows.h>

#include <GL/gl.h>

#include <cstdint>
#include <string>

class DibSurface;

class OverlayFont {
public:
    OverlayFont();
    ~OverlayFont();
    OverlayFont(const OverlayFont&) = delete;
    OverlayFont& operator=(const OverlayFont&) = delete;

    // Creates the font, measures it, builds the atlas and the glyph table and creates the vertex
    // buffer; needs a current OpenGL context. Whatever an earlier create left held is released
    // once the new font exists. False when the font cannot be created (what was held stays held)
    // or when the atlas cannot be built (everything is released).
    bool create(const char* requestedFace, std::int32_t requestedPointSize);

    // Releases the font, the texture and the vertex buffer, each only if held. Any number of
    // times, in any state.
    void destroy();

    // Screen-space drawing into the main window's client area, of the size demoState holds
    // (windowWidth x windowHeight): origin at its top-left, y downwards, one unit per pixel. Saves
    // the current colour, lighting and both matrices, which end() restores; end() leaves blending
    // and 2-D texturing off and nothing bound. While that size is empty the last one used stays;
    // before there was any, the text up to end() is skipped and OpenGL is not touched.
    void begin();
    void setColor(float r, float g, float b, float a);
    // Draws NUL-terminated text with the top-left of its first character at (x, y).
    void drawText(std::int32_t x, std::int32_t y, const char* text);
    // One character from CHAR_FIRST to CHAR_LAST with its top-left corner at (x, y); any other
    // code is reported as a failed check and draws nothing.
    void drawChar(std::int32_t x, std::int32_t y, std::int32_t ch);
    void end();

    // What create measured and holds, and the batch being drawn. Open to be read: the benchmark's
    // same-work reference draws its text straight from the glyphs, the atlas and the buffer.
    std::string faceName;
    std::int32_t pointSize = 0;
    std::int32_t cellHeight = 0;
    std::int32_t cellWidth = 0;
    std::int32_t charHeight = 0;
    std::int32_t charAvgWidth = 0;
    std::int32_t charMaxWidth = 0;
    GLuint atlasTexture = 0;
    GLuint vertexBuffer = 0;
    TextColor color = {1.0f, 1.0f, 1.0f, 1.0f};
    TextBatch batch;
    HFONT fontHandle = nullptr;
    LOGFONTA logFont = {};
    Glyph glyphs[GLYPH_COUNT] = {};

    // Shared by every OverlayFont; filled by the first construction that finds them 0.
    static std::int32_t logPixelsY;
    static std::uint8_t fontQuality;

private:
    // Steps of create.
    bool buildAtlas();
    bool readMetrics();
    void computeTexCoords(const DibSurface& surface);
    bool uploadTexture(const DibSurface& surface);
    void releaseTextureAndBuffer();

    // Steps of the batch, with the vertex buffer bound: map the buffer and start a batch in it;
    // unmap it and draw what the batch holds; draw the batch's quads from the unmapped buffer.
    void mapBuffer();
    void flush();
    void drawBatch();

    // The size begin() last laid text out for; kept while the window's size is empty.
    std::int32_t viewWidth_ = 0;
    std::int32_t viewHeight_ = 0;
    bool viewSizeKnown_ = false;
};
