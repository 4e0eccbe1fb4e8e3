#include "app/message_box_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string numberedLines(int first, int last) {
    std::string text;
    for (int line = first; line <= last; ++line) {
        text += "line " + std::to_string(line) + "\n";
    }
    return text;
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

TEST(MessageBoxText, TextThatFitsIsKeptByteForByte) {
    const std::string cases[] = {
        "",
        "Application initialization failed!\n\nThis application requires OpenGL 2.0 support.",
        numberedLines(1, 53),
        numberedLines(1, 52) + "line 53", // no final line feed
        "\n\n\n",
    };
    for (const std::string& text : cases) {
        EXPECT_EQ(fitTextToLines(text, 53), text);
    }
}

TEST(MessageBoxText, LongerTextKeepsItsFirstLinesAndCountsTheRest) {
    struct Case {
        std::string text;
        int maxLines;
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
        const std::string fitted = fitTextToLines(c.text, c.maxLines);
        EXPECT_EQ(fitted, c.fitted) << c.maxLines;
        EXPECT_EQ(countLines(fitted), c.maxLines);
    }
}

} // namespace
