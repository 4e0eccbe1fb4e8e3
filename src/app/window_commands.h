#pragma once
// The platform-free rules of the main window: its centred half-screen placement, the keyboard
// commands, activation, the processor pin and the OpenGL version the program needs.

#include "scene/demo_state.h"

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

enum class KeyCommand {
    None,
    PreviousLightType, // BACKSPACE
    TogglePipeline,    // ENTER
    Close,             // ESC
    NextLightType,     // SPACE
    ToggleHelp,        // H, h
    ToggleTextures,    // T, t
    ToggleVSync,       // V, v
};

// The command of a typed character code; upper- and lower-case letters act alike.
KeyCommand keyCommandFor(std::uintptr_t characterCode);

// The light type after SPACE (forwards) or BACKSPACE (backwards), wrapping around.
LightType nextLightType(LightType type);
LightType previousLightType(LightType type);

enum class ActivationChange { None, Activate, Deactivate };

// The states an activation message's wParam names, as plain numbers; the platform layer checks
// them against the system's.
constexpr std::uintptr_t ACTIVATION_INACTIVE = 0;     // WA_INACTIVE
constexpr std::uintptr_t ACTIVATION_ACTIVE = 1;       // WA_ACTIVE
constexpr std::uintptr_t ACTIVATION_CLICK_ACTIVE = 2; // WA_CLICKACTIVE

// What an activation message's wParam means, read from its low word: 0 deactivates, 1 and 2
// (active, click-active) activate, any other state changes nothing. The high word, the window's
// minimised state, does not change what the low word says.
ActivationChange activationChangeFor(std::uintptr_t wParam);

// The lowest set bit of an affinity mask: the lowest-numbered processor it allows.
constexpr std::uintptr_t lowestProcessorOf(std::uintptr_t mask) {
    return mask & (~mask + 1);
}

// True for any OpenGL version from 2.0 on.
constexpr bool supportsOpenGl20(int major, int minor) {
    return major > 2 || (major == 2 && minor >= 0);
}
