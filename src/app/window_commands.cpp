/*
 * Turns screen sizes, light types, typed characters and activation words into plain results for
 * the caller to act on. The functions keep no state, so their order is free. Unrecognised key and
 * activation codes give None.
 */
#include "app/window_commands.h"

WindowPlacement centredOnScreen(std::int32_t width, std::int32_t height, std::int32_t screenWidth,
                                std::int32_t screenHeight) {
    // A window larger than the screen gets a negative corner: 1000 wide on 800 starts at -100.
    return {(screenWidth - width) / 2, (screenHeight - height) / 2, width, height};
}

WindowPlacement centredHalfScreen(std::int32_t screenWidth, std::int32_t screenHeight) {
    return centredOnScreen(screenWidth / 2, screenHeight / 2, screenWidth, screenHeight);
}

KeyCommand keyCommandFor(std::uintptr_t characterCode) {
    switch (characterCode) {
    case 8:
        return KeyCommand::PreviousLightType;
    case 13:
        return KeyCommand::TogglePipeline;
    case 27:
        return KeyCommand::Close;
    case 32:
        return KeyCommand::NextLightType;
    case 'H':
    case 'h':
        return KeyCommand::ToggleHelp;
    case 'T':
    case 't':
        return KeyCommand::ToggleTextures;
    case 'V':
    case 'v':
        return KeyCommand::ToggleVSync;
    default:
        return KeyCommand::None;
    }
}

LightType nextLightType(LightType type) {
    const std::int32_t next = static_cast<std::int32_t>(type) + 1;
    // Spot must stay the highest value: stepping past it returns to 0, so a type added after it
    // would be skipped.
    return static_cast<LightType>(next > static_cast<std::int32_t>(LightType::Spot) ? 0 : next);
}

LightType previousLightType(LightType type) {
    const std::int32_t previous = static_cast<std::int32_t>(type) - 1;
    return static_cast<LightType>(previous < 0 ? static_cast<std::int32_t>(LightType::Spot)
                                               : previous);
}

ActivationChange activationChangeFor(std::uintptr_t wParam) {
    // Without the mask a nonzero high word would hide the state: 0x10001 must read as 1, Activate.
    const std::uintptr_t state = wParam & 0xFFFF;
    if (state == ACTIVATION_INACTIVE) {
        return ActivationChange::Deactivate;
    }
    if (state == ACTIVATION_ACTIVE || state == ACTIVATION_CLICK_ACTIVE) {
        return ActivationChange::Activate;
    }
    return ActivationChange::None;
}
