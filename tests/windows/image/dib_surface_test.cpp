/*
 * Runs DibSurface against real GDI and checks its public fields, its pixel memory and whether its
 * handles are still alive after recreation, destruction and failure. One test also routes the
 * program's GDI calls through recording functions, which log to gdiCalls and then forward to the
 * originals through three global patch pointers. Because the log and the pointers are shared, only
 * one GdiCalls may exist at a time.
 */
#include "image/win32/dib_surface.h"

#include "import_patch.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstddef>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// GetObjectType returns 0 for a handle GDI no longer knows, so a deleted handle can be probed
// without being used.
bool isLiveGdiObject(HGDIOBJ object) {
    return GetObjectType(object) != 0;
}

// The program's SelectObject, DeleteObject and DeleteDC calls, in order, while a GdiCalls lives.
// Wine deletes a bitmap that is still selected when its device context goes, so only the order
// of the calls shows that the surface deselects it first.
struct GdiCall {
    const char* function;
    HGDIOBJ first;
    // Null for the calls that take one handle; described then prints a single argument.
    HGDIOBJ second;
};

std::vector<GdiCall> gdiCalls;
// The recording functions are plain callbacks with no object of their own, so they reach the
// originals through these. They are valid only while a GdiCalls lives.
ImportPatch* selectPatch = nullptr;
ImportPatch* deleteObjectPatch = nullptr;
ImportPatch* deleteDcPatch = nullptr;

// Logs before forwarding, so the log follows call order, and hands back the original's result
// because the surface needs the previously selected object from it.
HGDIOBJ WINAPI recordingSelectObject(HDC dc, HGDIOBJ object) {
    gdiCalls.push_back({"SelectObject", dc, object});
    return selectPatch->original<decltype(SelectObject)>()(dc, object);
}

BOOL WINAPI recordingDeleteObject(HGDIOBJ object) {
    gdiCalls.push_back({"DeleteObject", object, nullptr});
    return deleteObjectPatch->original<decltype(DeleteObject)>()(object);
}

BOOL WINAPI recordingDeleteDC(HDC dc) {
    gdiCalls.push_back({"DeleteDC", dc, nullptr});
    return deleteDcPatch->original<decltype(DeleteDC)>()(dc);
}

class GdiCalls {
public:
    // Clearing the log here keeps calls recorded by an earlier instance out of this one's
    // description.
    GdiCalls() {
        gdiCalls.clear();
        selectPatch = &select_;
        deleteObjectPatch = &deleteObject_;
        deleteDcPatch = &deleteDc_;
    }
    GdiCalls(const GdiCalls&) = delete;
    GdiCalls& operator=(const GdiCalls&) = delete;

    // A test must assert this first: a function that was not patched would simply be absent from
    // the log.
    bool ready() const { return select_.ready() && deleteObject_.ready() && deleteDc_.ready(); }

    // The calls so far, with the handles named, such as "SelectObject(dc, previous)".
    std::vector<std::string> described(const std::map<HGDIOBJ, std::string>& names) const {
        const auto name = [&names](HGDIOBJ handle) {
            const auto found = names.find(handle);
            // An unlisted handle still appears in the text, so an unexpected call makes the
            // comparison fail instead of vanishing.
            return found != names.end() ? found->second : std::string("another object");
        };
        std::vector<std::string> calls;
        for (const GdiCall& call : gdiCalls) {
            // An entry {"DeleteDC", dc, nullptr} becomes "DeleteDC(dc)" when dc is named so in the
            // map.
            calls.push_back(std::string(call.function) + "(" + name(call.first) +
                            (call.second ? ", " + name(call.second) : std::string()) + ")");
        }
        return calls;
    }

private:
    ImportPatch select_{"gdi32.dll", "SelectObject", recordingSelectObject};
    ImportPatch deleteObject_{"gdi32.dll", "DeleteObject", recordingDeleteObject};
    ImportPatch deleteDc_{"gdi32.dll", "DeleteDC", recordingDeleteDC};
};

TEST(DibSurface, CreateMakesATopDownSectionWithUnpaddedRows) {
    DibSurface surface;
    ASSERT_TRUE(surface.create(3, 2));
    EXPECT_NE(surface.dc, nullptr);
    EXPECT_NE(surface.bitmap, nullptr);
    EXPECT_NE(surface.pixels, nullptr);
    EXPECT_EQ(surface.previousObject, nullptr);
    EXPECT_EQ(surface.width, 3);
    EXPECT_EQ(surface.height, 2);
    // Three pixels of 4 bytes make 12. Rows of 32-bit pixels already end on the 4-byte boundary
    // that GDI requires, so no padding is added.
    EXPECT_EQ(surface.pitch, 12);

    const BITMAPINFOHEADER& header = surface.info.bmiHeader;
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, 3);
    // A negative height tells GDI that the first row in memory is the top one.
    EXPECT_EQ(header.biHeight, -2);
    EXPECT_EQ(header.biPlanes, 1);
    EXPECT_EQ(header.biBitCount, 32);
    EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));

    DIBSECTION section = {};
    // GetObjectA fills a whole DIBSECTION only for a bitmap made as a section; for an ordinary one
    // it returns the smaller size of a BITMAP.
    ASSERT_EQ(GetObjectA(surface.bitmap, sizeof section, &section),
              static_cast<int>(sizeof section));
    EXPECT_EQ(section.dsBm.bmBits, surface.pixels);
    EXPECT_EQ(section.dsBm.bmWidthBytes, 12);
    // The bitmap is not selected by create.
    EXPECT_NE(GetCurrentObject(surface.dc, OBJ_BITMAP), surface.bitmap);
}

TEST(DibSurface, GdiDrawingLandsInThePixelsTopRowFirst) {
    DibSurface surface;
    ASSERT_TRUE(surface.create(4, 3));
    // Zeroed so that whatever GDI did not draw can be recognised afterwards.
    std::memset(surface.pixels, 0, static_cast<std::size_t>(surface.pitch) * surface.height);
    // A memory device context starts with a default bitmap selected; deselectObject has to put
    // exactly this one back.
    const HGDIOBJ original = GetCurrentObject(surface.dc, OBJ_BITMAP);

    surface.selectObject();
    EXPECT_EQ(surface.previousObject, original);
    EXPECT_EQ(GetCurrentObject(surface.dc, OBJ_BITMAP), surface.bitmap);
    SetPixel(surface.dc, 1, 0, RGB(10, 20, 30));
    const HBRUSH brush = CreateSolidBrush(RGB(200, 100, 50));
    // Right and bottom are exclusive, so this covers x 0 to 3 in row 2 alone.
    const RECT bottomRow = {0, 2, 4, 3};
    FillRect(surface.dc, &bottomRow, brush);
    DeleteObject(brush);
    // GDI may batch drawing calls, so they must be flushed before the pixel memory is read
    // directly.
    GdiFlush();
    surface.deselectObject();

    EXPECT_EQ(surface.previousObject, nullptr);
    EXPECT_EQ(GetCurrentObject(surface.dc, OBJ_BITMAP), original);
    const std::uint8_t* top = surface.pixels;
    // Pixel (1, 0) starts at byte 4. Its fourth byte, 7, is unused in this format and is not
    // checked.
    EXPECT_EQ(top[4], 30); // blue, green, red in memory
    EXPECT_EQ(top[5], 20);
    EXPECT_EQ(top[6], 10);
    EXPECT_EQ(top[0] | top[1] | top[2], 0);
    for (int x = 0; x < 4; ++x) {
        // With a pitch of 16 the bottom row starts at byte 32, and its last pixel, x = 3, at byte
        // 44.
        const std::uint8_t* pixel = surface.pixels + 2 * surface.pitch + 4 * x;
        EXPECT_EQ(pixel[0], 50) << x;
        EXPECT_EQ(pixel[1], 100) << x;
        EXPECT_EQ(pixel[2], 200) << x;
    }
    const std::uint8_t* middle = surface.pixels + surface.pitch;
    // Nothing was drawn in this row, so even the unused fourth bytes must still be zero.
    for (int i = 0; i < surface.pitch; ++i) {
        EXPECT_EQ(middle[i], 0) << i;
    }
}

TEST(DibSurface, RecreatingASelectedSurfaceRestoresThePreviousObjectBeforeDeleting) {
    DibSurface surface;
    ASSERT_TRUE(surface.create(8, 8));
    surface.selectObject();
    // The handles are copied now because create replaces them in the surface, and they serve both
    // as names for the log and for the checks after it.
    const HDC oldDc = surface.dc;
    const HBITMAP oldBitmap = surface.bitmap;
    const HGDIOBJ previous = surface.previousObject;

    // Declared outside the block so that the text outlives the recording, which ends before the
    // checks begin.
    std::vector<std::string> calls;
    {
        GdiCalls recorded;
        ASSERT_TRUE(recorded.ready());
        ASSERT_TRUE(surface.create(2, 5));
        calls = recorded.described({{oldDc, "dc"}, {oldBitmap, "bitmap"}, {previous, "previous"}});
    }
    // The comparison is exact, so it also shows that create neither selects the new bitmap nor
    // deletes anything else.
    EXPECT_EQ(calls, (std::vector<std::string>{"SelectObject(dc, previous)", "DeleteObject(bitmap)",
                                               "DeleteDC(dc)"}));
    // A bitmap still selected into a device context cannot be deleted; this one is gone.
    EXPECT_FALSE(isLiveGdiObject(oldBitmap));
    EXPECT_FALSE(isLiveGdiObject(oldDc));
    EXPECT_EQ(surface.previousObject, nullptr);
    EXPECT_EQ(surface.pitch, 8);
    EXPECT_EQ(surface.info.bmiHeader.biHeight, -5);
    EXPECT_TRUE(isLiveGdiObject(surface.bitmap));
}

TEST(DibSurface, DestroyReleasesEverythingAndIsSafeWhenEmpty) {
    DibSurface empty;
    // Destroying a surface that was never created must leave every field at its empty value.
    empty.destroy();
    EXPECT_EQ(empty.dc, nullptr);
    EXPECT_EQ(empty.bitmap, nullptr);
    EXPECT_EQ(empty.pixels, nullptr);
    EXPECT_EQ(empty.previousObject, nullptr);
    EXPECT_EQ(empty.width, 0);

    DibSurface surface;
    ASSERT_TRUE(surface.create(4, 4));
    surface.selectObject();
    const HDC dc = surface.dc;
    const HBITMAP bitmap = surface.bitmap;
    surface.destroy();
    EXPECT_FALSE(isLiveGdiObject(bitmap));
    EXPECT_FALSE(isLiveGdiObject(dc));
    EXPECT_EQ(surface.dc, nullptr);
    EXPECT_EQ(surface.bitmap, nullptr);
    EXPECT_EQ(surface.pixels, nullptr);
    EXPECT_EQ(surface.previousObject, nullptr);
    EXPECT_EQ(surface.width, 0);
    EXPECT_EQ(surface.height, 0);
    EXPECT_EQ(surface.pitch, 0);
    // A second destroy finds the fields already cleared and must have nothing left to release.
    surface.destroy();
    EXPECT_EQ(surface.dc, nullptr);
}

TEST(DibSurface, GoingOutOfScopeReleasesASelectedSection) {
    // Kept outside the inner scope so that the handles can be probed once the destructor has run.
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    {
        DibSurface surface;
        ASSERT_TRUE(surface.create(4, 4));
        surface.selectObject();
        dc = surface.dc;
        bitmap = surface.bitmap;
    }
    EXPECT_FALSE(isLiveGdiObject(bitmap));
    EXPECT_FALSE(isLiveGdiObject(dc));
}

TEST(DibSurface, CreateFailsCleanlyForASizeNoSectionCanHave) {
    // 0x7FFFFFFF pixels of 4 bytes do not fit a 32-bit pitch. A height of -2 needs refusing by
    // create itself: negated for the header it would become 2, which GDI accepts as a bottom-up
    // bitmap.
    const struct {
        std::int32_t width, height;
    } sizes[] = {{0, 1}, {0x7FFFFFFF, 1}, {3, -2}, {-3, 2}, {2, 0}};
    for (const auto& size : sizes) {
        const std::int32_t width = size.width;
        DibSurface surface;
        // Starting from a working surface shows that a failed create also gives up the old section
        // rather than keeping it.
        ASSERT_TRUE(surface.create(4, 4));
        const HDC oldDc = surface.dc;
        const HBITMAP oldBitmap = surface.bitmap;
        EXPECT_FALSE(surface.create(size.width, size.height)) << width << " x " << size.height;
        // What the surface held is released, and it is left empty.
        EXPECT_FALSE(isLiveGdiObject(oldBitmap)) << width;
        EXPECT_FALSE(isLiveGdiObject(oldDc)) << width;
        EXPECT_EQ(surface.dc, nullptr) << width;
        EXPECT_EQ(surface.bitmap, nullptr) << width;
        EXPECT_EQ(surface.pixels, nullptr) << width;
        EXPECT_EQ(surface.previousObject, nullptr) << width;
        EXPECT_EQ(surface.width, 0) << width;
        EXPECT_EQ(surface.height, 0) << width;
        EXPECT_EQ(surface.pitch, 0) << width;
        // Copying and flipping an empty surface must do nothing; the marker byte would reveal a
        // write.
        std::uint8_t untouched = 0xAA;
        surface.copyToLuminance(&untouched);
        surface.flipVertical();
        EXPECT_EQ(untouched, 0xAA) << width;
    }
}

TEST(DibSurface, LuminanceAndFlipWorkOnGdiDrawnPixels) {
    DibSurface surface;
    ASSERT_TRUE(surface.create(2, 2));
    surface.selectObject();
    SetPixel(surface.dc, 0, 0, RGB(255, 255, 255));
    SetPixel(surface.dc, 1, 0, RGB(255, 0, 0));
    SetPixel(surface.dc, 0, 1, RGB(0, 255, 0));
    SetPixel(surface.dc, 1, 1, RGB(0, 0, 255));
    GdiFlush();
    surface.deselectObject();

    // Four pixels give four bytes, one each with no row padding; the fifth is a marker for writing
    // too far.
    std::uint8_t luminance[5] = {0, 0, 0, 0, 0xAA};
    surface.copyToLuminance(luminance);
    // White equals the sum of the three pure colours below, 76 + 150 + 28 = 254, and so falls just
    // short of 255.
    EXPECT_EQ(luminance[0], 254);
    EXPECT_EQ(luminance[1], 76);
    EXPECT_EQ(luminance[2], 150);
    EXPECT_EQ(luminance[3], 28);
    EXPECT_EQ(luminance[4], 0xAA);

    // The flip swaps the rows in the surface's own pixels, so a second copy turns {254, 76, 150,
    // 28} into {150, 28, 254, 76}; the order within a row stays.
    surface.flipVertical();
    surface.copyToLuminance(luminance);
    EXPECT_EQ(luminance[0], 150);
    EXPECT_EQ(luminance[1], 28);
    EXPECT_EQ(luminance[2], 254);
    EXPECT_EQ(luminance[3], 76);
}

} // namespace
