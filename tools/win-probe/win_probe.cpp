// win-probe: looks at the Win32 side of a running program for the end-to-end tests and the
// screenshot tool, which see only the X display from the outside. Runs under Wine in the same
// prefix as the program.
//
//   win-probe window CLASS TIMEOUT_MS   waits for a visible window of CLASS; prints its properties
//   win-probe nowindow CLASS            succeeds when no window of CLASS exists
//   win-probe msgbox TIMEOUT_MS [CLASS] waits for a message box; prints it (its text, its frame,
//                                       its OK button, its text's rect, the work area, and whether
//                                       a visible window of CLASS exists meanwhile) and presses OK
//   win-probe msgbox-open TIMEOUT_MS    the same, but leaves the box open for the test to close
//   win-probe close CLASS               sends the window the close-box command (SC_CLOSE)
//   win-probe focus SECONDS             shows a window of its own that takes the activation, until
//                                       SECONDS have passed or the window is closed
//   win-probe dpi CLASS                 prints the screen's LOGPIXELSY and the DPI awareness of the
//                                       window of CLASS
//   win-probe fontcell LFHEIGHT         prints the line height of the overlay's font request at
//                                       LFHEIGHT (tmHeight plus tmExternalLeading)
//
// Properties are printed one per line as key=value; texts escape line feeds as \n. Rectangles are
// left,top,right,bottom on the screen.

#include "font/font_atlas_layout.h"
#include "scene/overlay_look.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string escaped(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') {
            out += "\\n";
        } else if (*p == '\r') {
            out += "\\r";
        } else if (*p == '\\') {
            out += "\\\\";
        } else {
            out += *p;
        }
    }
    return out;
}

HWND waitForVisibleWindow(const char* className, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        HWND window = FindWindowA(className, nullptr);
        if (window && IsWindowVisible(window)) {
            return window;
        }
        if (GetTickCount() - start > timeoutMs) {
            return nullptr;
        }
        Sleep(50);
    }
}

int printWindow(const char* className, DWORD timeoutMs) {
    HWND window = waitForVisibleWindow(className, timeoutMs);
    if (!window) {
        std::printf("found=0\n");
        return 1;
    }
    char title[256] = {};
    GetWindowTextA(window, title, sizeof title);
    RECT frame = {};
    GetWindowRect(window, &frame);
    RECT client = {};
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    std::printf("found=1\n");
    std::printf("title=%s\n", escaped(title).c_str());
    std::printf("style=0x%08lX\n", static_cast<unsigned long>(GetWindowLongA(window, GWL_STYLE)));
    std::printf("exstyle=0x%08lX\n",
                static_cast<unsigned long>(GetWindowLongA(window, GWL_EXSTYLE)));
    std::printf("frame=%ld,%ld,%ld,%ld\n", frame.left, frame.top, frame.right, frame.bottom);
    std::printf("client=%ld,%ld,%ld,%ld\n", origin.x, origin.y, origin.x + client.right,
                origin.y + client.bottom);
    std::printf("iconic=%d\n", IsIconic(window) ? 1 : 0);
    std::printf("foreground=%d\n", GetForegroundWindow() == window ? 1 : 0);
    std::printf("topmost=%d\n", (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) ? 1 : 0);
    std::printf("pid=%lu\n", static_cast<unsigned long>(processId));
    return 0;
}

void printRect(const char* key, HWND window) {
    RECT bounds = {};
    GetWindowRect(window, &bounds);
    std::printf("%s=%ld,%ld,%ld,%ld\n", key, bounds.left, bounds.top, bounds.right, bounds.bottom);
}

struct BoxSearch {
    HWND found;
};

BOOL CALLBACK findMessageBox(HWND window, LPARAM parameter) {
    char className[32] = {};
    GetClassNameA(window, className, sizeof className);
    if (lstrcmpA(className, "#32770") == 0 && GetDlgItem(window, 0xFFFF) != nullptr &&
        IsWindowVisible(window)) {
        reinterpret_cast<BoxSearch*>(parameter)->found = window;
        return FALSE;
    }
    return TRUE;
}

int answerMessageBox(DWORD timeoutMs, const char* alsoLookFor, bool pressOk) {
    const DWORD start = GetTickCount();
    BoxSearch search = {nullptr};
    while (!search.found) {
        EnumWindows(findMessageBox, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            break;
        }
        if (GetTickCount() - start > timeoutMs) {
            std::printf("found=0\n");
            return 1;
        }
        Sleep(50);
    }
    char caption[256] = {};
    GetWindowTextA(search.found, caption, sizeof caption);
    // The whole text, however long: a box holds up to 65,535 characters.
    const HWND textControl = GetDlgItem(search.found, 0xFFFF);
    std::string text(static_cast<std::string::size_type>(GetWindowTextLengthA(textControl)) + 1,
                     '\0');
    text.resize(static_cast<std::string::size_type>(
        GetWindowTextA(textControl, &text[0], static_cast<int>(text.size()))));
    std::printf("found=1\n");
    std::printf("caption=%s\n", escaped(caption).c_str());
    std::printf("text=%s\n", escaped(text.c_str()).c_str());
    std::printf("owner=%d\n", GetWindow(search.found, GW_OWNER) != nullptr ? 1 : 0);
    printRect("frame", search.found);
    printRect("ok", GetDlgItem(search.found, IDOK));
    printRect("textrect", textControl);
    RECT workArea = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
    std::printf("workarea=%ld,%ld,%ld,%ld\n", workArea.left, workArea.top, workArea.right,
                workArea.bottom);
    if (alsoLookFor) {
        HWND other = FindWindowA(alsoLookFor, nullptr);
        std::printf("classvisible=%d\n", other && IsWindowVisible(other) ? 1 : 0);
    }
    std::fflush(stdout);
    if (pressOk) {
        PostMessageA(search.found, WM_COMMAND, IDOK, 0);
    }
    return 0;
}

int closeWindow(const char* className) {
    HWND window = FindWindowA(className, nullptr);
    if (!window) {
        return 1;
    }
    PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
}

int takeFocus(int seconds) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "VantorelFocusThief";
    RegisterClassExA(&windowClass);
    HWND window =
        CreateWindowExA(0, windowClass.lpszClassName, "Focus thief", WS_POPUP | WS_VISIBLE, 0, 0,
                        200, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
    SetForegroundWindow(window);
    SetActiveWindow(window);
    std::printf("shown=1\n");
    std::fflush(stdout);
    const DWORD end = GetTickCount() + static_cast<DWORD>(seconds) * 1000;
    while (GetTickCount() < end && IsWindow(window)) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&message);
        }
        Sleep(20);
    }
    return 0;
}

// A function of user32 looked up by name, null where this Windows lacks it. Through void(*)(),
// which converts to any other function pointer type without a warning.
template <typename Function>
Function userFunction(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("user32.dll"), name)));
}

// The screen's LOGPIXELSY as this (DPI-aware) probe sees it, and the DPI awareness the thread of
// the window of CLASS had when it created the window: 0 unaware, 1 system, 2 per monitor.
// Looked up at run time: the awareness calls are Windows 10's.
int printDpi(const char* className) {
    HWND window = FindWindowA(className, nullptr);
    const auto windowContext = userFunction<HANDLE(WINAPI*)(HWND)>("GetWindowDpiAwarenessContext");
    const auto contextAwareness =
        userFunction<int(WINAPI*)(HANDLE)>("GetAwarenessFromDpiAwarenessContext");
    const HDC screen = GetDC(nullptr);
    if (!window || !windowContext || !contextAwareness || !screen) {
        if (screen) {
            ReleaseDC(nullptr, screen);
        }
        std::printf("found=0\n");
        return 1;
    }
    std::printf("found=1\n");
    std::printf("logpixelsy=%d\n", GetDeviceCaps(screen, LOGPIXELSY));
    std::printf("awareness=%d\n", contextAwareness(windowContext(window)));
    ReleaseDC(nullptr, screen);
    return 0;
}

int printFontCell(int lfHeight) {
    LOGFONTA logFont;
    fillFontRequest(logFont, OVERLAY_FONT_FACE, lfHeight, CLEARTYPE_FONT_QUALITY);
    const HFONT font = CreateFontIndirectA(&logFont);
    const HDC screen = GetDC(nullptr);
    if (!font || !screen) {
        if (font) {
            DeleteObject(font);
        }
        if (screen) {
            ReleaseDC(nullptr, screen);
        }
        return 1;
    }
    const HGDIOBJ previous = SelectObject(screen, font);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(screen, &metrics);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    std::printf("cell=%ld\n", metrics.tmHeight + metrics.tmExternalLeading);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Coordinates in the display's own pixels, like the program's, wherever Windows would
    // otherwise scale them for a program unaware of the DPI.
    SetProcessDPIAware();
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "window" && argc == 4) {
        return printWindow(argv[2], static_cast<DWORD>(std::atoi(argv[3])));
    }
    if (command == "nowindow" && argc == 3) {
        return FindWindowA(argv[2], nullptr) == nullptr ? 0 : 1;
    }
    if (command == "msgbox" && (argc == 3 || argc == 4)) {
        return answerMessageBox(static_cast<DWORD>(std::atoi(argv[2])),
                                argc == 4 ? argv[3] : nullptr, true);
    }
    if (command == "msgbox-open" && argc == 3) {
        return answerMessageBox(static_cast<DWORD>(std::atoi(argv[2])), nullptr, false);
    }
    if (command == "close" && argc == 3) {
        return closeWindow(argv[2]);
    }
    if (command == "focus" && argc == 3) {
        return takeFocus(std::atoi(argv[2]));
    }
    if (command == "dpi" && argc == 3) {
        return printDpi(argv[2]);
    }
    if (command == "fontcell" && argc == 3) {
        return printFontCell(std::atoi(argv[2]));
    }
    std::fprintf(
        stderr,
        "usage: win-probe window|nowindow|msgbox|msgbox-open|close|focus|dpi|fontcell ...\n");
    return 2;
}
