#include "app/frame_clock.h"

#include <cmath>
#include <cstring>

void FrameTimeSmoother::start(std::int64_t counterFrequency, std::int64_t counter) {
    started_ = true;
    counterFrequency_ = counterFrequency;
    previousCounter_ = counter;
    // Without a counter (frequency 0) the tick length is infinite: every sample then fails the
    // outlier test below and the mean stays 0.
    tickLength_ = static_cast<float>(1.0 / static_cast<double>(counterFrequency));
}

float FrameTimeSmoother::sample(std::int64_t counter) {
    const std::int64_t ticks = counter - previousCounter_;
    previousCounter_ = counter;

    const float elapsed = static_cast<float>(ticks) * tickLength_;
    const float deviation = std::fabs(elapsed - mean_);

    // NaN fails this test too, as it must.
    if (deviation < 1.0f) {
        std::memmove(&history_[1], &history_[0], (FRAME_HISTORY_SIZE - 1) * sizeof(float));
        history_[0] = elapsed;
        if (sampleCount_ < FRAME_HISTORY_SIZE) {
            ++sampleCount_;
        }
    }

    float sum = 0.0f;
    for (std::int32_t i = 0; i < sampleCount_; ++i) {
        sum += history_[i];
    }
    mean_ = sampleCount_ > 0 ? sum / static_cast<float>(sampleCount_) : 0.0f;
    return mean_;
}
