/*
 * Checks the two ways of placing a window in the middle of a screen, one that derives the size
 * from the screen and one that is given it. Both use integer division, so odd sizes are where the
 * rows can tell one formula from another.
 */
#include "app/window_placement.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowPlacement, CentredHalfScreen) {
    struct Case {
        std::int32_t screenWidth, screenHeight;
        WindowPlacement expected;
    } cases[] = {
        {1366, 768, {341, 192, 683, 384}},
        {1920, 1080, {480, 270, 960, 540}},
        {1025, 767, {256, 192, 512, 383}}, // odd sizes truncate
        {1, 1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const WindowPlacement p = centredHalfScreen(c.screenWidth, c.screenHeight);
        EXPECT_EQ(p.left, c.expected.left) << c.screenWidth;
        EXPECT_EQ(p.top, c.expected.top) << c.screenHeight;
        // On a 1 x 1 screen this is 1 / 2 = 0: an empty size is returned as it is, not raised to a
        // minimum.
        EXPECT_EQ(p.width, c.expected.width) << c.screenWidth;
        EXPECT_EQ(p.height, c.expected.height) << c.screenHeight;
    }
}

// The size must come back unchanged even when it exceeds the screen; the overhang is then split
// between both sides.
TEST(WindowPlacement, CentredOnScreenKeepsTheSize) {
    struct Case {
        std::int32_t width, height, screenWidth, screenHeight;
        WindowPlacement expected;
    } cases[] = {
        {693, 413, 1366, 768, {336, 177, 693, 413}},
        {1366, 768, 1366, 768, {0, 0, 1366, 768}},
        {100, 51, 1025, 768, {462, 358, 100, 51}},      // odd differences truncate
        {2001, 900, 1366, 768, {-317, -66, 2001, 900}}, // larger: centred, truncating toward 0
    };
    for (const Case& c : cases) {
        const WindowPlacement p = centredOnScreen(c.width, c.height, c.screenWidth, c.screenHeight);
        EXPECT_EQ(p.left, c.expected.left) << c.width;
        EXPECT_EQ(p.top, c.expected.top) << c.height;
        EXPECT_EQ(p.width, c.expected.width) << c.width;
        EXPECT_EQ(p.height, c.expected.height) << c.height;
    }
}

} // namespace
