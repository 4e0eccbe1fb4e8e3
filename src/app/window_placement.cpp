/*
 * Centres a window by halving the leftover screen space; when the window fits, an odd spare pixel
 * goes right or below.
 */
#include "app/window_placement.h"

WindowPlacement centredOnScreen(std::int32_t width, std::int32_t height, std::int32_t screenWidth,
                                std::int32_t screenHeight) {
    return {(screenWidth - width) / 2, (screenHeight - height) / 2, width, height};
}

WindowPlacement centredHalfScreen(std::int32_t screenWidth, std::int32_t screenHeight) {
    return centredOnScreen(screenWidth / 2, screenHeight / 2, screenWidth, screenHeight);
}
