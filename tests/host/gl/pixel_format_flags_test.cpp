/*
 * Checks the flag word chosen for the main window's pixel format: 0x25 for system major versions 4
 * and 5, 0x8025 for 6 and 10.
 */
#include "gl/pixel_format_flags.h"

#include <gtest/gtest.h>

namespace {

TEST(PixelFormatFlags, MainWindowIsCompositedFromMajorVersionSix) {
    const struct {
        unsigned long osMajorVersion;
        std::uint32_t flags;
    } cases[] = {
        {4, 0x25},
        {5, 0x25},
        {6, 0x8025},
        {10, 0x8025},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mainWindowPixelFormatFlags(c.osMajorVersion), c.flags) << c.osMajorVersion;
    }
}

} // namespace
