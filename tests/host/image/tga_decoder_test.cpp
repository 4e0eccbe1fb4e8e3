/*
 * Builds small TGA files in memory and checks how the decoder reads, completes or refuses them.
 * TgaFile holds header fields and payload, bytes() lays them out as a file, and decodeToBgra()
 * passes that through the decoder and convertToBgra(), so expectations are plain BGRA bytes with
 * the top row first. Tests of header parsing, size limits and the reader's position call the
 * lower-level functions directly. A file that ends early can still decode, with zeros for the
 * missing bytes, as long as its header is acceptable.
 */
#include "image/pixel_rows.h"
#include "image/tga_decoder.h"

#include "pixel_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A TGA file put together field by field.
struct TgaFile {
    // The defaults describe an acceptable 24-bit true-colour file of 2 x 2 pixels without id or
    // colour map, stored bottom row first, so a test sets only the fields it is about.
    std::uint8_t colorMapType = 0;
    std::uint8_t imageType = 2;
    std::uint16_t colorMapFirstEntry = 0;
    // Not derived from the colorMap bytes, just as width and height are not derived from pixels;
    // this lets a test write a header that disagrees with its payload.
    std::uint16_t colorMapLength = 0;
    std::uint8_t colorMapEntrySize = 0;
    std::uint16_t width = 2;
    std::uint16_t height = 2;
    std::uint8_t pixelDepth = 24;
    std::uint8_t descriptor = 0;
    Bytes id;
    Bytes colorMap;
    Bytes pixels;

    Bytes bytes() const {
        // The 18 header bytes in file order, two-byte values low byte first. The id length is a
        // single byte, so an id must not exceed 255 bytes.
        Bytes file = {static_cast<std::uint8_t>(id.size()),
                      colorMapType,
                      imageType,
                      low(colorMapFirstEntry),
                      high(colorMapFirstEntry),
                      low(colorMapLength),
                      high(colorMapLength),
                      colorMapEntrySize,
                      0x11, // origin fields, which the reader ignores
                      0x22,
                      0x33,
                      0x44,
                      low(width),
                      high(width),
                      low(height),
                      high(height),
                      pixelDepth,
                      descriptor};
        // The id and the colour map come before the pixels, so the reader can find the pixels only
        // by working out the length of both from the header.
        file.insert(file.end(), id.begin(), id.end());
        file.insert(file.end(), colorMap.begin(), colorMap.end());
        file.insert(file.end(), pixels.begin(), pixels.end());
        return file;
    }

    static std::uint8_t low(std::uint16_t value) { return static_cast<std::uint8_t>(value); }
    static std::uint8_t high(std::uint16_t value) { return static_cast<std::uint8_t>(value >> 8); }
};

// The decoded picture as 32-bit BGRA rows, top row first; empty when the file is refused.
Bytes decodeToBgra(const Bytes& file, TgaResult expected = TgaResult::Decoded) {
    TgaImage image;
    const TgaResult result = decodeTgaFromMemory(file.data(), file.size(), image);
    // Records a mismatch and goes on. What is returned depends on the actual result, so a file
    // that decodes against expectation still yields its pixels.
    EXPECT_EQ(result, expected);
    if (result != TgaResult::Decoded) {
        return {};
    }
    // The cast makes the product a size_t from the first multiplication on. The 0xEE fill makes
    // pixels that the conversion leaves out differ from zeros the decoder supplied.
    Bytes bgra(static_cast<std::size_t>(image.width) * image.height * 4, 0xEE);
    convertToBgra(image.rows.data(), image.width, image.height, image.bytesPerPixel, bgra.data(),
                  image.width * 4);
    return bgra;
}

struct RowOrderCase {
    std::uint8_t descriptor;
    bool topRowFirst;
};

// In this table a picture is top row first when 0x20 is set and 0x10 is clear: 0x28 and 0xE0
// qualify, 0x30 and 0xDF do not.
TEST(TgaDecoder, RowOrderFollowsExactlyBitFiveOfTheDescriptor) {
    const RowOrderCase cases[] = {
        {0x00, false}, {0x20, true},  {0x28, true}, {0x30, false},
        {0x10, false}, {0x08, false}, {0xE0, true}, {0xDF, false},
    };
    // Four different colours, so that swapped rows and swapped columns both show.
    const Bytes fileOrder = concat({BLUE, GREEN, RED, WHITE});
    const Bytes topDown = concat({opaque(BLUE), opaque(GREEN), opaque(RED), opaque(WHITE)});
    // Only the rows change places; within a row the pixels keep their order from left to right.
    const Bytes bottomUp = concat({opaque(RED), opaque(WHITE), opaque(BLUE), opaque(GREEN)});
    for (const RowOrderCase& c : cases) {
        TgaFile file;
        file.descriptor = c.descriptor;
        file.pixels = fileOrder;
        EXPECT_EQ(decodeToBgra(file.bytes()), c.topRowFirst ? topDown : bottomUp)
            << "descriptor " << int(c.descriptor);
    }
}

TEST(TgaDecoder, SkipsExactlyTheImageId) {
    TgaFile file;
    // Five bytes are not a whole number of 24-bit pixels, so failing to skip them would shift the
    // channels as well as the pixels.
    file.id = {1, 2, 3, 4, 5};
    file.descriptor = 0x20;
    file.pixels = concat({BLUE, GREEN, RED, WHITE});
    EXPECT_EQ(decodeToBgra(file.bytes()),
              concat({opaque(BLUE), opaque(GREEN), opaque(RED), opaque(WHITE)}));
}

TEST(TgaDecoder, EightBitValuesBecomeOpaqueGreys) {
    TgaFile file;
    file.width = 3;
    file.height = 1;
    // The image type stays 2 here: 8-bit pixels under that type are taken as grey values, without
    // a colour map.
    file.pixelDepth = 8;
    file.pixels = {77, 0, 255};
    EXPECT_EQ(decodeToBgra(file.bytes()),
              (Bytes{77, 77, 77, 255, 0, 0, 0, 255, 255, 255, 255, 255}));
}

TEST(TgaDecoder, ThirtyTwoBitAlphaIsKeptWhateverTheAlphaBitsSay) {
    // The values differ only in the low four bits, which hold 0, 8, 15 and 1.
    for (const std::uint8_t descriptor : {0x20, 0x28, 0x2F, 0x21}) {
        TgaFile file;
        file.height = 1;
        file.pixelDepth = 32;
        file.descriptor = descriptor;
        file.pixels = {10, 20, 30, 0, 40, 50, 60, 128};
        // 32-bit pixels pass through unchanged, so the stored bytes are also the expected ones,
        // including the alpha of 0.
        EXPECT_EQ(decodeToBgra(file.bytes()), file.pixels) << "descriptor " << int(descriptor);
    }
}

TEST(TgaDecoder, TrailingBytesAfterThePixelsAreIgnored) {
    TgaFile file;
    file.height = 1;
    file.descriptor = 0x20;
    // The header asks for 2 x 1 pixels of 3 bytes, so only the first 6 of these 32 bytes belong to
    // the picture.
    file.pixels = concat({RED, GREEN, Bytes(26, 0x5A)});
    EXPECT_EQ(decodeToBgra(file.bytes()), concat({opaque(RED), opaque(GREEN)}));
}

struct TruncationCase {
    const char* name;
    std::uint8_t pixelDepth;
    std::uint8_t descriptor;
    Bytes storedPixels; // what the file holds of a 2 x 2 picture
    Bytes expected;
};

// In the first case 8 of 12 bytes are stored: RED and GREEN fill the bottom row, and 9, 8 start
// the top row with red missing, giving 9, 8, 0. Alpha is 255 there because 24-bit and 8-bit pixels
// are made opaque when converted; in a 32-bit file alpha is itself a missing byte and becomes 0.
TEST(TgaDecoder, MissingPixelBytesReadAsZero) {
    const TruncationCase cases[] = {
        {"24-bit bottom-up: the stored bottom row and half a pixel", 24, 0x00,
         concat({RED, GREEN, {9, 8}}),
         concat({{9, 8, 0, 255, 0, 0, 0, 255}, opaque(RED), opaque(GREEN)})},
        {"24-bit top-down: the stored top row", 24, 0x20, concat({RED, GREEN}),
         concat({opaque(RED), opaque(GREEN), {0, 0, 0, 255, 0, 0, 0, 255}})},
        {"8-bit: one value of four",
         8,
         0x20,
         {77},
         {77, 77, 77, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255}},
        {"32-bit: transparent black",
         32,
         0x20,
         {1, 2, 3, 4, 5},
         concat({{1, 2, 3, 4, 5, 0, 0, 0}, Bytes(8, 0)})},
        {"no pixel data at all", 32, 0x00, {}, Bytes(16, 0)},
    };
    for (const TruncationCase& c : cases) {
        TgaFile file;
        file.pixelDepth = c.pixelDepth;
        file.descriptor = c.descriptor;
        file.pixels = c.storedPixels;
        EXPECT_EQ(decodeToBgra(file.bytes()), c.expected) << c.name;
    }
}

struct RefusalCase {
    const char* name;
    std::uint8_t imageType;
    std::uint8_t pixelDepth;
    TgaResult expected;
};

// The first three rows keep the accepted type 2 and vary the depth; the others use depths accepted
// elsewhere, so the type alone is at fault.
TEST(TgaDecoder, RefusesDepthsAndTypesOutsideTheSubset) {
    const RefusalCase cases[] = {
        {"15-bit", 2, 15, TgaResult::UnsupportedDepth},
        {"16-bit", 2, 16, TgaResult::UnsupportedDepth},
        {"0-bit", 2, 0, TgaResult::UnsupportedDepth},
        {"no image data", 0, 24, TgaResult::UnsupportedType},
        {"grey", 3, 8, TgaResult::UnsupportedType},
        {"run-length colour-mapped", 9, 8, TgaResult::UnsupportedType},
        {"run-length true-colour", 10, 24, TgaResult::UnsupportedType},
        {"run-length grey", 11, 8, TgaResult::UnsupportedType},
        {"unknown type", 32, 32, TgaResult::UnsupportedType},
    };
    for (const RefusalCase& c : cases) {
        TgaFile file;
        file.imageType = c.imageType;
        file.pixelDepth = c.pixelDepth;
        // 16 bytes are enough for 2 x 2 pixels at up to 32 bits, so a refusal cannot come from
        // missing data.
        file.pixels = Bytes(16, 1);
        TgaImage image;
        const Bytes bytes = file.bytes();
        EXPECT_EQ(decodeTgaFromMemory(bytes.data(), bytes.size(), image), c.expected) << c.name;
        // A refused file must leave the image as it was constructed, with no rows and zero width.
        EXPECT_TRUE(image.rows.empty()) << c.name;
        EXPECT_EQ(image.width, 0) << c.name;
    }
}

TEST(TgaDecoder, HeaderShorterThanSeventeenBytesHasDepthZero) {
    TgaFile file;
    Bytes bytes = file.bytes();
    // The depth is the seventeenth byte, so cutting the file to 16 removes it; it then reads as 0,
    // which is refused like any unsupported depth.
    bytes.resize(16);
    EXPECT_EQ(decodeToBgra(bytes, TgaResult::UnsupportedDepth), Bytes());
    EXPECT_EQ(decodeToBgra({}, TgaResult::UnsupportedDepth), Bytes());
    // With the depth present but the descriptor missing, the file reads bottom-up with zero pixels.
    bytes = file.bytes();
    bytes.resize(17);
    // The depth of 24 survives, so all four pixels come out black and opaque.
    EXPECT_EQ(decodeToBgra(bytes),
              concat({Bytes{0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}}));
}

TEST(TgaDecoder, RefusesEmptyAndHugeImagesFromTheHeaderAlone) {
    struct SizeCase {
        std::uint16_t width, height;
        TgaResult expected;
    };
    // Both sides of 16384 x 4097 are within the side limit, but its 67,125,248 pixels exceed the
    // area limit; 16385 x 1 fails on its side alone.
    const SizeCase cases[] = {
        {0, 2, TgaResult::EmptyImage},       {2, 0, TgaResult::EmptyImage},
        {65535, 65535, TgaResult::TooLarge}, {16385, 1, TgaResult::TooLarge},
        {1, 16385, TgaResult::TooLarge},     {16384, 4097, TgaResult::TooLarge},
    };
    for (const SizeCase& c : cases) {
        TgaFile file;
        file.width = c.width;
        file.height = c.height;
        file.pixelDepth = 32;
        const Bytes bytes = file.bytes();
        // The reader is created here, and not through decodeTgaFromMemory(), so that its position
        // can be checked afterwards.
        TgaMemoryReader reader(bytes.data(), bytes.size());
        TgaImage image;
        EXPECT_EQ(decodeTga(reader.source(), image), c.expected) << c.width << " x " << c.height;
        // Nothing beyond the header was read and nothing was allocated.
        EXPECT_EQ(reader.position(), TGA_HEADER_SIZE);
        // Capacity is checked because a size of 0 would also be seen if memory had been reserved
        // or the rows cleared again.
        EXPECT_EQ(image.rows.capacity(), 0u);
    }
}

// 16384 x 4096 is 67,108,864 pixels, or 268,435,456 bytes at 4 bytes each, and is accepted in
// either orientation.
TEST(TgaDecoder, SizeBoundAdmitsAQuarterGibibyteSurface) {
    TgaHeader header;
    header.imageType = 2;
    header.pixelDepth = 32;
    header.width = 16384;
    header.height = 4096;
    // Decoded only means here that the header passes; no pixels are involved.
    EXPECT_EQ(checkTgaHeader(header), TgaResult::Decoded);
    header.width = 4096;
    header.height = 16384;
    EXPECT_EQ(checkTgaHeader(header), TgaResult::Decoded);
    TgaLimits small;
    // One pixel below the area of the 4096 x 16384 header, so the same picture is now too large: a
    // picture may reach the limit but not pass it.
    small.maxPixels = 4096u * 16384u - 1u;
    EXPECT_EQ(checkTgaHeader(header, small), TgaResult::TooLarge);
}

// A colour-mapped picture of 2 x 2 indices into a map that starts at index 1.
TgaFile colorMappedFile() {
    TgaFile file;
    file.colorMapType = 1;
    file.imageType = 1;
    file.colorMapFirstEntry = 1;
    file.colorMapLength = 3;
    file.colorMapEntrySize = 24;
    file.pixelDepth = 8;
    file.colorMap = concat({RED, GREEN, BLUE});
    // With the first entry at 1, index 1 is RED, 2 is GREEN and 3 is BLUE; 0 has no entry.
    file.pixels = {3, 2, 1, 0};
    return file;
}

TEST(TgaDecoder, ColorMappedPixelsTakeTheirColoursFromTheMap) {
    const TgaFile file = colorMappedFile();
    // Bottom-up: the stored first row (BLUE, GREEN) is the bottom row; index 0 lies before the map
    // and reads as black.
    EXPECT_EQ(decodeToBgra(file.bytes()),
              concat({opaque(RED), {0, 0, 0, 255}, opaque(BLUE), opaque(GREEN)}));

    TgaFile withAlpha = colorMappedFile();
    withAlpha.colorMapEntrySize = 32;
    // Four bytes an entry: index 3 takes 9 to 12 and index 1 takes 1 to 4. Index 0 is all zeros,
    // alpha included, where a 24-bit map gives opaque black.
    withAlpha.colorMap = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    withAlpha.descriptor = 0x20;
    withAlpha.id = {0xAB, 0xCD};
    EXPECT_EQ(decodeToBgra(withAlpha.bytes()),
              (Bytes{9, 10, 11, 12, 5, 6, 7, 8, 1, 2, 3, 4, 0, 0, 0, 0}));
}

// Every case starts from the file that decodes and spoils a single property, so each condition is
// shown to cause the refusal by itself.
TEST(TgaDecoder, ColorMappedFileMustHaveAMapOfFullColourEntries) {
    struct MapCase {
        const char* name;
        std::uint8_t colorMapType, entrySize, pixelDepth;
        std::uint16_t length;
    };
    const MapCase cases[] = {
        {"no colour map", 0, 24, 8, 3},   {"16-bit entries", 1, 16, 8, 3},
        {"15-bit entries", 1, 15, 8, 3},  {"empty map", 1, 24, 8, 0},
        {"24-bit indices", 1, 24, 24, 3},
    };
    for (const MapCase& c : cases) {
        TgaFile file = colorMappedFile();
        file.colorMapType = c.colorMapType;
        file.colorMapEntrySize = c.entrySize;
        file.pixelDepth = c.pixelDepth;
        file.colorMapLength = c.length;
        // The returned pixels are not needed; the check of the result is made inside
        // decodeToBgra().
        decodeToBgra(file.bytes(), TgaResult::UnsupportedColorMap);
    }
}

TEST(TgaDecoder, ColorMapEntriesBeyondTheIndexRangeAreReadPast) {
    TgaFile file = colorMappedFile();
    // All three entries still take up 9 bytes in the file. If reading stopped after entry 255, the
    // pixels would be taken from the GREEN and BLUE entries.
    file.colorMapFirstEntry = 255;
    file.colorMapLength = 3; // entries 255, 256, 257; only 255 is reachable by an 8-bit index
    file.pixels = {255, 0, 255, 0};
    EXPECT_EQ(decodeToBgra(file.bytes()),
              concat({opaque(RED), {0, 0, 0, 255}, opaque(RED), {0, 0, 0, 255}}));
}

TEST(TgaDecoder, TrueColourFileWithAnUnusedColourMapSkipsIt) {
    TgaFile file;
    file.colorMapType = 1;
    file.colorMapLength = 2;
    // Two entries of two bytes make the 4 bytes to skip. This entry size is refused only when the
    // pixels are indices into the map.
    file.colorMapEntrySize = 15; // two bytes an entry
    file.colorMap = {0xDE, 0xAD, 0xBE, 0xEF};
    file.height = 1;
    file.pixels = concat({GREEN, WHITE});
    EXPECT_EQ(decodeToBgra(file.bytes()), concat({opaque(GREEN), opaque(WHITE)}));
}

TEST(TgaDecoder, ReadsTheHeaderFieldsLittleEndian) {
    // The two bytes of every 16-bit field differ, so a swapped order shows: 0x34, 0x12 must become
    // 0x1234. parseTgaHeader() is given no length and needs all 18 bytes present.
    const Bytes bytes = {5, 1, 2, 0x34, 0x12, 0x78, 0x56, 24, 0,
                         0, 0, 0, 0x02, 0x01, 0x04, 0x03, 32, 0x28};
    const TgaHeader header = parseTgaHeader(bytes.data());
    EXPECT_EQ(header.idLength, 5);
    EXPECT_EQ(header.colorMapType, 1);
    EXPECT_EQ(header.imageType, 2);
    EXPECT_EQ(header.colorMapFirstEntry, 0x1234);
    EXPECT_EQ(header.colorMapLength, 0x5678);
    EXPECT_EQ(header.colorMapEntrySize, 24);
    EXPECT_EQ(header.width, 0x0102);
    EXPECT_EQ(header.height, 0x0304);
    EXPECT_EQ(header.pixelDepth, 32);
    EXPECT_EQ(header.descriptor, 0x28);
}

// The name counts when .tga or .TGA occurs anywhere in it, even in a directory part or before
// another extension. Mixed case, a missing dot, an empty name and null do not.
TEST(TgaFileName, OnlyTheExactDotTgaFormsSelectTheTgaReader) {
    const struct {
        const char* name;
        bool tga;
    } cases[] = {
        {"color_map.tga", true}, {"PHOTO.TGA", true},
        {"a.tga.bmp", true},     {"dir.TGA/x.png", true},
        {"picture.Tga", false},  {"picture.bmp", false},
        {"tga", false},          {"", false},
        {nullptr, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(namesTgaFile(c.name), c.tga) << (c.name ? c.name : "(null)");
    }
}

} // namespace
