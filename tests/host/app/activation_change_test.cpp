#include "app/activation_change.h"

#include <gtest/gtest.h>

namespace {

TEST(Activation, WholeWParamDecides) {
    EXPECT_EQ(activationChangeFor(0), ActivationChange::Deactivate);
    EXPECT_EQ(activationChangeFor(1), ActivationChange::Activate);
    EXPECT_EQ(activationChangeFor(2), ActivationChange::Activate);
    // The minimised flag in the high word: no change, whatever the low word says.
    EXPECT_EQ(activationChangeFor(0x10000), ActivationChange::None);
    EXPECT_EQ(activationChangeFor(0x10001), ActivationChange::None);
    EXPECT_EQ(activationChangeFor(0x10002), ActivationChange::None);
    EXPECT_EQ(activationChangeFor(3), ActivationChange::None);
}

} // namespace
