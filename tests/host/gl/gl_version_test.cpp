/*
 * Checks three pieces of OpenGL version handling: the test for 2.0 or later, the reading of major
 * and minor numbers from a version string, and the cache that asks a driver for that string. The
 * parser runs over a table of strings, with a null string tested apart. For the cache, a scripted
 * driver hands out strings in order and counts the calls, so the tests can tell a kept answer from
 * a repeated question.
 */
#include "gl/gl_version.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct VersionCase {
    const char* text;
    int major;
    int minor;
};

TEST(OpenGlVersion, TwoPointZeroOrLater) {
    EXPECT_TRUE(supportsOpenGl20(2, 0));
    EXPECT_TRUE(supportsOpenGl20(2, 1));
    EXPECT_TRUE(supportsOpenGl20(3, 1));
    EXPECT_TRUE(supportsOpenGl20(4, 5));
    EXPECT_FALSE(supportsOpenGl20(1, 5));
    EXPECT_FALSE(supportsOpenGl20(0, 0)); // unreadable version string
}

TEST(ParseGlVersion, ReadsTheLeadingMajorAndMinorNumber) {
    const VersionCase cases[] = {
        {"2.1.2 Mesa 7.0.4", 2, 1},
        {"4.5 (Compatibility Profile) Mesa 22.3.6", 4, 5},
        {"3.0", 3, 0},
        {"2.0", 2, 0},
        {"1.5.0 NVIDIA", 1, 5},
        {"10.12", 10, 12},
        {" 2.1", 2, 1}, // "%d" skips leading white space
        {"3", 3, 0},    // no minor number: it stays 0
        {"3.x", 3, 0},  // minor does not parse
        {"3 .1", 3, 0}, // the dot must follow the major number at once
        {"Mesa 2.1", 0, 0},
        {"", 0, 0},
        {"99999999999.1", 0, 0}, // a major number that does not fit an int does not parse
        {"2.99999999999", 2, 0},
    };
    for (const VersionCase& c : cases) {
        const GlVersion version = parseGlVersion(c.text);
        // The quoted text in the message names the failing row, and the loop goes on to the rest.
        EXPECT_EQ(version.major, c.major) << '"' << c.text << '"';
        EXPECT_EQ(version.minor, c.minor) << '"' << c.text << '"';
    }
}

TEST(ParseGlVersion, MissingStringIsZeroZero) {
    const GlVersion version = parseGlVersion(nullptr);
    EXPECT_EQ(version.major, 0);
    EXPECT_EQ(version.minor, 0);
}

// Serves a script of version strings and counts how often the driver was asked.
struct ScriptedDriver {
    std::vector<const char*> answers;
    size_t asked = 0;
    // Past the end of the script the last answer repeats: with two answers, the third call takes
    // index min(2, 1) = 1. The script must hold at least one entry.
    const char* operator()() { return answers[std::min(asked++, answers.size() - 1)]; }
};

TEST(GlVersionCache, AFoundVersionIsNeverAskedForAgain) {
    GlVersionCache cache;
    // The second answer is a marker: a cache that asked again would return 3.3 instead of 2.1.
    ScriptedDriver driver{{"2.1.2 Mesa", "3.3"}};
    for (int call = 0; call < 3; ++call) {
        // Captured by reference, so calls are counted in the driver checked below.
        const GlVersion version = cache.get([&] { return driver(); });
        EXPECT_EQ(version.major, 2);
        EXPECT_EQ(version.minor, 1);
    }
    EXPECT_EQ(driver.asked, 1u);
}

TEST(GlVersionCache, NoAnswerOrZeroZeroIsAskedForAgainUntilThereIsOne) {
    GlVersionCache cache;
    // Three answers that give 0.0 come first, then 3.0 is kept; 4.6 would show up as major 4 if
    // the cache asked a fifth time.
    ScriptedDriver driver{{nullptr, "0.0", "Unknown", "3.0", "4.6"}};
    for (int call = 0; call < 3; ++call) {
        const GlVersion version = cache.get([&] { return driver(); });
        EXPECT_EQ(version.major, 0);
        EXPECT_EQ(version.minor, 0);
    }
    EXPECT_EQ(driver.asked, 3u);

    GlVersion version = cache.get([&] { return driver(); });
    EXPECT_EQ(version.major, 3);
    EXPECT_EQ(version.minor, 0);
    version = cache.get([&] { return driver(); });
    EXPECT_EQ(version.major, 3);
    EXPECT_EQ(driver.asked, 4u);
}

TEST(GlVersionCache, AMinorNumberAloneIsAnAnswer) {
    GlVersionCache cache;
    ScriptedDriver driver{{"0.9", "2.0"}};
    // Fills the cache; were 0.9 taken for no answer, the next call would return 2.0.
    cache.get([&] { return driver(); });
    const GlVersion version = cache.get([&] { return driver(); });
    EXPECT_EQ(version.major, 0);
    EXPECT_EQ(version.minor, 9);
    EXPECT_EQ(driver.asked, 1u);
}

} // namespace
