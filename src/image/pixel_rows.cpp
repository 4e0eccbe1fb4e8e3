/*
 * Converts between pixel layouts with plain byte loops that share no state. Each row start is
 * found from the base and the row number, so padded surfaces and packed buffers can be combined.
 * Null pointers and empty heights make the row functions return without writing; buffer sizes are
 * not passed, so the caller must supply enough room.
 */
#include "image/pixel_rows.h"

#include <cstddef>
#include <cstring>
#include <vector>

std::uint8_t luminanceOf(std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
    const double greenWeight = 0.59f;
    const double blueWeight = 0.11f;
    const double redWeight = 0.3f;
    const float greenTerm = static_cast<float>(green / 255.0 * greenWeight);
    const float blueTerm = static_cast<float>(blue / 255.0 * blueWeight);
    const float redTerm = static_cast<float>(red / 255.0 * redWeight);
    const double level = (static_cast<double>(greenTerm) + blueTerm + redTerm) * 255.0;
    // Truncates rather than rounds: pure green gives about 0.59 x 255 = 150.45, stored as 150. The
    // level stays below 255, so the cast cannot overflow.
    return static_cast<std::uint8_t>(level);
}

void copyLuminance(const std::uint8_t* bgra, std::int32_t width, std::int32_t height,
                   std::int32_t pitch, std::uint8_t* destination) {
    if (!bgra || !destination || height <= 0) {
        return;
    }
    for (std::int32_t y = 0; y < height; ++y) {
        // The pitch covers padding after the pixels, and a negative one steps back through memory
        // from bgra.
        const std::uint8_t* pixel = bgra + static_cast<std::ptrdiff_t>(y) * pitch;
        for (std::int32_t x = 0; x < width; ++x, pixel += 4) {
            *destination++ = luminanceOf(pixel[0], pixel[1], pixel[2]);
        }
    }
}

void flipRows(std::uint8_t* rows, std::int32_t height, std::int32_t pitch) {
    if (!rows || height <= 0 || pitch <= 0) {
        return;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(pitch);
    // Reading from a copy keeps the later rows right: with 3 rows, row 0 is overwritten by row 2
    // before row 2 takes row 0's old bytes.
    const std::vector<std::uint8_t> copy(rows, rows + rowBytes * static_cast<std::size_t>(height));
    for (std::int32_t i = 0; i < height; ++i) {
        std::memcpy(rows + rowBytes * static_cast<std::size_t>(i),
                    copy.data() + rowBytes * static_cast<std::size_t>(height - 1 - i), rowBytes);
    }
}

namespace {

// bytesPerPixel must be 1 or 3: convertToBgra copies 4-byte rows itself, and another value would
// be treated as grey.
void widenRow(const std::uint8_t* source, std::int32_t width, std::int32_t bytesPerPixel,
              std::uint8_t* destination) {
    for (std::int32_t x = 0; x < width; ++x, source += bytesPerPixel, destination += 4) {
        if (bytesPerPixel == 3) {
            destination[0] = source[0];
            destination[1] = source[1];
            destination[2] = source[2];
        } else {
            destination[0] = source[0];
            destination[1] = source[0];
            destination[2] = source[0];
        }
        destination[3] = 255;
    }
}

} // namespace

void convertToBgra(const std::uint8_t* source, std::int32_t width, std::int32_t height,
                   std::int32_t bytesPerPixel, std::uint8_t* destination, std::int32_t pitch) {
    if (!source || !destination || width <= 0 || height <= 0) {
        return;
    }
    if (bytesPerPixel != 1 && bytesPerPixel != 3 && bytesPerPixel != 4) {
        return;
    }
    const std::size_t sourceRow = static_cast<std::size_t>(width) * bytesPerPixel;
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* from = source + sourceRow * static_cast<std::size_t>(y);
        std::uint8_t* to = destination + static_cast<std::ptrdiff_t>(y) * pitch;
        if (bytesPerPixel == 4) {
            // Only width x 4 bytes are written, so padding up to the pitch keeps its old content.
            std::memcpy(to, from, sourceRow);
        } else {
            widenRow(from, width, bytesPerPixel, to);
        }
    }
}
