// Counts every allocation through the global operator new of this program, to show that drawing
// text allocates nothing, however long the text.

#include "font/win32/gl_font.h"

#include "overlay_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

namespace {

// Replaces the global new and delete with counting versions over malloc and free. The test reads
// the shared counter before and after drawing; the font and the text are made earlier, so only the
// drawing calls fall between the readings. Direct malloc calls go uncounted.
long allocations = 0;

void* allocate(std::size_t size) {
    ++allocations;
    // malloc(0) may return null, which would pass for exhaustion here, so zero bytes become one.
    if (void* block = std::malloc(size ? size : 1)) {
        return block;
    }
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
// Does not call allocate, whose bad_alloc would terminate the program on leaving a noexcept
// function; failure returns null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}

namespace {

TEST(OverlayTextAllocation, ABlockOfAThousandCharactersAllocatesNothing) {
    GlTestContext context(256, 256);
    ASSERT_TRUE(context.ready());
    const MainWindowSize mainWindow(context.window());
    OverlayFont font;
    ASSERT_TRUE(font.create("Arial", 10));

    // 1000 printable characters in lines of 40: four batches.
    std::string text;
    for (int i = 0; i < 1000; ++i) {
        text += static_cast<char>('!' + i % 94);
        if (i % 40 == 39) {
            text += '\n';
        }
    }

    // The counter sees this program's allocations.
    const long before = allocations;
    delete new int(1);
    ASSERT_EQ(allocations, before + 1);

    const long start = allocations;
    font.begin();
    font.setColor(1.0f, 1.0f, 0.0f, 1.0f);
    font.drawText(1, 1, text.c_str());
    font.end();
    const long during = allocations - start;

    EXPECT_EQ(during, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    font.destroy();
}

} // namespace
