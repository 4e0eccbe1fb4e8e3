#pragma once
// What an activation message of the main window asks of it.

#include <cstdint>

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
