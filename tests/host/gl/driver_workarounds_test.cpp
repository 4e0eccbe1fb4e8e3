#include "gl/driver_workarounds.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* LLVMPIPE = "llvmpipe (LLVM 15.0.6, 256 bits)";
constexpr const char* LLVMPIPE_UBUNTU = "llvmpipe (LLVM 15.0.7, 256 bits)";
constexpr const char* MESA_22_3_6 = "4.5 (Compatibility Profile) Mesa 22.3.6";
constexpr const char* RADEONSI =
    "AMD Radeon RX 6800 (navi21, LLVM 15.0.7, DRM 3.49, 6.1.0-18-amd64)";
constexpr const char* IRIS = "Mesa Intel(R) UHD Graphics 620 (KBL GT2)";

struct DriverCase {
    const char* renderer;
    const char* version;
    int driverLimit;
    int expected;
};

// llvmpipe's anisotropic filter loops without bound from Mesa 21.3.0 (its first) up to 25.0.0
// (its rewrite); development and candidate builds stand with the release they lead to.
TEST(AnisotropyLevelFor, LowersTheLevelOnlyOnTheDriversThatFreeze) {
    const DriverCase cases[] = {
        // Before llvmpipe had anisotropic filtering.
        {LLVMPIPE, "4.5 (Compatibility Profile) Mesa 21.2.6", 16, 16},
        // Its first release, and the builds leading to it.
        {LLVMPIPE, "4.5 (Compatibility Profile) Mesa 21.3.0", 16, 1},
        {LLVMPIPE, "4.5 (Compatibility Profile) Mesa 21.3.0-rc1", 16, 1},
        {LLVMPIPE, "4.5 (Compatibility Profile) Mesa 21.3.0-devel (git-5e5d7e1a5b)", 16, 1},
        {LLVMPIPE, "4.5 (Compatibility Profile) Mesa 21.3.9", 16, 1},
        // Debian 12, also with its packager's suffix, and with a driver limit of its own.
        {LLVMPIPE, MESA_22_3_6, 16, 1},
        {LLVMPIPE, "4.5 (Compatibility Profile) Mesa 22.3.6-1+deb12u1", 16, 1},
        {"llvmpipe (LLVM 13.0.1, 128 bits)", "3.1 Mesa 22.3.6", 8, 1},
        {LLVMPIPE, "4.5 (Compatibility Profile) Mesa 22.3.60", 16, 1},
        // A driver without anisotropic filtering reports 1 and keeps it.
        {LLVMPIPE, MESA_22_3_6, 1, 1},
        // Ubuntu 22.04 and 24.04, the core profile, builds and a release without a patch number.
        {LLVMPIPE_UBUNTU, "4.5 (Compatibility Profile) Mesa 23.2.1-1ubuntu3.1~22.04.3", 16, 1},
        {LLVMPIPE_UBUNTU, "4.5 (Core Profile) Mesa 23.1.9", 16, 1},
        {LLVMPIPE_UBUNTU, "4.5 (Compatibility Profile) Mesa 24.0.9-0ubuntu0.3", 16, 1},
        {LLVMPIPE_UBUNTU, "4.5 (Compatibility Profile) Mesa 24.2.8-1ubuntu1~24.04.1", 16, 1},
        {LLVMPIPE, "4.5 (Compatibility Profile) Mesa 24.1.0-devel (git-1a2b3c4d5e)", 16, 1},
        {LLVMPIPE, "4.5 (Compatibility Profile) Mesa 24.0.0-rc3", 16, 1},
        {LLVMPIPE, "4.5 (Compatibility Profile) Mesa 24.1", 16, 1},
        // The last releases before the rewrite, and the builds of 25.0.0 that may lack it.
        {LLVMPIPE, "4.5 (Compatibility Profile) Mesa 24.3.4", 16, 1},
        {LLVMPIPE, "4.5 (Compatibility Profile) Mesa 25.0.0-devel (git-0f1e2d3c4b)", 16, 1},
        {LLVMPIPE, "4.5 (Compatibility Profile) Mesa 25.0.0-rc3", 16, 1},
        {LLVMPIPE, "4.5 (Compatibility Profile) Mesa 25.0.0~rc2-1", 16, 1},
        {LLVMPIPE, "4.5 (Compatibility Profile) Mesa 25.0.0~devel1-1", 16, 1},
        // The rewrite and after, Debian's backport with its suffix among them.
        {LLVMPIPE, "4.5 (Compatibility Profile) Mesa 25.0.0", 16, 16},
        {LLVMPIPE, "4.5 (Compatibility Profile) Mesa 25.0", 16, 16},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "4.5 (Compatibility Profile) Mesa 25.0.7-2~bpo12+1",
         16, 16},
        {"llvmpipe (LLVM 19.1.7, 256 bits)", "4.5 (Compatibility Profile) Mesa 26.0.1", 16, 16},
        {LLVMPIPE, "4.5 (Compatibility Profile) Mesa 122.3.6", 16, 16},
        // Other renderers of affected releases.
        {"softpipe", "3.3 (Compatibility Profile) Mesa 22.3.6", 16, 16},
        {"softpipe", "3.3 (Compatibility Profile) Mesa 23.2.1-1ubuntu3.1~22.04.3", 16, 16},
        {RADEONSI, "4.6 (Compatibility Profile) Mesa 22.3.6", 16, 16},
        {RADEONSI, "4.6 (Compatibility Profile) Mesa 23.2.1-1ubuntu3.1~22.04.3", 16, 16},
        {IRIS, "4.6 (Compatibility Profile) Mesa 24.0.9-0ubuntu0.3", 16, 16},
        {"zink (llvmpipe (LLVM 15.0.6, 256 bits))", "4.6 (Compatibility Profile) Mesa 22.3.6", 16,
         16},
        // Not Mesa at all.
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", "4.6.0 NVIDIA 535.154.05", 16, 16},
        {"llvmpipe", "4.6.0 NVIDIA 535.154.05", 16, 16},
        // Version strings without a readable Mesa release.
        {LLVMPIPE, "22.3.6", 16, 16},
        {LLVMPIPE, "4.5 (Compatibility Profile) Mesa", 16, 16},
        {LLVMPIPE, "4.5 (Compatibility Profile) Mesa 22", 16, 16},
        {LLVMPIPE, "4.5 (Compatibility Profile) Mesa 22.3.", 16, 16},
        {LLVMPIPE, "4.5 (Compatibility Profile) Mesa 22.3.6.1", 16, 16},
        {LLVMPIPE, "4.5 (Compatibility Profile) Mesa22.3.6", 16, 16},
        {LLVMPIPE, "4.5 (Compatibility Profile) Mesa .3.6", 16, 16},
        {LLVMPIPE, "4.5 (Compatibility Profile) Mesa devel", 16, 16},
        {LLVMPIPE, "4.5 (Compatibility Profile) Mesa 22.99999999999999999999.6", 16, 16},
        {LLVMPIPE, "", 16, 16},
        // Strings the driver did not give.
        {nullptr, MESA_22_3_6, 16, 16},
        {LLVMPIPE, nullptr, 16, 16},
    };
    for (const DriverCase& c : cases) {
        EXPECT_EQ(anisotropyLevelFor(c.renderer, c.version, c.driverLimit), c.expected)
            << (c.renderer ? c.renderer : "(null)") << " / " << (c.version ? c.version : "(null)");
    }
}

TEST(DriverMatches, NeedsTheRendererAtTheStartAndAReleaseInTheRange) {
    const DriverWorkaround workaround = {
        "llvmpipe", {22, 3, 6, MesaBuild::release}, {22, 3, 7, MesaBuild::release}, 4};
    EXPECT_TRUE(driverMatches(workaround, LLVMPIPE, MESA_22_3_6));
    EXPECT_TRUE(driverMatches(workaround, "llvmpipe", "Mesa 22.3.6"));
    EXPECT_FALSE(driverMatches(workaround, "a llvmpipe", MESA_22_3_6));
    EXPECT_FALSE(driverMatches(workaround, "llvm", MESA_22_3_6));
    EXPECT_FALSE(driverMatches(workaround, LLVMPIPE, "Mesa 22.3.6.1"));
    EXPECT_FALSE(driverMatches(workaround, LLVMPIPE, "Mesa22.3.6"));
    EXPECT_FALSE(driverMatches(workaround, LLVMPIPE, "Mesa 22.3."));
    // The first release is in, the end is out, and a candidate of the first comes before it.
    EXPECT_FALSE(driverMatches(workaround, LLVMPIPE, "Mesa 22.3.7"));
    EXPECT_FALSE(driverMatches(workaround, LLVMPIPE, "Mesa 22.3.6-rc1"));
    EXPECT_TRUE(driverMatches(workaround, LLVMPIPE, "Mesa 22.3.7-rc1"));
    EXPECT_FALSE(driverMatches(workaround, LLVMPIPE, "Mesa 22.3.5"));
}

} // namespace
