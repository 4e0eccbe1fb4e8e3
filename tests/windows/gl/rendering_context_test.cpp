#include "gl/rendering_context.h"

#include "app/startup_error.h"
#include "gl/WGL_ARB_multisample.h"
#include "gl/opengl.h"
#include "gl_test_context.h"
#include "scene/demo_state.h"
#include "test_window.h"
#include "wgl_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int WGL_SAMPLES = 0x2042;
constexpr GLenum GL_SAMPLES_OF_FRAMEBUFFER = 0x80A9; // GL_SAMPLES, OpenGL 1.3

// A fresh hidden main window for each test; whatever a test created is destroyed with it.
class RenderingContext : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(window.handle(), nullptr);
        demoState.mainWindow = window.handle();
    }
    void TearDown() override { destroyRenderingContext(); }

    TestWindow window{0, 0, 320, 240};
};

TEST_F(RenderingContext, CreationLeavesAnOpenGl2ContextCurrentOnTheMainWindow) {
    createRenderingContext();
    ASSERT_NE(mainRenderingContext, nullptr);
    EXPECT_EQ(wglGetCurrentContext(), mainRenderingContext);
    EXPECT_EQ(wglGetCurrentDC(), mainDeviceContext);
    EXPECT_EQ(WindowFromDC(mainDeviceContext), window.handle());
    int major = 0;
    int minor = 0;
    getGLVersion(major, minor);
    EXPECT_GE(major * 100 + minor, 200) << glGetString(GL_VERSION);
    // The search's hidden window is gone and its quit message does not reach the main loop.
    EXPECT_FALSE(dummyWindowExists());
    EXPECT_FALSE(quitMessagePending());
}

TEST_F(RenderingContext, TheMainWindowGetsTheFormatTheSearchFinds) {
    int found = 0;
    findMultisamplePixelFormat(found);
    createRenderingContext();
    const int format = GetPixelFormat(mainDeviceContext);
    if (found != 0) {
        EXPECT_EQ(format, found);
    }
    EXPECT_EQ(pixelFormatAttribute(mainDeviceContext, format, WGL_SAMPLES),
              found != 0 ? demoState.msaaSamples : 0);
    GLint samples = -1;
    glGetIntegerv(GL_SAMPLES_OF_FRAMEBUFFER, &samples);
    EXPECT_EQ(samples, found != 0 && demoState.msaaSamples > 1 ? demoState.msaaSamples : 0);
}

TEST_F(RenderingContext, WithoutMultisampleFormatsTheWindowGetsAnOrdinaryOne) {
    LookupStandIn lookup;
    lookup.replace("wglChoosePixelFormatARB", asProc(refusingChoosePixelFormat));
    createRenderingContext();
    EXPECT_EQ(demoState.msaaSamples, 1);
    EXPECT_EQ(wglGetCurrentContext(), mainRenderingContext);
    PIXELFORMATDESCRIPTOR format = {};
    ASSERT_NE(DescribePixelFormat(mainDeviceContext, GetPixelFormat(mainDeviceContext),
                                  sizeof format, &format),
              0);
    constexpr DWORD wanted = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    EXPECT_EQ(format.dwFlags & wanted, wanted);
    EXPECT_GE(format.cColorBits, 24);
    EXPECT_GE(format.cDepthBits, 16);
    EXPECT_EQ(
        pixelFormatAttribute(mainDeviceContext, GetPixelFormat(mainDeviceContext), WGL_SAMPLES), 0);
}

TEST_F(RenderingContext, VSyncIsSwitchedOffAndFollowsSetVSync) {
    LookupStandIn lookup;
    demoState.vsyncEnabled = true;
    createRenderingContext();
    EXPECT_EQ(driverSwapInterval(), 0);
    EXPECT_FALSE(demoState.vsyncEnabled);

    setVSync(true);
    EXPECT_EQ(driverSwapInterval(), 1);
    EXPECT_TRUE(demoState.vsyncEnabled);
    setVSync(false);
    EXPECT_EQ(driverSwapInterval(), 0);
    EXPECT_FALSE(demoState.vsyncEnabled);
    EXPECT_EQ(lookup.lookups("wglSwapIntervalEXT"), 1);
}

TEST_F(RenderingContext, WithoutSwapIntervalControlVSyncStaysAsItIs) {
    LookupStandIn lookup;
    lookup.hide("wglSwapIntervalEXT");
    createRenderingContext();
    EXPECT_FALSE(demoState.vsyncEnabled);
    const int interval = driverSwapInterval();
    setVSync(true);
    setVSync(true);
    EXPECT_FALSE(demoState.vsyncEnabled);
    EXPECT_EQ(driverSwapInterval(), interval);
    EXPECT_EQ(lookup.lookups("wglSwapIntervalEXT"), 1); // a missing function is not asked again
}

TEST_F(RenderingContext, MaxAnisotropyIsTheDriversLimit) {
    demoState.maxAnisotropy = -1;
    createRenderingContext();
    ASSERT_TRUE(supportsExtension("GL_EXT_texture_filter_anisotropic"));
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &limit);
    EXPECT_EQ(demoState.maxAnisotropy, limit);
    EXPECT_GE(limit, 2);
}

TEST_F(RenderingContext, ExtensionsAreFoundInTheGlAndTheWglString) {
    createRenderingContext();
    const std::string glExtensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    ASSERT_EQ(glExtensions.find("WGL_ARB_pixel_format"), std::string::npos);
    EXPECT_TRUE(supportsExtension("GL_ARB_vertex_buffer_object"));
    EXPECT_TRUE(supportsExtension("WGL_ARB_pixel_format")); // only in the WGL string
    EXPECT_TRUE(supportsExtension("GL_EXT_texture"));       // any substring counts
    EXPECT_FALSE(supportsExtension("GL_VANTOREL_no_such_extension"));
}

TEST_F(RenderingContext, AMissingWglExtensionStringIsAskedForAgain) {
    LookupStandIn lookup;
    lookup.hide("wglGetExtensionsStringARB");
    createRenderingContext(); // asks once, for the anisotropy extension
    EXPECT_FALSE(supportsExtension("WGL_ARB_pixel_format"));
    EXPECT_EQ(lookup.lookups("wglGetExtensionsStringARB"), 2);

    lookup.unhide("wglGetExtensionsStringARB");
    EXPECT_TRUE(supportsExtension("WGL_ARB_pixel_format"));
    EXPECT_TRUE(supportsExtension("WGL_ARB_pixel_format"));
    EXPECT_EQ(lookup.lookups("wglGetExtensionsStringARB"), 3);
}

TEST_F(RenderingContext, VersionIsAskedForAgainUntilAContextAnswers) {
    int major = -1;
    int minor = -1;
    getGLVersion(major, minor); // no context yet: no version string
    EXPECT_EQ(major, 0);
    EXPECT_EQ(minor, 0);
    createRenderingContext();
    getGLVersion(major, minor);
    EXPECT_GE(major, 2);
}

TEST_F(RenderingContext, DestructionLeavesNoContextCurrentAndReleasesEverything) {
    createRenderingContext();
    destroyRenderingContext();
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_EQ(mainRenderingContext, nullptr);
    EXPECT_EQ(mainDeviceContext, nullptr);
    destroyRenderingContext(); // a second time finds nothing to release
    EXPECT_EQ(mainDeviceContext, nullptr);
}

TEST(RenderingContextRelease, DestructionReleasesTheDeviceContext) {
    CommonDcWindow window;
    demoState.mainWindow = window.handle();
    createRenderingContext();
    const HDC held = mainDeviceContext;
    EXPECT_EQ(WindowFromDC(held), window.handle());
    destroyRenderingContext();
    EXPECT_EQ(WindowFromDC(held), nullptr);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
}

TEST_F(RenderingContext, DestructionBeforeCreationDoesNothing) {
    GlTestContext other;
    ASSERT_TRUE(other.ready());
    destroyRenderingContext();
    EXPECT_EQ(wglGetCurrentContext(), other.renderingContext()); // not made uncurrent
    EXPECT_EQ(mainDeviceContext, nullptr);
    EXPECT_EQ(mainRenderingContext, nullptr);
}

TEST(RenderingContextRelease, AWindowWithAnotherPixelFormatFailsAndItsDcIsStillReleased) {
    CommonDcWindow window;
    demoState.mainWindow = window.handle();
    // Give the window a format that is neither the search's nor the ordinary fallback.
    int multisample = 0;
    findMultisamplePixelFormat(multisample);
    const HDC deviceContext = GetDC(window.handle());
    PIXELFORMATDESCRIPTOR descriptor = {};
    descriptor.nSize = sizeof descriptor;
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    descriptor.cColorBits = 24;
    descriptor.cDepthBits = 16;
    const int ordinary = ChoosePixelFormat(deviceContext, &descriptor);
    int other = 1;
    while (other == multisample || other == ordinary) {
        ++other;
    }
    ASSERT_TRUE(SetPixelFormat(deviceContext, other, &descriptor));
    ReleaseDC(window.handle(), deviceContext);

    try {
        createRenderingContext();
        FAIL() << "no error raised";
    } catch (const StartupError& error) {
        EXPECT_STREQ(error.what(), "SetPixelFormat() failed.");
    }
    const HDC held = mainDeviceContext; // kept for destroyRenderingContext
    EXPECT_EQ(WindowFromDC(held), window.handle());
    EXPECT_EQ(mainRenderingContext, nullptr);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_FALSE(dummyWindowExists());
    destroyRenderingContext();
    EXPECT_EQ(mainDeviceContext, nullptr);
    EXPECT_EQ(WindowFromDC(held), nullptr);
}

TEST_F(RenderingContext, AWindowThatIsGoneFailsAtGetDc) {
    {
        TestWindow gone(0, 0, 64, 64);
        demoState.mainWindow = gone.handle();
    }
    try {
        createRenderingContext();
        FAIL() << "no error raised";
    } catch (const StartupError& error) {
        EXPECT_STREQ(error.what(), "GetDC() failed.");
    }
    EXPECT_EQ(mainDeviceContext, nullptr);
    destroyRenderingContext(); // nothing to release
    EXPECT_EQ(mainDeviceContext, nullptr);
}

} // namespace
