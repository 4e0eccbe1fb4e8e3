// Feeds arbitrary bytes to the TGA decoder as a file and widens whatever it accepts into 32-bit
// rows, as loading a surface does. Any out-of-bounds access or undefined behaviour is a finding.

#include "image/pixel_rows.h"
#include "image/tga_decoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Smaller than the program's bound, so that each input stays fast; the bound check itself is
    // the same code.
    TgaLimits limits;
    limits.maxSide = 4096;
    limits.maxPixels = 1u << 20;

    TgaImage image;
    if (decodeTgaFromMemory(data, size, image, limits) != TgaResult::Decoded) {
        return 0;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * image.bytesPerPixel;
    if (image.rows.size() != rowBytes * static_cast<std::size_t>(image.height)) {
        std::abort(); // the decoder promised width x height pixels
    }
    const std::int32_t pitch = image.width * 4;
    std::vector<std::uint8_t> surface(static_cast<std::size_t>(pitch) * image.height);
    convertToBgra(image.rows.data(), image.width, image.height, image.bytesPerPixel, surface.data(),
                  pitch);
    return 0;
}
