/*
 * Writes glyph quads one after another into the memory a batch was started with, moving its cursor
 * four vertices each time and telling the caller when the batch is full.
 */
#include "font/text_batch.h"

TextVertex* writeGlyphQuad(TextVertex* cursor, std::int32_t x, std::int32_t y, const Glyph& glyph,
                           std::int32_t height, const TextColor& color) {
    const std::int32_t right = x + glyph.width;
    const std::int32_t bottom = y + height;
    *cursor++ = {{x, y}, glyph.texCoords[CORNER_TOP_LEFT], color};
    *cursor++ = {{x, bottom}, glyph.texCoords[CORNER_BOTTOM_LEFT], color};
    *cursor++ = {{right, bottom}, glyph.texCoords[CORNER_BOTTOM_RIGHT], color};
    *cursor++ = {{right, y}, glyph.texCoords[CORNER_TOP_RIGHT], color};
    return cursor;
}

bool TextBatch::push(std::int32_t x, std::int32_t y, const Glyph& glyph, std::int32_t height,
                     const TextColor& color) {
    // A failed mapping leaves nothing to write into; the character is dropped uncounted.
    if (!vertexCursor) {
        return false;
    }
    vertexCursor = writeGlyphQuad(vertexCursor, x, y, glyph, height, color);
    quadCount += 1;
    // Only the 256th quad returns true; pushing again without a new start would write past the
    // batch's room.
    return quadCount == QUADS_PER_BATCH;
}
