/*
 * Turns an uncompressed TGA byte stream into packed pixel rows. decodeTga works in file order,
 * because the source only moves forward: header, check, ID field, colour map, pixels. Indices are
 * then replaced by their map entries, and the image is filled last. Short reads need no handling,
 * since each buffer is zeroed before it is read into. TgaMemoryReader offers the same source
 * interface over a buffer.
 */
#include "image/tga_decoder.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr std::uint8_t COLOR_MAPPED = 1;
constexpr std::uint8_t TRUE_COLOR = 2;
constexpr std::uint8_t HAS_COLOR_MAP = 1;
// Colour-mapped pixels are 8-bit indices, so a map has at most 256 reachable entries.
constexpr std::size_t COLOR_MAP_SLOTS = 256;

// The low byte comes first: 0x00, 0x02 gives 0x0200, which is 512.
std::uint16_t littleEndian16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

// Rounds bits up to whole bytes: 24 gives 3, 15 gives 2. Sizes other than 24 and 32 matter only
// when a true-colour file's unused map is skipped.
std::size_t bytesPerColorMapEntry(const TgaHeader& header) {
    return (static_cast<std::size_t>(header.colorMapEntrySize) + 7) / 8;
}

std::size_t colorMapBytes(const TgaHeader& header) {
    return bytesPerColorMapEntry(header) * header.colorMapLength;
}

// The depth of 8 keeps each index inside the 256 slots, which applyColorMap reads without a bounds
// check.
bool hasUsableColorMap(const TgaHeader& header) {
    return header.colorMapType == HAS_COLOR_MAP && header.pixelDepth == 8 &&
           (header.colorMapEntrySize == 24 || header.colorMapEntrySize == 32) &&
           header.colorMapLength > 0;
}

// Asks once and does not retry, relying on the source to deliver less than count only at the end
// of its data.
std::size_t readFully(const TgaByteSource& source, std::uint8_t* destination, std::size_t count) {
    return count == 0 ? 0 : source.read(source.context, destination, count);
}

// The stored rows placed top row first; rows the source does not deliver stay 0.
std::vector<std::uint8_t> readRows(const TgaByteSource& source, const TgaHeader& header) {
    const std::size_t rowSize = static_cast<std::size_t>(header.width) * (header.pixelDepth / 8);
    const std::size_t height = header.height;
    std::vector<std::uint8_t> rows(rowSize * height, 0);
    if (storesTopRowFirst(header.descriptor)) {
        readFully(source, rows.data(), rows.size());
        return rows;
    }
    // The first stored row is the bottom one: with a height of 3 it lands at rowSize x 2. When the
    // file ends early, the top rows are the ones left 0.
    for (std::size_t i = 0; i < height; ++i) {
        readFully(source, rows.data() + rowSize * (height - 1 - i), rowSize);
    }
    return rows;
}

// The colour map as 256 slots, one per index value; slots the file does not fill read as 0.
std::vector<std::uint8_t> readColorMap(const TgaByteSource& source, const TgaHeader& header) {
    const std::size_t entryBytes = bytesPerColorMapEntry(header);
    std::vector<std::uint8_t> stored(colorMapBytes(header), 0);
    // The whole map is read, even entries that fit no slot, so that the source then stands at the
    // first pixel.
    readFully(source, stored.data(), stored.size());

    std::vector<std::uint8_t> slots(COLOR_MAP_SLOTS * entryBytes, 0);
    const std::size_t first = header.colorMapFirstEntry;
    // Guards the subtraction below, which would wrap for a first entry above 256. With first 250
    // and length 10, 6 entries fill slots 250 to 255 and 4 are dropped.
    if (first < COLOR_MAP_SLOTS) {
        const std::size_t count =
            std::min<std::size_t>(header.colorMapLength, COLOR_MAP_SLOTS - first);
        std::memcpy(slots.data() + first * entryBytes, stored.data(), count * entryBytes);
    }
    return slots;
}

std::vector<std::uint8_t> applyColorMap(const std::vector<std::uint8_t>& indices,
                                        const std::vector<std::uint8_t>& slots,
                                        std::size_t entryBytes) {
    std::vector<std::uint8_t> pixels(indices.size() * entryBytes);
    std::uint8_t* out = pixels.data();
    for (const std::uint8_t index : indices) {
        std::memcpy(out, slots.data() + index * entryBytes, entryBytes);
        out += entryBytes;
    }
    return pixels;
}

} // namespace

// The caller must supply all 18 bytes. Bytes 8 to 11, the image origin, are not read.
TgaHeader parseTgaHeader(const std::uint8_t* bytes) {
    TgaHeader header;
    header.idLength = bytes[0];
    header.colorMapType = bytes[1];
    header.imageType = bytes[2];
    header.colorMapFirstEntry = littleEndian16(bytes + 3);
    header.colorMapLength = littleEndian16(bytes + 5);
    header.colorMapEntrySize = bytes[7];
    header.width = littleEndian16(bytes + 12);
    header.height = littleEndian16(bytes + 14);
    header.pixelDepth = bytes[16];
    header.descriptor = bytes[17];
    return header;
}

// Decoded here means only that the header is acceptable. The first failed test decides the answer,
// so a bad depth is reported before a bad type.
TgaResult checkTgaHeader(const TgaHeader& header, const TgaLimits& limits) {
    if (header.pixelDepth != 8 && header.pixelDepth != 24 && header.pixelDepth != 32) {
        return TgaResult::UnsupportedDepth;
    }
    if (header.imageType != TRUE_COLOR && header.imageType != COLOR_MAPPED) {
        return TgaResult::UnsupportedType;
    }
    if (header.imageType == COLOR_MAPPED && !hasUsableColorMap(header)) {
        return TgaResult::UnsupportedColorMap;
    }
    if (header.width == 0 || header.height == 0) {
        return TgaResult::EmptyImage;
    }
    // Widened first because two 16-bit sides multiply as int, which 65535 x 65535 would overflow.
    // With the default limits 16384 x 4096 is just accepted and 16384 x 4097 is refused.
    const std::uint64_t pixelCount = static_cast<std::uint64_t>(header.width) * header.height;
    if (header.width > limits.maxSide || header.height > limits.maxSide ||
        pixelCount > limits.maxPixels) {
        return TgaResult::TooLarge;
    }
    return TgaResult::Decoded;
}

TgaResult decodeTga(const TgaByteSource& source, TgaImage& image, const TgaLimits& limits) {
    // A short file leaves the missing header bytes 0; a depth of 0 is then refused.
    std::uint8_t headerBytes[TGA_HEADER_SIZE] = {};
    readFully(source, headerBytes, sizeof headerBytes);
    const TgaHeader header = parseTgaHeader(headerBytes);
    const TgaResult verdict = checkTgaHeader(header, limits);
    if (verdict != TgaResult::Decoded) {
        return verdict;
    }
    if (header.idLength != 0) {
        source.skip(source.context, header.idLength);
    }

    std::vector<std::uint8_t> colorMap;
    if (header.imageType == COLOR_MAPPED) {
        colorMap = readColorMap(source, header);
    } else if (header.colorMapType == HAS_COLOR_MAP && colorMapBytes(header) != 0) {
        // A true-colour file may carry a colour map it does not use; the pixels follow it.
        source.skip(source.context, static_cast<std::uint32_t>(colorMapBytes(header)));
    }

    std::vector<std::uint8_t> rows = readRows(source, header);
    std::int32_t bytesPerPixel = header.pixelDepth / 8;
    if (header.imageType == COLOR_MAPPED) {
        const std::size_t entryBytes = bytesPerColorMapEntry(header);
        rows = applyColorMap(rows, colorMap, entryBytes);
        bytesPerPixel = static_cast<std::int32_t>(entryBytes);
    }
    // The image is assigned only after the allocations have succeeded, so a std::bad_alloc also
    // leaves it untouched.
    image.width = header.width;
    image.height = header.height;
    image.bytesPerPixel = bytesPerPixel;
    image.rows = std::move(rows);
    return TgaResult::Decoded;
}

// The source points back at this reader, which must outlive it; copies of the source share one
// position.
TgaByteSource TgaMemoryReader::source() {
    TgaByteSource byteSource;
    byteSource.context = this;
    byteSource.read = &TgaMemoryReader::read;
    byteSource.skip = &TgaMemoryReader::skip;
    return byteSource;
}

std::size_t TgaMemoryReader::read(void* context, std::uint8_t* destination, std::size_t count) {
    TgaMemoryReader& reader = *static_cast<TgaMemoryReader*>(context);
    // position_ never exceeds size_, so the subtraction cannot wrap. The test for 0 below keeps
    // memcpy from receiving the null pointer an empty buffer may have.
    const std::size_t delivered = std::min(count, reader.size_ - reader.position_);
    if (delivered != 0) {
        std::memcpy(destination, reader.data_ + reader.position_, delivered);
    }
    reader.position_ += delivered;
    return delivered;
}

void TgaMemoryReader::skip(void* context, std::uint32_t count) {
    // Skipping past the end is allowed, as with a file; later reads then deliver nothing.
    TgaMemoryReader& reader = *static_cast<TgaMemoryReader*>(context);
    // Clamping keeps position_ within size_, as read needs: at 90 of 100 bytes, skipping 20 stops
    // at 100.
    reader.position_ += std::min<std::size_t>(count, reader.size_ - reader.position_);
}

TgaResult decodeTgaFromMemory(const std::uint8_t* data, std::size_t size, TgaImage& image,
                              const TgaLimits& limits) {
    TgaMemoryReader reader(data, size);
    return decodeTga(reader.source(), image, limits);
}

// A null name gives false.
bool namesTgaFile(const char* fileName) {
    return fileName && (std::strstr(fileName, ".TGA") || std::strstr(fileName, ".tga"));
}
