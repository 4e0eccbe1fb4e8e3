#include "app/activation_change.h"

ActivationChange activationChangeFor(std::uintptr_t wParam) {
    if (wParam == ACTIVATION_INACTIVE) {
        return ActivationChange::Deactivate;
    }
    if (wParam == ACTIVATION_ACTIVE || wParam == ACTIVATION_CLICK_ACTIVE) {
        return ActivationChange::Activate;
    }
    return ActivationChange::None;
}
