/*
 * Checks which command a typed character code gives, by running a table of codes through
 * keyCommandFor.
 */
#include "app/key_commands.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyCommands, TableOfCharacters) {
    struct Case {
        // Pointer-wide, so a code is compared whole: 'H' + 0x10000 is 0x10048, whose low word is
        // 'H', and it must still give None.
        std::uintptr_t code;
        KeyCommand command;
    } cases[] = {
        {8, KeyCommand::PreviousLightType},
        {13, KeyCommand::TogglePipeline},
        {27, KeyCommand::Close},
        {32, KeyCommand::NextLightType},
        {'H', KeyCommand::ToggleHelp},
        {'h', KeyCommand::ToggleHelp},
        {'T', KeyCommand::ToggleTextures},
        {'t', KeyCommand::ToggleTextures},
        {'V', KeyCommand::ToggleVSync},
        {'v', KeyCommand::ToggleVSync},
        {'a', KeyCommand::None},
        {'G', KeyCommand::None},
        {10, KeyCommand::None},
        {9, KeyCommand::None},
        {0, KeyCommand::None},
        {'H' + 0x10000, KeyCommand::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyCommandFor(c.code), c.command) << c.code;
    }
}

} // namespace
