/*
 * Steps a pen through a text, each call building on the position and previous byte left by the
 * last, so bytes must come in order.
 */
#include "font/text_layout.h"

PlacedGlyph advancePen(TextPen& pen, unsigned char c, const Glyph (&glyphs)[GLYPH_COUNT],
                       std::int32_t lineAdvance) {
    constexpr unsigned char SPACE = ' ';
    constexpr unsigned char TAB = '\t';
    constexpr unsigned char LINE_FEED = '\n';
    constexpr unsigned char CARRIAGE_RETURN = '\r';
    const std::int32_t spaceWidth = glyphs[0].width;
    // Taken before the pen moves, so the glyph lands where the pen stood.
    PlacedGlyph placed = {false, pen.x, pen.y, c};
    if (c == SPACE) {
        if (pen.previous != CARRIAGE_RETURN) {
            pen.x += spaceWidth;
        }
    } else if (c == LINE_FEED || c == CARRIAGE_RETURN) {
        pen.x = pen.lineStartX;
        // A CR LF pair moves down twice.
        pen.y += lineAdvance;
    } else if (c == TAB) {
        pen.x += TAB_WIDTH_IN_SPACES * spaceWidth;
    } else if (c > CHAR_FIRST && c <= CHAR_LAST) {
        placed.visible = true;
        pen.x += glyphs[c - CHAR_FIRST].width;
    }
    pen.previous = c;
    return placed;
}
