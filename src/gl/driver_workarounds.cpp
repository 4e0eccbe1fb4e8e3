#include "gl/driver_workarounds.h"

#include <cstring>

namespace {

// NOTE: every row says which driver it matches, what it changes, why, and how that was found.
const DriverWorkaround DRIVER_WORKAROUNDS[] = {
    // llvmpipe of every Mesa from 21.3.0 up to, not including, 25.0.0: Debian 12 (22.3.6),
    // Ubuntu 22.04 (23.2) and 24.04 (24.0, 24.2), and Mesa's renderer for Windows of those
    // releases. Development and candidate builds count as the release they lead to, so 21.3.0's
    // are in and 25.0.0-devel and 25.0.0-rcN are in too: the new filter landed during that cycle
    // and a given build may not have it yet, and a wrong guess freezes the program where 1x only
    // costs picture quality. Changes: anisotropic filtering at 1x instead of the driver's 16x.
    // Why: llvmpipe first offered anisotropic filtering in 21.3.0 (its release notes). In
    // 22.3.6's lp_build_sample_aniso the generated fetch loop visits every texel of the
    // bounding box of the pixel's footprint ellipse, with bounds taken from the footprint alone;
    // the anisotropy limit is never read there, so a face seen nearly edge-on makes the loop
    // count explode, and the loop runs while any pixel of the batch still needs it. No release
    // note from 21.3 to 24.3 replaces that scan. 25.0.0's notes list a simpler anisotropic
    // filter, the removal of the old code and a fix for overflowing loop counts; in 25.0.7 the
    // number of probes is min(ceil(ratio), maxAniso), at most 16. Two public reports of other
    // programs agree: a stall of minutes in one rasteriser thread on Mesa 23.2.1, with loop
    // bounds in the thousands against a limit of 9, and frames that never finished at 2x and
    // 16x but did at 1x on 22.3.6.
    // How found: tools/view-sweep (tests/windows/scene/view_frame_test.cpp), single frames with
    // a hang limit, froze on 22.3.6. At 16x, 2 of 1736 full-screen views never finished, and
    // other frames took up to 4 s (windowed up to 10 s); a view seen frozen in use froze at 2x,
    // 4x, 8x and 16x alike; at 1x all 1736 full-screen and 1736 windowed views finished within
    // 36 ms. Mesa 25.0.7's llvmpipe (Debian 12's backport) at 16x on the same 4-sample window
    // finished all 1736 full-screen and 1736 windowed views, the slowest in 25 ms, and the
    // single-sampled ones too.
    {"llvmpipe", {21, 3, 0, MesaBuild::preRelease}, {25, 0, 0, MesaBuild::release}, 1},
};

// Larger than any component of a real release, small enough never to overflow.
constexpr std::int32_t COMPONENT_LIMIT = 100000;

// Reads the decimal number at `text` into `value` and moves past it; false when there is none or
// it is implausibly long.
bool readNumber(const char*& text, std::int32_t& value) {
    if (*text < '0' || *text > '9') {
        return false;
    }
    value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        if (value >= COMPONENT_LIMIT) {
            return false;
        }
    }
    return true;
}

// Whether the text after the numbers marks a development or candidate build: Mesa's own
// "-devel" and "-rc3", or a packager's "~rc3".
bool marksPreRelease(const char* rest) {
    const char* const MARKERS[] = {"-devel", "-rc", "~devel", "~rc"};
    for (const char* marker : MARKERS) {
        if (std::strncmp(rest, marker, std::strlen(marker)) == 0) {
            return true;
        }
    }
    return false;
}

// The Mesa release named in a version string such as "4.5 (Compatibility Profile) Mesa 22.3.6",
// "Mesa 25.0.7-2~bpo12+1", "Mesa 24.1.0-devel (git-1a2b3c4d5e)" or "Mesa 24.1" (patch 0); false
// when there is no "Mesa " followed by major.minor[.patch] ending there.
bool readMesaRelease(const char* version, MesaRelease& release) {
    const char* const MARKER = "Mesa ";
    const char* text = std::strstr(version, MARKER);
    if (!text) {
        return false;
    }
    text += std::strlen(MARKER);
    release.patch = 0;
    if (!readNumber(text, release.major) || *text++ != '.' || !readNumber(text, release.minor)) {
        return false;
    }
    if (*text == '.') {
        ++text;
        if (!readNumber(text, release.patch)) {
            return false;
        }
    }
    // A fourth number, or a dot with nothing after it, is no Mesa release.
    if (*text == '.') {
        return false;
    }
    release.build = marksPreRelease(text) ? MesaBuild::preRelease : MesaBuild::release;
    return true;
}

// True when `a` comes before `b`.
bool before(const MesaRelease& a, const MesaRelease& b) {
    if (a.major != b.major) {
        return a.major < b.major;
    }
    if (a.minor != b.minor) {
        return a.minor < b.minor;
    }
    if (a.patch != b.patch) {
        return a.patch < b.patch;
    }
    return a.build < b.build;
}

} // namespace

bool driverMatches(const DriverWorkaround& workaround, const char* renderer, const char* version) {
    if (!renderer || !version ||
        std::strncmp(renderer, workaround.renderer, std::strlen(workaround.renderer)) != 0) {
        return false;
    }
    MesaRelease release = {};
    return readMesaRelease(version, release) && !before(release, workaround.firstMesa) &&
           before(release, workaround.endMesa);
}

std::int32_t anisotropyLevelFor(const char* renderer, const char* version,
                                std::int32_t driverLimit) {
    for (const DriverWorkaround& workaround : DRIVER_WORKAROUNDS) {
        if (driverMatches(workaround, renderer, version)) {
            return driverLimit < workaround.maxAnisotropy ? driverLimit : workaround.maxAnisotropy;
        }
    }
    return driverLimit;
}
