#pragma once
// Where the characters of a text go, one byte at a time: a pure step that moves the pen and says
// what, if anything, to draw where. The caller draws.

#include "font/font_atlas_layout.h"

#include <cstdint>

constexpr std::int32_t TAB_WIDTH_IN_SPACES = 4;

// The pen over a text: where the next character goes, the x every line starts at, and the byte
// before (a space right after a carriage return moves nothing).
struct TextPen {
    std::int32_t x, y;
    std::int32_t lineStartX;
    unsigned char previous;
};

// The pen at the top-left corner (x, y) of a text's first character.
constexpr TextPen penAt(std::int32_t x, std::int32_t y) {
    return {x, y, x, 0};
}

// A character to draw, with its top-left corner at (x, y).
struct PlacedGlyph {
    bool visible; // false: the byte moves the pen, or nothing, but draws nothing
    std::int32_t x, y, ch;
};

// Moves the pen over the byte `c`. A space advances by the space's width, except right after a
// carriage return; a line feed and a carriage return each start a new line `lineAdvance` lower; a
// tab advances four space widths; "!" to "~" are drawn and advance by their widths; every other
// byte is skipped without moving. There is no wrapping and no clipping.
PlacedGlyph advancePen(TextPen& pen, unsigned char c, const Glyph (&glyphs)[GLYPH_COUNT],
                       std::int32_t lineAdvance);
