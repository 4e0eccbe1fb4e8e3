#include "font/win32/gl_font.h"

#include "base/check.h"
#include "font/font_atlas_layout.h"
#include "font/text_layout.h"
#include "gl/win32/opengl.h"
#include "gl/win32/texture.h"
#include "image/win32/dib_surface.h"
#include "scene/demo_state.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The font request's values, copied into the core, are the system's.
static_assert(ANTIALIASED_FONT_QUALITY == ANTIALIASED_QUALITY, "lfQuality value");
static_assert(CLEARTYPE_FONT_QUALITY == CLEARTYPE_QUALITY, "lfQuality value");
static_assert(BOLD_FONT_WEIGHT == FW_BOLD, "lfWeight value");
static_assert(ANSI_FONT_CHARSET == ANSI_CHARSET, "lfCharSet value");
static_assert(STROKE_OUTPUT_PRECISION == OUT_STROKE_PRECIS, "lfOutPrecision value");
static_assert(STROKE_CLIP_PRECISION == CLIP_STROKE_PRECIS, "lfClipPrecision value");
static_assert(ANY_PITCH_AND_FAMILY == (DEFAULT_PITCH | FF_DONTCARE), "lfPitchAndFamily value");

std::int32_t OverlayFont::logPixelsY = 0;
std::uint8_t OverlayFont::fontQuality = 0;

namespace {

// A device context of the whole screen, given back when the object goes; null when the system
// has none to give.
class ScreenContext {
public:
    ScreenContext()
        : window_(GetDesktopWindow()), dc_(GetDCEx(window_, nullptr, DCX_CACHE | DCX_WINDOW)) {}
    ~ScreenContext() {
        if (dc_) {
            ReleaseDC(window_, dc_);
        }
    }
    ScreenContext(const ScreenContext&) = delete;
    ScreenContext& operator=(const ScreenContext&) = delete;

    HDC dc() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

constexpr int FACE_NAME_BUFFER_SIZE = 128;

// The system version word: major in bits 0-7, minor in bits 8-15.
std::uint32_t systemVersion() {
    // NOTE: the Windows SDK marks GetVersion deprecated because, without a compatibility
    // manifest, Windows 8.1 and later report 6.2. Ours declares them, so they report 6.3 and
    // 10.0. The font quality only has to tell 5.0 and 5.2 from 5.1 and 6.0 or later, and every
    // answer from 6.0 up gives the same.
#ifdef _MSC_VER
#pragma warning(suppress : 4996)
#endif
    return GetVersion();
}

} // namespace

OverlayFont::OverlayFont() {
    if (logPixelsY == 0) {
        const ScreenContext screen;
        if (screen.dc()) {
            logPixelsY = GetDeviceCaps(screen.dc(), LOGPIXELSY);
        }
    }
    if (fontQuality == 0) {
        fontQuality = fontQualityForVersion(systemVersion());
    }
}

OverlayFont::~OverlayFont() {
    destroy();
}

bool OverlayFont::create(const char* requestedFace, std::int32_t requestedPointSize) {
    faceName = requestedFace ? requestedFace : "";
    pointSize = requestedPointSize;
    fillFontRequest(logFont, faceName, fontHeightForPoints(pointSize, logPixelsY), fontQuality);

    const HFONT newFont = CreateFontIndirectA(&logFont);
    if (!newFont) {
        return false;
    }
    if (fontHandle) {
        DeleteObject(fontHandle);
    }
    fontHandle = newFont;
    releaseTextureAndBuffer();

    if (!buildAtlas()) {
        destroy();
        return false;
    }
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, TEXT_VERTEX_BUFFER_BYTES, nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

void OverlayFont::destroy() {
    if (fontHandle) {
        DeleteObject(fontHandle);
        fontHandle = nullptr;
    }
    releaseTextureAndBuffer();
}

void OverlayFont::releaseTextureAndBuffer() {
    if (atlasTexture != 0) {
        glDeleteTextures(1, &atlasTexture);
        atlasTexture = 0;
    }
    if (vertexBuffer != 0) {
        glDeleteBuffers(1, &vertexBuffer);
        vertexBuffer = 0;
    }
}

bool OverlayFont::readMetrics() {
    const ScreenContext screen;
    if (!screen.dc()) {
        return false;
    }
    const HGDIOBJ previousFont = SelectObject(screen.dc(), fontHandle);

    char selectedFace[FACE_NAME_BUFFER_SIZE] = {};
    GetTextFaceA(screen.dc(), FACE_NAME_BUFFER_SIZE, selectedFace);
    faceName = selectedFace;

    TEXTMETRICA metrics = {};
    GetTextMetricsA(screen.dc(), &metrics);
    cellHeight = metrics.tmHeight + metrics.tmExternalLeading;
    charHeight = cellHeight;

    for (std::int32_t index = 0; index < GLYPH_COUNT; ++index) {
        const char character = static_cast<char>(CHAR_FIRST + index);
        SIZE extent = {};
        GetTextExtentPoint32A(screen.dc(), &character, 1, &extent);
        glyphs[index].width = extent.cx;
    }
    const WidthSummary widths = summarizeWidths(glyphs);
    charAvgWidth = widths.charAvgWidth;
    charMaxWidth = widths.charMaxWidth;
    cellWidth = widths.cellWidth;

    SelectObject(screen.dc(), previousFont);
    return true;
}

bool OverlayFont::buildAtlas() {
    if (!readMetrics()) {
        return false;
    }
    const std::int32_t atlasWidth = atlasSide(cellWidth);
    const std::int32_t atlasHeight = atlasSide(cellHeight);
    DibSurface surface;
    if (atlasWidth == 0 || atlasHeight == 0 || !surface.create(atlasWidth, atlasHeight)) {
        surface.destroy();
        return false;
    }

    surface.selectObject();
    const HGDIOBJ previousFont = SelectObject(surface.dc, fontHandle);
    const COLORREF previousColor = SetTextColor(surface.dc, RGB(255, 255, 255));
    SetBkMode(surface.dc, TRANSPARENT);
    RECT whole = {0, 0, atlasWidth, atlasHeight};
    FillRect(surface.dc, &whole, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    for (std::int32_t index = 0; index < ATLAS_COLUMNS * ATLAS_ROWS; ++index) {
        const std::int32_t code = CHAR_FIRST + index;
        if (code > CHAR_LAST) {
            break; // the cells after "~" stay empty
        }
        const char character = static_cast<char>(code);
        const GridCell cell = gridCellOf(index);
        TextOutA(surface.dc, cell.column * cellWidth, cell.row * cellHeight, &character, 1);
    }
    SetTextColor(surface.dc, previousColor);
    SelectObject(surface.dc, previousFont);
    surface.deselectObject();
    // NOTE: GDI may batch drawing calls; the pixels are read directly below, so everything drawn
    // must have reached the section first.
    GdiFlush();

    computeTexCoords(surface);
    const bool uploaded = uploadTexture(surface);
    surface.destroy();
    return uploaded;
}

void OverlayFont::computeTexCoords(const DibSurface& surface) {
    computeGlyphTexCoords(glyphs, cellWidth, cellHeight, surface.width, surface.height);
}

bool OverlayFont::uploadTexture(const DibSurface& surface) {
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(surface.width) *
                                    static_cast<std::size_t>(surface.height));
    surface.copyToLuminance(alpha.data());

    const TextureParameter parameters[] = {
        {GL_TEXTURE_MIN_FILTER, GL_NEAREST},
        {GL_TEXTURE_MAG_FILTER, GL_NEAREST},
        {GL_TEXTURE_WRAP_S, GL_CLAMP},
        {GL_TEXTURE_WRAP_T, GL_CLAMP},
    };
    // Rows of one byte per texel need no unpack alignment here: the width is a power of two of
    // at least 16, a multiple of every alignment OpenGL allows.
    atlasTexture = createTexture(parameters,
                                 {GL_ALPHA, surface.width, surface.height, GL_ALPHA, alpha.data()});
    return true;
}

void OverlayFont::begin() {
    // The text is laid out for the main window, whose client size WM_SIZE keeps in the
    // program-wide record and the frame's viewport is set from, so one unit stays one pixel of
    // what is drawn. It is read there rather than asked of the window system: the foreground
    // window is not always the window being drawn into (during a switch, or while Wine's desktop
    // window stands in for it), and asking costs a server round trip every frame. A minimised
    // window's empty client area has no size to lay text out in; the last one stays.
    if (demoState.windowWidth > 0 && demoState.windowHeight > 0) {
        viewWidth_ = demoState.windowWidth;
        viewHeight_ = demoState.windowHeight;
        viewSizeKnown_ = true;
    }
    // Without any size yet there is no projection to draw in (glOrtho(0, 0, 0, 0, ...) only
    // raises GL_INVALID_VALUE), so the text of this begin .. end is skipped: nothing is changed,
    // mapped or drawn.
    if (!viewSizeKnown_) {
        return;
    }

    glPushAttrib(GL_CURRENT_BIT | GL_LIGHTING_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, viewWidth_, viewHeight_, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    mapBuffer();
}

void OverlayFont::setColor(float r, float g, float b, float a) {
    color = {r, g, b, a};
}

void OverlayFont::drawText(std::int32_t x, std::int32_t y, const char* text) {
    TextPen pen = penAt(x, y);
    for (const char* next = text; next && *next; ++next) {
        const PlacedGlyph placed =
            advancePen(pen, static_cast<unsigned char>(*next), glyphs, cellHeight);
        if (placed.visible) {
            drawChar(placed.x, placed.y, placed.ch);
        }
    }
}

void OverlayFont::drawChar(std::int32_t x, std::int32_t y, std::int32_t ch) {
    // Reported, not fatal: a bad character could come every frame.
    if (!VANTOREL_CHECK(ch >= CHAR_FIRST && ch <= CHAR_LAST, "gl_font", CheckFailure::Continue)) {
        return;
    }
    // A batch is drawn the moment it fills, not when the next character arrives.
    if (batch.push(x, y, glyphs[ch - CHAR_FIRST], charHeight, color)) {
        flush();
        mapBuffer();
    }
}

void OverlayFont::end() {
    // Nothing between begin and end reads a size, so this is the begin that skipped.
    if (!viewSizeKnown_) {
        return;
    }
    flush();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

void OverlayFont::mapBuffer() {
    batch.start(static_cast<TextVertex*>(glMapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY)));
}

void OverlayFont::flush() {
    if (batch.isOpen()) {
        glUnmapBuffer(GL_ARRAY_BUFFER); // a lost mapping only loses this batch's text
        batch.close();
    }
    // The count stays for the next mapBuffer to reset.
    if (batch.quadCount > 0) {
        drawBatch();
    }
}

void OverlayFont::drawBatch() {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    constexpr auto stride = static_cast<GLsizei>(sizeof(TextVertex));
    glVertexPointer(2, GL_INT, stride, bufferOffset(offsetof(TextVertex, position)));
    glTexCoordPointer(2, GL_FLOAT, stride, bufferOffset(offsetof(TextVertex, texCoord)));
    glColorPointer(4, GL_FLOAT, stride, bufferOffset(offsetof(TextVertex, color)));
    glDrawArrays(GL_QUADS, 0, batch.quadCount * VERTICES_PER_QUAD);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
}
