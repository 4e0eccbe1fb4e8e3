#pragma once
// The one processor the main thread keeps to, so that the frame clock reads a single processor's
// performance counter.

#include <cstdint>

// The lowest set bit of an affinity mask: the lowest-numbered processor it allows.
constexpr std::uintptr_t lowestProcessorOf(std::uintptr_t mask) {
    return mask & (~mask + 1);
}
