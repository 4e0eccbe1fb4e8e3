#include "gl/driver_workarounds.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* LLVMPIPE = "llvmpipe (LLVM 15.0.6, 256 bits)";
constexpr const char* MESA_22_3_6 = "4.5 (Compatibility Profile) Mesa 22.3.6";

struct DriverCase {
    const char* renderer;
    const char* version;
    int driverLimit;
    int expected;
};

TEST(AnisotropyLevelFor, LowersTheLevelOnlyOnTheDriverThatFreezes) {
    const DriverCase cases[] = {
        // Debian 12's llvmpipe, and the same release with a packager's suffix.
        {LLVMPIPE, MESA_22_3_6, 16, 1},
        {LLVMPIPE, "4.5 (Compatibility Profile) Mesa 22.3.6-1+deb12u1", 16, 1},
        {"llvmpipe (LLVM 13.0.1, 128 bits)", "3.1 Mesa 22.3.6", 8, 1},
        // A driver without anisotropic filtering reports 1 and keeps it.
        {LLVMPIPE, MESA_22_3_6, 1, 1},
        // Other releases of llvmpipe, and releases whose number only begins like it.
        {LLVMPIPE, "4.5 (Compatibility Profile) Mesa 25.0.7-2~bpo12+1", 16, 16},
        {LLVMPIPE, "4.5 (Compatibility Profile) Mesa 22.3.5", 16, 16},
        {LLVMPIPE, "4.5 (Compatibility Profile) Mesa 22.3.60", 16, 16},
        {LLVMPIPE, "4.5 (Compatibility Profile) Mesa 22.3", 16, 16},
        {LLVMPIPE, "4.5 (Compatibility Profile) Mesa 122.3.6", 16, 16},
        // Other renderers of the same release.
        {"softpipe", "3.3 (Compatibility Profile) Mesa 22.3.6", 16, 16},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "4.6 (Compatibility Profile) Mesa 22.3.6", 16,
         16},
        {"zink (llvmpipe (LLVM 15.0.6, 256 bits))", "4.6 (Compatibility Profile) Mesa 22.3.6", 16,
         16},
        // Not Mesa at all.
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", "4.6.0 NVIDIA 525.147.05", 16, 16},
        {LLVMPIPE, "22.3.6", 16, 16},
        // Strings the driver did not give.
        {nullptr, MESA_22_3_6, 16, 16},
        {LLVMPIPE, nullptr, 16, 16},
    };
    for (const DriverCase& c : cases) {
        EXPECT_EQ(anisotropyLevelFor(c.renderer, c.version, c.driverLimit), c.expected)
            << (c.renderer ? c.renderer : "(null)") << " / " << (c.version ? c.version : "(null)");
    }
}

TEST(DriverMatches, NeedsTheRendererAtTheStartAndTheWholeRelease) {
    const DriverWorkaround workaround = {"llvmpipe", "22.3.6", 4};
    EXPECT_TRUE(driverMatches(workaround, LLVMPIPE, MESA_22_3_6));
    EXPECT_TRUE(driverMatches(workaround, "llvmpipe", "Mesa 22.3.6"));
    EXPECT_FALSE(driverMatches(workaround, "a llvmpipe", MESA_22_3_6));
    EXPECT_FALSE(driverMatches(workaround, "llvm", MESA_22_3_6));
    EXPECT_FALSE(driverMatches(workaround, LLVMPIPE, "Mesa 22.3.6.1"));
    EXPECT_FALSE(driverMatches(workaround, LLVMPIPE, "Mesa22.3.6"));
    EXPECT_FALSE(driverMatches(workaround, LLVMPIPE, "Mesa 22.3."));
}

} // namespace
