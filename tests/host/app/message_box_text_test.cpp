#include "app/message_box_text.h"
#include "startup_failure_texts.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

std::string numberedLines(int first, int last) {
    std::string text;
    for (int line = first; line <= last; ++line) {
        text += "line " + std::to_string(line) + "\n";
    }
    return text;
}

std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// Lines split at line feeds, with a final line feed ending the last line, and any carriage
// return before a line feed left out.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type begin = 0;
    while (begin < text.size()) {
        std::string::size_type feed = text.find('\n', begin);
        if (feed == std::string::npos) {
            feed = text.size();
        }
        std::string line = text.substr(begin, feed - begin);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
        begin = feed + 1;
    }
    return lines;
}

WrappedLineMeasure inColumns(int columns) {
    return [columns](const std::string& line) { return wrapInColumns(line, columns); };
}

// Every line one screen line, however long.
WrappedLine oneScreenLine(const std::string& line) {
    return {static_cast<int>(line.size()), 1};
}

constexpr int WIDE = 1 << 20;

// The fitted text within its room, and true to the text: each of its lines a line of the text
// in its place, whole or its start followed by the count of the characters cut, and a last line
// counting the lines left out, if any.
void expectFaithful(const std::string& text, const std::string& fitted, const MessageBoxRoom& room,
                    const WrappedLineMeasure& measure) {
    EXPECT_LE(fitted.size(), room.characters);
    const std::vector<std::string> original = linesOf(text);
    std::vector<std::string> shown = linesOf(fitted);
    int screenLines = 0;
    for (const std::string& line : shown) {
        const WrappedLine size = measure(line);
        EXPECT_LE(size.width, room.width) << line;
        screenLines += size.screenLines;
    }
    EXPECT_LE(screenLines, room.screenLines);

    std::smatch count;
    static const std::regex moreLines(R"(\((\d+) more lines?\))");
    if (!shown.empty() && shown.size() <= original.size() &&
        std::regex_match(shown.back(), count, moreLines) && shown.back() != original.back()) {
        const unsigned long leftOut = std::stoul(count[1]);
        shown.pop_back();
        EXPECT_EQ(leftOut, original.size() - shown.size()) << fitted;
    } else {
        EXPECT_EQ(shown.size(), original.size()) << fitted;
    }
    static const std::regex cut(R"(([^]*)\.\.\. \((\d+) more characters?\))");
    for (std::size_t i = 0; i < shown.size() && i < original.size(); ++i) {
        std::smatch parts;
        if (shown[i] == original[i]) {
            continue;
        }
        ASSERT_TRUE(std::regex_match(shown[i], parts, cut)) << shown[i];
        EXPECT_EQ(original[i].compare(0, parts[1].length(), parts[1].str()), 0) << shown[i];
        EXPECT_EQ(parts[1].length() + std::stoul(parts[2]), original[i].size()) << shown[i];
    }
}

TEST(MessageBoxLineLimit, WhatTheWorkAreaLeavesBelowTheCaptionLessTheReserve) {
    struct Case {
        MessageBoxMetrics metrics;
        int lines;
    } cases[] = {
        // Wine on a 1366 x 768 screen: "MS Shell Dlg" 12 px, caption 19, frame 3; 743 / 12 is
        // 61.9, and division truncates.
        {{768, 19, 3, 12}, 61 - MESSAGE_BOX_RESERVED_LINES},
        // 1080 px less a 40 px task bar, Segoe UI 16 px, caption 23.
        {{1040, 23, 3, 16}, 55},
        // A larger font (150 % scaling) on the same screen height shows fewer lines.
        {{768, 34, 4, 24}, 22},
        // Tiny screens and unreadable metrics keep the minimum.
        {{200, 19, 3, 12}, 6},
        {{100, 19, 3, 12}, MESSAGE_BOX_MIN_LINES},
        {{0, 0, 0, 0}, MESSAGE_BOX_MIN_LINES},
        {{768, 19, 3, -12}, MESSAGE_BOX_MIN_LINES},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(messageBoxLineLimit(c.metrics), c.lines)
            << c.metrics.workAreaHeight << " " << c.metrics.lineHeight;
    }
}

TEST(MessageBoxText, CountsLinesWithTheFinalLineFeedEndingTheLast) {
    struct Case {
        const char* text;
        int lines;
    } cases[] = {
        {"", 0},       {"a", 1},    {"a\n", 1},      {"a\nb", 2},
        {"\n", 1},     {"\n\n", 2}, {"a\n\nb\n", 3}, {"Application initialization failed!\n\nx", 3},
        {"a\r\nb", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(countLines(c.text), c.lines) << c.text;
    }
}

TEST(MessageBoxText, WrapsInColumnsAtSpacesAndLetsALongerWordWidenItsLine) {
    struct Case {
        const char* line;
        int width;
        int screenLines;
    } cases[] = {
        {"", 0, 1},
        {"abc", 3, 1},
        {"aaaa bbbbb", 10, 1}, // exactly the width
        {"aaaa bbbb cccc", 9, 2},
        {"aaaa bbbbbb", 6, 2},
        {"aaaa bbbb cccc dddd eeee", 9, 3},
        {"xxxxxxxxxxxxxxx", 15, 1}, // cannot wrap
        {"ab xxxxxxxxxxxxxxx cd", 15, 3},
        {"ab cd xxxxxxxxxxxxxxx", 15, 2},
        // Every space between two words on a screen line takes its column, as the box shows it;
        // the spaces where a line wraps take none.
        {"aaaa  bbbb", 10, 1},
        {"aaaa   bbbb", 4, 2},
        {"aa  bb  cc  dd", 10, 2},
        {"aaaa bbbb      cccc", 9, 2},
    };
    for (const Case& c : cases) {
        const WrappedLine size = wrapInColumns(c.line, 10);
        EXPECT_EQ(size.width, c.width) << c.line;
        EXPECT_EQ(size.screenLines, c.screenLines) << c.line;
    }
}

TEST(MessageBoxText, TextThatFitsIsKeptByteForByte) {
    const std::string ninetyColumns = repeated("abcd efgh ", 9);
    struct Case {
        std::string text;
        MessageBoxRoom room;
        WrappedLineMeasure measure;
    } cases[] = {
        {"", {53, WIDE, 10}, oneScreenLine},
        {"Application initialization failed!\n\nThis application requires OpenGL 2.0 support.",
         {53, WIDE, MESSAGE_BOX_MAX_CHARACTERS},
         oneScreenLine},
        {numberedLines(1, 53), {53, WIDE, MESSAGE_BOX_MAX_CHARACTERS}, oneScreenLine},
        {numberedLines(1, 52) + "line 53",
         {53, WIDE, MESSAGE_BOX_MAX_CHARACTERS},
         oneScreenLine}, // no final line feed
        {"\n\n\n", {3, WIDE, 3}, oneScreenLine},
        // Ten lines of ninety columns wrap to five screen lines each at twenty.
        {repeated(ninetyColumns + "\n", 10), {50, 20, MESSAGE_BOX_MAX_CHARACTERS}, inColumns(20)},
        // A word exactly as wide as the box.
        {"head\n" + std::string(20, 'x') + "\ntail",
         {3, 20, MESSAGE_BOX_MAX_CHARACTERS},
         inColumns(20)},
        // Exactly the characters allowed.
        {numberedLines(1, 9), {53, WIDE, 63}, oneScreenLine},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitTextToMessageBox(c.text, c.room, c.measure), c.text);
    }
}

TEST(MessageBoxText, LinesOfOneScreenLineKeepTheFirstLinesAndCountTheRest) {
    struct Case {
        std::string text;
        int screenLines;
        std::string fitted;
    } cases[] = {
        // One line over: two lines make way for the count.
        {numberedLines(1, 54), 53, numberedLines(1, 52) + "(2 more lines)"},
        {numberedLines(1, 53) + "line 54", 53, numberedLines(1, 52) + "(2 more lines)"},
        {numberedLines(1, 20000), 53, numberedLines(1, 52) + "(19948 more lines)"},
        // Empty lines are lines like any other.
        {"a\n\n\nb", 2, "a\n(3 more lines)"},
        {"a\r\nb\r\nc\r\n", 2, "a\r\n(2 more lines)"},
        {numberedLines(1, 3), 1, "(3 more lines)"},
    };
    for (const Case& c : cases) {
        const MessageBoxRoom room = {c.screenLines, WIDE, MESSAGE_BOX_MAX_CHARACTERS};
        const std::string fitted = fitTextToMessageBox(c.text, room, oneScreenLine);
        EXPECT_EQ(fitted, c.fitted) << c.screenLines;
        EXPECT_EQ(countLines(fitted), c.screenLines);
    }
}

// A line of the three screen lines at twenty columns, numbered.
std::string threeScreenLines(int number) {
    return std::to_string(number) + "aa bbbb cccc dddd eeee ffff gggg hhhh iiii";
}

// Every line kept leaves room for the count of the lines left out at its longest, the count of
// all lines: a later count is never longer, but one of fewer lines can be shorter.
TEST(MessageBoxText, LinesKeptLeaveRoomForTheLongestCount) {
    struct Case {
        const char* what;
        MessageBoxRoom room;
        WrappedLineMeasure measure;
        std::string fitted;
    } cases[] = {
        // "(20000 more lines)" takes two screen lines at 16 columns, "(0 more lines)" one.
        {"screen lines",
         {5, 16, MESSAGE_BOX_MAX_CHARACTERS},
         inColumns(16),
         numberedLines(1, 3) + "(19997 more lines)"},
        // Three lines of seven and "(20000 more lines)" take 39 characters; a fourth line
        // would leave 17 for "(19996 more lines)", which takes 18.
        {"characters", {1000, WIDE, 45}, oneScreenLine, numberedLines(1, 3) + "(19997 more lines)"},
    };
    const std::string text = numberedLines(1, 20000);
    for (const Case& c : cases) {
        const std::string fitted = fitTextToMessageBox(text, c.room, c.measure);
        EXPECT_EQ(fitted, c.fitted) << c.what;
        expectFaithful(text, fitted, c.room, c.measure);
    }
}

TEST(MessageBoxText, LinesThatWrapTakeEveryScreenLineTheyWrapTo) {
    std::string text;
    std::string fitted;
    for (int number = 10; number < 40; ++number) {
        text += threeScreenLines(number) + "\n";
        if (number < 27) {
            fitted += threeScreenLines(number) + "\n";
        }
    }
    // 17 lines of three screen lines and the count: 52 of 53; 18 would take 55.
    fitted += "(13 more lines)";
    const MessageBoxRoom room = {53, 20, MESSAGE_BOX_MAX_CHARACTERS};
    EXPECT_EQ(fitTextToMessageBox(text, room, inColumns(20)), fitted);
    expectFaithful(text, fitted, room, inColumns(20));
}

TEST(MessageBoxText, ALineThatDoesNotFitKeepsItsLongestStartThatDoes) {
    struct Case {
        const char* what;
        std::string text;
        int screenLines;
        std::string fitted;
    } cases[] = {
        // A word wider than the box cannot wrap: it is cut to the box's width, and the lines
        // after it keep their place.
        {"word too wide", "head\n" + std::string(100, 'x') + "\ntail", 10,
         "head\n" + std::string(17, 'x') + "... (83 more characters)\ntail"},
        {"line ends kept", "a\r\n" + std::string(50, 'y') + "\r\nb\r\n", 6,
         "a\r\n" + std::string(17, 'y') + "... (33 more characters)\r\nb\r\n"},
        {"one line of 20,000", std::string(20000, 'z'), 53,
         std::string(17, 'z') + "... (19983 more characters)"},
        {"too wide between words", "ab " + std::string(30, 'x') + " cd\nnext", 10,
         "ab " + std::string(17, 'x') + "... (16 more characters)\nnext"},
        // A line longer than the screen lines left takes them, and the lines after it make way
        // for the count.
        {"too long", "head\n" + repeated("ab ", 200) + "\nnext\nlast", 6,
         "head\n" + repeated("ab ", 18) + "... (546 more characters)\n(2 more lines)"},
        {"too long, and last", "a\nb\n" + repeated("ab ", 200), 6,
         "a\nb\n" + repeated("ab ", 18) + "... (546 more characters)"},
        // The last line needs no room for a count: it may take the count's.
        {"last in the count's room", "a\n" + repeated("ab ", 200) + "\nlast", 4,
         "a\n" + repeated("ab ", 4) + "... (588 more characters)\nlast"},
        {"one left out", "a\n" + repeated("ab ", 200) + "\n" + repeated("ab ", 200), 4,
         "a\n" + repeated("ab ", 4) + "... (588 more characters)\n(1 more line)"},
        // Where not even the mark fits, the line goes with the rest.
        {"no room for the mark", "a\nb\n" + repeated("ab ", 200) + "\nlast", 4,
         "a\nb\n(2 more lines)"},
    };
    for (const Case& c : cases) {
        const MessageBoxRoom room = {c.screenLines, 20, MESSAGE_BOX_MAX_CHARACTERS};
        const std::string fitted = fitTextToMessageBox(c.text, room, inColumns(20));
        EXPECT_EQ(fitted, c.fitted) << c.what;
        expectFaithful(c.text, fitted, room, inColumns(20));
    }
}

// A code page of two-byte characters, as far as a cut needs one: here every byte from 0x81 on
// leads, and any byte may trail, a lead byte's value included.
bool leadsFromHex81(char byte) {
    return static_cast<unsigned char>(byte) >= 0x81;
}

TEST(MessageBoxText, ALineIsCutBetweenTheCharactersOfItsCodePage) {
    const std::string pair = "\x88\x9f";
    const std::string pairOfLeads = "\x88\x88";
    struct Case {
        const char* what;
        std::string line;
        std::string fitted;
    } cases[] = {
        // 17 bytes fit before the mark; the 17th would be the first half of the ninth character.
        {"two-byte characters", repeated(pair, 30), repeated(pair, 8) + "... (22 more characters)"},
        {"after one single byte", "x" + repeated(pair, 30),
         "x" + repeated(pair, 8) + "... (22 more characters)"},
        {"trail bytes that could lead", "xy" + repeated(pairOfLeads, 30),
         "xy" + repeated(pairOfLeads, 7) + "... (23 more characters)"},
        // A lead byte at the very end has no trail: a character of its own.
        {"a last lead byte alone", repeated(pair, 30) + "\x88",
         repeated(pair, 8) + "... (23 more characters)"},
    };
    for (const Case& c : cases) {
        const std::string text = "head\n" + c.line + "\ntail";
        const MessageBoxRoom room = {10, 20, MESSAGE_BOX_MAX_CHARACTERS};
        EXPECT_EQ(fitTextToMessageBox(text, room, inColumns(20), leadsFromHex81),
                  "head\n" + c.fitted + "\ntail")
            << c.what;
    }
    // Without a test every byte is a character.
    EXPECT_EQ(fitTextToMessageBox("head\n" + repeated(pair, 30), {10, 20, 1000}, inColumns(20)),
              "head\n" + repeated(pair, 8) + "\x88... (43 more characters)");
}

TEST(MessageBoxText, TheFittedTextKeepsWithinTheCharacters) {
    const MessageBoxRoom sixty = {1000, WIDE, 60};
    // Six lines of seven and the longest count, "(100 more lines)", take 58; seven take 65.
    EXPECT_EQ(fitTextToMessageBox(numberedLines(1, 100), sixty, oneScreenLine),
              numberedLines(1, 6) + "(94 more lines)");
    EXPECT_EQ(fitTextToMessageBox("abc\n" + std::string(100, 'w'), sixty, oneScreenLine),
              "abc\n" + std::string(32, 'w') + "... (68 more characters)");

    // Far more text than any box shows, with room for all its screen lines: the text is cut
    // to the characters, never to a length a box would take modulo 65,536.
    const MessageBoxRoom unlimited = {1 << 30, 45, MESSAGE_BOX_MAX_CHARACTERS};
    const std::string texts[] = {
        repeated("one two three four five six seven eight nine ten ", 1600), // 80,000
        numberedLines(1, 10000),
        std::string(70000, 'q'),
    };
    for (const std::string& text : texts) {
        const std::string fitted = fitTextToMessageBox(text, unlimited, inColumns(45));
        EXPECT_LE(fitted.size(), MESSAGE_BOX_MAX_CHARACTERS);
        EXPECT_GT(fitted.size(), 40u);
        expectFaithful(text, fitted, unlimited, inColumns(45));
    }
}

TEST(MessageBoxText, LogsOfLongAndShortLinesFitEveryRoom) {
    const std::string error = "0:12(34): error: `undeclared_name_of_a_value' undeclared";
    std::string mixed = "Application initialization failed!\n\nFailed to load shader: a.glsl.\n";
    for (int i = 0; i < 6; ++i) {
        mixed += error + "\n" + repeated("spaced ", 300) + "\n" + error + "\n" +
                 std::string(2000, 'u') + "\n\n";
    }
    mixed += std::string(20000, 'v') + "\n" + error + "\n";
    for (const int screenLines : {4, 5, 12, 53, 200, 2000}) {
        for (const int columns : {20, 45, 100}) {
            const MessageBoxRoom room = {screenLines, columns, MESSAGE_BOX_MAX_CHARACTERS};
            const std::string fitted = fitTextToMessageBox(mixed, room, inColumns(columns));
            SCOPED_TRACE(std::to_string(screenLines) + " screen lines of " +
                         std::to_string(columns));
            EXPECT_TRUE(fitted.rfind("Application", 0) == 0) << fitted;
            expectFaithful(mixed, fitted, room, inColumns(columns));
        }
    }
}

// Screen lines of `text` in a box whose text is `columns` characters wide: each line wrapped at
// spaces to screen lines of at most that many characters, a word longer than that on a line of
// its own. The test's own count, for texts of single spaces between words.
int screenLinesInColumns(const std::string& text, int columns) {
    int total = 0;
    for (const std::string& line : linesOf(text)) {
        int lines = 1;
        int width = 0;
        std::string::size_type at = 0;
        while (at < line.size()) {
            std::string::size_type end = line.find(' ', at);
            if (end == std::string::npos) {
                end = line.size();
            }
            const int word = static_cast<int>(end - at);
            if (width > 0 && width + 1 + word > columns) {
                ++lines;
                width = word;
            } else {
                width += (width > 0 ? 1 : 0) + word;
            }
            at = end + 1;
        }
        total += lines;
    }
    return total;
}

// Where the box's font cannot be read, the box is laid out for the system font, as the platform
// does: the room for a 640 x 480 screen with a 30-pixel task bar, Wine's 19-pixel caption and
// 3-pixel frame, and the system font's 8 x 16 cell at 96 dpi, wrapped at that room's width.
// Every start-up failure the program raises, and a short compile log, shows whole there; a long
// text is cut so that the box stays on that screen.
TEST(MessageBoxText, AnUnmeasuredBoxHoldsEveryStartupFailureWhole) {
    const MessageBoxRoom room = unmeasuredMessageBoxRoom({450, 19, 3, 16});
    const WrappedLineMeasure measure = [&room](const std::string& line) {
        return wrapInColumns(line, room.width);
    };
    for (const std::string& text : startupFailureTexts()) {
        EXPECT_EQ(fitTextToMessageBox(text, room, measure), text);
    }

    // The screen's own arithmetic: the standard box gives its text 176 dialog units, four to
    // an average character, so 44 characters; 450 - 19 - 2 * 3 pixels hold 26 lines of 16, of
    // which the margins and the OK button take at least four, leaving at most 22 for the text.
    const int columns = 176 / 4;
    const int mostScreenLines = (450 - 19 - 2 * 3) / 16 - 4;
    const std::string heading = "Application initialization failed!\n\n";
    std::string wordy;
    for (int i = 0; i < 40; ++i) {
        wordy += repeated("word ", 19) + "end\n"; // 99 characters, three screen lines of 44
    }
    const std::string longTexts[] = {
        heading + "Failed to load shader: fragment_lighting_dir.glsl.\n" + numberedLines(1, 300),
        heading + "Failed to load shader: fragment_lighting_spot.glsl.\n" + wordy,
    };
    for (const std::string& text : longTexts) {
        const std::string fitted = fitTextToMessageBox(text, room, measure);
        SCOPED_TRACE(fitted);
        EXPECT_LT(fitted.size(), text.size());
        EXPECT_TRUE(std::regex_search(fitted, std::regex("\\(\\d+ more lines\\)$")));
        EXPECT_EQ(fitted.compare(0, heading.size(), heading), 0);
        EXPECT_LE(screenLinesInColumns(fitted, columns), mostScreenLines);
        // Cut to fit, not to nothing: half the room shows text.
        EXPECT_GE(screenLinesInColumns(fitted, columns), mostScreenLines / 2);
    }
}

} // namespace
