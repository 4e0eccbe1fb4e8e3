#include "gl/driver_workarounds.h"

#include <cstring>

namespace {

// NOTE: every row says which driver it matches, what it changes, why, and how that was found.
const DriverWorkaround DRIVER_WORKAROUNDS[] = {
    // llvmpipe of Mesa 22.3.6 (Debian 12's Mesa, also what Wine without a GPU and Mesa's renderer
    // on Windows give): with anisotropic filtering at any level from 2x up on the multisampled
    // framebuffer, a cube face at a grazing angle makes one rasteriser thread spin for ever in its
    // generated texture-fetch loop at a few exact matrices, and SwapBuffers never returns: the
    // window freezes for good and ESC is never handled. Which views do it depends on the exact
    // matrix and window size (one pixel's texture coordinates), not on the heading's size or the
    // mipmap levels. Found by tools/view-sweep: in full screen at 16x 2 of 1736 views froze and
    // the first reported view froze at 2x, 4x, 8x and 16x alike; with filtering at 1x no view
    // froze. Mesa 25.0.7's llvmpipe draws the same views. So anisotropic filtering stays off.
    {"llvmpipe", "22.3.6", 1},
};

// The Mesa release named in a version string such as "4.5 (Compatibility Profile) Mesa 22.3.6"
// or "... Mesa 25.0.7-2~bpo12+1": the digits and dots after "Mesa ", or null.
const char* mesaRelease(const char* version, std::size_t& length) {
    const char* const MARKER = "Mesa ";
    const char* found = std::strstr(version, MARKER);
    if (!found) {
        return nullptr;
    }
    const char* release = found + std::strlen(MARKER);
    length = std::strspn(release, "0123456789.");
    return release;
}

} // namespace

bool driverMatches(const DriverWorkaround& workaround, const char* renderer, const char* version) {
    if (!renderer || !version ||
        std::strncmp(renderer, workaround.renderer, std::strlen(workaround.renderer)) != 0) {
        return false;
    }
    std::size_t length = 0;
    const char* release = mesaRelease(version, length);
    return release && length == std::strlen(workaround.mesaVersion) &&
           std::strncmp(release, workaround.mesaVersion, length) == 0;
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
