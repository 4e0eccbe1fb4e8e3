#include "app/message_box_text.h"

#include <algorithm>

int messageBoxLineLimit(const MessageBoxMetrics& metrics) {
    if (metrics.lineHeight <= 0) {
        return MESSAGE_BOX_MIN_LINES;
    }
    const int textHeight = metrics.workAreaHeight - metrics.captionHeight - 2 * metrics.frameHeight;
    return std::max(MESSAGE_BOX_MIN_LINES,
                    textHeight / metrics.lineHeight - MESSAGE_BOX_RESERVED_LINES);
}

int countLines(const std::string& text) {
    const auto feeds = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    return !text.empty() && text.back() != '\n' ? feeds + 1 : feeds;
}

std::string fitTextToLines(const std::string& text, int maxLines) {
    const int lines = countLines(text);
    if (lines <= maxLines) {
        return text;
    }
    const int kept = maxLines - 1;
    std::string::size_type end = 0;
    for (int line = 0; line < kept; ++line) {
        end = text.find('\n', end) + 1;
    }
    return text.substr(0, end) + "(" + std::to_string(lines - kept) + " more lines)";
}
