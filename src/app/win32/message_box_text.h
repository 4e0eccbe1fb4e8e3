#pragma once
// A text fitted to a message box on this screen, measured with the box's own font at the width
// the box gives its text.

#include <string>

// `text` as fitTextToMessageBox fits it to a message box on this screen: unchanged when the box
// holding it lies within the work area, otherwise cut so that it does.
std::string fitTextToScreenMessageBox(const std::string& text);
