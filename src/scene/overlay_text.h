#pragma once
// The overlay's text: the key help, or the status block with the frame rate, the driver's
// capabilities and the current settings. Lines are separated by single line feeds.

#include "scene/demo_state.h"

#include <string>

// The help block, shown while state.showHelp is true.
extern const char* const HELP_TEXT;

// Replaces `text` with the block for `state`: the help block, or the status block.
void buildOverlayText(const DemoState& state, std::string& text);
