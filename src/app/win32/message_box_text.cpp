#include "app/win32/message_box_text.h"

#include "app/message_box_text.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>

namespace {

// NOTE: Wine lays its message box out from a dialog template in "MS Shell Dlg" at 8 points, with
// a text 176 dialog units wide, wraps every line at that width and widens the box only for a word
// wider than that. Windows sizes its box in code of its own, at a text width we take to be no
// narrower: lines counted at this width can only err toward a shorter box there.
// A word wider than the text (a path in a compile log, say) is cut to it rather than let the box
// widen for it, even where the screen would have room: how far a box widens is the system's own
// layout (Wine's grows to the word, Windows' follows rules of its own), and a cut at the
// template's width keeps the box within the screen on both. The whole text goes to standard
// error and the debugger output anyway.
constexpr int TEXT_WIDTH_DIALOG_UNITS = 176;
const char* const TEMPLATE_FONT_FACE = "MS Shell Dlg";
constexpr int TEMPLATE_FONT_POINTS = 8;

// A screen device context with a font selected into it, both released with it.
class ScreenFont {
public:
    explicit ScreenFont(const LOGFONTA& request)
        : screen_(GetDC(nullptr)), font_(CreateFontIndirectA(&request)) {
        if (screen_ && font_) {
            previous_ = SelectObject(screen_, font_);
        }
    }
    ~ScreenFont() {
        if (previous_) {
            SelectObject(screen_, previous_);
        }
        if (font_) {
            DeleteObject(font_);
        }
        if (screen_) {
            ReleaseDC(nullptr, screen_);
        }
    }
    ScreenFont(const ScreenFont&) = delete;
    ScreenFont& operator=(const ScreenFont&) = delete;

    // The context with the font selected, or null when either could not be made.
    HDC context() const { return previous_ ? screen_ : nullptr; }

private:
    HDC screen_;
    HFONT font_;
    HGDIOBJ previous_ = nullptr;
};

// The width of the template's text in pixels on this screen, as a dialog maps dialog units: a
// quarter of the font's average character width per unit. 0 when the font cannot be read.
int templateTextWidth() {
    const HDC screen = GetDC(nullptr);
    if (!screen) {
        return 0;
    }
    const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);

    LOGFONTA request = {};
    request.lfHeight = -MulDiv(TEMPLATE_FONT_POINTS, pixelsPerInch, 72);
    request.lfWeight = FW_NORMAL;
    request.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(request.lfFaceName, TEMPLATE_FONT_FACE, LF_FACESIZE);
    const ScreenFont font(request);
    const char* const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent = {};
    if (!font.context() || !GetTextExtentPoint32A(font.context(), alphabet, 52, &extent)) {
        return 0;
    }
    const int averageWidth = (extent.cx / 26 + 1) / 2;
    return MulDiv(TEXT_WIDTH_DIALOG_UNITS, averageWidth, 4);
}

// The height of the work area, or of the screen where the work area cannot be read.
int workAreaHeight() {
    RECT workArea = {};
    return SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0) ? workArea.bottom - workArea.top
                                                                   : GetSystemMetrics(SM_CYSCREEN);
}

// One line as DrawText lays it out in a box's static text, at `width`: the box measures its
// text the same way. No prefix characters: the box's text shows "&" as it is.
WrappedLine measureLine(HDC context, int width, int lineHeight, const std::string& line) {
    RECT bounds = {0, 0, width, 0};
    DrawTextA(context, line.data(), static_cast<int>(line.size()), &bounds,
              DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    const int height = bounds.bottom - bounds.top;
    return {bounds.right - bounds.left, std::max(1, (height + lineHeight - 1) / lineHeight)};
}

// The system's message font. NOTE: the build declares Windows 7, so NONCLIENTMETRICSA ends with
// iPaddedBorderWidth, which Vista added; Windows XP and Server 2003 refuse a record of that size,
// so they are asked again with the record as they know it.
bool readMessageFont(LOGFONTA& font) {
    constexpr UINT recordSizes[] = {sizeof(NONCLIENTMETRICSA),
                                    offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth)};
    for (const UINT size : recordSizes) {
        NONCLIENTMETRICSA nonClient = {};
        nonClient.cbSize = size;
        if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, size, &nonClient, 0)) {
            font = nonClient.lfMessageFont;
            return true;
        }
    }
    return false;
}

// Whether `byte` starts a two-byte character of the code page the box shows its text in.
bool isAnsiLeadByte(char byte) {
    return IsDBCSLeadByte(static_cast<BYTE>(byte)) != FALSE;
}

} // namespace

std::string fitTextToScreenMessageBox(const std::string& text) {
    MessageBoxMetrics metrics = {};
    metrics.workAreaHeight = workAreaHeight();
    metrics.captionHeight = GetSystemMetrics(SM_CYCAPTION);
    metrics.frameHeight = GetSystemMetrics(SM_CYFIXEDFRAME);

    LOGFONTA messageFont = {};
    const bool haveFont = readMessageFont(messageFont);
    const ScreenFont font(messageFont);
    TEXTMETRICA fontMetrics = {};
    const int width = templateTextWidth();
    const bool measured = haveFont && font.context() &&
                          GetTextMetricsA(font.context(), &fontMetrics) &&
                          fontMetrics.tmHeight > 0 && width > 0;
    if (!measured) {
        // The system font's cell needs no font to be read, and is no shorter than a line of the
        // message font.
        metrics.lineHeight = HIWORD(GetDialogBaseUnits());
        const MessageBoxRoom room = unmeasuredMessageBoxRoom(metrics);
        return fitTextToMessageBox(
            text, room,
            [columns = room.width](const std::string& line) {
                return wrapInColumns(line, columns);
            },
            isAnsiLeadByte);
    }
    metrics.lineHeight = fontMetrics.tmHeight + fontMetrics.tmExternalLeading;
    const MessageBoxRoom room = {messageBoxLineLimit(metrics), width, MESSAGE_BOX_MAX_CHARACTERS};
    const HDC context = font.context();
    const int lineHeight = fontMetrics.tmHeight;
    return fitTextToMessageBox(
        text, room,
        [=](const std::string& line) { return measureLine(context, width, lineHeight, line); },
        isAnsiLeadByte);
}
