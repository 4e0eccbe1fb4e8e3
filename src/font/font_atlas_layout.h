#pragma once
// The arithmetic of the overlay font's atlas: the point-to-pixel conversion, the font request, the
// cell size from the measured widths, the power-of-two atlas sides, the 10 x 10 glyph grid and the
// texture coordinates of each glyph. The font engine supplies the measurements; everything made
// from them is here, so it behaves the same with any font source.

#include <cstdint>
#include <cstring>
#include <string>

constexpr std::int32_t CHAR_FIRST = 32; // the space
constexpr std::int32_t CHAR_LAST = 126; // "~"
constexpr std::int32_t GLYPH_COUNT = CHAR_LAST - CHAR_FIRST + 1;

// The atlas is a grid of 10 x 10 cells filled row by row from the top-left; the last five cells
// (codes 127 to 131) stay empty.
constexpr std::int32_t ATLAS_COLUMNS = 10;
constexpr std::int32_t ATLAS_ROWS = 10;

// Values of the font request's LOGFONTA fields, as plain numbers so that the request can be made
// without <windows.h>; the platform layer checks them against the system's names.
constexpr std::uint8_t ANTIALIASED_FONT_QUALITY = 4; // ANTIALIASED_QUALITY
constexpr std::uint8_t CLEARTYPE_FONT_QUALITY = 5;   // CLEARTYPE_QUALITY
constexpr std::int32_t BOLD_FONT_WEIGHT = 700;       // FW_BOLD
constexpr std::uint8_t ANSI_FONT_CHARSET = 0;        // ANSI_CHARSET
constexpr std::uint8_t STROKE_OUTPUT_PRECISION = 3;  // OUT_STROKE_PRECIS
constexpr std::uint8_t STROKE_CLIP_PRECISION = 2;    // CLIP_STROKE_PRECIS
constexpr std::uint8_t ANY_PITCH_AND_FAMILY = 0;     // DEFAULT_PITCH | FF_DONTCARE

struct TexCoord {
    float u, v;
};

// Corner order of Glyph::texCoords.
constexpr int CORNER_TOP_LEFT = 0;
constexpr int CORNER_BOTTOM_LEFT = 1;
constexpr int CORNER_TOP_RIGHT = 2;
constexpr int CORNER_BOTTOM_RIGHT = 3;

// One character of the font, in code order from CHAR_FIRST.
struct Glyph {
    std::int32_t width;    // advance width in pixels, measured for the character alone
    TexCoord texCoords[4]; // the character's rectangle in the atlas, corners in CORNER_ order
};

// a x b / c on a 64-bit product, rounded to the nearest integer with halves away from zero, as
// the system's MulDiv does: -1 when c is 0 or the result does not fit in 32 bits.
std::int32_t mulDiv(std::int32_t a, std::int32_t b, std::int32_t c);

// The lfHeight that asks for a character height of `pointSize` points on a screen of
// `logPixelsY` pixels per inch; negative, so the font engine matches the character height, not
// the cell height.
std::int32_t fontHeightForPoints(std::int32_t pointSize, std::int32_t logPixelsY);

// The lfQuality for the system version that GetVersion reports (major in bits 0-7, minor in bits
// 8-15): ClearType on 5.1 and on 6.0 and later, antialiasing on the others (4.x, 5.0, 5.2).
std::uint8_t fontQualityForVersion(std::uint32_t version);

// Fills a LOGFONTA-shaped description for a bold ANSI font of `faceName` at `lfHeight`. A face
// name that does not fit the 32-byte field with its NUL is left out entirely rather than cut, so
// the engine picks a face by the other fields instead of by a wrong name.
template <typename LogFont>
void fillFontRequest(LogFont& logFont, const std::string& faceName, std::int32_t lfHeight,
                     std::uint8_t quality) {
    std::memset(&logFont, 0, sizeof logFont);
    logFont.lfHeight = lfHeight;
    logFont.lfWeight = BOLD_FONT_WEIGHT;
    logFont.lfCharSet = ANSI_FONT_CHARSET;
    logFont.lfOutPrecision = STROKE_OUTPUT_PRECISION;
    logFont.lfClipPrecision = STROKE_CLIP_PRECISION;
    logFont.lfQuality = quality;
    logFont.lfPitchAndFamily = ANY_PITCH_AND_FAMILY; // default pitch, no family preference
    if (faceName.size() < sizeof logFont.lfFaceName) {
        std::memcpy(logFont.lfFaceName, faceName.c_str(), faceName.size() + 1);
    }
}

struct WidthSummary {
    std::int32_t charAvgWidth; // mean advance width, truncated
    std::int32_t charMaxWidth; // largest advance width
    std::int32_t cellWidth;    // the widest character plus half the mean width
};

// Summarises the measured advance widths of all GLYPH_COUNT glyphs.
WidthSummary summarizeWidths(const Glyph (&glyphs)[GLYPH_COUNT]);

// The atlas side for cells of `cellSize` pixels: the smallest power of two not below
// 10 x cellSize, or 0 (no atlas) for a cell size of 0 or less or a side beyond 32 bits.
std::int32_t atlasSide(std::int32_t cellSize);

struct GridCell {
    std::int32_t column, row;
};

// The grid cell of the glyph with index `index` (code - CHAR_FIRST); indices 95 to 99 are the
// empty cells.
constexpr GridCell gridCellOf(std::int32_t index) {
    return {index % ATLAS_COLUMNS, index / ATLAS_COLUMNS};
}

// Sets every glyph's texCoords: its advance width from the left edge of its cell, the full cell
// height, in an atlas of atlasWidth x atlasHeight texels with v = 0 at the top row.
void computeGlyphTexCoords(Glyph (&glyphs)[GLYPH_COUNT], std::int32_t cellWidth,
                           std::int32_t cellHeight, std::int32_t atlasWidth,
                           std::int32_t atlasHeight);
