#pragma once
// Faults of particular drivers that the program steps around. Each workaround names the driver
// it applies to by the renderer and version strings its context reports, and changes nothing on
// any other driver.

#include <cstdint>

// Where a build stands against the release it is numbered for: Mesa's development ("-devel") and
// candidate ("-rc2") builds of 25.0.0 come before 25.0.0 itself.
enum class MesaBuild : std::int32_t {
    preRelease = 0,
    release = 1,
};

// A Mesa release as numbers, compared component by component: 24.10.0 comes after 24.9.3.
struct MesaRelease {
    std::int32_t major;
    std::int32_t minor;
    std::int32_t patch;
    MesaBuild build;
};

struct DriverWorkaround {
    const char* renderer;       // GL_RENDERER begins with this
    MesaRelease firstMesa;      // GL_VERSION names a Mesa release at or after this one...
    MesaRelease endMesa;        // ...and before this one
    std::int32_t maxAnisotropy; // the highest anisotropic filtering level used on that driver
};

// True when the renderer and version strings are those of the workaround's driver. Null strings,
// and version strings without a readable Mesa release, match nothing.
bool driverMatches(const DriverWorkaround& workaround, const char* renderer, const char* version);

// The anisotropic filtering level to use: `driverLimit`, lowered to the level of the first
// workaround whose driver this is.
std::int32_t anisotropyLevelFor(const char* renderer, const char* version,
                                std::int32_t driverLimit);
