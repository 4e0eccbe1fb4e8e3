#pragma once
// A 32-bit top-down device-independent bitmap (a GDI DIB section) with a memory device context of
// its own: GDI draws into it through `dc`, and the program reads and writes its rows at `pixels`.
// Pixels are 4 bytes in memory order blue, green, red, alpha; row 0 is the top row and rows carry
// no padding (pitch = width x 4). A surface is always a local object of the operation that needs
// it, and releases its GDI objects when it goes.

#include <windows.h>

#include <cstdint>

class DibSurface {
public:
    DibSurface() = default;
    ~DibSurface();
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;

    // Releases what the surface holds and makes a new section of width x height. False when the
    // device context or the section cannot be made; the surface then holds neither.
    bool create(std::int32_t width, std::int32_t height);

    // Releases everything (a selected bitmap is deselected first) and zeroes the fields.
    void destroy();

    // Selects the bitmap into `dc`, so GDI drawing on `dc` lands in the pixels.
    void selectObject();

    // Puts back the object that selectObject replaced.
    void deselectObject();

    // Writes width x height luminance bytes, one per pixel, top row first; nothing for a null
    // destination.
    void copyToLuminance(std::uint8_t* destination) const;

    // Reverses the order of the rows in place.
    void flipVertical();

    // Fills the surface from an image file: uncompressed TGA by the program's own reader, every
    // other format through the system picture loader.
    bool loadFromFile(const char* fileName);

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t pitch = 0;
    BITMAPINFO info;
    HGDIOBJ previousObject = nullptr;
    std::uint8_t* pixels = nullptr;

private:
    bool loadTGA(const char* fileName);
    void convertPixels(std::int32_t width, std::int32_t bytesPerPixel, const std::uint8_t* source,
                       std::int32_t height);
    void release();
};
