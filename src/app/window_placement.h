#pragma once
// Where the main window goes on the screen: centred at half the screen's size when it starts, and
// centred at its own size when it comes back from full screen to no place on any screen.

#include <cstdint>

struct WindowPlacement {
    std::int32_t left, top, width, height;
};

// The client area: half the screen each way, centred, with truncating integer division.
// 1366 x 768 gives 683 x 384 at (341, 192).
WindowPlacement centredHalfScreen(std::int32_t screenWidth, std::int32_t screenHeight);

// A window of the given outer size centred on the screen, with truncating integer division: where
// a window goes back to from full screen when its own place lies on no screen at all.
WindowPlacement centredOnScreen(std::int32_t width, std::int32_t height, std::int32_t screenWidth,
                                std::int32_t screenHeight);
