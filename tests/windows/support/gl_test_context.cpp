/*
 * Builds window, device context, pixel format and rendering context in that order, each step
 * needing the one before, and stops at the first failure so that ready() stays false. The
 * destructor releases only what was obtained. The two free functions act on whatever context is
 * current.
 */
#include "gl_test_context.h"

#include <GL/gl.h>

GlTestContext::GlTestContext(int width, int height)
    : width_(width), height_(height), window_(40, 40, width, height, WS_POPUP) {
    if (!window_.handle()) {
        return;
    }
    deviceContext_ = GetDC(window_.handle());
    if (!deviceContext_) {
        return;
    }
    PIXELFORMATDESCRIPTOR descriptor = {};
    descriptor.nSize = sizeof descriptor;
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    descriptor.cColorBits = 24;
    descriptor.cAlphaBits = 8;
    descriptor.cDepthBits = 24;
    descriptor.iLayerType = PFD_MAIN_PLANE;
    const int format = ChoosePixelFormat(deviceContext_, &descriptor);
    if (format == 0 || !SetPixelFormat(deviceContext_, format, &descriptor)) {
        return;
    }
    context_ = wglCreateContext(deviceContext_);
    if (context_) {
        current_ = wglMakeCurrent(deviceContext_, context_) != FALSE;
    }
    if (current_) {
        glViewport(0, 0, width_, height_);
        glReadBuffer(GL_BACK);
    }
}

GlTestContext::~GlTestContext() {
    // The context is made non-current before it is deleted, and the device context goes back while
    // window_, destroyed after this body, still exists.
    if (context_) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context_);
    }
    if (deviceContext_) {
        ReleaseDC(window_.handle(), deviceContext_);
    }
}

Rgba8 readBackPixel(const GlTestContext& context, int x, int y) {
    Rgba8 pixel = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL counts rows from the bottom, so y = 0 in a window 256 high is read at 256 - 1 - 0 =
    // 255.
    glReadPixels(x, context.height() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    return pixel;
}

int driverSwapInterval() {
    using GetSwapInterval = int(WINAPI*)();
    const auto query = reinterpret_cast<GetSwapInterval>(
        reinterpret_cast<void (*)()>(wglGetProcAddress("wglGetSwapIntervalEXT")));
    return query ? query() : -1;
}
