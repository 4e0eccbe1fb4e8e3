// The text fitted to this screen's message box, shown in a real one: the box lies within the work
// area, shows the fitted text, and fills the screen's height where the text is cut.

#include "app/message_box_text.h"
#include "app/win32/message_box_text.h"
#include "child_process.h"
#include "import_patch.h"
#include "startup_failure_texts.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

// What a watcher saw of the box before it pressed OK.
struct SeenBox {
    bool found = false;
    RECT frame = {};
    RECT ok = {};
    std::string text;
};

// A limit for the watcher, not a measurement: the box appears at once.
constexpr DWORD GIVE_UP_MS = 60000;

DWORD WINAPI watchBox(void* parameter) {
    SeenBox& seen = *static_cast<SeenBox*>(parameter);
    const DWORD start = GetTickCount();
    HWND box = nullptr;
    // Found once shown: the box is laid out and placed before it shows.
    while (!((box = findMessageBoxOf(GetCurrentProcessId())) && IsWindowVisible(box)) &&
           GetTickCount() - start < GIVE_UP_MS) {
        Sleep(20);
    }
    if (!box || !IsWindowVisible(box)) {
        return 1;
    }
    seen.found = true;
    GetWindowRect(box, &seen.frame);
    GetWindowRect(GetDlgItem(box, IDOK), &seen.ok);
    seen.text = messageBoxText(box);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    return 0;
}

// Shows `text` in a message box as the program shows its start-up failure, and what a watcher
// saw of it.
SeenBox showInBox(const std::string& text) {
    SeenBox seen;
    const HANDLE watcher = CreateThread(nullptr, 0, watchBox, &seen, 0, nullptr);
    if (!watcher) {
        return seen;
    }
    MessageBoxA(nullptr, text.c_str(), "Error", MB_ICONERROR);
    WaitForSingleObject(watcher, INFINITE);
    CloseHandle(watcher);
    return seen;
}

std::string repeatedLines(const std::string& line, int count) {
    std::string text = "Application initialization failed!\n\nFailed to load shader: a.glsl.\n";
    for (int i = 0; i < count; ++i) {
        text += std::to_string(i) + ": " + line + "\n";
    }
    return text;
}

TEST(MessageBoxTextWin32, EveryTextGivesABoxWithinTheWorkAreaShowingTheFittedText) {
    const std::string error =
        "error: initializer of type vec3 cannot be assigned to variable of type float";
    std::string manyWords;
    for (int i = 0; manyWords.size() < 200000; ++i) {
        manyWords += "word" + std::to_string(i) + " ";
    }
    struct Case {
        const char* what;
        std::string text;
        bool cut;
        bool tall; // cut where it must be, not long before: the box takes most of the height
    } cases[] = {
        {"a short reason", "Application initialization failed!\n\nFailed to load texture.", false,
         false},
        {"30 errors of 84 characters", repeatedLines(error, 30), true, true},
        // Tabs expand to eight average characters: lines of tabs wrap sooner.
        {"tabs", repeatedLines("\tvec3\tcannot\tbe\tassigned\tto\tfloat\tat\tall", 40), true, true},
        {"wide letters", repeatedLines("WWWWWW MMMMMM WWWWWW MMMMMM WWWWWW MMMMMM", 40), true,
         true},
        {"a word of 200,000 characters", std::string(200000, 'W'), true, false},
        {"a line of 200,000 characters in words", repeatedLines(manyWords, 2), true, true},
        {"line feeds alone", std::string(5000, '\n'), true, true},
        {"carriage returns and line feeds", repeatedLines(error + "\r", 40), true, true},
    };
    RECT workArea = {};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string fitted = fitTextToScreenMessageBox(c.text);
        EXPECT_EQ(fitted != c.text, c.cut);
        EXPECT_LE(fitted.size(), MESSAGE_BOX_MAX_CHARACTERS);
        const SeenBox box = showInBox(fitted);
        ASSERT_TRUE(box.found);
        EXPECT_EQ(box.text, fitted);
        EXPECT_GE(box.frame.left, workArea.left);
        EXPECT_GE(box.frame.top, workArea.top);
        EXPECT_LE(box.frame.right, workArea.right);
        EXPECT_LE(box.frame.bottom, workArea.bottom);
        EXPECT_TRUE(box.frame.left <= box.ok.left && box.ok.right <= box.frame.right &&
                    box.frame.top <= box.ok.top && box.ok.bottom <= box.frame.bottom);
        if (c.tall) {
            EXPECT_GT(box.frame.bottom - box.frame.top, (workArea.bottom - workArea.top) * 3 / 4)
                << box.frame.top << " " << box.frame.bottom;
        }
    }
}

// What SystemParametersInfoA was asked for the non-client metrics while a patch below lives, and
// the record size it accepts for them: 0 for none, as where the fonts cannot be read at all.
std::vector<UINT> nonClientRecordSizes;
UINT acceptedRecordSize = 0;
ImportPatch* parametersPatch = nullptr;

BOOL WINAPI systemParametersOfAnotherSystem(UINT action, UINT parameter, void* data, UINT update) {
    if (action == SPI_GETNONCLIENTMETRICS) {
        const UINT size = static_cast<NONCLIENTMETRICSA*>(data)->cbSize;
        nonClientRecordSizes.push_back(size);
        if (size != acceptedRecordSize || parameter != size) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    }
    return parametersPatch->original<decltype(SystemParametersInfoA)>()(action, parameter, data,
                                                                        update);
}

class NonClientMetricsOf {
public:
    explicit NonClientMetricsOf(UINT acceptedSize) {
        nonClientRecordSizes.clear();
        acceptedRecordSize = acceptedSize;
        parametersPatch = &patch_;
    }
    ~NonClientMetricsOf() { parametersPatch = nullptr; }
    NonClientMetricsOf(const NonClientMetricsOf&) = delete;
    NonClientMetricsOf& operator=(const NonClientMetricsOf&) = delete;

    bool ready() const { return patch_.ready(); }

private:
    ImportPatch patch_{"user32.dll", "SystemParametersInfoA", systemParametersOfAnotherSystem};
};

// The record as Windows XP and Server 2003 know it ends before iPaddedBorderWidth, which Vista
// added: they refuse the larger size.
constexpr UINT XP_RECORD_SIZE = offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth);

TEST(MessageBoxTextWin32, OnWindowsXpTheMessageFontIsReadWithTheRecordXpKnows) {
    static_assert(XP_RECORD_SIZE == 340, "NONCLIENTMETRICSA without iPaddedBorderWidth");
    const std::string text = repeatedLines(
        "error: initializer of type vec3 cannot be assigned to variable of type float", 30);
    const std::string measured = fitTextToScreenMessageBox(text);
    ASSERT_NE(measured, text);

    NonClientMetricsOf windowsXp(XP_RECORD_SIZE);
    ASSERT_TRUE(windowsXp.ready());
    EXPECT_EQ(fitTextToScreenMessageBox(text), measured);
    ASSERT_FALSE(nonClientRecordSizes.empty());
    EXPECT_EQ(nonClientRecordSizes.back(), XP_RECORD_SIZE);
}

// Where the message font cannot be read at all, each start-up failure the program raises still
// shows whole, with a short compile log after a shader's.
TEST(MessageBoxTextWin32, WithoutTheMessageFontEveryStartupFailureShowsWhole) {
    RECT workArea = {};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0));
    NonClientMetricsOf unreadable(0);
    ASSERT_TRUE(unreadable.ready());
    for (const std::string& text : startupFailureTexts()) {
        SCOPED_TRACE(text);
        nonClientRecordSizes.clear();
        const std::string fitted = fitTextToScreenMessageBox(text);
        EXPECT_FALSE(nonClientRecordSizes.empty()); // the font was asked for, and refused
        EXPECT_EQ(fitted, text);
        const SeenBox box = showInBox(fitted);
        ASSERT_TRUE(box.found);
        EXPECT_EQ(box.text, text);
        EXPECT_GE(box.frame.top, workArea.top);
        EXPECT_LE(box.frame.bottom, workArea.bottom);
    }
}

} // namespace
