#pragma once
// The main window's keyboard commands: what each typed character does.

#include <cstdint>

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
