#include "gl/win32/WGL_ARB_multisample.h"

#include "base/check.h"
#include "gl/multisample_search.h"
#include "gl/win32/opengl.h"
#include "gl/win32/pixel_format_descriptor.h"
#include "scene/demo_state.h"

PfnChoosePixelFormatARB pfnChoosePixelFormatARB = nullptr;

namespace {

constexpr const char* DUMMY_WINDOW_CLASS = "DummyGLWindowClass";

HWND dummyWindow = nullptr;
HDC dummyDeviceContext = nullptr; // taken and released by dummyWindowProc
HGLRC dummyRenderingContext = nullptr;
bool dummyQuitPending = false; // the hidden window's WM_DESTROY posted a quit not yet consumed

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
    reply.result = pfnChoosePixelFormatARB(dummyDeviceContext, attributes.data(), nullptr, 1,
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
        dummyQuitPending = false;
    }
}

// NOTE: when the hidden window's creation fails after its WM_CREATE, the system destroys it before
// a handle is ever recorded, and its WM_DESTROY still posts the quit message. Left in the queue,
// that message would end the main message loop on its first pass, so it is removed here.
void discardDummyQuit() {
    if (dummyQuitPending) {
        MSG message;
        PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        dummyQuitPending = false;
    }
}

// Makes no context current, deletes the hidden context and releases the device context.
void releaseDummyContexts(HWND window) {
    if (!dummyDeviceContext) {
        return;
    }
    if (dummyRenderingContext) {
        wglMakeCurrent(dummyDeviceContext, nullptr);
        wglDeleteContext(dummyRenderingContext);
        dummyRenderingContext = nullptr;
    }
    ReleaseDC(window, dummyDeviceContext);
    dummyDeviceContext = nullptr;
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
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = dummyWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = DUMMY_WINDOW_CLASS;
    if (!RegisterClassExA(&windowClass)) {
        return false;
    }
    // Never shown: it exists only to carry a context.
    dummyWindow = CreateWindowExA(0, DUMMY_WINDOW_CLASS, "", WS_OVERLAPPEDWINDOW, 0, 0, 0, 0,
                                  nullptr, nullptr, instance, nullptr);
    if (!dummyWindow) {
        return false;
    }
    // ChoosePixelFormat's 0 for "nothing suitable" makes SetPixelFormat fail.
    const PIXELFORMATDESCRIPTOR descriptor = pixelFormatDescriptor(DUMMY_WINDOW_PIXEL_FORMAT_FLAGS);
    const int format = ChoosePixelFormat(dummyDeviceContext, &descriptor);
    if (!SetPixelFormat(dummyDeviceContext, format, &descriptor)) {
        return false;
    }
    dummyRenderingContext = wglCreateContext(dummyDeviceContext);
    if (!dummyRenderingContext) {
        return false;
    }
    return wglMakeCurrent(dummyDeviceContext, dummyRenderingContext) != FALSE;
}

void destroyDummyWindow() {
    // Closing through the queue lets the default WM_CLOSE handling destroy the window; its
    // WM_DESTROY releases the contexts and posts the quit message that ends the pump, so the
    // main message loop never sees it.
    if (dummyWindow) {
        if (PostMessageA(dummyWindow, WM_CLOSE, 0, 0)) {
            pumpUntilQuit();
        } else {
            DestroyWindow(dummyWindow); // a full queue: its quit message is discarded below
        }
        dummyWindow = nullptr;
    }
    discardDummyQuit();
    UnregisterClassA(DUMMY_WINDOW_CLASS, GetModuleHandleA(nullptr));
}

LRESULT CALLBACK dummyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        dummyDeviceContext = GetDC(window);
        if (!dummyDeviceContext) {
            return -1; // fails the window's creation
        }
        break;
    case WM_DESTROY:
        releaseDummyContexts(window);
        PostQuitMessage(0);
        dummyQuitPending = true;
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
