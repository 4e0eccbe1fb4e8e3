#include "app/win32/frame_clock.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

TEST(FrameClockWin32, RealCounterGivesAPlausibleMean) {
    FrameClock clock;
    const float first = clock.sample();
    EXPECT_GE(first, 0.0f);
    EXPECT_LT(first, 0.01f);

    Sleep(50);
    const float mean = clock.sample();
    // Mean of the near-zero first sample and a frame of at least 50 ms; the upper bound only rules
    // out nonsense such as a wrong tick length, not a slow machine.
    EXPECT_GT(mean, 0.02f);
    EXPECT_LT(mean, 0.5f);
}

} // namespace
