#pragma once
// The program's own reader of uncompressed TGA files: true-colour images (image type 2) of 8, 24
// and 32 bits per pixel, and colour-mapped images (type 1) whose 8-bit indices select entries of a
// 24- or 32-bit colour map. It yields tightly packed rows of 1, 3 or 4 bytes per pixel, top row of
// the picture first, ready for convertToBgra. Grey (type 3), run-length encoded (types 9 to 11),
// 15- and 16-bit files are refused.
//
// The decoder takes its bytes from a sequential source, so the same code reads a file on Windows
// and a buffer in the tests and the fuzzer. A file that ends early is not an error: the bytes it
// does not deliver read as 0. A file whose picture would be unreasonably large is refused from its
// header alone, before anything is allocated.

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr std::size_t TGA_HEADER_SIZE = 18;

// The header fields; the multi-byte ones are little-endian in the file.
struct TgaHeader {
    std::uint8_t idLength = 0;
    std::uint8_t colorMapType = 0;
    std::uint8_t imageType = 0;
    std::uint16_t colorMapFirstEntry = 0;
    std::uint16_t colorMapLength = 0;
    std::uint8_t colorMapEntrySize = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t pixelDepth = 0;
    std::uint8_t descriptor = 0;
};

// Reads the header fields out of the first TGA_HEADER_SIZE bytes of a file.
TgaHeader parseTgaHeader(const std::uint8_t* bytes);

// True when the first row stored in the file is the top row of the picture: exactly bit 5 of the
// two row-order bits. Every other combination stores the bottom row first.
constexpr bool storesTopRowFirst(std::uint8_t descriptor) {
    return (descriptor & 0x30) == 0x20;
}

enum class TgaResult {
    Decoded,
    UnsupportedDepth,    // not 8, 24 or 32 bits per pixel
    UnsupportedType,     // neither uncompressed true-colour nor uncompressed colour-mapped
    UnsupportedColorMap, // colour-mapped, but without a map of 24- or 32-bit entries, or not 8-bit
    EmptyImage,          // a width or height of 0
    TooLarge,            // beyond TgaLimits
};

// The largest picture the reader accepts. The default bounds the 32-bit surface at 256 MiB.
struct TgaLimits {
    std::int32_t maxSide = 16384;
    std::uint64_t maxPixels = 64u * 1024u * 1024u;
};

// A sequential byte source. `read` delivers up to `count` bytes and returns how many it delivered
// (fewer at the end of the data); `skip` moves forward `count` bytes from the current position.
struct TgaByteSource {
    void* context = nullptr;
    std::size_t (*read)(void* context, std::uint8_t* destination, std::size_t count) = nullptr;
    void (*skip)(void* context, std::uint32_t count) = nullptr;
};

struct TgaImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bytesPerPixel = 0; // 1 (grey), 3 (blue, green, red) or 4 (blue, green, red, alpha)
    std::vector<std::uint8_t> rows; // width x bytesPerPixel bytes per row, top row first
};

// Why a header is refused, or Decoded when a file with it can be read.
TgaResult checkTgaHeader(const TgaHeader& header, const TgaLimits& limits = TgaLimits());

// Reads one TGA file from `source` into `image`. Anything but Decoded leaves `image` untouched.
// Throws std::bad_alloc when the pixel buffer cannot be had.
TgaResult decodeTga(const TgaByteSource& source, TgaImage& image,
                    const TgaLimits& limits = TgaLimits());

// A byte source over a buffer in memory.
class TgaMemoryReader {
public:
    TgaMemoryReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    TgaByteSource source();
    std::size_t position() const { return position_; }

private:
    static std::size_t read(void* context, std::uint8_t* destination, std::size_t count);
    static void skip(void* context, std::uint32_t count);

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

TgaResult decodeTgaFromMemory(const std::uint8_t* data, std::size_t size, TgaImage& image,
                              const TgaLimits& limits = TgaLimits());

// True when the file name asks for the TGA reader: it contains ".TGA" or ".tga" anywhere. The
// search is case-sensitive, so mixed-case forms such as ".Tga" go to the system picture loader.
bool namesTgaFile(const char* fileName);
