#pragma once
// The choice of a multisampled pixel format: the attribute list handed to
// wglChoosePixelFormatARB and the order in which sample counts are tried. The driver is reached
// through a chooser supplied by the caller, so the rule holds apart from any driver.

#include <array>
#include <cstdint>

// Attribute names and values of WGL_ARB_pixel_format and WGL_ARB_multisample.
constexpr int WGL_DRAW_TO_WINDOW_ARB = 0x2001;
constexpr int WGL_ACCELERATION_ARB = 0x2003;
constexpr int WGL_DOUBLE_BUFFER_ARB = 0x2011;
constexpr int WGL_COLOR_BITS_ARB = 0x2014;
constexpr int WGL_ALPHA_BITS_ARB = 0x201B;
constexpr int WGL_DEPTH_BITS_ARB = 0x2022;
constexpr int WGL_STENCIL_BITS_ARB = 0x2023;
constexpr int WGL_FULL_ACCELERATION_ARB = 0x2027;
constexpr int WGL_SAMPLE_BUFFERS_ARB = 0x2041;
constexpr int WGL_SAMPLES_ARB = 0x2042;

// The most samples asked for; each refused request halves the count, down to 1.
constexpr int MULTISAMPLE_MAX_SAMPLES = 16;

// Ten name/value pairs, the last one the terminating 0, 0.
constexpr int MULTISAMPLE_ATTRIBUTE_COUNT = 20;
using MultisampleAttributes = std::array<int, MULTISAMPLE_ATTRIBUTE_COUNT>;

// The request for an accelerated, double-buffered window format with 24 colour, 8 alpha, 24 depth
// and 8 stencil bits and one sample buffer of `samples` samples.
MultisampleAttributes multisampleAttributes(int samples);

// What one wglChoosePixelFormatARB request gave back.
struct PixelFormatReply {
    bool asked = false; // false: the function is not available, so nothing was asked
    int result = 0;     // the function's own result
    int format = 0;     // the first format it wrote
    unsigned count = 0; // how many formats it says match
};

// A reply names a format only when the call returned exactly 1 and counted a match.
inline bool replyNamesFormat(const PixelFormatReply& reply) {
    return reply.asked && reply.result == 1 && reply.count != 0;
}

struct MultisampleChoice {
    int pixelFormat = 0;      // 0: no format found
    std::int32_t samples = 1; // samples of the format found; 1 when none was
};

// Asks for 16, 8, 4, 2 and then 1 samples until a reply names a format. A chooser that is not
// available ends the search at once. All refused gives format 0 with 1 sample; a format found at
// 1 sample is still a format (with one sample buffer).
// choose: PixelFormatReply(const MultisampleAttributes&).
template <typename Chooser>
MultisampleChoice searchMultisamplePixelFormat(Chooser&& choose) {
    MultisampleChoice choice;
    for (int samples = MULTISAMPLE_MAX_SAMPLES; samples > 0; samples /= 2) {
        const PixelFormatReply reply = choose(multisampleAttributes(samples));
        if (!reply.asked) {
            break;
        }
        if (replyNamesFormat(reply)) {
            choice.pixelFormat = reply.format;
            choice.samples = samples;
            break;
        }
    }
    return choice;
}
