/*
 * Checks a frame rate counter fed one frame duration at a time: it adds up seconds and frames in
 * its fields and rewrites the caller's rate only once the total passes one second, then starts
 * again from zero.
 */
#include "app/frame_rate_counter.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameRateCounter, QuarterSecondFramesUpdateOnTheFifth) {
    FrameRateCounter counter;
    std::int32_t framesPerSecond = 0;
    const float elapsed[] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (int frame = 0; frame < 4; ++frame) {
        counter.addFrame(0.25f, framesPerSecond);
        EXPECT_EQ(counter.fpsElapsedSeconds, elapsed[frame]);
        EXPECT_EQ(counter.fpsFrameCount, frame + 1);
        EXPECT_EQ(framesPerSecond, 0) << "exactly 1.0 must not update";
    }
    counter.addFrame(0.25f, framesPerSecond); // 1.25 s: the update frame is not counted
    EXPECT_EQ(framesPerSecond, 4);
    EXPECT_EQ(counter.fpsElapsedSeconds, 0.0f);
    EXPECT_EQ(counter.fpsFrameCount, 0);

    counter.addFrame(0.25f, framesPerSecond);
    EXPECT_EQ(counter.fpsElapsedSeconds, 0.25f); // the 0.25 s beyond the second was dropped
    EXPECT_EQ(framesPerSecond, 4);
}

TEST(FrameRateCounter, SixtyHertzFramesShowAboutSixty) {
    FrameRateCounter counter;
    std::int32_t framesPerSecond = 0;
    for (int i = 0; i < 200; ++i) {
        counter.addFrame(1.0f / 60.0f, framesPerSecond);
    }
    // Rounding in the summed 1/60 s steps decides whether the 60th or the 61st frame passes one
    // second, so 59 or 60 are counted before it.
    EXPECT_GE(framesPerSecond, 59);
    EXPECT_LE(framesPerSecond, 60);
}

} // namespace
