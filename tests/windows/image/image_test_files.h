#pragma once
// Files the image tests write for themselves: small TGA and BMP files put together byte by byte,
// written into a TempDirectory.

#include "pixel_bytes.h"
#include "temp_directory.h"

#include <cstdint>
#include <string>
#include <vector>

// An uncompressed true-colour TGA (image type 2) with the given stored pixel bytes.
Bytes makeTga(int width, int height, int pixelDepth, std::uint8_t descriptor,
              const Bytes& storedPixels, std::uint8_t imageType = 2);

// A 24-bit bottom-up BMP of width x height at 96 dpi; `topDownRgb` holds red, green, blue for each
// pixel, top row first.
Bytes makeBmp(int width, int height, const Bytes& topDownRgb);

// The bytes of a file in the test's working directory (fixtures copied next to the program).
Bytes readFixture(const std::string& relativePath);
