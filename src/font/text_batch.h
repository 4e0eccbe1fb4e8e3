#pragma once
// The overlay font's quads, apart from OpenGL: the vertex record the text vertex buffer holds, and
// the batch being written into the mapped buffer. The data flows one way: the font's drawChar
// pushes a glyph, and when the batch reports itself full, the font unmaps and draws it and maps
// the buffer again for the next batch.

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

// Writes the four vertices of `glyph`'s quad with its top-left corner at (x, y) and `height`
// pixels high, and returns the position after them. The order top-left, bottom-left,
// bottom-right, top-right runs counter-clockwise on a screen whose y grows downwards, so the quad
// is front-facing and survives back-face culling.
TextVertex* writeGlyphQuad(TextVertex* cursor, std::int32_t x, std::int32_t y, const Glyph& glyph,
                           std::int32_t height, const TextColor& color);

// One batch: up to QUADS_PER_BATCH quads written straight into mapped vertex memory.
struct TextBatch {
    TextVertex* vertexCursor = nullptr; // where the next quad goes; null while nothing is mapped
    std::int32_t quadCount = 0;         // quads written since start

    // A fresh batch in `memory`, room for QUADS_PER_BATCH quads; null when mapping failed, and
    // then nothing is written or counted.
    void start(TextVertex* memory) {
        vertexCursor = memory;
        quadCount = 0;
    }
    // Writes the quad of `glyph` with its top-left corner at (x, y). True when this quad filled
    // the batch: it must be drawn, and a new one started, before the next push.
    bool push(std::int32_t x, std::int32_t y, const Glyph& glyph, std::int32_t height,
              const TextColor& color);
    // The memory was given back: nothing more can be written. The count stays for the draw.
    void close() { vertexCursor = nullptr; }
    bool isOpen() const { return vertexCursor != nullptr; }
};
