/*
 * Maps a typed character to a window command through one stateless switch.
 */
#include "app/key_commands.h"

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
    // Letters need both labels, since 'H' is 72 and 'h' is 104.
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
        // Any unlisted code, 0 included, ends here.
        return KeyCommand::None;
    }
}
