#include "app/frame_clock.h"

#include <gtest/gtest.h>

namespace {

// A counter of 6 MHz, so that a 1/60 s frame is exactly 100000 ticks.
constexpr std::int64_t FREQUENCY = 6000000;
constexpr std::int64_t FRAME_60HZ = 100000;

class FrameClockTest : public ::testing::Test {
protected:
    float first(std::int64_t frequency, std::int64_t ticksBetweenReads) {
        counter = 123456789;
        clock.start(frequency, counter);
        counter += ticksBetweenReads;
        return clock.sample(counter);
    }
    float next(std::int64_t ticks) {
        counter += ticks;
        return clock.sample(counter);
    }

    FrameTimeSmoother clock;
    std::int64_t counter = 0;
};

TEST_F(FrameClockTest, FirstCallMeasuresOnlyTheTicksBetweenItsReads) {
    EXPECT_NEAR(first(FREQUENCY, 12), 2e-6f, 1e-7f);
    EXPECT_EQ(clock.sampleCount(), 1);
}

TEST_F(FrameClockTest, SteadyFramesReachTheFrameTimeOnceTheFirstSampleDropsOut) {
    first(FREQUENCY, 0);
    EXPECT_NEAR(next(FRAME_60HZ), 1.0f / 120.0f, 1e-6f); // mean of 0 and 1/60
    for (int call = 3; call <= 50; ++call) {
        const float mean = next(FRAME_60HZ);
        EXPECT_LT(mean, 1.0f / 60.0f - 1e-6f) << "call " << call;
    }
    // The 51st call pushes the near-zero first sample out of the 50-entry history.
    EXPECT_NEAR(next(FRAME_60HZ), 1.0f / 60.0f, 1e-6f);
    EXPECT_EQ(clock.sampleCount(), 50);
}

TEST_F(FrameClockTest, HistoryHoldsTheLastFiftyFrames) {
    first(FREQUENCY, FRAME_60HZ);
    for (int i = 0; i < 60; ++i) {
        next(FRAME_60HZ);
    }
    // 25 frames of 1/30 s then the mean is half 1/60, half 1/30.
    float mean = 0;
    for (int i = 0; i < 25; ++i) {
        mean = next(2 * FRAME_60HZ);
    }
    EXPECT_NEAR(mean, (1.0f / 60.0f + 1.0f / 30.0f) / 2.0f, 1e-6f);
}

TEST_F(FrameClockTest, OutliersOfASecondOrMoreAreLeftOut) {
    first(FREQUENCY, FRAME_60HZ);
    for (int i = 0; i < 60; ++i) {
        next(96000); // 0.016 s
    }
    const float steady = clock.mean();
    ASSERT_NEAR(steady, 0.016f, 1e-5f);

    EXPECT_EQ(next(9000000), steady); // 1.5 s: discarded, mean unchanged
    EXPECT_EQ(clock.sampleCount(), 50);

    // The previous counter still advanced: the next normal frame measures from the outlier.
    EXPECT_EQ(next(96000), steady);

    const float withLongFrame = next(FREQUENCY); // 1.0 s: deviation 0.984, accepted
    EXPECT_NEAR(withLongFrame, steady + (1.0f - 0.016f) / 50.0f, 1e-5f);
}

TEST_F(FrameClockTest, DeviationOfExactlyOneSecondIsDiscarded) {
    // A 4 Hz counter makes every time exact: ticks of 0.25 s.
    EXPECT_EQ(first(4, 0), 0.0f);
    EXPECT_EQ(next(4), 0.0f); // 1.0 s against a mean of 0: not below 1.0
    EXPECT_EQ(clock.sampleCount(), 1);
    EXPECT_EQ(next(3), 0.375f); // 0.75 s is taken: mean of 0 and 0.75
}

TEST_F(FrameClockTest, ALastingChangeOfMoreThanASecondIsNeverTakenIn) {
    first(FREQUENCY, FRAME_60HZ);
    for (int i = 0; i < 60; ++i) {
        next(FRAME_60HZ);
    }
    const float steady = clock.mean();
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(next(9000000), steady) << "frame " << i;
    }
}

TEST_F(FrameClockTest, WithoutACounterEveryCallReturnsZero) {
    // Frequency 0: the tick length is infinite and every sample fails the outlier test.
    EXPECT_EQ(first(0, 0), 0.0f);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(next(1000), 0.0f);
    }
    EXPECT_EQ(clock.sampleCount(), 0);
}

} // namespace
