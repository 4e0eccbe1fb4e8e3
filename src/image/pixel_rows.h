#pragma once
// Row and pixel arithmetic of 32-bit BGRA images: luminance, row flipping, and the widening of
// 8-, 24- and 32-bit rows into BGRA.

#include <cstdint>

// The luminance byte of a pixel: single-precision weights 0.3, 0.59 and 0.11 applied in double
// precision, each term rounded to single precision, summed as (green + blue) + red and truncated.
// The weights sum to slightly below 1, so white gives 254 and most grey levels g give g - 1.
std::uint8_t luminanceOf(std::uint8_t blue, std::uint8_t green, std::uint8_t red);

// Writes width x height luminance bytes, rows top to bottom with no padding, from BGRA rows that
// start `pitch` bytes apart. Writes nothing for a null destination or a height of 0 or less.
void copyLuminance(const std::uint8_t* bgra, std::int32_t width, std::int32_t height,
                   std::int32_t pitch, std::uint8_t* destination);

// Reverses the order of `height` rows of `pitch` bytes in place. Needs a temporary copy of the
// image; if that cannot be had, std::bad_alloc leaves the rows unchanged.
void flipRows(std::uint8_t* rows, std::int32_t height, std::int32_t pitch);

// Writes a tightly packed top-down image of 1, 3 or 4 bytes per pixel into BGRA rows that start
// `pitch` bytes apart: 4 bytes are copied as they are, alpha included; 3 bytes (blue, green, red)
// get alpha 255; 1 byte becomes a grey of that level with alpha 255. Any other pixel size, or a
// null source or destination, writes nothing.
void convertToBgra(const std::uint8_t* source, std::int32_t width, std::int32_t height,
                   std::int32_t bytesPerPixel, std::uint8_t* destination, std::int32_t pitch);
