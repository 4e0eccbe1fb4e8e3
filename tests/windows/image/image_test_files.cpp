/*
 * Builds TGA and BMP files in memory, field by field, and reads fixture files back as bytes. Both
 * builders append their header through putLittleEndian, so the order of the calls is the file
 * layout and cannot be changed.
 */
#include "image_test_files.h"

#include <windows.h>

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

// Appends the lowest `size` bytes of value, lowest first, and drops the rest: 3780 (0x0EC4) in 4
// bytes becomes C4 0E 00 00.
void putLittleEndian(Bytes& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

} // namespace

Bytes makeTga(int width, int height, int pixelDepth, std::uint8_t descriptor,
              const Bytes& storedPixels, std::uint8_t imageType) {
    // These 12 bytes and the 6 that follow form the 18-byte TGA header, with no image ID and no
    // colour map. The pixel bytes are appended unchecked, so tests can ask for files that are too
    // short or do not fit their header.
    Bytes file = {0, 0, imageType, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    putLittleEndian(file, static_cast<std::uint32_t>(width), 2);
    putLittleEndian(file, static_cast<std::uint32_t>(height), 2);
    file.push_back(static_cast<std::uint8_t>(pixelDepth));
    file.push_back(descriptor);
    file.insert(file.end(), storedPixels.begin(), storedPixels.end());
    return file;
}

Bytes makeBmp(int width, int height, const Bytes& topDownRgb) {
    // BMP rows are padded to a multiple of 4 bytes: width 2 gives (6 + 3) & ~3 = 8, width 96 stays
    // at 288.
    const int rowSize = (width * 3 + 3) & ~3;
    const std::uint32_t pixelBytes = static_cast<std::uint32_t>(rowSize * height);
    Bytes file = {'B', 'M'};
    putLittleEndian(file, 14 + 40 + pixelBytes, 4);
    putLittleEndian(file, 0, 4);
    // Offset of the pixels: they follow the 14-byte file header and the 40-byte info header
    // directly.
    putLittleEndian(file, 14 + 40, 4);
    putLittleEndian(file, 40, 4);
    putLittleEndian(file, static_cast<std::uint32_t>(width), 4);
    putLittleEndian(file, static_cast<std::uint32_t>(height), 4); // positive: bottom row first
    putLittleEndian(file, 1, 2);
    putLittleEndian(file, 24, 2);
    putLittleEndian(file, 0, 4); // BI_RGB
    putLittleEndian(file, pixelBytes, 4);
    putLittleEndian(file, 3780, 4); // 96 dots per inch
    putLittleEndian(file, 3780, 4);
    putLittleEndian(file, 0, 4);
    putLittleEndian(file, 0, 4);
    // Walks the source from its last row up, since topDownRgb starts with the top row. It must
    // hold width * height * 3 bytes.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
            file.push_back(topDownRgb[at + 2]);
            file.push_back(topDownRgb[at + 1]);
            file.push_back(topDownRgb[at]);
        }
        file.insert(file.end(), static_cast<std::size_t>(rowSize - width * 3), 0);
    }
    return file;
}

Bytes readFixture(const std::string& relativePath) {
    // Binary mode keeps line-end bytes as they are. A file that cannot be opened yields empty
    // Bytes and no error, so callers have to check the size.
    std::ifstream in(relativePath, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
