#include "gl/driver_workarounds.h"

#include <cstring>

namespace {

// NOTE: every row says which driver it matches, what it changes, why, and how that was found.
const DriverWorkaround DRIVER_WORKAROUNDS[] = {
    // llvmpipe of Mesa 22.3.6 (Debian 12's Mesa, also what Wine without a GPU and Mesa's renderer
    // on Windows give). Changes: anisotropic filtering at 1x instead of the driver's 16x.
    // Why: with anisotropic filtering at any level from 2x up on the multisampled window, a cube
    // face at a grazing angle makes one rasteriser thread spin for ever in its generated
    // texture-fetch loop at a few exact matrices; SwapBuffers never returns, the window freezes
    // for good and ESC is never handled. Single-sampled, the same views finish, some only after
    // seconds. Which views freeze depends on the exact matrix and window size, not on the
    // heading's size, the mipmap levels or the pipeline.
    // How found: tools/view-sweep, single frames with a hang limit. At 16x, 2 of 1736 full-screen
    // views never finished, and other frames took up to 4 s (windowed up to 10 s); a view seen
    // frozen in use froze at 2x, 4x, 8x and 16x alike; at 1x all 1736 full-screen and 1736
    // windowed views finished within 36 ms. Mesa 25.0.7's llvmpipe finished every view at 16x,
    // but under Wine it offers no multisampled window format, so it was tried single-sampled and
    // on a multisampled framebuffer object only.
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
