#include "image/win32/dib_surface.h"

#include "image/pixel_rows.h"

#include <cstring>

DibSurface::~DibSurface() {
    release();
}

void DibSurface::release() {
    // The bitmap cannot be deleted while it is selected into the device context.
    if (dc && previousObject) {
        SelectObject(dc, previousObject);
        previousObject = nullptr;
    }
    if (bitmap) {
        DeleteObject(bitmap);
        bitmap = nullptr;
    }
    if (dc) {
        DeleteDC(dc);
        dc = nullptr;
    }
}

bool DibSurface::create(std::int32_t newWidth, std::int32_t newHeight) {
    // A negative height would make the section bottom-up, against every reader of the rows; a
    // picture that claims such a size is refused like one no section can hold, which leaves the
    // surface empty.
    if (newWidth <= 0 || newHeight <= 0) {
        destroy();
        return false;
    }
    release();
    width = newWidth;
    height = newHeight;
    // In 64 bits: a picture's claimed size can make width x 32 overflow; such a size then fails
    // in CreateDIBSection instead.
    pitch = static_cast<std::int32_t>(((static_cast<std::int64_t>(width) * 32 + 31) / 8) & ~3);
    previousObject = nullptr;
    pixels = nullptr;

    dc = CreateCompatibleDC(nullptr);
    if (!dc) {
        return false;
    }
    std::memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // negative: rows run top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    void* bits = nullptr;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) {
        destroy();
        return false;
    }
    pixels = static_cast<std::uint8_t*>(bits);
    GdiFlush();
    return true;
}

void DibSurface::destroy() {
    release();
    width = 0;
    height = 0;
    pitch = 0;
    previousObject = nullptr;
    pixels = nullptr;
}

void DibSurface::selectObject() {
    if (dc) {
        previousObject = SelectObject(dc, bitmap);
    }
}

void DibSurface::deselectObject() {
    if (dc && previousObject) {
        SelectObject(dc, previousObject);
        previousObject = nullptr;
    }
}

void DibSurface::copyToLuminance(std::uint8_t* destination) const {
    copyLuminance(pixels, width, height, pitch, destination);
}

void DibSurface::flipVertical() {
    flipRows(pixels, height, pitch);
}
