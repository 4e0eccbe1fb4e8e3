/*
 * Checks that lowestProcessorOf keeps just the lowest set bit of a mask, and gives 0 for an empty
 * one.
 */
#include "app/processor_pin.h"

#include <gtest/gtest.h>

namespace {

TEST(ProcessorPin, LowestSetBit) {
    EXPECT_EQ(lowestProcessorOf(0b1011000), 0b1000u);
    EXPECT_EQ(lowestProcessorOf(1), 1u);
    EXPECT_EQ(lowestProcessorOf(0), 0u);
    EXPECT_EQ(lowestProcessorOf(~std::uintptr_t{0}), 1u);
    // The shift is the type's width less one, so the top bit is reached on 32-bit and 64-bit
    // builds alike.
    EXPECT_EQ(lowestProcessorOf(std::uintptr_t{1} << (sizeof(std::uintptr_t) * 8 - 1)),
              std::uintptr_t{1} << (sizeof(std::uintptr_t) * 8 - 1));
}

} // namespace
