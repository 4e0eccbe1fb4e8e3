/*
 * Turns a point size and measured glyph widths into the numbers of a glyph atlas. The widths must
 * be in the glyphs before summarizeWidths runs; its cell width goes to atlasSide, and the sides
 * found go to computeGlyphTexCoords, which writes corners back into the same glyphs. A side of 0
 * must end the sequence, because that last step divides by it.
 */
#include "font/font_atlas_layout.h"

#include <limits>

std::int32_t mulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
    if (c == 0) {
        return -1;
    }
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t divisor = c;
    const bool negative = (product < 0) != (divisor < 0);
    // Magnitudes fit: |a x b| <= 2^62 and |c| <= 2^31.
    const std::int64_t magnitude = product < 0 ? -product : product;
    const std::int64_t divisorMagnitude = divisor < 0 ? -divisor : divisor;
    // Adding half the divisor before dividing magnitudes rounds halves up, and the sign returns
    // afterwards: 9 x 100 / 72 = 12.5 becomes 936 / 72 = 13, and -12.5 becomes -13.
    const std::int64_t rounded = (magnitude + divisorMagnitude / 2) / divisorMagnitude;
    const std::int64_t result = negative ? -rounded : rounded;
    // The lower limit is -(2^31 - 1), so a result of exactly -2^31 gives -1 as well.
    if (result > std::numeric_limits<std::int32_t>::max() ||
        result < -std::numeric_limits<std::int32_t>::max()) {
        return -1;
    }
    return static_cast<std::int32_t>(result);
}

std::int32_t fontHeightForPoints(std::int32_t pointSize, std::int32_t logPixelsY) {
    // 12 points at 96 pixels per inch give -16.
    return -mulDiv(pointSize, logPixelsY, 72);
}

std::uint8_t fontQualityForVersion(std::uint32_t version) {
    const std::uint32_t major = version & 0xFFu;
    const std::uint32_t minor = (version >> 8) & 0xFFu;
    if (major >= 6 || (major == 5 && minor == 1)) {
        return CLEARTYPE_FONT_QUALITY;
    }
    return ANTIALIASED_FONT_QUALITY;
}

WidthSummary summarizeWidths(const Glyph (&glyphs)[GLYPH_COUNT]) {
    std::int32_t maxWidth = 0;
    std::int64_t sum = 0;
    for (const Glyph& glyph : glyphs) {
        if (glyph.width > maxWidth) {
            maxWidth = glyph.width;
        }
        sum += glyph.width;
    }
    const auto avgWidth = static_cast<std::int32_t>(sum / GLYPH_COUNT);
    return {avgWidth, maxWidth, maxWidth + avgWidth / 2};
}

std::int32_t atlasSide(std::int32_t cellSize) {
    const std::int64_t n = static_cast<std::int64_t>(cellSize) * ATLAS_COLUMNS;
    if (n <= 0) {
        return 0;
    }
    // Doubling from a power of two no greater than n stops at the smallest one that covers it: a
    // cell of 16 gives n = 160, then 32, 64, 128, 256.
    std::int64_t side = n & -n; // the lowest set bit of n
    while (side < n) {
        side *= 2;
    }
    if (side > std::numeric_limits<std::int32_t>::max()) {
        return 0;
    }
    return static_cast<std::int32_t>(side);
}

void computeGlyphTexCoords(Glyph (&glyphs)[GLYPH_COUNT], std::int32_t cellWidth,
                           std::int32_t cellHeight, std::int32_t atlasWidth,
                           std::int32_t atlasHeight) {
    // Powers of two, so every quotient below is exact in a float.
    const auto width = static_cast<float>(atlasWidth);
    const auto height = static_cast<float>(atlasHeight);
    for (std::int32_t index = 0; index < GLYPH_COUNT; ++index) {
        Glyph& glyph = glyphs[index];
        const GridCell cell = gridCellOf(index);
        const std::int32_t cellLeft = cell.column * cellWidth;
        const float left = static_cast<float>(cellLeft) / width;
        // The right edge follows the glyph's own width, not the cell's, so the quad leaves out the
        // empty rest of the cell.
        const float right = static_cast<float>(cellLeft + glyph.width) / width;
        const float top = static_cast<float>(cell.row * cellHeight) / height;
        const float bottom = static_cast<float>((cell.row + 1) * cellHeight) / height;
        glyph.texCoords[CORNER_TOP_LEFT] = {left, top};
        glyph.texCoords[CORNER_BOTTOM_LEFT] = {left, bottom};
        glyph.texCoords[CORNER_TOP_RIGHT] = {right, top};
        glyph.texCoords[CORNER_BOTTOM_RIGHT] = {right, bottom};
    }
}
