#include "font/font_atlas_layout.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr std::int32_t INT32_MAX_VALUE = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t INT32_MIN_VALUE = std::numeric_limits<std::int32_t>::min();

struct MulDivCase {
    std::int32_t a, b, c, expected;
};

// A zero divisor or a quotient whose magnitude reaches 2^31 gives -1, which is also an ordinary
// result, as for -1 x 1 / 2. A caller therefore cannot tell failure from the value alone.
TEST(MulDiv, RoundsToNearestWithHalvesAwayFromZeroOnA64BitProduct) {
    const MulDivCase cases[] = {
        {10, 96, 72, 13},  // 13.33
        {10, 120, 72, 17}, // 16.67
        {10, 144, 72, 20},
        {1, 1, 2, 1}, // halves
        {3, 1, 2, 2},
        {-1, 1, 2, -1},
        {-3, 1, 2, -2},
        {3, -1, 2, -2},
        {3, 1, -2, -2},
        {-3, -1, -2, -2},
        {-3, -1, 2, 2},
        {1, 1, 3, 0}, // odd divisors
        {2, 1, 3, 1},
        {-2, 1, 3, -1},
        {0, 5, 7, 0},
        {1 << 30, 8, 16, 1 << 29}, // the product needs 64 bits
        {INT32_MAX_VALUE, INT32_MAX_VALUE, INT32_MAX_VALUE, INT32_MAX_VALUE},
        {INT32_MIN_VALUE, 1, -1, -1}, // 2^31 does not fit
        {INT32_MIN_VALUE, 1, 1, -1},  // neither does -2^31
        {INT32_MAX_VALUE, 2, 1, -1},
        {5, 7, 0, -1}, // no divisor
    };
    for (const MulDivCase& test : cases) {
        EXPECT_EQ(mulDiv(test.a, test.b, test.c), test.expected)
            << test.a << " x " << test.b << " / " << test.c;
    }
}

// A point is 1/72 inch, so 10 points at 96 dpi are 10 x 96 / 72 = 13.33, rounded to 13. The sign
// matters to Windows: a negative height asks for the character height, a positive one for the cell
// height, which includes internal leading.
TEST(FontHeightForPoints, IsTheNegatedCharacterHeightInPixels) {
    EXPECT_EQ(fontHeightForPoints(10, 96), -13);
    EXPECT_EQ(fontHeightForPoints(10, 120), -17);
    EXPECT_EQ(fontHeightForPoints(10, 144), -20);
    EXPECT_EQ(fontHeightForPoints(12, 72), -12);
}

struct VersionCase {
    std::uint32_t version;
    std::uint8_t expected;
};

// The value is laid out as GetVersion returns it: major in the lowest byte, minor in the next,
// build in the high word. 0x00005A04 is thus major 4, minor 0x5A = 90. Comparing the packed value
// directly would go wrong, because the minor sits above the major and build bits may be set.
TEST(FontQualityForVersion, ClearTypeOnXpAndFromVistaOn) {
    const VersionCase cases[] = {
        {0x00000004u, ANTIALIASED_FONT_QUALITY}, // 4.0
        {0x00000A04u, ANTIALIASED_FONT_QUALITY}, // 4.10
        {0x00005A04u, ANTIALIASED_FONT_QUALITY}, // 4.90
        {0x00000005u, ANTIALIASED_FONT_QUALITY}, // 5.0
        {0x00000105u, CLEARTYPE_FONT_QUALITY},   // 5.1
        {0x00000205u, ANTIALIASED_FONT_QUALITY}, // 5.2
        {0x00000305u, ANTIALIASED_FONT_QUALITY}, // 5.3: only 5.1 exactly
        {0x00000006u, CLEARTYPE_FONT_QUALITY},   // 6.0
        {0x00000106u, CLEARTYPE_FONT_QUALITY},   // 6.1
        {0x00000206u, CLEARTYPE_FONT_QUALITY},   // 6.2
        {0x00000306u, CLEARTYPE_FONT_QUALITY},   // 6.3: Windows 8.1 to a program declaring it
        {0x0000000Au, CLEARTYPE_FONT_QUALITY},   // 10.0
        {0x5867000Au, CLEARTYPE_FONT_QUALITY},   // 10.0, build 22631: Windows 11
        {0x0A280105u, CLEARTYPE_FONT_QUALITY},   // 5.1 with a build number in the high word
        {0x23F00205u, ANTIALIASED_FONT_QUALITY}, // 5.2 with a build number in the high word
    };
    for (const VersionCase& test : cases) {
        EXPECT_EQ(fontQualityForVersion(test.version), test.expected) << std::hex << test.version;
    }
}

// The fields of LOGFONTA, in its order and with its types.
struct LogFontFields {
    // fillFontRequest reaches these fields by name and accepts this type in place of the Windows
    // one, so the names must stay as they are.
    std::int32_t lfHeight, lfWidth, lfEscapement, lfOrientation, lfWeight;
    std::uint8_t lfItalic, lfUnderline, lfStrikeOut, lfCharSet, lfOutPrecision, lfClipPrecision,
        lfQuality, lfPitchAndFamily;
    char lfFaceName[32];
};

LogFontFields scribbled() {
    LogFontFields logFont;
    // Starting from non-zero bytes shows up a field that fillFontRequest does not write: an
    // untouched integer would read 0x5A5A5A5A, and an untouched face name would have no
    // terminator.
    std::memset(&logFont, 0x5A, sizeof logFont);
    return logFont;
}

TEST(FillFontRequest, AsksForABoldAnsiFontOfTheGivenHeightAndQuality) {
    LogFontFields logFont = scribbled();
    fillFontRequest(logFont, "Arial", -13, CLEARTYPE_FONT_QUALITY);
    EXPECT_EQ(logFont.lfHeight, -13);
    EXPECT_EQ(logFont.lfWidth, 0);
    EXPECT_EQ(logFont.lfEscapement, 0);
    EXPECT_EQ(logFont.lfOrientation, 0);
    EXPECT_EQ(logFont.lfWeight, 700);
    EXPECT_EQ(logFont.lfItalic, 0);
    EXPECT_EQ(logFont.lfUnderline, 0);
    EXPECT_EQ(logFont.lfStrikeOut, 0);
    EXPECT_EQ(logFont.lfCharSet, 0);
    EXPECT_EQ(logFont.lfOutPrecision, 3);
    EXPECT_EQ(logFont.lfClipPrecision, 2);
    EXPECT_EQ(logFont.lfQuality, CLEARTYPE_FONT_QUALITY);
    EXPECT_EQ(logFont.lfPitchAndFamily, 0);
    EXPECT_STREQ(logFont.lfFaceName, "Arial");
    // "Arial" takes indexes 0 to 4 and its nul index 5, which the string comparison covers. The
    // bytes after them must be cleared too, or the 0x5A filling would still be there.
    for (std::size_t i = 6; i < sizeof logFont.lfFaceName; ++i) {
        EXPECT_EQ(logFont.lfFaceName[i], 0) << i;
    }
}

TEST(FillFontRequest, CopiesAFaceThatFitsWithItsNulAndLeavesALongerOneOut) {
    // 31 characters and the nul fill the 32 bytes exactly.
    const std::string fits(31, 'F');
    LogFontFields logFont = scribbled();
    fillFontRequest(logFont, fits, -13, ANTIALIASED_FONT_QUALITY);
    EXPECT_EQ(std::string(logFont.lfFaceName), fits);

    // From 32 characters on there is no room for the nul. The name is then left empty instead of
    // being cut to a different face name, while the other fields are still filled.
    for (const std::size_t length : {32u, 33u, 200u}) {
        // Filled afresh each time, so that the empty name comes from this call and not from the
        // one before.
        logFont = scribbled();
        fillFontRequest(logFont, std::string(length, 'L'), -13, ANTIALIASED_FONT_QUALITY);
        EXPECT_STREQ(logFont.lfFaceName, "") << length;
        EXPECT_EQ(logFont.lfHeight, -13);
    }
}

// 95 widths with the given largest one, the rest chosen to reach `sum`.
void fillWidths(Glyph (&glyphs)[GLYPH_COUNT], std::int32_t largest, std::int32_t sum,
                std::int32_t largestAt) {
    std::int32_t rest = sum - largest;
    for (std::int32_t i = 0; i < GLYPH_COUNT; ++i) {
        if (i == largestAt) {
            glyphs[i].width = largest;
            continue;
        }
        // Counts the slots still to be filled, this one included, and leaves out the widest one
        // while it lies ahead. The last slot divides by 1 and takes all that is left, so the sum
        // is exact: for 13 and 650, the remaining 637 becomes 21 sixes followed by 73 sevens.
        const std::int32_t left = GLYPH_COUNT - i - (i < largestAt ? 1 : 0);
        glyphs[i].width = rest / left;
        rest -= glyphs[i].width;
    }
}

// The cell is the widest glyph plus half the truncated mean: 650 / 95 gives 6, and 13 + 6 / 2 is
// 16. The position of the widest glyph varies so that a search missing the first or last entry
// would fail.
TEST(SummarizeWidths, TruncatedMeanAndACellHalfAMeanWiderThanTheWidest) {
    struct Case {
        std::int32_t largest, sum, largestAt;
        WidthSummary expected;
    };
    const Case cases[] = {
        {13, 650, 0, {6, 13, 16}},                               // 650 / 95 = 6.84
        {13, 650, 50, {6, 13, 16}},                              // the widest anywhere in the table
        {13, 650, 94, {6, 13, 16}},  {10, 950, 3, {10, 10, 15}}, // all the same
        {20, 1044, 7, {10, 20, 25}},                             // 10.99
        {0, 0, 0, {0, 0, 0}},
    };
    for (const Case& test : cases) {
        Glyph glyphs[GLYPH_COUNT] = {};
        fillWidths(glyphs, test.largest, test.sum, test.largestAt);
        const WidthSummary summary = summarizeWidths(glyphs);
        EXPECT_EQ(summary.charAvgWidth, test.expected.charAvgWidth) << test.sum;
        EXPECT_EQ(summary.charMaxWidth, test.expected.charMaxWidth) << test.sum;
        EXPECT_EQ(summary.cellWidth, test.expected.cellWidth) << test.sum;
    }
}

// A width of 13 needs 130 pixels and gets 256; 26 needs 260 and just misses 256, so it gets 512.
// The largest case needs 1073741820, four below 2^30. Ten times 300000000 already exceeds 32
// signed bits, so the product must not be formed in that type.
TEST(AtlasSide, SmallestPowerOfTwoNotBelowTenCells) {
    const std::int32_t cases[][2] = {
        {13, 256},
        {16, 256},
        {26, 512},
        {1, 16},
        {12, 128},
        {64, 1024},
        {0, 0},
        {-4, 0},        // no cells, no atlas
        {300000000, 0}, // 2^32 does not fit
        {107374182, 1 << 30},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(atlasSide(test[0]), test[1]) << test[0];
    }
}

// The row is the index divided by ten and the column is the remainder: 'A' is 33 places after the
// space, so column 3, row 3. Index 99 is the last cell of the grid, beyond the last glyph at 94.
TEST(GridCellOf, FillsTenColumnsRowByRowFromTheTopLeft) {
    const std::int32_t cases[][3] = {
        {' ' - CHAR_FIRST, 0, 0}, {')' - CHAR_FIRST, 9, 0}, {'*' - CHAR_FIRST, 0, 1},
        {'A' - CHAR_FIRST, 3, 3}, {'~' - CHAR_FIRST, 4, 9}, {99, 9, 9},
    };
    for (const auto& test : cases) {
        const GridCell cell = gridCellOf(test[0]);
        EXPECT_EQ(cell.column, test[1]) << test[0];
        EXPECT_EQ(cell.row, test[2]) << test[0];
    }
}

TEST(ComputeGlyphTexCoords, ExactCornersOfEachAdvanceWidthInItsCell) {
    Glyph glyphs[GLYPH_COUNT] = {};
    for (Glyph& glyph : glyphs) {
        glyph.width = 5;
    }
    // Unlike its neighbours, so that the right edge must come from this glyph's own width: it lies
    // at 3 x 16 + 7 = 55, not at the cell's end, 64.
    glyphs[3].width = 7;
    computeGlyphTexCoords(glyphs, 16, 13, 256, 256);

    // Column 3, row 0.
    const TexCoord* corners = glyphs[3].texCoords;
    // Exact comparison works because a division by 256, a power of two, loses nothing in a float.
    EXPECT_EQ(corners[CORNER_TOP_LEFT].u, 0.1875f); // 48 / 256
    EXPECT_EQ(corners[CORNER_TOP_LEFT].v, 0.0f);
    EXPECT_EQ(corners[CORNER_BOTTOM_LEFT].u, 0.1875f);
    EXPECT_EQ(corners[CORNER_BOTTOM_LEFT].v, 0.05078125f); // 13 / 256
    EXPECT_EQ(corners[CORNER_TOP_RIGHT].u, 0.21484375f);   // 55 / 256
    EXPECT_EQ(corners[CORNER_TOP_RIGHT].v, 0.0f);
    EXPECT_EQ(corners[CORNER_BOTTOM_RIGHT].u, 0.21484375f);
    EXPECT_EQ(corners[CORNER_BOTTOM_RIGHT].v, 0.05078125f);

    // "~": column 4, row 9.
    const TexCoord* tilde = glyphs['~' - CHAR_FIRST].texCoords;
    // The left edge is 4 x 16 = 64 and the top 9 x 13 = 117; v grows downwards, so the bottom is
    // 117 + 13 = 130.
    EXPECT_EQ(tilde[CORNER_TOP_LEFT].u, 0.25f);           // 64 / 256
    EXPECT_EQ(tilde[CORNER_TOP_LEFT].v, 0.45703125f);     // 117 / 256
    EXPECT_EQ(tilde[CORNER_BOTTOM_RIGHT].u, 0.26953125f); // 69 / 256
    EXPECT_EQ(tilde[CORNER_BOTTOM_RIGHT].v, 0.5078125f);  // 130 / 256
}

TEST(ComputeGlyphTexCoords, ANonSquareAtlasScalesEachAxisByItsOwnSide) {
    Glyph glyphs[GLYPH_COUNT] = {};
    glyphs[11].width = 20; // column 1, row 1
    // With different sides, a mix-up of the two would show: the right edge is (26 + 20) / 512 and
    // the bottom (13 + 13) / 256.
    computeGlyphTexCoords(glyphs, 26, 13, 512, 256);
    EXPECT_EQ(glyphs[11].texCoords[CORNER_TOP_LEFT].u, 26.0f / 512.0f);
    EXPECT_EQ(glyphs[11].texCoords[CORNER_TOP_LEFT].v, 13.0f / 256.0f);
    EXPECT_EQ(glyphs[11].texCoords[CORNER_BOTTOM_RIGHT].u, 46.0f / 512.0f);
    EXPECT_EQ(glyphs[11].texCoords[CORNER_BOTTOM_RIGHT].v, 26.0f / 256.0f);
}

} // namespace
