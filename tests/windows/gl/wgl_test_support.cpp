#include "wgl_test_support.h"

#include "gl/win32/WGL_ARB_multisample.h"
#include "gl_test_context.h"
#include "test_window.h"

#include <cstring>

std::vector<ChooseRequest> chooseRequests;

namespace {

// Fills in only what is known before an answer exists; result, format and count keep their
// defaults for the caller to set.
ChooseRequest describeRequest(HDC deviceContext, const int* integerAttributes,
                              const FLOAT* floatAttributes, UINT maxFormats) {
    ChooseRequest request;
    // Reads name and value pairs, at most 32 of them, so a list without a terminator still ends
    // the loop. The terminating name is stored with its value before the break. A null list leaves
    // attributes empty.
    for (int i = 0; integerAttributes && i < 64; i += 2) {
        request.attributes.push_back(integerAttributes[i]);
        request.attributes.push_back(integerAttributes[i + 1]);
        if (integerAttributes[i] == 0) {
            break;
        }
    }
    request.noFloatList = floatAttributes == nullptr;
    request.maxFormats = maxFormats;
    // A device context that belongs to no window gives null here; className then stays empty and
    // the window counts as not visible.
    const HWND window = WindowFromDC(deviceContext);
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    request.windowClass = className;
    request.windowVisible = IsWindowVisible(window) != FALSE;
    // The context check matters because wglGetCurrentDC gives null when nothing is current, which
    // would otherwise equal a null deviceContext.
    request.onCurrentContext =
        wglGetCurrentContext() != nullptr && wglGetCurrentDC() == deviceContext;
    return request;
}

// Whether the space-separated list `names` holds `name` as a whole word.
bool hasExtension(const char* names, const char* name) {
    const size_t length = std::strlen(name);
    // A hit inside a longer name is passed over and the search resumes one character on: in
    // "WGL_ARB_multisample_x WGL_ARB_multisample" the first hit is followed by '_', the second by
    // the end of the string. Testing at == names first keeps at[-1] from reading before the list.
    for (const char* at = std::strstr(names, name); at; at = std::strstr(at + 1, name)) {
        if ((at == names || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) {
            return true;
        }
    }
    return false;
}

} // namespace

constexpr const char* COMMON_DC_CLASS = "VantorelCommonDcWindow";

CommonDcWindow::CommonDcWindow() {
    // The zeroed style has neither CS_OWNDC nor CS_CLASSDC, which is what makes the window's
    // device contexts come from the system's cache.
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = COMMON_DC_CLASS;
    RegisterClassExA(&windowClass);
    window_ = CreateWindowExA(0, COMMON_DC_CLASS, "Vantorel test", WS_OVERLAPPEDWINDOW, 0, 0, 320,
                              240, nullptr, nullptr, windowClass.hInstance, nullptr);
}

CommonDcWindow::~CommonDcWindow() {
    // The window has to go first, since Windows refuses to unregister a class that still has
    // windows.
    if (window_) {
        DestroyWindow(window_);
        pumpPendingMessages();
    }
    UnregisterClassA(COMMON_DC_CLASS, GetModuleHandleA(nullptr));
}

BOOL WINAPI recordingChoosePixelFormat(HDC deviceContext, const int* integerAttributes,
                                       const FLOAT* floatAttributes, UINT maxFormats, int* formats,
                                       UINT* formatCount) {
    ChooseRequest request =
        describeRequest(deviceContext, integerAttributes, floatAttributes, maxFormats);
    // Looked up on every call, because the address WGL returns belongs to the current context's
    // pixel format and may differ for another one.
    const auto driver = reinterpret_cast<PfnChoosePixelFormatARB>(
        reinterpret_cast<void (*)()>(wglGetProcAddress("wglChoosePixelFormatARB")));
    request.result = driver ? driver(deviceContext, integerAttributes, floatAttributes, maxFormats,
                                     formats, formatCount)
                            : FALSE;
    // Only the first format is kept. If the driver wrote none, this is whatever the caller's
    // variable held before, so read it together with count.
    request.format = formats ? *formats : 0;
    request.count = formatCount ? *formatCount : 0;
    chooseRequests.push_back(request);
    return request.result;
}

// Returns TRUE with a count of 0, meaning the call worked but no format matched. The stored record
// keeps the default FALSE in result.
BOOL WINAPI refusingChoosePixelFormat(HDC deviceContext, const int* integerAttributes,
                                      const FLOAT* floatAttributes, UINT maxFormats, int*,
                                      UINT* formatCount) {
    chooseRequests.push_back(
        describeRequest(deviceContext, integerAttributes, floatAttributes, maxFormats));
    *formatCount = 0;
    return TRUE;
}

std::vector<int> samplesRequested() {
    std::vector<int> samples;
    for (const ChooseRequest& request : chooseRequests) {
        // Steps over whole pairs so that a value equal to 0x2042 is not taken for the name:
        // {0x2041, 1, 0x2042, 4, 0, 0} yields 4. A request without the attribute adds nothing, so
        // the result can be shorter than chooseRequests.
        for (size_t i = 0; i + 1 < request.attributes.size(); i += 2) {
            if (request.attributes[i] == 0x2042) { // WGL_SAMPLES_ARB
                samples.push_back(request.attributes[i + 1]);
            }
        }
    }
    return samples;
}

bool quitMessagePending() {
    MSG message;
    // PM_NOREMOVE leaves the message queued, so asking does not swallow the quit.
    return PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
}

HWND findDummyWindow() {
    // Test programs run side by side on one desktop, so only this process's windows count.
    HWND window = nullptr;
    // Passing the previous hit back in continues the search after it; a null parent means
    // top-level windows.
    while ((window = FindWindowExA(nullptr, window, "DummyGLWindowClass", nullptr)) != nullptr) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == GetCurrentProcessId()) {
            return window;
        }
    }
    return nullptr;
}

bool dummyWindowExists() {
    return findDummyWindow() != nullptr;
}

// A class outlives its windows until it is unregistered, so this can be true while
// dummyWindowExists is false.
bool dummyWindowClassRegistered() {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    return GetClassInfoExA(GetModuleHandleA(nullptr), "DummyGLWindowClass", &windowClass) != FALSE;
}

int pixelFormatAttribute(HDC deviceContext, int format, int attribute) {
    using GetPixelFormatAttribiv = BOOL(WINAPI*)(HDC, int, int, UINT, const int*, int*);
    const auto query = reinterpret_cast<GetPixelFormatAttribiv>(
        reinterpret_cast<void (*)()>(wglGetProcAddress("wglGetPixelFormatAttribivARB")));
    int value = -1;
    // Asks for one attribute on layer plane 0, the main plane.
    if (!query || !query(deviceContext, format, 0, 1, &attribute, &value)) {
        return -1;
    }
    return value;
}

// Each early return sets failure. An empty failure with offered false is therefore a real answer:
// the driver was asked and has no such format.
MultisampleOffer driverMultisampleOffer() {
    MultisampleOffer offer;
    const GlTestContext context;
    if (!context.ready()) {
        offer.failure = "no OpenGL context could be made and made current to ask the driver "
                        "(GetLastError " +
                        std::to_string(GetLastError()) + ")";
        return offer;
    }
    using GetExtensionsString = const char*(WINAPI*)(HDC);
    const auto extensions = reinterpret_cast<GetExtensionsString>(
        reinterpret_cast<void (*)()>(wglGetProcAddress("wglGetExtensionsStringARB")));
    const char* const names = extensions ? extensions(context.deviceContext()) : nullptr;
    if (!names) {
        offer.failure = "the driver gives no WGL extension string (wglGetExtensionsStringARB)";
        return offer;
    }
    if (!hasExtension(names, "WGL_ARB_multisample")) {
        offer.failure = std::string("the driver does not name WGL_ARB_multisample: ") + names;
        return offer;
    }
    using ChoosePixelFormat = BOOL(WINAPI*)(HDC, const int*, const FLOAT*, UINT, int*, UINT*);
    const auto choose = reinterpret_cast<ChoosePixelFormat>(
        reinterpret_cast<void (*)()>(wglGetProcAddress("wglChoosePixelFormatARB")));
    if (!choose) {
        offer.failure = "the driver has no wglChoosePixelFormatARB";
        return offer;
    }
    // WGL_ARB_pixel_format's and WGL_ARB_multisample's names; WGL_SAMPLES_ARB is a minimum.
    const int attributes[] = {0x2001, 1,      // WGL_DRAW_TO_WINDOW_ARB
                              0x2003, 0x2027, // WGL_ACCELERATION_ARB, WGL_FULL_ACCELERATION_ARB
                              0x2014, 24,     // WGL_COLOR_BITS_ARB
                              0x201B, 8,      // WGL_ALPHA_BITS_ARB
                              0x2022, 24,     // WGL_DEPTH_BITS_ARB
                              0x2023, 8,      // WGL_STENCIL_BITS_ARB
                              0x2011, 1,      // WGL_DOUBLE_BUFFER_ARB
                              0x2041, 1,      // WGL_SAMPLE_BUFFERS_ARB
                              0x2042, 2,      // WGL_SAMPLES_ARB
                              0,      0};
    int format = 0;
    UINT count = 0;
    // Room for one format is enough, as only the existence of a match matters.
    if (!choose(context.deviceContext(), attributes, nullptr, 1, &format, &count)) {
        offer.failure =
            "wglChoosePixelFormatARB failed (GetLastError " + std::to_string(GetLastError()) + ")";
        return offer;
    }
    offer.offered = count > 0;
    return offer;
}
