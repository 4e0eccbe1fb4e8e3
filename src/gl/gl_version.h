#pragma once
// The driver's OpenGL version, read from its GL_VERSION string.

#include <cstdint>

struct GlVersion {
    std::int32_t major = 0;
    std::int32_t minor = 0;
};

// True for any OpenGL version from 2.0 on.
constexpr bool supportsOpenGl20(int major, int minor) {
    return major > 2 || (major == 2 && minor >= 0);
}

// The leading "major.minor" of a version string such as "2.1.2 Mesa 23.2.1", read as the
// pattern "%d.%d" would read it. A number that does not parse (or does not fit an int) stays 0, as
// does the minor number after a major one that did not parse; a null string gives 0.0.
GlVersion parseGlVersion(const char* versionString);

// The version as first answered by the driver. A 0.0 pair is no answer: until either number is
// non-zero every call reads the string again, because it is only there once a context is current.
class GlVersionCache {
public:
    // readVersionString: const char*() giving the driver's string, or null.
    template <typename ReadVersionString>
    GlVersion get(ReadVersionString&& readVersionString) {
        if (cached_.major == 0 && cached_.minor == 0) {
            if (const char* versionString = readVersionString()) {
                cached_ = parseGlVersion(versionString);
            }
        }
        return cached_;
    }

private:
    GlVersion cached_;
};
