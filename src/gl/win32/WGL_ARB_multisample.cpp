#include "gl/win32/WGL_ARB_multisample.h"

#include "base/check.h"
#include "gl/multisample_search.h"
#include "gl/win32/opengl.h"
#include "gl/win32/pixel_format_descriptor.h"
#include "scene/demo_state.h"

PfnChoosePixelFormatARB pfnChoosePixelFormatARB = nullptr;

namespace {

constexpr const char* DUMMY_WINDOW_CLASS = "DummyGLWindowClass";

// What the search's hidden window holds. Zero outside a search; destroyDummyWindow, which runs
// after every search, leaves it so.
struct DummyWindow {
    WNDCLASSEXA windowClass;
    HWND window;
    HDC deviceContext; // taken and released by dummyWindowProc
    HGLRC renderingContext;
    bool quitPending; // its WM_DESTROY posted a quit message not yet consumed
};

DummyWindow dummy = {};

// True when wglChoosePixelFormatARB can be called, looking it up on the first request.
bool resolveChoosePixelFormat() {
    if (!pfnChoosePixelFormatARB) {
        pfnChoosePixelFormatARB =
            lookUpEntryPoint<PfnChoosePixelFormatARB>("wglChoosePixelFormatARB");
    }
    // A driver without WGL_ARB_pixel_format is no reason to stop: the main window falls back to
    // an ordinary pixel format.
    return VANTOREL_CHECK(pfnChoosePixelFormatARB != 0, "WGL_ARB_multisample",
                          CheckFailure::Continue);
}

// One request for the best format matching `attributes`, on the hidden window.
PixelFormatReply askDriver(const MultisampleAttributes& attributes) {
    PixelFormatReply reply;
    if (!resolveChoosePixelFormat()) {
        return reply;
    }
    UINT count = 0;
    reply.asked = true;
    reply.result = pfnChoosePixelFormatARB(dummy.deviceContext, attributes.data(), nullptr, 1,
                                           &reply.format, &count);
    reply.count = count;
    return reply;
}

// Dispatches the thread's messages until the hidden window's quit message arrives.
void pumpUntilQuit() {
    MSG message;
    BOOL result;
    // GetMessageA gives -1 on an error; that ends the pump as well rather than spinning on it.
    while ((result = GetMessageA(&message, nullptr, 0, 0)) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (result == 0) {
        dummy.quitPending = false;
    }
}

// NOTE: when the hidden window's creation fails after its WM_CREATE, the system destroys it before
// a handle is ever recorded, and its WM_DESTROY still posts the quit message. Left in the queue,
// that message would end the main message loop on its first pass, so it is removed here.
void discardDummyQuit() {
    if (dummy.quitPending) {
        MSG message;
        PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        dummy.quitPending = false;
    }
}

// Makes no context current, deletes the hidden context and releases the device context.
void releaseDummyContexts(HWND window) {
    if (!dummy.deviceContext) {
        return;
    }
    if (dummy.renderingContext) {
        wglMakeCurrent(dummy.deviceContext, nullptr);
        wglDeleteContext(dummy.renderingContext);
        dummy.renderingContext = nullptr;
    }
    ReleaseDC(window, dummy.deviceContext);
    dummy.deviceContext = nullptr;
}

} // namespace

void findMultisamplePixelFormat(int& pixelFormat) {
    pixelFormat = 0;
    demoState.msaaSamples = 1;
    if (createDummyWindow()) {
        const MultisampleChoice choice = searchMultisamplePixelFormat(askDriver);
        pixelFormat = choice.pixelFormat;
        demoState.msaaSamples = choice.samples;
    }
    destroyDummyWindow();
}

bool createDummyWindow() {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA& windowClass = dummy.windowClass;
    windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = dummyWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = DUMMY_WINDOW_CLASS;
    if (!RegisterClassExA(&windowClass)) {
        return false;
    }
    // Never shown: it exists only to carry a context.
    dummy.window = CreateWindowExA(0, DUMMY_WINDOW_CLASS, "", WS_OVERLAPPEDWINDOW, 0, 0, 0, 0,
                                   nullptr, nullptr, instance, nullptr);
    if (!dummy.window) {
        return false;
    }
    // ChoosePixelFormat's 0 for "nothing suitable" makes SetPixelFormat fail.
    const PIXELFORMATDESCRIPTOR descriptor = pixelFormatDescriptor(DUMMY_WINDOW_PIXEL_FORMAT_FLAGS);
    const int format = ChoosePixelFormat(dummy.deviceContext, &descriptor);
    if (!SetPixelFormat(dummy.deviceContext, format, &descriptor)) {
        return false;
    }
    dummy.renderingContext = wglCreateContext(dummy.deviceContext);
    if (!dummy.renderingContext) {
        return false;
    }
    return wglMakeCurrent(dummy.deviceContext, dummy.renderingContext) != FALSE;
}

void destroyDummyWindow() {
    // Closing through the queue lets the default WM_CLOSE handling destroy the window; its
    // WM_DESTROY releases the contexts and posts the quit message that ends the pump, so the
    // main message loop never sees it.
    if (dummy.window) {
        if (PostMessageA(dummy.window, WM_CLOSE, 0, 0)) {
            pumpUntilQuit();
        } else {
            DestroyWindow(dummy.window); // a full queue: its quit message is discarded below
        }
    }
    discardDummyQuit();
    UnregisterClassA(DUMMY_WINDOW_CLASS, GetModuleHandleA(nullptr));
    // The window is gone and its WM_DESTROY has released both contexts: nothing is left to hold.
    dummy = DummyWindow{};
}

LRESULT CALLBACK dummyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        dummy.deviceContext = GetDC(window);
        if (!dummy.deviceContext) {
            return -1; // fails the window's creation
        }
        break;
    case WM_DESTROY:
        releaseDummyContexts(window);
        PostQuitMessage(0);
        dummy.quitPending = true;
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
