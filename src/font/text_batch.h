#pragma once
// Text layout and quad batching of the overlay font, apart from OpenGL. The batching templates
// work on any font type that carries the batch fields and the platform steps below; OverlayFont
// is the program's one, and the tests supply their own to watch the mapping and the draws.
//
// What a font type must have:
//   fields      quadCount, vertexCursor (TextVertex*), color (TextColor), charHeight, cellHeight,
//               glyphs (Glyph[GLYPH_COUNT])
//   operations  drawChar(x, y, ch), flush(), mapBuffer()            (the font's own steps)
//               mapVertexMemory() -> TextVertex* (null when the mapping fails),
//               unmapVertexMemory(), drawBatch()                    (the platform steps)

#include "font/font_atlas_layout.h"

#include <cstddef>
#include <cstdint>

struct TextColor {
    float r, g, b, a;
};

struct PixelPosition {
    std::int32_t x, y;
};

// One vertex of a text quad, as the vertex buffer holds it: 32 bytes, position at 0 (integers,
// window pixels, y downwards), texture coordinate at 8, colour at 16.
struct TextVertex {
    PixelPosition position;
    TexCoord texCoord;
    TextColor color;
};

static_assert(sizeof(TextVertex) == 32, "the vertex buffer's stride is 32 bytes");
static_assert(offsetof(TextVertex, position) == 0, "positions at offset 0");
static_assert(offsetof(TextVertex, texCoord) == 8, "texture coordinates at offset 8");
static_assert(offsetof(TextVertex, color) == 16, "colours at offset 16");

constexpr std::int32_t QUADS_PER_BATCH = 256;
constexpr std::int32_t VERTICES_PER_QUAD = 4;
constexpr std::int32_t TEXT_VERTEX_BUFFER_BYTES =
    QUADS_PER_BATCH * VERTICES_PER_QUAD * static_cast<std::int32_t>(sizeof(TextVertex));

constexpr std::int32_t TAB_WIDTH_IN_SPACES = 4;

// Writes the four vertices of `glyph`'s quad with its top-left corner at (x, y) and `height`
// pixels high, and returns the position after them. The order top-left, bottom-left,
// bottom-right, top-right runs counter-clockwise on a screen whose y grows downwards, so the quad
// is front-facing and survives back-face culling.
TextVertex* writeGlyphQuad(TextVertex* cursor, std::int32_t x, std::int32_t y, const Glyph& glyph,
                           std::int32_t height, const TextColor& color);

// The font's mapBuffer: a fresh batch in newly mapped memory.
template <typename Font>
void startBatch(Font& font) {
    font.quadCount = 0;
    font.vertexCursor = font.mapVertexMemory();
}

// The font's drawChar once `ch` is known to be printable: one quad, and the batch drawn the
// moment it fills.
template <typename Font>
void appendGlyphQuad(Font& font, std::int32_t x, std::int32_t y, std::int32_t ch) {
    // A failed mapping leaves nothing to write into; the character is dropped uncounted.
    if (!font.vertexCursor) {
        return;
    }
    font.vertexCursor = writeGlyphQuad(font.vertexCursor, x, y, font.glyphs[ch - CHAR_FIRST],
                                       font.charHeight, font.color);
    font.quadCount += 1;
    if (font.quadCount == QUADS_PER_BATCH) {
        font.flush();
        font.mapBuffer();
    }
}

// The font's flush: unmaps the memory, then draws what it holds. The count stays for the next
// startBatch to reset.
template <typename Font>
void finishBatch(Font& font) {
    if (font.vertexCursor) {
        font.unmapVertexMemory();
        font.vertexCursor = nullptr;
    }
    if (font.quadCount > 0) {
        font.drawBatch();
    }
}

// The font's drawText: lays out `text` from (x, y) and hands every printable character to
// drawChar. A space advances by the space's width, except right after a carriage return; a line
// feed and a carriage return each start a new line at x; a tab advances four space widths; every
// other byte is skipped without moving. There is no wrapping and no clipping.
template <typename Font>
void layOutText(Font& font, std::int32_t x, std::int32_t y, const char* text) {
    constexpr unsigned char SPACE = ' ';
    constexpr unsigned char TAB = '\t';
    constexpr unsigned char LINE_FEED = '\n';
    constexpr unsigned char CARRIAGE_RETURN = '\r';
    const std::int32_t spaceWidth = font.glyphs[0].width;
    const std::int32_t lineAdvance = font.cellHeight;
    std::int32_t penX = x;
    std::int32_t penY = y;
    unsigned char previous = 0;
    for (const char* next = text; next && *next; ++next) {
        const auto c = static_cast<unsigned char>(*next);
        if (c == SPACE) {
            if (previous != CARRIAGE_RETURN) {
                penX += spaceWidth;
            }
        } else if (c == LINE_FEED || c == CARRIAGE_RETURN) {
            penX = x;
            penY += lineAdvance;
        } else if (c == TAB) {
            penX += TAB_WIDTH_IN_SPACES * spaceWidth;
        } else if (c > CHAR_FIRST && c <= CHAR_LAST) {
            font.drawChar(penX, penY, c);
            penX += font.glyphs[c - CHAR_FIRST].width;
        }
        previous = c;
    }
}
