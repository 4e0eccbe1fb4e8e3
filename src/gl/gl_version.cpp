#include "gl/gl_version.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// One "%d": optional white space and sign, then digits. False when there are no digits or the
// number does not fit; `end` is where reading stopped.
bool readInt(const char* text, std::int32_t& value, const char*& end) {
    char* stop = nullptr;
    errno = 0;
    const long number = std::strtol(text, &stop, 10);
    end = stop;
    if (stop == text || errno == ERANGE || number < INT_MIN || number > INT_MAX) {
        return false;
    }
    value = static_cast<std::int32_t>(number);
    return true;
}

} // namespace

GlVersion parseGlVersion(const char* versionString) {
    GlVersion version;
    if (!versionString) {
        return version;
    }
    const char* rest = versionString;
    if (!readInt(rest, version.major, rest) || *rest != '.') {
        return version;
    }
    readInt(rest + 1, version.minor, rest);
    return version;
}
