/*
 * Sorts an activation message into activate, deactivate or no change.
 */
#include "app/activation_change.h"

ActivationChange activationChangeFor(std::uintptr_t wParam) {
    // Unmasked, 0x10001 would match no state; masked, it is 1 and activates.
    const std::uintptr_t state = wParam & 0xFFFF;
    if (state == ACTIVATION_INACTIVE) {
        return ActivationChange::Deactivate;
    }
    if (state == ACTIVATION_ACTIVE || state == ACTIVATION_CLICK_ACTIVE) {
        return ActivationChange::Activate;
    }
    return ActivationChange::None;
}
