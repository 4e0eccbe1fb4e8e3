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
//   win-probe minimise CLASS            sends the window the minimise-box command (SC_MINIMIZE)
//   win-probe focus SECONDS             shows a window of its own that takes the activation, until
//                                       SECONDS have passed or the window is closed
//   win-probe dpi CLASS                 prints the screen's LOGPIXELSY and the DPI awareness of the
//                                       window of CLASS
//   win-probe fontcell FACE LFHEIGHT    prints the line height of a font request for FACE at
//                                       LFHEIGHT as the overlay makes it (tmHeight plus
//                                       tmExternalLeading)
//   win-probe glyphs FACE LFHEIGHT QUALITY
//                                       draws a font request for FACE at LFHEIGHT and QUALITY into
//                                       a glyph grid as the program does, and prints each
//                                       character's cell: its width and its pixels' grey values
//   win-probe driver                    prints what the OpenGL driver of this environment offers:
//                                       its version and renderer strings, the GLSL versions it
//                                       links, the anisotropic filtering limit and the sample
//                                       counts it grants a multisampled window format; and the
//                                       system version told to a program with the demo's
//                                       manifest, which the probe carries
//
// Properties are printed one per line as key=value; texts escape line feeds as \n. Rectangles are
// left,top,right,bottom on the screen. The last line is always exit=STATUS, so a run that printed
// nothing never started, and the Wine runner may start it once more.

#include "font/font_atlas_layout.h"
#include "gl/multisample_search.h"

#include <windows.h>

#include <GL/gl.h>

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

// Posts a window-menu command to the window of `className`, as its title bar's box does.
int sendSystemCommand(const char* className, WPARAM command) {
    HWND window = FindWindowA(className, nullptr);
    if (!window) {
        return 1;
    }
    PostMessageA(window, WM_SYSCOMMAND, command, 0);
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
    // The screen as a program of the same awareness as the demo sees it, to set beside the
    // display's own pixels.
    std::printf("screen=%d,%d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    ReleaseDC(nullptr, screen);
    return 0;
}

int printFontCell(const char* face, int lfHeight) {
    LOGFONTA logFont;
    fillFontRequest(logFont, face, lfHeight, CLEARTYPE_FONT_QUALITY);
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

// The grey value of each pixel of a glyph grid drawn as the program draws its atlas: every
// character white on black at the top-left corner of its cell, the cell as wide as the widest
// character and as high as a line. What lies in a character's cell left of its width is what the
// program's text shows of it, overhangs of a neighbour included, so the grid is drawn whole.
int printGlyphs(const char* face, int lfHeight, int quality) {
    LOGFONTA logFont;
    fillFontRequest(logFont, face, lfHeight, static_cast<std::uint8_t>(quality));
    const HFONT font = CreateFontIndirectA(&logFont);
    const HDC memory = CreateCompatibleDC(nullptr);
    if (!font || !memory) {
        if (font) {
            DeleteObject(font);
        }
        if (memory) {
            DeleteDC(memory);
        }
        return 1;
    }
    const HGDIOBJ previousFont = SelectObject(memory, font);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(memory, &metrics);
    const std::int32_t cellHeight = metrics.tmHeight + metrics.tmExternalLeading;
    Glyph glyphs[GLYPH_COUNT] = {};
    for (std::int32_t index = 0; index < GLYPH_COUNT; ++index) {
        const char character = static_cast<char>(CHAR_FIRST + index);
        SIZE extent = {};
        GetTextExtentPoint32A(memory, &character, 1, &extent);
        glyphs[index].width = extent.cx;
    }
    const std::int32_t cellWidth = summarizeWidths(glyphs).cellWidth;
    const std::int32_t width = atlasSide(cellWidth);
    const std::int32_t height = atlasSide(cellHeight);

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || width == 0 || height == 0) {
        if (bitmap) {
            DeleteObject(bitmap);
        }
        SelectObject(memory, previousFont);
        DeleteObject(font);
        DeleteDC(memory);
        return 1;
    }
    const HGDIOBJ previousBitmap = SelectObject(memory, bitmap);
    RECT whole = {0, 0, width, height};
    FillRect(memory, &whole, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetTextColor(memory, RGB(255, 255, 255));
    SetBkMode(memory, TRANSPARENT);
    for (std::int32_t index = 0; index < GLYPH_COUNT; ++index) {
        const char character = static_cast<char>(CHAR_FIRST + index);
        const GridCell cell = gridCellOf(index);
        TextOutA(memory, cell.column * cellWidth, cell.row * cellHeight, &character, 1);
    }
    GdiFlush();

    // One line per character: its code, its width, then its rows top to bottom, each pixel as
    // the hex digits of its blue, green and red bytes.
    std::printf("cell=%ld\n", static_cast<long>(cellHeight));
    const auto* pixels = static_cast<const std::uint8_t*>(bits);
    for (std::int32_t index = 0; index < GLYPH_COUNT; ++index) {
        const GridCell cell = gridCellOf(index);
        std::printf("glyph%ld=%ld,", static_cast<long>(CHAR_FIRST + index),
                    static_cast<long>(glyphs[index].width));
        for (std::int32_t y = 0; y < cellHeight; ++y) {
            for (std::int32_t x = 0; x < glyphs[index].width; ++x) {
                const std::uint8_t* pixel = pixels + 4 * ((cell.row * cellHeight + y) * width +
                                                          cell.column * cellWidth + x);
                std::printf("%02x%02x%02x", pixel[0], pixel[1], pixel[2]);
            }
        }
        std::printf("\n");
    }
    SelectObject(memory, previousBitmap);
    SelectObject(memory, previousFont);
    DeleteObject(bitmap);
    DeleteObject(font);
    DeleteDC(memory);
    return 0;
}

using PfnChoosePixelFormatARB = BOOL(WINAPI*)(HDC, const int*, const FLOAT*, UINT, int*, UINT*);
constexpr GLenum MAX_TEXTURE_MAX_ANISOTROPY = 0x84FF;
constexpr GLenum FRAGMENT_SHADER = 0x8B30;
constexpr GLenum VERTEX_SHADER = 0x8B31;
constexpr GLenum LINK_STATUS = 0x8B82;

template <typename Function>
Function glFunction(const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(wglGetProcAddress(name)));
}

// The GLSL versions among 1.10, 1.20 and 1.30 in which the driver compiles and links a program
// of a vertex and a fragment shader, comma-separated. NOTE: with its version overridden to 1.10,
// Mesa 22.3 gives no shading language version string at all, and it compiles a shader declaring
// a newer version but refuses to link it, so only a link tells.
std::string glslVersionsLinked() {
    using GLchar = char;
    const auto createShader = glFunction<GLuint(APIENTRY*)(GLenum)>("glCreateShader");
    const auto shaderSource =
        glFunction<void(APIENTRY*)(GLuint, GLsizei, const GLchar* const*, const GLint*)>(
            "glShaderSource");
    const auto compileShader = glFunction<void(APIENTRY*)(GLuint)>("glCompileShader");
    const auto deleteShader = glFunction<void(APIENTRY*)(GLuint)>("glDeleteShader");
    const auto createProgram = glFunction<GLuint(APIENTRY*)()>("glCreateProgram");
    const auto attachShader = glFunction<void(APIENTRY*)(GLuint, GLuint)>("glAttachShader");
    const auto linkProgram = glFunction<void(APIENTRY*)(GLuint)>("glLinkProgram");
    const auto getProgramiv = glFunction<void(APIENTRY*)(GLuint, GLenum, GLint*)>("glGetProgramiv");
    const auto deleteProgram = glFunction<void(APIENTRY*)(GLuint)>("glDeleteProgram");
    if (!createShader || !shaderSource || !compileShader || !deleteShader || !createProgram ||
        !attachShader || !linkProgram || !getProgramiv || !deleteProgram) {
        return "";
    }
    const auto shaderOf = [&](GLenum type, const std::string& source) {
        const GLuint shader = createShader(type);
        if (shader != 0) {
            const GLchar* text = source.c_str();
            shaderSource(shader, 1, &text, nullptr);
            compileShader(shader);
        }
        return shader;
    };
    std::string linked;
    for (const char* version : {"110", "120", "130"}) {
        const std::string declaration = std::string("#version ") + version + "\n";
        const GLuint vertex =
            shaderOf(VERTEX_SHADER, declaration + "void main() { gl_Position = gl_Vertex; }\n");
        const GLuint fragment =
            shaderOf(FRAGMENT_SHADER, declaration + "void main() { gl_FragColor = vec4(1.0); }\n");
        const GLuint program = createProgram();
        GLint status = 0;
        if (vertex != 0 && fragment != 0 && program != 0) {
            attachShader(program, vertex);
            attachShader(program, fragment);
            linkProgram(program);
            getProgramiv(program, LINK_STATUS, &status);
        }
        // Deleting 0 is ignored, and attached shaders go with their program.
        deleteProgram(program);
        deleteShader(vertex);
        deleteShader(fragment);
        if (status) {
            linked += (linked.empty() ? "" : ",") + std::string(version);
        }
    }
    return linked;
}

const char* glText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

// What the driver offers, asked under a context of a hidden window of its own: the program's
// own answers are read from its window, and these are what it should have found.
void printDriverOffer(HDC dc) {
    std::printf("version=%s\n", escaped(glText(GL_VERSION)).c_str());
    std::printf("glsl=%s\n", glslVersionsLinked().c_str());
    std::printf("renderer=%s\n", escaped(glText(GL_RENDERER)).c_str());
    // Whole names: the extension string is a list of names separated by spaces.
    const std::string extensions = std::string(" ") + glText(GL_EXTENSIONS) + " ";
    const bool anisotropic =
        extensions.find(" GL_EXT_texture_filter_anisotropic ") != std::string::npos;
    GLint limit = 0;
    if (anisotropic) {
        glGetIntegerv(MAX_TEXTURE_MAX_ANISOTROPY, &limit);
    }
    std::printf("anisotropic=%d\n", anisotropic ? 1 : 0);
    std::printf("maxanisotropy=%ld\n", static_cast<long>(limit));

    const auto choose = glFunction<PfnChoosePixelFormatARB>("wglChoosePixelFormatARB");
    std::string granted;
    for (int samples = MULTISAMPLE_MAX_SAMPLES; choose && samples > 0; samples /= 2) {
        const MultisampleAttributes attributes = multisampleAttributes(samples);
        PixelFormatReply reply;
        reply.asked = true;
        reply.result = choose(dc, attributes.data(), nullptr, 1, &reply.format, &reply.count);
        if (replyNamesFormat(reply)) {
            granted += (granted.empty() ? "" : ",") + std::to_string(samples);
        }
    }
    std::printf("choosepixelformatarb=%d\n", choose ? 1 : 0);
    std::printf("samples=%s\n", granted.c_str());
}

// NOTE: GetVersionExA is marked deprecated in some headers; here it is what is being looked at.
#if defined(_MSC_VER)
#pragma warning(push)
#pragma warning(disable : 4996)
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
void printSystemVersion() {
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    if (GetVersionExA(&version)) {
        std::printf("system=%lu.%lu\n", version.dwMajorVersion, version.dwMinorVersion);
    }
}
#if defined(_MSC_VER)
#pragma warning(pop)
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

int printDriver() {
    printSystemVersion();
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "VantorelDriverProbe";
    if (!RegisterClassExA(&windowClass)) {
        return 1;
    }
    const HWND window = CreateWindowExA(0, windowClass.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0,
                                        16, 16, nullptr, nullptr, windowClass.hInstance, nullptr);
    const HDC dc = window ? GetDC(window) : nullptr;
    PIXELFORMATDESCRIPTOR descriptor = {};
    descriptor.nSize = sizeof descriptor;
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    descriptor.cColorBits = 24;
    descriptor.cDepthBits = 16;
    const bool formatSet =
        dc && SetPixelFormat(dc, ChoosePixelFormat(dc, &descriptor), &descriptor);
    const HGLRC context = formatSet ? wglCreateContext(dc) : nullptr;
    const bool current = context && wglMakeCurrent(dc, context);
    if (current) {
        printDriverOffer(dc);
        wglMakeCurrent(nullptr, nullptr);
    }
    if (context) {
        wglDeleteContext(context);
    }
    if (dc) {
        ReleaseDC(window, dc);
    }
    if (window) {
        DestroyWindow(window);
    }
    UnregisterClassA(windowClass.lpszClassName, windowClass.hInstance);
    return current ? 0 : 1;
}

int runCommand(int argc, char** argv) {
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
        return sendSystemCommand(argv[2], SC_CLOSE);
    }
    if (command == "minimise" && argc == 3) {
        return sendSystemCommand(argv[2], SC_MINIMIZE);
    }
    if (command == "focus" && argc == 3) {
        return takeFocus(std::atoi(argv[2]));
    }
    if (command == "dpi" && argc == 3) {
        return printDpi(argv[2]);
    }
    if (command == "fontcell" && argc == 4) {
        return printFontCell(argv[2], std::atoi(argv[3]));
    }
    if (command == "glyphs" && argc == 5) {
        return printGlyphs(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    }
    if (command == "driver" && argc == 2) {
        return printDriver();
    }
    std::fprintf(stderr, "usage: win-probe window|nowindow|msgbox|msgbox-open|close|minimise|"
                         "focus|dpi|fontcell|glyphs|driver ...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Coordinates in the display's own pixels, like the program's, wherever Windows would
    // otherwise scale them for a program unaware of the DPI.
    SetProcessDPIAware();
    const int status = runCommand(argc, argv);
    std::printf("exit=%d\n", status);
    return status;
}
