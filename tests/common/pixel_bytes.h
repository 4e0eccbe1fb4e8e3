#pragma once
// Byte strings of the pixels the image tests write into files and expect back, shared by the host
// and the Windows tiers.

#include <cstdint>
#include <initializer_list>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

inline Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Pixels as files store them: blue, green, red.
inline const Bytes BLUE = {255, 0, 0};
inline const Bytes GREEN = {0, 255, 0};
inline const Bytes RED = {0, 0, 255};
inline const Bytes WHITE = {255, 255, 255};

// A stored pixel with opaque alpha, as a 32-bit surface holds it.
inline Bytes opaque(const Bytes& bgr) {
    return concat({bgr, {255}});
}
