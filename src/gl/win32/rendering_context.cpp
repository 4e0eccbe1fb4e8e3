#include "gl/win32/rendering_context.h"

#include "base/startup_error.h"
#include "gl/driver_workarounds.h"
#include "gl/extension_strings.h"
#include "gl/gl_version.h"
#include "gl/win32/opengl.h"
#include "gl/win32/pixel_format_descriptor.h"
#include "gl/win32/WGL_ARB_multisample.h"
#include "scene/demo_state.h"

HDC mainDeviceContext = nullptr;
HGLRC mainRenderingContext = nullptr;

namespace {

using PfnSwapIntervalEXT = BOOL(WINAPI*)(int interval);
using PfnGetExtensionsStringARB = const char*(WINAPI*)(HDC deviceContext);

// What the driver tells once and the program keeps for the rest of the process, never refreshed:
// it is first asked while the main context is current.
struct DriverAnswers {
    // wglSwapIntervalEXT is looked up once; a driver without it is not asked again.
    bool swapIntervalLookedUp = false;
    PfnSwapIntervalEXT pfnSwapIntervalEXT = nullptr;
    ExtensionStrings extensionStrings;
    GlVersionCache glVersion;
};

DriverAnswers driver;

const char* glString(GLenum name) {
    return reinterpret_cast<const char*>(glGetString(name));
}

// The WGL extension string of the current device context, or null without
// WGL_ARB_extensions_string. No pointer is kept: while the string is missing, each test looks
// the function up again.
const char* wglExtensionString() {
    const auto getExtensionsString =
        lookUpEntryPoint<PfnGetExtensionsStringARB>("wglGetExtensionsStringARB");
    return getExtensionsString ? getExtensionsString(wglGetCurrentDC()) : nullptr;
}

// NOTE: the Windows SDK (and some MinGW-w64 headers) mark GetVersionExA deprecated in favour of the
// version-helper functions, which answer only "at least version X" questions; only the major
// version matters here, and GetVersionExA reports 6 or more on every system that has a compositor.
#if defined(_MSC_VER)
#pragma warning(push)
#pragma warning(disable : 4996)
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
BOOL readOsVersion(OSVERSIONINFOA& version) {
    return GetVersionExA(&version);
}
#if defined(_MSC_VER)
#pragma warning(pop)
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

// The operating system's major version; raises StartupError when it cannot be read.
DWORD osMajorVersion() {
    OSVERSIONINFOA version = {};
    static_assert(sizeof version == 148, "OSVERSIONINFOA layout");
    version.dwOSVersionInfoSize = sizeof version;
    if (!readOsVersion(version)) {
        throw StartupError("GetVersionEx() failed.");
    }
    return version.dwMajorVersion;
}

} // namespace

std::int32_t anisotropyLevelInUse() {
    if (!supportsExtension("GL_EXT_texture_filter_anisotropic")) {
        return 1;
    }
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &limit);
    return anisotropyLevelFor(glString(GL_RENDERER), glString(GL_VERSION), limit);
}

void takeMainDeviceContext() {
    if (mainDeviceContext) {
        return;
    }
    mainDeviceContext = GetDC(demoState.mainWindow);
    if (!mainDeviceContext) {
        throw StartupError("GetDC() failed.");
    }
}

namespace {

// Sets `pixelFormat` (the ordinary format when it is 0) on the main window with the descriptor
// for this operating system, then creates the context, makes it current and records what the
// driver offers.
void createContextInFormat(int pixelFormat, DWORD osMajor) {
    const PIXELFORMATDESCRIPTOR descriptor =
        pixelFormatDescriptor(mainWindowPixelFormatFlags(osMajor));
    // Without a multisample format, an index of 0 from ChoosePixelFormat makes SetPixelFormat fail.
    if (pixelFormat == 0) {
        pixelFormat = ChoosePixelFormat(mainDeviceContext, &descriptor);
    }
    if (!SetPixelFormat(mainDeviceContext, pixelFormat, &descriptor)) {
        throw StartupError("SetPixelFormat() failed.");
    }
    mainRenderingContext = wglCreateContext(mainDeviceContext);
    if (!mainRenderingContext) {
        throw StartupError("wglCreateContext() failed.");
    }
    if (!wglMakeCurrent(mainDeviceContext, mainRenderingContext)) {
        throw StartupError("wglMakeCurrent() failed.");
    }
    setVSync(false);
    demoState.maxAnisotropy = anisotropyLevelInUse();
}

} // namespace

void createRenderingContext() {
    takeMainDeviceContext();
    // The version is read before the search, so that a system that cannot tell it fails before
    // any hidden window is made.
    const DWORD osMajor = osMajorVersion();
    // A window's pixel format can be set only once, so the multisample search runs first.
    int pixelFormat = 0;
    findMultisamplePixelFormat(pixelFormat);
    createContextInFormat(pixelFormat, osMajor);
}

void createRenderingContextInFormat(int pixelFormat) {
    takeMainDeviceContext();
    createContextInFormat(pixelFormat, osMajorVersion());
}

void destroyRenderingContext() {
    if (!mainDeviceContext) {
        return;
    }
    if (mainRenderingContext) {
        wglMakeCurrent(mainDeviceContext, nullptr);
        wglDeleteContext(mainRenderingContext);
        mainRenderingContext = nullptr;
    }
    ReleaseDC(demoState.mainWindow, mainDeviceContext);
    mainDeviceContext = nullptr;
}

void setVSync(bool enabled) {
    if (!driver.swapIntervalLookedUp) {
        driver.swapIntervalLookedUp = true;
        driver.pfnSwapIntervalEXT = lookUpEntryPoint<PfnSwapIntervalEXT>("wglSwapIntervalEXT");
    }
    if (!driver.pfnSwapIntervalEXT) {
        return;
    }
    driver.pfnSwapIntervalEXT(enabled ? 1 : 0);
    demoState.vsyncEnabled = enabled;
}

bool supportsExtension(const char* name) {
    return driver.extensionStrings.supports(
        name, [] { return glString(GL_EXTENSIONS); }, wglExtensionString);
}

void getGLVersion(int& major, int& minor) {
    const GlVersion version = driver.glVersion.get([] { return glString(GL_VERSION); });
    major = version.major;
    minor = version.minor;
}
