// Loading image files into a DibSurface: uncompressed TGA through the program's own decoder, every
// other format through the system picture loader (OLE), which renders the picture into the
// surface's device context.

#include "image/win32/dib_surface.h"

#include "image/pixel_rows.h"
#include "image/tga_decoder.h"

#include <olectl.h>

#include <algorithm>

namespace {

// The screen's logical pixels per inch, measured on the first use of the system picture loader
// and kept for the life of the process.
int screenPixelsPerInchX = 0;
int screenPixelsPerInchY = 0;

constexpr int HIMETRIC_PER_INCH = 2540;

// A file opened for reading, closed when the object goes.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const char* fileName)
        : handle_(CreateFileA(fileName, FILE_READ_DATA, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~ReadOnlyFile() { close(); }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE handle() const { return handle_; }

    void close() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(handle_);
            handle_ = INVALID_HANDLE_VALUE;
        }
    }

    // The decoder's view of the file: sequential reads that stop at its end, and forward seeks.
    TgaByteSource byteSource() {
        TgaByteSource source;
        source.context = this;
        source.read = &ReadOnlyFile::read;
        source.skip = &ReadOnlyFile::skip;
        return source;
    }

private:
    static std::size_t read(void* context, std::uint8_t* destination, std::size_t count) {
        const HANDLE handle = static_cast<ReadOnlyFile*>(context)->handle_;
        std::size_t delivered = 0;
        while (delivered < count) {
            const DWORD request =
                static_cast<DWORD>(std::min<std::size_t>(count - delivered, 1u << 30));
            DWORD got = 0;
            if (!ReadFile(handle, destination + delivered, request, &got, nullptr) || got == 0) {
                break;
            }
            delivered += got;
        }
        return delivered;
    }

    static void skip(void* context, std::uint32_t count) {
        SetFilePointer(static_cast<ReadOnlyFile*>(context)->handle_, static_cast<LONG>(count),
                       nullptr, FILE_CURRENT);
    }

    HANDLE handle_;
};

// A movable global memory block, freed when the object goes.
class GlobalBlock {
public:
    explicit GlobalBlock(SIZE_T size) : block_(GlobalAlloc(GMEM_MOVEABLE | GMEM_NODISCARD, size)) {}
    ~GlobalBlock() {
        if (block_) {
            GlobalFree(block_);
        }
    }
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;

    HGLOBAL handle() const { return block_; }

private:
    HGLOBAL block_;
};

// Releases a COM interface when the object goes.
template <class Interface>
class ComReference {
public:
    ComReference() = default;
    ~ComReference() { release(); }
    ComReference(const ComReference&) = delete;
    ComReference& operator=(const ComReference&) = delete;

    Interface* get() const { return pointer_; }
    Interface** out() { return &pointer_; }
    Interface* operator->() const { return pointer_; }

    void release() {
        if (pointer_) {
            pointer_->Release();
            pointer_ = nullptr;
        }
    }

private:
    Interface* pointer_ = nullptr;
};

// Measures the screen's resolution once; false when no device context compatible with the
// screen can be made.
bool measureScreenResolution() {
    if (screenPixelsPerInchX != 0 || screenPixelsPerInchY != 0) {
        return true;
    }
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    if (!memory) {
        return false;
    }
    screenPixelsPerInchX = GetDeviceCaps(memory, LOGPIXELSX);
    screenPixelsPerInchY = GetDeviceCaps(memory, LOGPIXELSY);
    DeleteDC(memory);
    return true;
}

// Loads the picture in `fileName` with the system picture loader into `picture`: the whole file is
// copied into a movable memory block that a stream reads. An empty file fails before anything is
// allocated.
bool loadSystemPicture(const char* fileName, ComReference<IPicture>& picture) {
    ReadOnlyFile file(fileName);
    if (!file.isOpen()) {
        return false;
    }
    const DWORD size = GetFileSize(file.handle(), nullptr);
    if (size == 0 || size == INVALID_FILE_SIZE) {
        return false;
    }
    GlobalBlock block(size);
    if (!block.handle()) {
        return false;
    }
    void* bytes = GlobalLock(block.handle());
    if (!bytes) {
        return false;
    }
    DWORD got = 0;
    const BOOL read = ReadFile(file.handle(), bytes, size, &got, nullptr);
    GlobalUnlock(block.handle());
    file.close();
    if (!read) {
        return false;
    }

    // The stream does not own the block, which is freed here whatever the loader does.
    ComReference<IStream> stream;
    if (FAILED(CreateStreamOnHGlobal(block.handle(), FALSE, stream.out()))) {
        return false;
    }
    const HRESULT loaded = OleLoadPicture(stream.get(), 0, FALSE, IID_IPicture,
                                          reinterpret_cast<void**>(picture.out()));
    stream.release();
    return SUCCEEDED(loaded) && picture.get();
}

} // namespace

bool DibSurface::loadFromFile(const char* fileName) {
    if (namesTgaFile(fileName)) {
        return loadTGA(fileName);
    }
    if (!fileName || !measureScreenResolution()) {
        return false;
    }
    ComReference<IPicture> picture;
    if (!loadSystemPicture(fileName, picture)) {
        return false;
    }
    OLE_XSIZE_HIMETRIC himetricWidth = 0;
    OLE_YSIZE_HIMETRIC himetricHeight = 0;
    picture->get_Width(&himetricWidth);
    picture->get_Height(&himetricHeight);
    const std::int32_t pictureWidth =
        MulDiv(himetricWidth, screenPixelsPerInchX, HIMETRIC_PER_INCH);
    const std::int32_t pictureHeight =
        MulDiv(himetricHeight, screenPixelsPerInchY, HIMETRIC_PER_INCH);
    if (!create(pictureWidth, pictureHeight)) {
        return false;
    }
    // HIMETRIC's vertical axis points up, so the source rectangle starts at the picture's bottom
    // edge and runs upwards, which draws the picture upright.
    selectObject();
    const HRESULT rendered =
        picture->Render(dc, 0, 0, pictureWidth, pictureHeight, 0, himetricHeight, himetricWidth,
                        -himetricHeight, nullptr);
    deselectObject();
    return SUCCEEDED(rendered);
}

bool DibSurface::loadTGA(const char* fileName) {
    ReadOnlyFile file(fileName);
    if (!file.isOpen()) {
        return false;
    }
    TgaImage image;
    if (decodeTga(file.byteSource(), image) != TgaResult::Decoded) {
        return false;
    }
    file.close();
    if (!create(image.width, image.height)) {
        return false;
    }
    convertPixels(image.width, image.bytesPerPixel, image.rows.data(), image.height);
    return true;
}

void DibSurface::convertPixels(std::int32_t sourceWidth, std::int32_t bytesPerPixel,
                               const std::uint8_t* source, std::int32_t sourceHeight) {
    convertToBgra(source, sourceWidth, sourceHeight, bytesPerPixel, pixels, pitch);
}
