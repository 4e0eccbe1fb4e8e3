#pragma once
// Faults of particular drivers that the program steps around. Each workaround names the driver
// it applies to by the renderer and version strings its context reports, and changes nothing on
// any other driver.

#include <cstdint>

struct DriverWorkaround {
    const char* renderer;       // GL_RENDERER begins with this
    const char* mesaVersion;    // GL_VERSION names this Mesa release ("Mesa 22.3.6", any suffix)
    std::int32_t maxAnisotropy; // the highest anisotropic filtering level used on that driver
};

// True when the renderer and version strings are those of the workaround's driver. Null strings
// match nothing.
bool driverMatches(const DriverWorkaround& workaround, const char* renderer, const char* version);

// The anisotropic filtering level to use: `driverLimit`, lowered to the level of the first
// workaround whose driver this is.
std::int32_t anisotropyLevelFor(const char* renderer, const char* version,
                                std::int32_t driverLimit);
