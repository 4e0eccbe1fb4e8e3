#include "gl/multisample_search.h"

MultisampleAttributes multisampleAttributes(int samples) {
    // Nothing else is named: the driver picks pixel type and OpenGL support itself.
    // clang-format off
    return {
        WGL_DRAW_TO_WINDOW_ARB, 1,
        WGL_ACCELERATION_ARB,   WGL_FULL_ACCELERATION_ARB,
        WGL_COLOR_BITS_ARB,     24,
        WGL_ALPHA_BITS_ARB,     8,
        WGL_DEPTH_BITS_ARB,     24,
        WGL_STENCIL_BITS_ARB,   8,
        WGL_DOUBLE_BUFFER_ARB,  1,
        WGL_SAMPLE_BUFFERS_ARB, 1,
        WGL_SAMPLES_ARB,        samples,
        0,                      0, // end of the list
    };
    // clang-format on
}
