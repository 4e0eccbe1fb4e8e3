// The built vantorel-demo.exe read as Windows reads it before and without running it: the image
// header (whether the loader starts it at all), the manifest through an activation context (what
// the loader makes of it at start-up), the version information through the version API (the
// file's properties in Explorer), and the icon through the resource and icon functions (what
// Explorer draws for the file).

#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// NOTE: the cross-built tests run under Wine, which reads Windows paths with backslashes only in
// some calls; the build gives forward slashes.
std::string windowsPath(std::string path) {
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    return path;
}

const std::string DEMO_EXE = windowsPath(VANTOREL_DEMO_EXE);
const std::string ICON_FILE = windowsPath(VANTOREL_ICON_FILE);

// ---- Image header ----------------------------------------------------------------------------

// The whole file; empty when it cannot be read.
std::vector<unsigned char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
}

TEST(ProgramImage, IsAnX64GuiProgramThatWindowsXpX64Starts) {
    const std::vector<unsigned char> file = fileBytes(DEMO_EXE);
    IMAGE_DOS_HEADER dos = {};
    ASSERT_GE(file.size(), sizeof dos) << "cannot read " << DEMO_EXE;
    std::memcpy(&dos, file.data(), sizeof dos);
    ASSERT_EQ(dos.e_magic, IMAGE_DOS_SIGNATURE);
    IMAGE_NT_HEADERS64 nt = {};
    ASSERT_GE(dos.e_lfanew, 0);
    ASSERT_LE(static_cast<std::size_t>(dos.e_lfanew) + sizeof nt, file.size());
    std::memcpy(&nt, file.data() + dos.e_lfanew, sizeof nt);
    ASSERT_EQ(nt.Signature, static_cast<DWORD>(IMAGE_NT_SIGNATURE));
    EXPECT_EQ(nt.FileHeader.Machine, IMAGE_FILE_MACHINE_AMD64);
    ASSERT_EQ(nt.OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR64_MAGIC);
    EXPECT_EQ(nt.OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
    // The loader refuses a program whose header asks for a later subsystem than the running
    // system's; 5.2 is Windows XP x64 and Server 2003, the oldest x64 Windows.
    EXPECT_EQ(nt.OptionalHeader.MajorSubsystemVersion, 5);
    EXPECT_EQ(nt.OptionalHeader.MinorSubsystemVersion, 2);
}

// ---- Manifest --------------------------------------------------------------------------------

// An activation context made from the program's manifest resource, released with the object;
// INVALID_HANDLE_VALUE when Windows refuses the manifest.
class ManifestContext {
public:
    ManifestContext() {
        ACTCTXA description = {};
        description.cbSize = sizeof description;
        description.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        description.lpSource = DEMO_EXE.c_str();
        description.lpResourceName = MAKEINTRESOURCEA(1);
        handle_ = CreateActCtxA(&description);
    }
    ~ManifestContext() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            ReleaseActCtx(handle_);
        }
    }
    ManifestContext(const ManifestContext&) = delete;
    ManifestContext& operator=(const ManifestContext&) = delete;

    HANDLE handle() const { return handle_; }

    // The text of a windowsSettings element, or "(none)" when the manifest has no such element.
    std::wstring setting(const wchar_t* nameSpace, const wchar_t* name) const {
        wchar_t value[64] = {};
        SIZE_T written = 0;
        if (!QueryActCtxSettingsW(0, handle_, nameSpace, name, value, 64, &written)) {
            return L"(none)";
        }
        return value;
    }

private:
    HANDLE handle_;
};

const wchar_t* const SETTINGS_2005 = L"http://schemas.microsoft.com/SMI/2005/WindowsSettings";
const wchar_t* const SETTINGS_2016 = L"http://schemas.microsoft.com/SMI/2016/WindowsSettings";

class ProgramManifest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(context.handle(), INVALID_HANDLE_VALUE)
            << "Windows refused the manifest, error " << GetLastError();
    }
    ManifestContext context;
};

TEST_F(ProgramManifest, DeclaresSystemDpiAwarenessOnly) {
    EXPECT_EQ(context.setting(SETTINGS_2005, L"dpiAware"), L"true");
    // dpiAwareness would take precedence over dpiAware from Windows 10 1607 on, and any value of
    // it other than "system" asks for more than the program handles.
    EXPECT_EQ(context.setting(SETTINGS_2016, L"dpiAwareness"), L"(none)");
}

TEST_F(ProgramManifest, RunsAsInvokerWithoutUiAccess) {
    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION runLevel = {};
    SIZE_T size = 0;
    ASSERT_TRUE(QueryActCtxW(0, context.handle(), nullptr, RunlevelInformationInActivationContext,
                             &runLevel, sizeof runLevel, &size));
    EXPECT_EQ(runLevel.RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
    EXPECT_EQ(runLevel.UiAccess, 0u);
}

// The record that Windows 10 (and Wine) fill for CompatibilityInformationInActivationContext; the
// MinGW-w64 header still has the older record without MaxVersionTested.
struct CompatibilityElement {
    GUID id;
    ACTCTX_COMPATIBILITY_ELEMENT_TYPE type;
    ULONGLONG maxVersionTested;
};
struct CompatibilityInformation {
    DWORD elementCount;
    CompatibilityElement elements[16];
};

TEST_F(ProgramManifest, DeclaresWindows7Through11) {
    CompatibilityInformation information = {};
    SIZE_T size = 0;
    ASSERT_TRUE(QueryActCtxW(0, context.handle(), nullptr,
                             CompatibilityInformationInActivationContext, &information,
                             sizeof information, &size));
    ASSERT_EQ(size, offsetof(CompatibilityInformation, elements) +
                        information.elementCount * sizeof(CompatibilityElement));

    const struct {
        const char* system;
        GUID id;
    } expected[] = {
        {"Windows 7",
         {0x35138b9a, 0x5d96, 0x4fbd, {0x8e, 0x2d, 0xa2, 0x44, 0x02, 0x25, 0xf9, 0x3a}}},
        {"Windows 8",
         {0x4a2f28e3, 0x53b9, 0x4441, {0xba, 0x9c, 0xd6, 0x9d, 0x4a, 0x4a, 0x6e, 0x38}}},
        {"Windows 8.1",
         {0x1f676c76, 0x80e1, 0x4239, {0x95, 0xbb, 0x83, 0xd0, 0xf6, 0xd0, 0xda, 0x78}}},
        {"Windows 10 and 11",
         {0x8e0f7a12, 0xbfb3, 0x4fe8, {0xb9, 0xa5, 0x48, 0xfd, 0x50, 0xa1, 0x5a, 0x9a}}},
    };
    ASSERT_EQ(information.elementCount, std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_TRUE(IsEqualGUID(information.elements[i].id, expected[i].id)) << expected[i].system;
        EXPECT_EQ(information.elements[i].type, ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS)
            << expected[i].system;
    }
}

TEST_F(ProgramManifest, BindsCommonControlsSix) {
    // With the program's context active, comctl32 comes from the Common Controls 6 assembly in
    // the side-by-side store rather than from the system folder: the themed controls.
    ULONG_PTR cookie = 0;
    ASSERT_TRUE(ActivateActCtx(context.handle(), &cookie));
    const HMODULE commonControls = LoadLibraryA("comctl32.dll");
    char path[MAX_PATH] = {};
    if (commonControls) {
        GetModuleFileNameA(commonControls, path, sizeof path);
        FreeLibrary(commonControls);
    }
    DeactivateActCtx(0, cookie);
    std::string lowered(path);
    for (char& c : lowered) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    EXPECT_NE(lowered.find("\\winsxs\\"), std::string::npos) << path;
    EXPECT_NE(lowered.find("microsoft.windows.common-controls_6595b64144ccf1df_6."),
              std::string::npos)
        << path;
}

// ---- Version information ---------------------------------------------------------------------

class ProgramVersion : public ::testing::Test {
protected:
    void SetUp() override {
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeA(DEMO_EXE.c_str(), &ignored);
        ASSERT_NE(size, 0u) << "no version information, error " << GetLastError();
        block.resize(size);
        ASSERT_TRUE(GetFileVersionInfoA(DEMO_EXE.c_str(), 0, size, block.data()));
    }

    // The string of the US English, Unicode table, or "(none)".
    std::string text(const char* name) {
        const std::string path = std::string("\\StringFileInfo\\040904b0\\") + name;
        char* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&value),
                            &length) ||
            !value) {
            return "(none)";
        }
        return value;
    }

    std::vector<unsigned char> block;
};

TEST_F(ProgramVersion, FixedPartCarriesTheProjectVersionOfAnApplication) {
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    const DWORD mostSignificant = MAKELONG(VANTOREL_VERSION_MINOR, VANTOREL_VERSION_MAJOR);
    const DWORD leastSignificant = MAKELONG(0, VANTOREL_VERSION_PATCH);
    EXPECT_EQ(fixed->dwFileVersionMS, mostSignificant);
    EXPECT_EQ(fixed->dwFileVersionLS, leastSignificant);
    EXPECT_EQ(fixed->dwProductVersionMS, mostSignificant);
    EXPECT_EQ(fixed->dwProductVersionLS, leastSignificant);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u);
}

TEST_F(ProgramVersion, TextsNameTheProductAndTheFile) {
    const struct {
        const char* name;
        std::string value;
    } cases[] = {
        {"ProductName", "Vantorel Demo"},          {"FileDescription", "Vantorel Demo"},
        {"ProductVersion", VANTOREL_VERSION_TEXT}, {"FileVersion", VANTOREL_VERSION_TEXT},
        {"OriginalFilename", "vantorel-demo.exe"}, {"InternalName", "vantorel-demo"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text(c.name), c.value) << c.name;
    }

    // The table is listed as the file's language, so Explorer finds it.
    WORD* translation = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 1200);
}

// ---- Icon ------------------------------------------------------------------------------------

// One image of an .ico file, as its directory describes it, with its bytes.
struct IconImage {
    int width;
    int height;
    int bitCount;
    std::vector<unsigned char> bytes;
};

std::uint16_t read16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint32_t read32(const unsigned char* p) {
    return static_cast<std::uint32_t>(read16(p)) | static_cast<std::uint32_t>(read16(p + 2)) << 16;
}

// The images of the committed icon file; empty when it cannot be read or is malformed.
std::vector<IconImage> readIconFile(const std::string& path) {
    const std::vector<unsigned char> file = fileBytes(path);
    std::vector<IconImage> images;
    if (file.size() < 6 || read16(&file[0]) != 0 || read16(&file[2]) != 1) {
        return images;
    }
    const std::size_t count = read16(&file[4]);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = 6 + 16 * i;
        if (entry + 16 > file.size()) {
            return {};
        }
        const std::uint32_t size = read32(&file[entry + 8]);
        const std::uint32_t offset = read32(&file[entry + 12]);
        if (offset > file.size() || size > file.size() - offset) {
            return {};
        }
        images.push_back(
            {file[entry] == 0 ? 256 : file[entry], file[entry + 1] == 0 ? 256 : file[entry + 1],
             read16(&file[entry + 6]),
             std::vector<unsigned char>(file.begin() + offset, file.begin() + offset + size)});
    }
    return images;
}

bool isPng(const std::vector<unsigned char>& bytes) {
    static const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= sizeof signature &&
           std::memcmp(bytes.data(), signature, sizeof signature) == 0;
}

struct IconDeleter {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
using UniqueIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;

// The pixels of an icon's colour bitmap as top-down BGRA, with its size; empty on failure.
struct IconPixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> bgra;
};

IconPixels iconPixels(HICON icon) {
    IconPixels pixels;
    ICONINFO info = {};
    if (!GetIconInfo(icon, &info)) {
        return pixels;
    }
    BITMAP bitmap = {};
    if (info.hbmColor && GetObjectA(info.hbmColor, sizeof bitmap, &bitmap)) {
        BITMAPINFO format = {};
        format.bmiHeader.biSize = sizeof format.bmiHeader;
        format.bmiHeader.biWidth = bitmap.bmWidth;
        format.bmiHeader.biHeight = -bitmap.bmHeight;
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        format.bmiHeader.biCompression = BI_RGB;
        std::vector<unsigned char> bgra(static_cast<std::size_t>(bitmap.bmWidth) * bitmap.bmHeight *
                                        4);
        const HDC screen = GetDC(nullptr);
        if (screen) {
            if (GetDIBits(screen, info.hbmColor, 0, bitmap.bmHeight, bgra.data(), &format,
                          DIB_RGB_COLORS) == bitmap.bmHeight) {
                pixels = {bitmap.bmWidth, bitmap.bmHeight, std::move(bgra)};
            }
            ReleaseDC(nullptr, screen);
        }
    }
    if (info.hbmColor) {
        DeleteObject(info.hbmColor);
    }
    if (info.hbmMask) {
        DeleteObject(info.hbmMask);
    }
    return pixels;
}

// The BGRA pixels of a 32-bit bitmap icon image, turned top-down.
std::vector<unsigned char> bitmapImagePixels(const IconImage& image) {
    const std::size_t header = read32(image.bytes.data());
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    std::vector<unsigned char> topDown;
    for (int row = image.height - 1; row >= 0; --row) {
        const auto start = image.bytes.begin() + static_cast<std::ptrdiff_t>(header + row * stride);
        topDown.insert(topDown.end(), start, start + static_cast<std::ptrdiff_t>(stride));
    }
    return topDown;
}

class ProgramIcon : public ::testing::Test {
protected:
    void SetUp() override {
        images = readIconFile(ICON_FILE);
        ASSERT_FALSE(images.empty()) << "cannot read " << ICON_FILE;
        module = LoadLibraryExA(DEMO_EXE.c_str(), nullptr,
                                LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module, nullptr) << "error " << GetLastError();
    }
    void TearDown() override {
        if (module) {
            FreeLibrary(module);
        }
    }

    // The bytes of one resource of the program; empty when it has none.
    std::vector<unsigned char> resource(LPCSTR type, LPCSTR name) const {
        const HRSRC found = FindResourceA(module, name, type);
        const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
        const auto* bytes =
            loaded ? static_cast<const unsigned char*>(LockResource(loaded)) : nullptr;
        if (!bytes) {
            return {};
        }
        return std::vector<unsigned char>(bytes, bytes + SizeofResource(module, found));
    }

    std::vector<IconImage> images;
    HMODULE module = nullptr;
};

TEST_F(ProgramIcon, CommittedFileHoldsEverySizeFrom16To256) {
    const int sizes[] = {16, 20, 24, 32, 40, 48, 64, 256};
    ASSERT_EQ(images.size(), std::size(sizes));
    for (std::size_t i = 0; i < images.size(); ++i) {
        EXPECT_EQ(images[i].width, sizes[i]) << i;
        EXPECT_EQ(images[i].height, sizes[i]) << i;
        EXPECT_EQ(images[i].bitCount, 32) << i;
        // The largest as PNG, the rest as bitmaps with alpha.
        EXPECT_EQ(isPng(images[i].bytes), sizes[i] == 256) << i;
    }
}

TEST_F(ProgramIcon, ProgramCarriesEachImageOfTheCommittedFile) {
    const std::vector<unsigned char> group = resource(RT_GROUP_ICON, MAKEINTRESOURCEA(1));
    ASSERT_GE(group.size(), 6u);
    ASSERT_EQ(read16(&group[4]), images.size());
    ASSERT_EQ(group.size(), 6 + 14 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const unsigned char* entry = &group[6 + 14 * i];
        EXPECT_EQ(entry[0] == 0 ? 256 : entry[0], images[i].width) << i;
        EXPECT_EQ(read16(entry + 6), images[i].bitCount) << i;
        const std::vector<unsigned char> image =
            resource(RT_ICON, MAKEINTRESOURCEA(read16(entry + 12)));
        EXPECT_EQ(read32(entry + 8), image.size()) << i;
        EXPECT_TRUE(image == images[i].bytes) << "image " << i << " differs from the file";
    }
}

TEST_F(ProgramIcon, EverySizeIsChosenForItsOwnSizeAndDecodes) {
    const std::vector<unsigned char> group = resource(RT_GROUP_ICON, MAKEINTRESOURCEA(1));
    ASSERT_FALSE(group.empty());
    for (const IconImage& expected : images) {
        SCOPED_TRACE(expected.width);
        // What the icon functions pick for a request of exactly this size.
        const int id =
            LookupIconIdFromDirectoryEx(const_cast<PBYTE>(group.data()), TRUE, expected.width,
                                        expected.height, LR_DEFAULTCOLOR);
        std::vector<unsigned char> chosen = resource(RT_ICON, MAKEINTRESOURCEA(id));
        ASSERT_TRUE(chosen == expected.bytes);

        const UniqueIcon icon(
            CreateIconFromResourceEx(chosen.data(), static_cast<DWORD>(chosen.size()), TRUE,
                                     0x00030000, expected.width, expected.height, LR_DEFAULTCOLOR));
        ASSERT_NE(icon, nullptr);
        const IconPixels pixels = iconPixels(icon.get());
        EXPECT_EQ(pixels.width, expected.width);
        EXPECT_EQ(pixels.height, expected.height);
        if (!isPng(expected.bytes)) {
            EXPECT_TRUE(pixels.bgra == bitmapImagePixels(expected));
        }
    }
}

// The committed image of `size` pixels; null when the file has none.
const IconImage* imageOfSize(const std::vector<IconImage>& images, int size) {
    for (const IconImage& image : images) {
        if (image.width == size) {
            return &image;
        }
    }
    return nullptr;
}

TEST_F(ProgramIcon, ExplorerExtractsItAtTheSystemIconSizes) {
    EXPECT_EQ(ExtractIconExA(DEMO_EXE.c_str(), -1, nullptr, nullptr, 0), 1u);
    HICON large = nullptr;
    HICON small = nullptr;
    ASSERT_EQ(ExtractIconExA(DEMO_EXE.c_str(), 0, &large, &small, 1), 2u);
    const UniqueIcon largeIcon(large);
    const UniqueIcon smallIcon(small);

    // The large icon is the image drawn for that size, not another one scaled to it.
    const int largeSize = GetSystemMetrics(SM_CXICON);
    const IconPixels largePixels = iconPixels(large);
    ASSERT_EQ(largePixels.width, largeSize);
    ASSERT_EQ(largePixels.height, largeSize);
    const IconImage* largeImage = imageOfSize(images, largeSize);
    ASSERT_NE(largeImage, nullptr) << "the file has no image of " << largeSize << " pixels";
    EXPECT_TRUE(largePixels.bgra == bitmapImagePixels(*largeImage));

    // NOTE: Wine hands out the small icon with its colours reduced to 16 bits and partly
    // transparent edge pixels dropped, so only its outline can be compared: opaque where the
    // drawn image is opaque, transparent where it is transparent.
    const int smallSize = GetSystemMetrics(SM_CXSMICON);
    const IconPixels smallPixels = iconPixels(small);
    ASSERT_EQ(smallPixels.width, smallSize);
    ASSERT_EQ(smallPixels.height, smallSize);
    const IconImage* smallImage = imageOfSize(images, smallSize);
    ASSERT_NE(smallImage, nullptr) << "the file has no image of " << smallSize << " pixels";
    const std::vector<unsigned char> drawn = bitmapImagePixels(*smallImage);
    int opaque = 0;
    for (std::size_t alpha = 3; alpha < drawn.size(); alpha += 4) {
        if (drawn[alpha] == 255 || drawn[alpha] == 0) {
            EXPECT_EQ(smallPixels.bgra[alpha], drawn[alpha]) << "pixel " << alpha / 4;
        }
        opaque += drawn[alpha] == 255;
    }
    EXPECT_GT(opaque, smallSize * smallSize / 3);
}

} // namespace
