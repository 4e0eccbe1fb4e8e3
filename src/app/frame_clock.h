#pragma once
// The smoothed frame time: the mean of the last (up to) 50 accepted frame times, where a frame
// that differs from the current mean by a second or more is left out, so one long pause of the
// main loop does not disturb the mean.

#include <cstdint>

constexpr int FRAME_HISTORY_SIZE = 50;

// The arithmetic of the frame clock, fed with performance-counter readings.
class FrameTimeSmoother {
public:
    bool started() const { return started_; }

    // First reading: the counter's frequency (ticks per second) and its current value.
    void start(std::int64_t counterFrequency, std::int64_t counter);

    // A later reading: takes the time since the previous reading into the history unless it is an
    // outlier, and returns the new mean in seconds.
    float sample(std::int64_t counter);

    float mean() const { return mean_; }
    std::int32_t sampleCount() const { return sampleCount_; }

private:
    bool started_ = false;
    std::int64_t counterFrequency_ = 0;
    std::int64_t previousCounter_ = 0;
    float tickLength_ = 0.0f;
    float mean_ = 0.0f;
    std::int32_t sampleCount_ = 0;
    float history_[FRAME_HISTORY_SIZE] = {};
};
