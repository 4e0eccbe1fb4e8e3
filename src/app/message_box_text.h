#pragma once
// How much text a message box may hold: a box taller than the screen has its caption and its OK
// button off-screen, and a compile log can run to thousands of lines.

#include <string>

// What the screen leaves for a message box's text, in pixels.
struct MessageBoxMetrics {
    int workAreaHeight; // the screen less the task bar
    int captionHeight;
    int frameHeight; // one horizontal edge of the dialog frame
    int lineHeight;  // one line of the system's message font
};

// Lines' worth of the box that is not text: the margins around the text and the row with the OK
// button. Wine's box takes four; the rest leaves room for larger margins and buttons elsewhere.
constexpr int MESSAGE_BOX_RESERVED_LINES = 8;

// Even on a tiny screen the box keeps the failure's heading, the empty line, the first line of
// the reason and the count of the lines left out.
constexpr int MESSAGE_BOX_MIN_LINES = 4;

// The most lines of text a message box shows with its whole frame inside the work area, never
// fewer than MESSAGE_BOX_MIN_LINES.
int messageBoxLineLimit(const MessageBoxMetrics& metrics);

// The number of lines of `text`, separated by line feeds; a final line feed ends the last line
// rather than starting an empty one.
int countLines(const std::string& text);

// `text` unchanged when it has at most `maxLines` lines (at least 1); otherwise its first
// maxLines - 1 lines, each with its line feed, and a last line "(N more lines)" with the number
// of lines left out.
std::string fitTextToLines(const std::string& text, int maxLines);
