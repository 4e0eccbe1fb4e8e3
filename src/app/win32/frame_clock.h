#pragma once
// The program's frame clock on the high-resolution performance counter.

#include "app/frame_clock.h"

class FrameClock {
public:
    // Smoothed frame time in seconds; called once before each rendered frame.
    float sample();

private:
    FrameTimeSmoother smoother_;
};
