/*
 * Feeds raw performance-counter ticks to a smoother, which returns the frame time.
 */
#include "app/win32/frame_clock.h"

#include <windows.h>

float FrameClock::sample() {
    // Started on the first call, not at construction, so start-up time never counts as a frame.
    if (!smoother_.started()) {
        LARGE_INTEGER frequency = {};
        LARGE_INTEGER start = {};
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&start);
        smoother_.start(frequency.QuadPart, start.QuadPart);
    }
    LARGE_INTEGER now = {};
    QueryPerformanceCounter(&now);
    return smoother_.sample(now.QuadPart);
}
