/*
 * Checks what DibSurface::loadFromFile leaves behind for files it loads and files it refuses. Most
 * tests build a file with makeTga or makeBmp, write it into a TempDirectory, load it into a fresh
 * DibSurface and compare size and pixels with expected blue, green, red, alpha bytes. The
 * remaining ones load fixtures relative to the working directory, so they depend on where the
 * program is started. Where a test also checks that the file was closed, that comes last, because
 * the check deletes the file.
 */
#include "image/win32/dib_surface.h"

#include "image_test_files.h"

#include "pixel_bytes.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstddef>
#include <string>
#include <utility>

namespace {

// The surface's pixels as bytes, row after row.
Bytes surfaceBytes(const DibSurface& surface) {
    // Widened before the multiplication so that a large surface is not computed in int. The range
    // takes whole rows of pitch bytes, so it equals the picture only while rows carry no padding.
    return Bytes(surface.pixels,
                 surface.pixels + static_cast<std::size_t>(surface.pitch) * surface.height);
}

// True when nothing holds the file open any more.
bool fileIsClosed(const std::string& path) {
    // Windows refuses to delete a file while a handle without delete sharing is open, so a handle
    // left behind by the loader turns this false. A path that does not exist gives false as well.
    return DeleteFileA(path.c_str()) != FALSE;
}

struct TgaFileCase {
    const char* name;
    Bytes file;
    Bytes expected; // the surface's pixels, top row first
};

TEST(LoadFromFile, TgaFilesLandTopRowFirstAndAreClosed) {
    const Bytes fileOrder = concat({BLUE, GREEN, RED, WHITE});
    // Five ID bytes stand between the header and the pixels. makeTga writes an ID length of 0, so
    // byte 0 is set to 5 afterwards; a reader that ignored it would take 1, 2, 3 as the first
    // pixel.
    Bytes withId = makeTga(2, 2, 24, 0x20, concat({{1, 2, 3, 4, 5}, fileOrder}));
    withId[0] = 5;
    // The file bytes are in stored order, so descriptor 0x00 expects the rows swapped and 0x20
    // expects them as they are. In short.tga the only stored row is the bottom one, and the absent
    // top row comes out opaque black. Alpha is kept from 32-bit files, even 0, and is 255 for the
    // other depths. picture.tga.bmp holds TGA data and must load although its name ends in .bmp.
    const TgaFileCase cases[] = {
        {"bottom_up.tga", makeTga(2, 2, 24, 0x00, fileOrder),
         concat({opaque(RED), opaque(WHITE), opaque(BLUE), opaque(GREEN)})},
        {"top_down.tga", makeTga(2, 2, 24, 0x20, fileOrder),
         concat({opaque(BLUE), opaque(GREEN), opaque(RED), opaque(WHITE)})},
        {"with_id.tga", withId, concat({opaque(BLUE), opaque(GREEN), opaque(RED), opaque(WHITE)})},
        {"grey.tga", makeTga(2, 1, 8, 0x00, {77, 200}), {77, 77, 77, 255, 200, 200, 200, 255}},
        {"alpha.TGA", makeTga(2, 1, 32, 0x28, {1, 2, 3, 4, 5, 6, 7, 0}), {1, 2, 3, 4, 5, 6, 7, 0}},
        {"short.tga", makeTga(2, 2, 24, 0x00, concat({RED, GREEN})),
         concat({{0, 0, 0, 255, 0, 0, 0, 255}, opaque(RED), opaque(GREEN)})},
        {"picture.tga.bmp", makeTga(2, 1, 24, 0x00, concat({GREEN, WHITE})),
         concat({opaque(GREEN), opaque(WHITE)})},
    };
    TempDirectory directory;
    for (const TgaFileCase& c : cases) {
        const std::string path = directory.write(c.name, c.file);
        DibSurface surface;
        // Fatal, because the comparisons below read through surface.pixels, which only a
        // successful load is sure to provide.
        ASSERT_TRUE(surface.loadFromFile(path.c_str())) << c.name;
        EXPECT_EQ(surface.pitch, surface.width * 4) << c.name;
        EXPECT_EQ(surfaceBytes(surface), c.expected) << c.name;
        EXPECT_NE(surface.dc, nullptr) << c.name;
        EXPECT_EQ(surface.previousObject, nullptr) << c.name;
        EXPECT_TRUE(fileIsClosed(path)) << c.name;
    }
}

TEST(LoadFromFile, TgaFilesOutsideTheSubsetAreRefusedAndClosed) {
    // 64 bytes are more than a 2 x 2 picture needs at the depths used below (16 bytes at 32 bits),
    // so those cases cannot be refused for lack of pixel data.
    const Bytes pixels(64, 0x40);
    // Each group breaks a different condition: pixel depth, image type, size and header length.
    // The huge case would need 65535 x 65535 x 4 bytes, about 17 GB, which does not fit in 32
    // bits. The 16-byte file stops two bytes short of the 18-byte TGA header.
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"depth15.tga", makeTga(2, 2, 15, 0x00, pixels)},
        {"depth16.tga", makeTga(2, 2, 16, 0x00, pixels)},
        {"grey_type3.tga", makeTga(2, 2, 8, 0x00, pixels, 3)},
        {"rle_type9.tga", makeTga(2, 2, 8, 0x00, pixels, 9)},
        {"rle_type10.tga", makeTga(2, 2, 24, 0x00, pixels, 10)},
        {"rle_type11.tga", makeTga(2, 2, 8, 0x00, pixels, 11)},
        {"huge.tga", makeTga(65535, 65535, 32, 0x00, {})},
        {"header_only_16_bytes.tga", Bytes(16, 0)},
        {"empty.tga", {}},
    };
    TempDirectory directory;
    for (const auto& c : cases) {
        const std::string path = directory.write(c.name, c.file);
        DibSurface surface;
        EXPECT_FALSE(surface.loadFromFile(path.c_str())) << c.name;
        // A refusal must leave no half-made surface: both handles are still null, whichever check
        // turned the file down.
        EXPECT_EQ(surface.dc, nullptr) << c.name;
        EXPECT_EQ(surface.bitmap, nullptr) << c.name;
        EXPECT_TRUE(fileIsClosed(path)) << c.name;
    }
}

TEST(LoadFromFile, MissingFilesFail) {
    TempDirectory directory;
    // One name for each route through the loader: .tga goes to the TGA reader, .bmp to the system
    // picture loader.
    for (const char* name : {"missing.tga", "missing.bmp"}) {
        DibSurface surface;
        EXPECT_FALSE(surface.loadFromFile(directory.path(name).c_str())) << name;
        EXPECT_EQ(surface.bitmap, nullptr) << name;
    }
}

TEST(LoadFromFile, PeerTgaFilesMatchTheirReferencesOrAreRefused) {
    const struct {
        const char* file;
        const char* reference; // null: refused
    } cases[] = {
        {"200x32_rgb_bl_raw.tga", "200x32_rgb.rgba"},
        {"200x32_rgba_bl_raw.tga", "200x32_rgba.rgba"},
        {"200x32_rgba_tl_raw.tga", "200x32_rgba.rgba"},
        {"200x32_p_bl_raw.tga", "200x32_p.rgba"},
        {"200x32_p_tl_raw.tga", "200x32_p.rgba"},
        {"200x32_l_tl_raw.tga", nullptr},
        {"200x32_la_bl_raw.tga", nullptr},
        {"200x32_rgb_tl_raw.tga", nullptr},
        {"200x32_rgba_tl_rle.tga", nullptr},
    };
    for (const auto& c : cases) {
        const std::string path = std::string("tga-gimp\\") + c.file;
        DibSurface surface;
        const bool loaded = surface.loadFromFile(path.c_str());
        // The table decides both ways: a file without a reference that loads is as much a failure
        // as one with a reference that does not.
        ASSERT_EQ(loaded, c.reference != nullptr) << c.file;
        if (!loaded) {
            continue;
        }
        Bytes expected = readFixture(std::string("tga-gimp\\") + c.reference);
        // readFixture returns no bytes for a file it cannot open, so this catches a missing
        // reference before the loop and the comparison.
        ASSERT_EQ(expected.size(), 200u * 32u * 4u) << c.reference;
        for (std::size_t i = 0; i < expected.size(); i += 4) {
            // For example 10, 20, 30, 255 becomes 30, 20, 10, 255; green and alpha keep their
            // places.
            std::swap(expected[i], expected[i + 2]); // red, green, blue -> blue, green, red
        }
        EXPECT_EQ(surface.width, 200);
        EXPECT_EQ(surface.height, 32);
        EXPECT_TRUE(surfaceBytes(surface) == expected) << c.file;
    }
}

TEST(LoadFromFile, ColourMapHasItsMarkerInTheTopLeftCorner) {
    DibSurface surface;
    ASSERT_TRUE(surface.loadFromFile("color_map.tga"));
    EXPECT_EQ(surface.width, 512);
    EXPECT_EQ(surface.height, 512);
    const auto pixelAt = [&](int x, int y) {
        // With a pitch of 2048, pixel (30, 100) starts at byte 100 * 2048 + 30 * 4 = 204920. Row 0
        // is the top of the picture.
        const std::uint8_t* p = surface.pixels + y * surface.pitch + x * 4;
        return Bytes(p, p + 4);
    };
    // The swatches under the marker: red, green, blue from left to right.
    EXPECT_EQ(pixelAt(30, 100), (Bytes{40, 40, 220, 255}));
    EXPECT_EQ(pixelAt(60, 100), (Bytes{60, 190, 40, 255}));
    EXPECT_EQ(pixelAt(90, 100), (Bytes{230, 80, 50, 255}));
    // The upright stroke of the F, and the dark plate to its right at the same height.
    EXPECT_EQ(pixelAt(35, 70), (Bytes{245, 250, 250, 255}));
    EXPECT_EQ(pixelAt(100, 70), (Bytes{55, 40, 35, 255}));
}

// 96 x 48: white 8 x 8 block in the top-left corner, left half red, right half blue, bottom row
// green.
Bytes bmpPicture() {
    Bytes rgb;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 96; ++x) {
            // The order of the branches settles the overlaps: the white block wins over the red
            // half, and the green row wins over both halves. White in only one corner and green on
            // only one edge make a flipped or mirrored picture show up.
            if (x < 8 && y < 8) {
                rgb.insert(rgb.end(), {255, 255, 255});
            } else if (y == 47) {
                rgb.insert(rgb.end(), {0, 255, 0});
            } else if (x < 48) {
                rgb.insert(rgb.end(), {255, 0, 0});
            } else {
                rgb.insert(rgb.end(), {0, 0, 255});
            }
        }
    }
    return rgb;
}

TEST(LoadFromFile, SystemPictureLoaderDrawsABitmapUprightAtItsSize) {
    TempDirectory directory;
    const std::string path = directory.write("picture.bmp", makeBmp(96, 48, bmpPicture()));
    DibSurface surface;
    ASSERT_TRUE(surface.loadFromFile(path.c_str()));
    EXPECT_EQ(surface.width, 96);
    EXPECT_EQ(surface.height, 48);
    // 96 pixels of 4 bytes each, although the file stores 3 bytes a pixel.
    EXPECT_EQ(surface.pitch, 384);
    EXPECT_EQ(surface.previousObject, nullptr);
    // Only three bytes are compared: the 24-bit file has no alpha, and the test makes no demand on
    // the fourth byte.
    const auto bgrAt = [&](int x, int y) {
        const std::uint8_t* p = surface.pixels + y * surface.pitch + x * 4;
        return Bytes(p, p + 3);
    };
    EXPECT_EQ(bgrAt(0, 0), (Bytes{255, 255, 255}));
    EXPECT_EQ(bgrAt(7, 7), (Bytes{255, 255, 255}));
    // The first pixel to the right of the white block; as the bytes are blue first, 0, 0, 255 is
    // red.
    EXPECT_EQ(bgrAt(8, 0), (Bytes{0, 0, 255}));
    EXPECT_EQ(bgrAt(20, 20), (Bytes{0, 0, 255}));
    EXPECT_EQ(bgrAt(95, 0), (Bytes{255, 0, 0}));
    EXPECT_EQ(bgrAt(60, 30), (Bytes{255, 0, 0}));
    EXPECT_EQ(bgrAt(0, 47), (Bytes{0, 255, 0}));
    EXPECT_EQ(bgrAt(95, 47), (Bytes{0, 255, 0}));
    EXPECT_TRUE(fileIsClosed(path));
}

TEST(LoadFromFile, SystemPictureLoaderRefusesEmptyAndNonPictureFiles) {
    TempDirectory directory;
    // The same bytes as picture.tga.bmp in the first test, which loads. Here only the spelling of
    // the extension leads to the refusal.
    const Bytes tga = makeTga(2, 1, 24, 0x00, concat({GREEN, WHITE}));
    const Bytes bmp = makeBmp(96, 48, bmpPicture());
    // Ten bytes end inside the 14-byte BMP file header: the BM signature is there, but not the
    // offset of the pixels.
    const Bytes bmpHeaderOnly(bmp.begin(), bmp.begin() + 10);
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"empty.bmp", {}},
        {"notes.txt", Bytes({'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't', '\r', '\n'})},
        {"truncated.bmp", bmpHeaderOnly},
        // The TGA reader takes only the exact ".tga" and ".TGA" forms.
        {"picture.Tga", tga},
    };
    for (const auto& c : cases) {
        const std::string path = directory.write(c.name, c.file);
        DibSurface surface;
        EXPECT_FALSE(surface.loadFromFile(path.c_str())) << c.name;
        EXPECT_EQ(surface.bitmap, nullptr) << c.name;
        EXPECT_TRUE(fileIsClosed(path)) << c.name;
    }
}

} // namespace
