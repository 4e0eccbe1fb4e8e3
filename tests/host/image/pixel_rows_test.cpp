/*
 * Checks the row helpers for pixel surfaces: luminance of BGRA pixels, reversal of row order, and
 * widening of 8, 24 and 32-bit pixels to BGRA. The tests fill destinations with a marker byte such
 * as 0xAA or 0xEE, so a write into padding, past the end or after a refused call shows up.
 * Surfaces are described by a pitch in bytes, which may be larger than the pixels of a row need.
 */
#include "image/pixel_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct LuminanceCase {
    const char* name;
    std::uint8_t red, green, blue;
    std::uint8_t expected;
};

// Truncation puts most equal channels one lower: 255 gives 254, 128 gives 127 and 1 gives 0, while
// 9 stays 9.
TEST(Luminance, WeightedSumIsTruncatedFromSinglePrecisionTerms) {
    const LuminanceCase cases[] = {
        {"white", 255, 255, 255, 254},
        {"black", 0, 0, 0, 0},
        {"grey 128", 128, 128, 128, 127},
        {"red", 255, 0, 0, 76},
        {"green", 0, 255, 0, 150},
        {"blue", 0, 0, 255, 28},
        {"(1, 1, 1)", 1, 1, 1, 0},
        // The terms kept in double precision would give 10 and 8.
        {"blue 100", 0, 0, 100, 11},
        {"grey 9", 9, 9, 9, 9},
    };
    for (const LuminanceCase& c : cases) {
        // The arguments go in blue, green, red order, the reverse of the table's columns.
        EXPECT_EQ(luminanceOf(c.blue, c.green, c.red), c.expected) << c.name;
    }
}

TEST(Luminance, CopyWalksRowsByPitchAndIgnoresAlphaAndPadding) {
    // 2 x 2 pixels in rows of 12 bytes: the last 4 bytes of each row are not part of the image.
    const Bytes bgra = {
        255, 255, 255, 0, 0, 0, 255, 9,   /* padding */ 1, 2, 3, 4,
        0,   255, 0,   7, 0, 0, 0,   255, /* padding */ 5, 6, 7, 8,
    };
    // Four pixels are expected; the fifth byte keeps its marker unless the copy runs too far.
    Bytes luminance(5, 0xAA);
    // With a pitch of 12 the pixels are read at offsets 0, 4, 12 and 16, while the results are
    // written one after another without gaps.
    copyLuminance(bgra.data(), 2, 2, 12, luminance.data());
    EXPECT_EQ(luminance, (Bytes{254, 76, 150, 0, 0xAA}));
}

TEST(Luminance, NullDestinationOrNoRowsWritesNothing) {
    const Bytes bgra(16, 200);
    copyLuminance(bgra.data(), 2, 2, 8, nullptr); // must not crash
    Bytes luminance(4, 0xAA);
    copyLuminance(bgra.data(), 2, 0, 8, luminance.data());
    copyLuminance(bgra.data(), 2, -1, 8, luminance.data());
    copyLuminance(nullptr, 2, 2, 8, luminance.data());
    EXPECT_EQ(luminance, Bytes(4, 0xAA));
}

// Each byte holds its own offset, so a moved row can be told by its content. Offsets repeat after
// 256 bytes; the callers use 24 and 12.
Bytes numberedRows(int height, int pitch) {
    Bytes rows(static_cast<std::size_t>(height * pitch));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = static_cast<std::uint8_t>(i);
    }
    return rows;
}

TEST(FlipRows, ReversesRowOrderAndTwiceRestoresIt) {
    const Bytes original = numberedRows(3, 8);
    Bytes rows = original;
    // Rows 0 to 7 and 16 to 23 change places, and the middle row of the odd count stays.
    flipRows(rows.data(), 3, 8);
    EXPECT_EQ(Bytes(rows.begin(), rows.begin() + 8), Bytes(original.begin() + 16, original.end()));
    EXPECT_EQ(Bytes(rows.begin() + 8, rows.begin() + 16),
              Bytes(original.begin() + 8, original.begin() + 16));
    EXPECT_EQ(Bytes(rows.begin() + 16, rows.end()), Bytes(original.begin(), original.begin() + 8));
    flipRows(rows.data(), 3, 8);
    EXPECT_EQ(rows, original);
}

TEST(FlipRows, OneRowOrNoRowsChangesNothing) {
    const Bytes original = numberedRows(1, 12);
    Bytes rows = original;
    flipRows(rows.data(), 1, 12);
    EXPECT_EQ(rows, original);
    flipRows(rows.data(), 0, 12);
    flipRows(nullptr, 1, 12);
    EXPECT_EQ(rows, original);
}

struct ConversionCase {
    const char* name;
    std::int32_t bytesPerPixel;
    Bytes source; // 2 x 2, top row first
    Bytes expected;
};

TEST(ConvertToBgra, WidensEachPixelSize) {
    const ConversionCase cases[] = {
        {"32-bit rows are copied with their alpha",
         4,
         {1, 2, 3, 4, 5, 6, 7, 0, 9, 10, 11, 12, 13, 14, 15, 255},
         {1, 2, 3, 4, 5, 6, 7, 0, 9, 10, 11, 12, 13, 14, 15, 255}},
        {"24-bit pixels become opaque",
         3,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255}},
        {"8-bit values become opaque greys",
         1,
         {77, 0, 255, 1},
         {77, 77, 77, 255, 0, 0, 0, 255, 255, 255, 255, 255, 1, 1, 1, 255}},
    };
    for (const ConversionCase& c : cases) {
        // Rows of 12 bytes with padding that must stay untouched.
        Bytes surface(24, 0xEE);
        // The source rows are packed, while the destination rows have 8 bytes of pixels and 4 of
        // padding.
        convertToBgra(c.source.data(), 2, 2, c.bytesPerPixel, surface.data(), 12);
        Bytes expected(24, 0xEE);
        std::copy(c.expected.begin(), c.expected.begin() + 8, expected.begin());
        // The second row starts at offset 12, the pitch, and not at 8.
        std::copy(c.expected.begin() + 8, c.expected.end(), expected.begin() + 12);
        EXPECT_EQ(surface, expected) << c.name;
    }
}

TEST(ConvertToBgra, OtherPixelSizesOrNullSourceWriteNothing) {
    // 32 bytes cover 2 x 2 pixels even at 5 bytes each, which would need 20.
    const Bytes source(32, 9);
    Bytes surface(16, 0xEE);
    for (const std::int32_t bytesPerPixel : {0, 2, 5, -1}) {
        convertToBgra(source.data(), 2, 2, bytesPerPixel, surface.data(), 8);
    }
    // Uses the valid size 4, so the null source is the only reason to write nothing.
    convertToBgra(nullptr, 2, 2, 4, surface.data(), 8);
    EXPECT_EQ(surface, Bytes(16, 0xEE));
}

} // namespace
