#pragma once
// The frames-per-second count of the main loop: frame times are added up, and once they pass one
// second the frames counted so far become the displayed rate.

#include <cstdint>

struct FrameRateCounter {
    float fpsElapsedSeconds = 0.0f;
    std::int32_t fpsFrameCount = 0;

    // Adds one frame of `frameSeconds`. When the accumulated time passes 1 s (strictly), stores the
    // count in framesPerSecond and restarts; the frame of the update itself is not counted and the
    // time beyond the second is dropped.
    void addFrame(float frameSeconds, std::int32_t& framesPerSecond) {
        fpsElapsedSeconds += frameSeconds;
        if (fpsElapsedSeconds > 1.0f) {
            framesPerSecond = fpsFrameCount;
            fpsElapsedSeconds = 0.0f;
            fpsFrameCount = 0;
        } else {
            fpsFrameCount += 1;
        }
    }
};
