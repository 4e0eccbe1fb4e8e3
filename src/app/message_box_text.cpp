#include "app/message_box_text.h"

#include <algorithm>
#include <vector>

namespace {

// One line of a text: its characters [begin, end) and its line end [end, next), which is "\n",
// "\r\n" or, for a last line without one, empty.
struct LineSpan {
    std::string::size_type begin;
    std::string::size_type end;
    std::string::size_type next;
};

std::vector<LineSpan> splitLines(const std::string& text) {
    std::vector<LineSpan> lines;
    std::string::size_type begin = 0;
    while (begin < text.size()) {
        const std::string::size_type feed = text.find('\n', begin);
        if (feed == std::string::npos) {
            lines.push_back({begin, text.size(), text.size()});
            break;
        }
        const std::string::size_type end = feed > begin && text[feed - 1] == '\r' ? feed - 1 : feed;
        lines.push_back({begin, end, feed + 1});
        begin = feed + 1;
    }
    return lines;
}

std::string counted(std::string::size_type count, const char* what) {
    return std::to_string(count) + " more " + what + (count == 1 ? ")" : "s)");
}

std::string moreLines(std::string::size_type count) {
    return "(" + counted(count, "line");
}

std::string cutMark(std::string::size_type count) {
    return "... (" + counted(count, "character");
}

bool fitsRoom(const WrappedLine& size, int screenLines, int width) {
    return size.width <= width && size.screenLines <= screenLines;
}

bool wholeTextFits(const std::string& text, const std::vector<LineSpan>& lines,
                   const MessageBoxRoom& room, const WrappedLineMeasure& measure) {
    if (text.size() > room.characters) {
        return false;
    }
    int used = 0;
    for (const LineSpan& line : lines) {
        const WrappedLine size = measure(text.substr(line.begin, line.end - line.begin));
        used += size.screenLines;
        if (size.width > room.width || used > room.screenLines) {
            return false;
        }
    }
    return true;
}

// Where the characters of `line` start, and its end: a lead byte and the byte after it are one
// character. Only a reading from the start tells them, since a trail byte may look like a lead
// byte; a lead byte that ends the line is a character of its own.
std::vector<std::string::size_type> characterStarts(const std::string& line,
                                                    const LeadByteTest& isLeadByte) {
    std::vector<std::string::size_type> starts;
    starts.reserve(line.size() + 1);
    for (std::string::size_type at = 0; at < line.size();) {
        starts.push_back(at);
        at += isLeadByte && at + 1 < line.size() && isLeadByte(line[at]) ? 2 : 1;
    }
    starts.push_back(line.size());
    return starts;
}

// The longest start of `line` that, followed by the mark of what was cut, fits `screenLines`,
// `width` and `characters`; empty when not even its first character does. A longer start is
// never narrower and never wraps to fewer lines (the mark's count loses a digit at most), so the
// longest is found by halving.
std::string cutLine(const std::string& line, int screenLines, int width,
                    std::string::size_type characters, const WrappedLineMeasure& measure,
                    const LeadByteTest& isLeadByte) {
    const std::vector<std::string::size_type> starts = characterStarts(line, isLeadByte);
    const std::string::size_type count = starts.size() - 1; // characters in the line
    // The first `kept` characters and the mark counting the others.
    const auto withMark = [&](std::string::size_type kept) {
        return line.substr(0, starts[kept]) + cutMark(count - kept);
    };
    const auto fits = [&](std::string::size_type kept) {
        const std::string cut = withMark(kept);
        return cut.size() <= characters && fitsRoom(measure(cut), screenLines, width);
    };
    if (count < 2 || screenLines < 1 || !fits(1)) {
        return std::string();
    }
    std::string::size_type low = 1; // fits
    std::string::size_type high = std::min(count - 1, characters);
    while (low < high) {
        const std::string::size_type middle = low + (high - low + 1) / 2;
        if (fits(middle)) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return withMark(low);
}

} // namespace

int messageBoxLineLimit(const MessageBoxMetrics& metrics) {
    if (metrics.lineHeight <= 0) {
        return MESSAGE_BOX_MIN_LINES;
    }
    const int textHeight = metrics.workAreaHeight - metrics.captionHeight - 2 * metrics.frameHeight;
    return std::max(MESSAGE_BOX_MIN_LINES,
                    textHeight / metrics.lineHeight - MESSAGE_BOX_RESERVED_LINES);
}

WrappedLine wrapInColumns(const std::string& line, int columns) {
    WrappedLine size = {0, 1};
    int column = 0;    // the width of the screen line so far
    bool first = true; // no word placed yet: spaces before the first word indent it
    std::string::size_type at = 0;
    while (at < line.size()) {
        const std::string::size_type wordBegin = line.find_first_not_of(' ', at);
        if (wordBegin == std::string::npos) {
            break; // spaces after the last word show nothing
        }
        std::string::size_type wordEnd = line.find(' ', wordBegin);
        if (wordEnd == std::string::npos) {
            wordEnd = line.size();
        }
        const int spaces = static_cast<int>(wordBegin - at);
        const int word = static_cast<int>(wordEnd - wordBegin);
        if (first) {
            column = spaces + word;
            first = false;
        } else if (column + spaces + word <= columns) {
            column += spaces + word;
        } else {
            size.width = std::max(size.width, column);
            ++size.screenLines;
            column = word;
        }
        at = wordEnd;
    }
    size.width = std::max(size.width, column);
    return size;
}

MessageBoxRoom unmeasuredMessageBoxRoom(const MessageBoxMetrics& metrics) {
    return {messageBoxLineLimit(metrics), UNMEASURED_COLUMNS, MESSAGE_BOX_MAX_CHARACTERS};
}

int countLines(const std::string& text) {
    const auto feeds = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    return !text.empty() && text.back() != '\n' ? feeds + 1 : feeds;
}

std::string fitTextToMessageBox(const std::string& text, const MessageBoxRoom& room,
                                const WrappedLineMeasure& measure, const LeadByteTest& isLeadByte) {
    const std::vector<LineSpan> lines = splitLines(text);
    if (wholeTextFits(text, lines, room, measure)) {
        return text;
    }
    // Every line kept before the last leaves room for the count, which is never longer than
    // the count of all lines.
    const std::string longestCount = moreLines(lines.size());
    const int countScreenLines = measure(longestCount).screenLines;

    std::string fitted;
    int used = 0;
    std::string::size_type kept = 0;
    for (; kept < lines.size(); ++kept) {
        const LineSpan& line = lines[kept];
        const bool last = kept + 1 == lines.size();
        const std::string::size_type lineEnd = line.next - line.end;
        const std::string::size_type taken =
            fitted.size() + lineEnd + (last ? 0 : longestCount.size());
        if (taken > room.characters) {
            break;
        }
        const std::string::size_type freeCharacters = room.characters - taken;
        const int freeScreenLines = room.screenLines - used - (last ? 0 : countScreenLines);

        std::string shown = text.substr(line.begin, line.end - line.begin);
        // A line longer than the characters left is not measured: it cannot fit anyway.
        WrappedLine size = {0, 0};
        bool whole = false;
        if (shown.size() <= freeCharacters) {
            size = measure(shown);
            whole = fitsRoom(size, freeScreenLines, room.width);
        }
        if (!whole) {
            // A line cut for its width leaves room for the lines after it; one cut for its
            // height leaves next to none, and the lines after it are left out.
            shown =
                cutLine(shown, freeScreenLines, room.width, freeCharacters, measure, isLeadByte);
            if (shown.empty()) {
                break;
            }
            size = measure(shown);
        }
        fitted += shown;
        fitted.append(text, line.end, lineEnd);
        used += size.screenLines;
    }
    if (kept < lines.size()) {
        fitted += moreLines(lines.size() - kept);
    }
    return fitted;
}
