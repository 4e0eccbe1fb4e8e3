// The reader against TGA files written by GIMP: every file of the set is either decoded exactly as
// its reference picture or refused.

#include "image/pixel_rows.h"
#include "image/tga_decoder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The build has to define this macro as the directory that holds both the TGA files and their
// .rgba references.
const std::filesystem::path GIMP_DIR = VANTOREL_GIMP_TGA_DIR;

Bytes readFile(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as stored; text mode on Windows would translate line endings.
    std::ifstream in(path, std::ios::binary);
    // An ASSERT cannot be used in a function that returns a value, so a file that does not open is
    // reported here and comes back as an empty vector.
    EXPECT_TRUE(in) << path;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The reference is red, green, blue, alpha; the surface holds blue, green, red, alpha.
Bytes referenceAsBgra(const std::string& name) {
    Bytes pixels = readFile(GIMP_DIR / name);
    // Adding 3 to the index, rather than subtracting it from the size, keeps the unsigned
    // arithmetic from wrapping on an empty file. A pixel of 10, 20, 30, 255 becomes 30, 20, 10,
    // 255.
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        std::swap(pixels[i], pixels[i + 2]);
    }
    return pixels;
}

// A null reference ends the check after the result code, so a row that expects Decoded needs a
// reference or its pixels go uncompared.
struct GimpCase {
    const char* file;
    TgaResult expected;
    const char* reference; // for decoded files
};

// The bl and tl variants of a decoded picture share one reference, so both must come out with
// their rows in the same order.
const GimpCase GIMP_CASES[] = {
    {"200x32_rgb_bl_raw.tga", TgaResult::Decoded, "200x32_rgb.rgba"},
    {"200x32_rgba_bl_raw.tga", TgaResult::Decoded, "200x32_rgba.rgba"},
    {"200x32_rgba_tl_raw.tga", TgaResult::Decoded, "200x32_rgba.rgba"},
    {"200x32_p_bl_raw.tga", TgaResult::Decoded, "200x32_p.rgba"},
    {"200x32_p_tl_raw.tga", TgaResult::Decoded, "200x32_p.rgba"},
    {"1x1_l_bl_raw.tga", TgaResult::UnsupportedType, nullptr},
    {"1x1_l_tl_raw.tga", TgaResult::UnsupportedType, nullptr},
    {"200x32_l_bl_raw.tga", TgaResult::UnsupportedType, nullptr},
    {"200x32_l_tl_raw.tga", TgaResult::UnsupportedType, nullptr},
    {"200x32_la_bl_raw.tga", TgaResult::UnsupportedDepth, nullptr},
    {"200x32_la_tl_raw.tga", TgaResult::UnsupportedDepth, nullptr},
    {"1x1_l_bl_rle.tga", TgaResult::UnsupportedType, nullptr},
    {"1x1_l_tl_rle.tga", TgaResult::UnsupportedType, nullptr},
    {"200x32_l_bl_rle.tga", TgaResult::UnsupportedType, nullptr},
    {"200x32_l_tl_rle.tga", TgaResult::UnsupportedType, nullptr},
    {"200x32_la_bl_rle.tga", TgaResult::UnsupportedDepth, nullptr},
    {"200x32_la_tl_rle.tga", TgaResult::UnsupportedDepth, nullptr},
    {"200x32_p_bl_rle.tga", TgaResult::UnsupportedType, nullptr},
    {"200x32_p_tl_rle.tga", TgaResult::UnsupportedType, nullptr},
    {"200x32_rgb_bl_rle.tga", TgaResult::UnsupportedType, nullptr},
    {"200x32_rgb_tl_raw.tga", TgaResult::UnsupportedType, nullptr}, // run-length despite its name
    {"200x32_rgb_tl_rle.tga", TgaResult::UnsupportedType, nullptr},
    {"200x32_rgba_bl_rle.tga", TgaResult::UnsupportedType, nullptr},
    {"200x32_rgba_tl_rle.tga", TgaResult::UnsupportedType, nullptr},
};

TEST(GimpTgaFiles, EveryFileIsDecodedExactlyOrRefused) {
    for (const GimpCase& c : GIMP_CASES) {
        const Bytes file = readFile(GIMP_DIR / c.file);
        // Stops at a missing or empty file before the decoder sees it.
        ASSERT_FALSE(file.empty()) << c.file;
        TgaImage image;
        // A wrong result ends the whole test, since the image below is only meaningful after the
        // expected outcome.
        ASSERT_EQ(decodeTgaFromMemory(file.data(), file.size(), image), c.expected) << c.file;
        if (!c.reference) {
            continue;
        }
        // The fixed size holds for each row that has a reference; a decoded file of another size
        // would need its own dimensions in the table.
        EXPECT_EQ(image.width, 200) << c.file;
        EXPECT_EQ(image.height, 32) << c.file;
        Bytes bgra(200 * 32 * 4);
        // The output rows are packed without padding, 200 * 4 = 800 bytes each, to match the
        // layout of the reference.
        convertToBgra(image.rows.data(), image.width, image.height, image.bytesPerPixel,
                      bgra.data(), image.width * 4);
        // Comparing inside EXPECT_TRUE keeps 25600 byte values out of the failure message. A
        // reference of the wrong length also counts as different.
        EXPECT_TRUE(bgra == referenceAsBgra(c.reference))
            << c.file << " differs from " << c.reference;
    }
}

// Fails both for a file without a row and for a row without a file, so a new TGA in the directory
// needs an entry above.
TEST(GimpTgaFiles, TheTableCoversEveryFileOfTheSet) {
    // Sets make the comparison independent of directory order, which is unspecified.
    std::set<std::string> listed;
    for (const GimpCase& c : GIMP_CASES) {
        listed.insert(c.file);
    }
    std::set<std::string> present;
    for (const auto& entry : std::filesystem::directory_iterator(GIMP_DIR)) {
        // Skips the .rgba references, which lie in the same directory.
        if (entry.path().extension() == ".tga") {
            present.insert(entry.path().filename().string());
        }
    }
    EXPECT_EQ(present, listed);
}

} // namespace
