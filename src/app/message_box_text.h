#pragma once
// How much text a message box may hold. A box taller or wider than the screen has its caption or
// its OK button off-screen, and a compile log can run to thousands of lines. A box wraps each
// line at the width it gives its text, so one long line can fill many screen lines, and a word
// wider than that width cannot wrap and widens the box instead. A box also shows only the text's
// length modulo 65,536 characters, silently.

#include <cstddef>
#include <functional>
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

// The most characters a fitted text has: a quarter of what a box can show at all, so no box
// ever loses the end of it. Only a text of characters narrower than any font has comes near it.
constexpr std::size_t MESSAGE_BOX_MAX_CHARACTERS = 16384;

// The most screen lines of text a message box shows with its whole frame inside the work area,
// never fewer than MESSAGE_BOX_MIN_LINES.
int messageBoxLineLimit(const MessageBoxMetrics& metrics);

// The number of lines of `text`, separated by line feeds; a final line feed ends the last line
// rather than starting an empty one.
int countLines(const std::string& text);

// One line of text (no line feed in it) as the box lays it out: the number of screen lines it
// wraps to (at least 1, an empty line included) and the width of the widest of them, in pixels.
struct WrappedLine {
    int width;
    int screenLines;
};

// Measures one line as the box wraps it; the platform measures with the box's font and width.
using WrappedLineMeasure = std::function<WrappedLine(const std::string& line)>;

// `line` wrapped at word breaks (spaces) to screen lines of at most `columns` characters, as a
// box lays it out in a font whose characters are all one column wide: every space between two
// words of a screen line takes its column, the spaces where the line wraps take none, and a word
// longer than `columns` takes a screen line of its own and widens it. Widths are in columns.
WrappedLine wrapInColumns(const std::string& line, int columns);

// Whether a byte of the text's code page starts a character of two bytes. The box shows an 8-bit
// text in the system's code page, where a character may be a lead byte and the byte after it.
using LeadByteTest = std::function<bool(char byte)>;

// What a box on this screen may hold: screen lines, the width of its text in pixels, and
// characters.
struct MessageBoxRoom {
    int screenLines;
    int width;
    std::size_t characters;
};

// Where the box's font cannot be read, its lines are wrapped by characters at the standard box's
// width: the box's template gives its text 176 dialog units, and a dialog unit is a quarter of
// the average character's width.
constexpr int UNMEASURED_COLUMNS = 44;

// What a box holds when its font cannot be read: the screen lines of `metrics`, whose line
// height is then the system font's (taller than any message font the system sets by default), at
// UNMEASURED_COLUMNS, to be wrapped with wrapInColumns.
MessageBoxRoom unmeasuredMessageBoxRoom(const MessageBoxMetrics& metrics);

// `text` unchanged when all its lines, wrapped as `measure` says, fit `room`. Otherwise its first
// lines, as many as fit with a last line "(N more lines)" counting the lines left out. A line too
// wide for the room (a word that cannot wrap), or one that would take more screen lines than are
// left, keeps the longest start that fits, followed by "... (N more characters)"; a line of which
// nothing fits is left out with the rest. A line is cut between characters, never inside one of
// two bytes as `isLeadByte` tells them (no test: every byte a character), and N counts
// characters. Line ends ("\n" or "\r\n") are kept as they were.
std::string fitTextToMessageBox(const std::string& text, const MessageBoxRoom& room,
                                const WrappedLineMeasure& measure,
                                const LeadByteTest& isLeadByte = LeadByteTest());
