#include "app/activation_change.h"

#include <gtest/gtest.h>

#include <ios>

namespace {

// The low word is the activation state; the high word says whether the window is minimised,
// which changes nothing of it: a window minimised while active is told it loses the activation
// with that flag set, and one activated while minimised is told so with it too.
TEST(Activation, TheLowWordDecides) {
    struct Case {
        std::uintptr_t wParam;
        ActivationChange change;
    } cases[] = {
        {0, ActivationChange::Deactivate},
        {1, ActivationChange::Activate},
        {2, ActivationChange::Activate},
        {0x00010000, ActivationChange::Deactivate}, // minimised while losing the activation
        {0x00010001, ActivationChange::Activate},   // activated while minimised
        {0x00010002, ActivationChange::Activate},   // clicked while minimised
        {0xFFFF0000, ActivationChange::Deactivate}, // any nonzero high word says minimised
        {0xFFFF0001, ActivationChange::Activate},
        {3, ActivationChange::None},
        {0x00010003, ActivationChange::None},
        {0xFFFF, ActivationChange::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(activationChangeFor(c.wParam), c.change) << std::hex << c.wParam;
    }
}

} // namespace
