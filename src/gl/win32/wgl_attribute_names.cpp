// The multisample search's attribute names and values are copied into the core, which needs no
// WGL header. Where the toolchain ships <GL/wglext.h> (MinGW-w64 does, the Windows SDK does not)
// they are checked against it here. Its macros bear the core's names, so the core's values are
// taken before it is included and the same list of names gives the header's values after.

#include "gl/multisample_search.h"

#define VANTOREL_WGL_ATTRIBUTE_NAMES                                                               \
    WGL_DRAW_TO_WINDOW_ARB, WGL_ACCELERATION_ARB, WGL_DOUBLE_BUFFER_ARB, WGL_COLOR_BITS_ARB,       \
        WGL_ALPHA_BITS_ARB, WGL_DEPTH_BITS_ARB, WGL_STENCIL_BITS_ARB, WGL_FULL_ACCELERATION_ARB,   \
        WGL_SAMPLE_BUFFERS_ARB, WGL_SAMPLES_ARB

namespace {

constexpr int CORE_VALUES[] = {VANTOREL_WGL_ATTRIBUTE_NAMES};

} // namespace

#if __has_include(<GL/wglext.h>)
#include <windows.h>

#include <GL/gl.h>
#include <GL/wglext.h>

namespace {

constexpr int HEADER_VALUES[] = {VANTOREL_WGL_ATTRIBUTE_NAMES};

constexpr bool sameValues() {
    for (int i = 0; i < static_cast<int>(sizeof CORE_VALUES / sizeof CORE_VALUES[0]); ++i) {
        if (CORE_VALUES[i] != HEADER_VALUES[i]) {
            return false;
        }
    }
    return true;
}

static_assert(sizeof CORE_VALUES == sizeof HEADER_VALUES, "one value per name");
static_assert(sameValues(), "WGL attribute values");

} // namespace
#endif
