/*
 * Checks the arithmetic and lookups behind the window: where it is placed, what a character or an
 * activation parameter asks for, which light type comes next, which processor bit is picked and
 * which OpenGL versions are enough. Where many inputs matter, a test walks a local table, calls
 * one function per row and compares the result with the row's expected value. The tests share no
 * state, so they can run in any order.
 */
#include "app/window_commands.h"

#include <gtest/gtest.h>

#include <ios>

namespace {

// The size is halved first and the margin is half of what is left, which differs from a quarter of
// the screen: at height 767 the size is 383 and the top (767 - 383) / 2 = 192, where 767 / 4 would
// give 191.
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
        EXPECT_EQ(p.width, c.expected.width) << c.screenWidth;
        EXPECT_EQ(p.height, c.expected.height) << c.screenHeight;
    }
}

// The position is half the difference between screen and window: (1366 - 693) / 2 = 336. For a
// window wider than the screen it is negative, and -635 / 2 must give -317; an arithmetic right
// shift would give -318.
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

// Letters count in both cases, so each has two rows. Codes 9 and 10 lie between the used 8 and 13
// and must stay without a command.
TEST(KeyCommands, TableOfCharacters) {
    struct Case {
        std::uintptr_t code;
        KeyCommand command;
    } cases[] = {
        {8, KeyCommand::PreviousLightType},
        {13, KeyCommand::TogglePipeline},
        {27, KeyCommand::Close},
        {32, KeyCommand::NextLightType},
        {'H', KeyCommand::ToggleHelp},
        {'h', KeyCommand::ToggleHelp},
        {'T', KeyCommand::ToggleTextures},
        {'t', KeyCommand::ToggleTextures},
        {'V', KeyCommand::ToggleVSync},
        {'v', KeyCommand::ToggleVSync},
        {'a', KeyCommand::None},
        {'G', KeyCommand::None},
        {10, KeyCommand::None},
        {9, KeyCommand::None},
        {0, KeyCommand::None},
        {'H' + 0x10000, KeyCommand::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyCommandFor(c.code), c.command) << c.code;
    }
}

// The two functions undo each other, and both wrap at the ends: Spot is followed by Directional,
// and Directional is preceded by Spot.
TEST(KeyCommands, LightTypesCycleBothWays) {
    EXPECT_EQ(nextLightType(LightType::Directional), LightType::Point);
    EXPECT_EQ(nextLightType(LightType::Point), LightType::Spot);
    EXPECT_EQ(nextLightType(LightType::Spot), LightType::Directional);
    EXPECT_EQ(previousLightType(LightType::Directional), LightType::Spot);
    EXPECT_EQ(previousLightType(LightType::Point), LightType::Directional);
    EXPECT_EQ(previousLightType(LightType::Spot), LightType::Point);
}

// The low word is the activation state; the high word says whether the window is minimised,
// which changes nothing of it: a window minimised while active is told it loses the activation
// with that flag set, and one activated while minimised is told so with it too.
TEST(Activation, TheLowWordDecides) {
    // Low words above 2 must give None, so a plain test for nonzero would fail on 3 and on 0xFFFF.
    struct Case {
        std::uintptr_t wParam;
        ActivationChange change;
    } cases[] = {
        {0, ActivationChange::Deactivate},
        {1, ActivationChange::Activate},
        {2, ActivationChange::Activate},
        {0x00010000, ActivationChange::Deactivate}, // minimised while losing the activation
        {0x00010001, ActivationChange::Activate},   // activated while minimised
        {0x00010002, ActivationChange::Activate},   // clicked while minimised
        {0xFFFF0000, ActivationChange::Deactivate}, // any nonzero high word says minimised
        {0xFFFF0001, ActivationChange::Activate},
        {3, ActivationChange::None},
        {0x00010003, ActivationChange::None},
        {0xFFFF, ActivationChange::None},
    };
    for (const Case& c : cases) {
        // The hex format holds for this one failure message, as each check builds its own.
        EXPECT_EQ(activationChangeFor(c.wParam), c.change) << std::hex << c.wParam;
    }
}

TEST(ProcessorPin, LowestSetBit) {
    EXPECT_EQ(lowestProcessorOf(0b1011000), 0b1000u);
    EXPECT_EQ(lowestProcessorOf(1), 1u);
    EXPECT_EQ(lowestProcessorOf(0), 0u);
    EXPECT_EQ(lowestProcessorOf(~std::uintptr_t{0}), 1u);
    EXPECT_EQ(lowestProcessorOf(std::uintptr_t{1} << (sizeof(std::uintptr_t) * 8 - 1)),
              std::uintptr_t{1} << (sizeof(std::uintptr_t) * 8 - 1));
}

// The major number decides before the minor: 1.5 fails despite its higher minor number.
TEST(OpenGlVersion, TwoPointZeroOrLater) {
    EXPECT_TRUE(supportsOpenGl20(2, 0));
    EXPECT_TRUE(supportsOpenGl20(2, 1));
    EXPECT_TRUE(supportsOpenGl20(3, 1));
    EXPECT_TRUE(supportsOpenGl20(4, 5));
    EXPECT_FALSE(supportsOpenGl20(1, 5));
    EXPECT_FALSE(supportsOpenGl20(0, 0)); // unreadable version string
}

} // namespace
