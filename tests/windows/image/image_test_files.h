#pragma once
// Files the image tests write for themselves: a temporary directory removed with its contents when
// the object goes, and small TGA and BMP files put together byte by byte.

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    // Writes `contents` to `name` in the directory and returns the file's full path.
    std::string write(const std::string& name, const Bytes& contents);
    // The full path of `name` in the directory, whether or not it exists.
    std::string path(const std::string& name) const;

private:
    std::string directory_;
    std::vector<std::string> files_;
};

// An uncompressed true-colour TGA (image type 2) with the given stored pixel bytes.
Bytes makeTga(int width, int height, int pixelDepth, std::uint8_t descriptor,
              const Bytes& storedPixels, std::uint8_t imageType = 2);

// A 24-bit bottom-up BMP of width x height at 96 dpi; `topDownRgb` holds red, green, blue for each
// pixel, top row first.
Bytes makeBmp(int width, int height, const Bytes& topDownRgb);

// The bytes of a file in the test's working directory (fixtures copied next to the program).
Bytes readFixture(const std::string& relativePath);
