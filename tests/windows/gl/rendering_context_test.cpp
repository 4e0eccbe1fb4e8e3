// The rendering context is made once per process by the demo, and what it learns of the driver
// (extension strings, version, swap-interval function) is kept for the process; so every test
// here runs in a process of its own.
#include "gl/win32/rendering_context.h"

#include "base/startup_error.h"
#include "fresh_process.h"
#include "gl/win32/opengl.h"
#include "gl/win32/WGL_ARB_multisample.h"
#include "gl_test_context.h"
#include "import_patch.h"
#include "scene/demo_state.h"
#include "test_window.h"
#include "wgl_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The attribute that pixelFormatAttribute is asked for to learn how many samples a format has.
constexpr int WGL_SAMPLES = 0x2042;
constexpr GLenum GL_SAMPLES_OF_FRAMEBUFFER = 0x80A9; // GL_SAMPLES, OpenGL 1.3

// A fresh hidden main window for each test; whatever a test created is destroyed with it.
class RenderingContext : public ::testing::Test {
protected:
    // The window is a member, so it exists before SetUp runs. The creation functions take their
    // window from demoState.mainWindow, which therefore has to be set before a test calls them.
    void SetUp() override {
        ASSERT_NE(window.handle(), nullptr);
        demoState.mainWindow = window.handle();
    }
    // Runs before the window member is destroyed, so both contexts are released while their window
    // still exists. Tests that have already released them lose nothing by the second call.
    void TearDown() override { destroyRenderingContext(); }

    TestWindow window{0, 0, 320, 240};
};

// For the tests that bring a window of their own.
class RenderingContextRelease : public ::testing::Test {};

TEST_IN_FRESH_PROCESS(RenderingContext, CreationLeavesAnOpenGl2ContextCurrentOnTheMainWindow) {
    createRenderingContext();
    ASSERT_NE(mainRenderingContext, nullptr);
    EXPECT_EQ(wglGetCurrentContext(), mainRenderingContext);
    EXPECT_EQ(wglGetCurrentDC(), mainDeviceContext);
    EXPECT_EQ(WindowFromDC(mainDeviceContext), window.handle());
    int major = 0;
    int minor = 0;
    getGLVersion(major, minor);
    // The two parts are folded into one number so that a single comparison orders versions: 2.0
    // gives 200, 4.6 gives 406.
    EXPECT_GE(major * 100 + minor, 200) << glGetString(GL_VERSION);
    // The search's hidden window is gone and its quit message does not reach the main loop.
    EXPECT_FALSE(dummyWindowExists());
    EXPECT_FALSE(quitMessagePending());
}

TEST_IN_FRESH_PROCESS(RenderingContext, TheMainWindowGetsTheFormatTheSearchFinds) {
    // The search runs by itself first to learn which index to expect; createRenderingContext then
    // repeats it.
    int found = 0;
    findMultisamplePixelFormat(found);
    createRenderingContext();
    const int format = GetPixelFormat(mainDeviceContext);
    if (found != 0) {
        EXPECT_EQ(format, found);
    }
    // When nothing was found, demoState.msaaSamples is 1 but an ordinary format reports 0 samples,
    // so the count cannot be compared directly in that case.
    EXPECT_EQ(pixelFormatAttribute(mainDeviceContext, format, WGL_SAMPLES),
              found != 0 ? demoState.msaaSamples : 0);
    GLint samples = -1;
    glGetIntegerv(GL_SAMPLES_OF_FRAMEBUFFER, &samples);
    // A format found with 8 samples must read 8 here. One found with a count of 1 must read 0,
    // although its format attribute above reads 1.
    EXPECT_EQ(samples, found != 0 && demoState.msaaSamples > 1 ? demoState.msaaSamples : 0);
}

TEST_IN_FRESH_PROCESS(RenderingContext, WithoutMultisampleFormatsTheWindowGetsAnOrdinaryOne) {
    LookupStandIn lookup;
    lookup.replace("wglChoosePixelFormatARB", asProc(refusingChoosePixelFormat));
    createRenderingContext();
    EXPECT_EQ(demoState.msaaSamples, 1);
    EXPECT_EQ(wglGetCurrentContext(), mainRenderingContext);
    PIXELFORMATDESCRIPTOR format = {};
    ASSERT_NE(DescribePixelFormat(mainDeviceContext, GetPixelFormat(mainDeviceContext),
                                  sizeof format, &format),
              0);
    // Only these three flags are compared, because the driver may set others in the description it
    // returns.
    constexpr DWORD wanted = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    EXPECT_EQ(format.dwFlags & wanted, wanted);
    // ChoosePixelFormat gives the closest match rather than an exact one, so the bit depths are
    // checked as lower bounds.
    EXPECT_GE(format.cColorBits, 24);
    EXPECT_GE(format.cDepthBits, 16);
    EXPECT_EQ(
        pixelFormatAttribute(mainDeviceContext, GetPixelFormat(mainDeviceContext), WGL_SAMPLES), 0);
}

// What the program handed to ChoosePixelFormat and SetPixelFormat, call by call, while a
// PixelFormatCalls lives; GetVersionExA meanwhile reports the operating system it is given.
struct PixelFormatCall {
    bool set = false;        // SetPixelFormat; otherwise ChoosePixelFormat
    bool mainWindow = false; // the device context is demoState.mainWindow's
    std::string windowClass;
    PIXELFORMATDESCRIPTOR descriptor = {};
    int format = 0; // the index set, or the one chosen
};

// The replacement functions below are plain functions without an object, so what they record, and
// the patches through which they reach the real functions, live at file level.
std::vector<PixelFormatCall> pixelFormatCalls;
ImportPatch* choosePatch = nullptr;
ImportPatch* setPatch = nullptr;
DWORD reportedMajorVersion = 0;
// This and the next flag are written by reportingGetVersionExA: the size the caller put into its
// version record, and whether the rest of that record arrived zeroed.
DWORD versionRecordSize = 0;
bool versionRecordOtherwiseZero = false;

// Notes which window a call was made for and copies the descriptor, which may not outlive the
// call. The format stays 0 for the caller to fill in: one hook learns it from the real function,
// the other gets it as an argument.
PixelFormatCall describeCall(bool set, HDC deviceContext, const PIXELFORMATDESCRIPTOR* descriptor) {
    PixelFormatCall call;
    call.set = set;
    const HWND window = WindowFromDC(deviceContext);
    // Without the null test, a device context that belongs to no window would match a mainWindow
    // that is itself null.
    call.mainWindow = window != nullptr && window == demoState.mainWindow;
    // Zeroed, so that the name is an empty string if GetClassNameA writes nothing.
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    call.windowClass = className;
    if (descriptor) {
        call.descriptor = *descriptor;
    }
    return call;
}

int WINAPI recordingChoosePixelFormatOfGdi(HDC deviceContext,
                                           const PIXELFORMATDESCRIPTOR* descriptor) {
    PixelFormatCall call = describeCall(false, deviceContext, descriptor);
    // The real function is reached through the patch; a plain call by name would go through the
    // patched import and come back here.
    call.format = choosePatch->original<decltype(ChoosePixelFormat)>()(deviceContext, descriptor);
    pixelFormatCalls.push_back(call);
    return call.format;
}

BOOL WINAPI recordingSetPixelFormat(HDC deviceContext, int format,
                                    const PIXELFORMATDESCRIPTOR* descriptor) {
    PixelFormatCall call = describeCall(true, deviceContext, descriptor);
    call.format = format;
    // Recorded before the real call, so an attempt that fails is in the list as well.
    pixelFormatCalls.push_back(call);
    return setPatch->original<decltype(SetPixelFormat)>()(deviceContext, format, descriptor);
}

// Notes how the caller prepared the record, then answers with the major version the test chose, so
// that the version-dependent flags can be checked on whatever system runs the test.
BOOL WINAPI reportingGetVersionExA(LPOSVERSIONINFOA version) {
    versionRecordSize = version->dwOSVersionInfoSize;
    OSVERSIONINFOA zero = {};
    zero.dwOSVersionInfoSize = version->dwOSVersionInfoSize;
    // Compares the record with a zeroed one that has only the size filled in, so any other value
    // set by the caller makes this false. It has to happen before the answer overwrites the record
    // below.
    versionRecordOtherwiseZero = std::memcmp(&zero, version, sizeof zero) == 0;
    version->dwMajorVersion = reportedMajorVersion;
    version->dwMinorVersion = 1;
    version->dwBuildNumber = 2600;
    version->dwPlatformId = VER_PLATFORM_WIN32_NT;
    return TRUE;
}

class PixelFormatCalls {
public:
    explicit PixelFormatCalls(DWORD osMajorVersion) {
        pixelFormatCalls.clear();
        reportedMajorVersion = osMajorVersion;
        // The patch members are constructed before this body runs, so the hooks are already in
        // place when these pointers are set. No pixel format may be chosen in between.
        choosePatch = &choose_;
        setPatch = &set_;
    }
    // The body runs before the members are destroyed, so the pointers are cleared while the
    // patches still exist. No pixel format may be chosen or set from here until the patches have
    // gone.
    ~PixelFormatCalls() {
        choosePatch = nullptr;
        setPatch = nullptr;
    }
    PixelFormatCalls(const PixelFormatCalls&) = delete;
    PixelFormatCalls& operator=(const PixelFormatCalls&) = delete;

    // A patch that did not take hold would leave its calls out of the record, so tests assert this
    // before they create a context.
    bool ready() const { return choose_.ready() && set_.ready() && version_.ready(); }

private:
    ImportPatch choose_{"gdi32.dll", "ChoosePixelFormat", recordingChoosePixelFormatOfGdi};
    ImportPatch set_{"gdi32.dll", "SetPixelFormat", recordingSetPixelFormat};
    ImportPatch version_{"kernel32.dll", "GetVersionExA", reportingGetVersionExA};
};

// Every field of a descriptor by name, so that a difference names its field.
std::vector<std::pair<std::string, unsigned long>> fieldsOf(const PIXELFORMATDESCRIPTOR& d) {
    // Byte, word and double word fields are all widened to unsigned long, so one loop can compare
    // them.
    return {{"nSize", d.nSize},
            {"nVersion", d.nVersion},
            {"dwFlags", d.dwFlags},
            {"iPixelType", d.iPixelType},
            {"cColorBits", d.cColorBits},
            {"cRedBits", d.cRedBits},
            {"cRedShift", d.cRedShift},
            {"cGreenBits", d.cGreenBits},
            {"cGreenShift", d.cGreenShift},
            {"cBlueBits", d.cBlueBits},
            {"cBlueShift", d.cBlueShift},
            {"cAlphaBits", d.cAlphaBits},
            {"cAlphaShift", d.cAlphaShift},
            {"cAccumBits", d.cAccumBits},
            {"cAccumRedBits", d.cAccumRedBits},
            {"cAccumGreenBits", d.cAccumGreenBits},
            {"cAccumBlueBits", d.cAccumBlueBits},
            {"cAccumAlphaBits", d.cAccumAlphaBits},
            {"cDepthBits", d.cDepthBits},
            {"cStencilBits", d.cStencilBits},
            {"cAuxBuffers", d.cAuxBuffers},
            {"iLayerType", d.iLayerType},
            {"bReserved", d.bReserved},
            {"dwLayerMask", d.dwLayerMask},
            {"dwVisibleMask", d.dwVisibleMask},
            {"dwDamageMask", d.dwDamageMask}};
}

// Both windows ask for RGBA in the main plane with 24 colour and 16 depth bits and nothing else;
// they differ in their flags.
void expectDescriptor(const PixelFormatCall& call, unsigned long flags) {
    // Lists only the fields that are asked for; the loop expects 0 in the others, cStencilBits for
    // example. The size 40 is two words, the flags, twenty single bytes and three masks: 4 + 4 +
    // 20 + 12.
    const std::map<std::string, unsigned long> table = {{"nSize", 40},
                                                        {"nVersion", 1},
                                                        {"dwFlags", flags},
                                                        {"iPixelType", PFD_TYPE_RGBA},
                                                        {"cColorBits", 24},
                                                        {"cDepthBits", 16},
                                                        {"iLayerType", PFD_MAIN_PLANE}};
    for (const auto& field : fieldsOf(call.descriptor)) {
        const auto listed = table.find(field.first);
        EXPECT_EQ(field.second, listed != table.end() ? listed->second : 0ul)
            << field.first << " of the " << (call.set ? "SetPixelFormat" : "ChoosePixelFormat")
            << " call on " << (call.mainWindow ? "the main window" : call.windowClass);
    }
}

// One pairing of a reported system version with a driver's ability, and the flags the main
// window's descriptor must then carry. The hidden window's flags do not depend on the case.
struct DescriptorCase {
    const char* name;
    DWORD osMajorVersion;
    bool multisampleFormats; // the driver's own; otherwise a driver that refuses every request
    unsigned long mainWindowFlags;
};

// GoogleTest finds this by argument-dependent lookup; without it, a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const DescriptorCase& c, std::ostream* out) {
    *out << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from RenderingContext.
class PixelFormatDescriptors : public RenderingContext,
                               public ::testing::WithParamInterface<DescriptorCase> {};

TEST_P_IN_FRESH_PROCESS(PixelFormatDescriptors, AreTheTablesFieldForField) {
    const DescriptorCase& c = GetParam();
    if (c.multisampleFormats) {
        // Only the driver's answer that it has no such format is a reason to skip; a question
        // that could not be put is a failure like any other.
        const MultisampleOffer offer = driverMultisampleOffer();
        ASSERT_EQ(offer.failure, "") << "the driver could not be asked for a multisample format";
        if (!offer.offered) {
            GTEST_SKIP() << "this display offers no multisample pixel format for the driver's "
                            "own search to find";
        }
    }
    LookupStandIn lookup;
    if (!c.multisampleFormats) {
        lookup.replace("wglChoosePixelFormatARB", asProc(refusingChoosePixelFormat));
    }
    PixelFormatCalls calls(c.osMajorVersion);
    ASSERT_TRUE(calls.ready());
    createRenderingContext();
    ASSERT_EQ(wglGetCurrentContext(), mainRenderingContext);
    EXPECT_EQ(versionRecordSize, 148u);
    EXPECT_TRUE(versionRecordOtherwiseZero);
    const bool found = demoState.msaaSamples > 1;
    ASSERT_EQ(found, c.multisampleFormats) << "this driver was expected to offer multisampling";

    // The hidden window chooses its format and sets it; then the main window sets the format
    // the search found, or chooses an ordinary one first.
    ASSERT_EQ(pixelFormatCalls.size(), found ? 3u : 4u);
    const PixelFormatCall& hiddenChoose = pixelFormatCalls[0];
    const PixelFormatCall& hiddenSet = pixelFormatCalls[1];
    EXPECT_FALSE(hiddenChoose.set);
    EXPECT_EQ(hiddenChoose.windowClass, "DummyGLWindowClass");
    expectDescriptor(hiddenChoose, 0x24);
    EXPECT_TRUE(hiddenSet.set);
    EXPECT_EQ(hiddenSet.windowClass, "DummyGLWindowClass");
    EXPECT_EQ(hiddenSet.format, hiddenChoose.format);
    expectDescriptor(hiddenSet, 0x24);

    const PixelFormatCall& mainSet = pixelFormatCalls.back();
    EXPECT_TRUE(mainSet.set);
    EXPECT_TRUE(mainSet.mainWindow);
    expectDescriptor(mainSet, c.mainWindowFlags);
    EXPECT_EQ(mainSet.format, GetPixelFormat(mainDeviceContext));
    if (!found) {
        const PixelFormatCall& mainChoose = pixelFormatCalls[2];
        EXPECT_FALSE(mainChoose.set);
        EXPECT_TRUE(mainChoose.mainWindow);
        expectDescriptor(mainChoose, c.mainWindowFlags);
        EXPECT_EQ(mainSet.format, mainChoose.format);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Systems, PixelFormatDescriptors,
    ::testing::Values(DescriptorCase{"WindowsXpWithoutMultisampling", 5, false, 0x25},
                      DescriptorCase{"VistaWithMultisampling", 6, true, 0x8025},
                      DescriptorCase{"Windows10WithoutMultisampling", 10, false, 0x8025}),
    [](const ::testing::TestParamInfo<DescriptorCase>& info) {
        return std::string(info.param.name);
    });

// A program drawing the demo's scene in a format of its own (the view sweep, the same-work
// reference) gets exactly that format, and no search runs behind its back.
TEST_IN_FRESH_PROCESS(RenderingContext, ACallersFormatIsSetWithoutASearch) {
    // A real index is needed to hand over, and the search is the way to get one. It runs before
    // the values checked below are set up.
    int found = 0;
    findMultisamplePixelFormat(found);
    if (found == 0) {
        GTEST_SKIP() << "this driver offers no multisample format to hand over";
    }
    demoState.msaaSamples = 0; // a search would record its count here
    takeMainDeviceContext();
    // Noted to show that createRenderingContextInFormat goes on with a device context already
    // taken, instead of taking another.
    const HDC held = mainDeviceContext;
    createRenderingContextInFormat(found);
    EXPECT_EQ(mainDeviceContext, held);
    EXPECT_EQ(GetPixelFormat(mainDeviceContext), found);
    EXPECT_EQ(wglGetCurrentContext(), mainRenderingContext);
    // Still the 0 from above; a search would have replaced it with at least 1.
    EXPECT_EQ(demoState.msaaSamples, 0);
    EXPECT_FALSE(dummyWindowExists());
}

TEST_IN_FRESH_PROCESS(RenderingContext, ACallersZeroGetsTheOrdinaryFormatWithoutASearch) {
    // Reporting major version 6 makes 0x8025 the flags to expect for the main window, as in the
    // table of cases above.
    PixelFormatCalls calls(6);
    ASSERT_TRUE(calls.ready());
    // Pixel format indexes count from 1, so 0 is free to mean that the caller has no format to
    // give.
    createRenderingContextInFormat(0);
    ASSERT_EQ(wglGetCurrentContext(), mainRenderingContext);
    // Only the main window chooses and sets a format: the hidden window of a search never does.
    ASSERT_EQ(pixelFormatCalls.size(), 2u);
    const PixelFormatCall& choose = pixelFormatCalls[0];
    const PixelFormatCall& set = pixelFormatCalls[1];
    EXPECT_TRUE(choose.mainWindow);
    EXPECT_FALSE(choose.set);
    expectDescriptor(choose, 0x8025);
    EXPECT_TRUE(set.mainWindow);
    EXPECT_TRUE(set.set);
    EXPECT_EQ(set.format, choose.format);
    EXPECT_EQ(pixelFormatAttribute(mainDeviceContext, set.format, WGL_SAMPLES), 0);
}

TEST_IN_FRESH_PROCESS(RenderingContext, VSyncIsSwitchedOffAndFollowsSetVSync) {
    LookupStandIn lookup;
    // Set to true so that the false expected after creation must have been written by it.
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
    // Three switches, one at creation and two through setVSync, share a single lookup.
    EXPECT_EQ(lookup.lookups("wglSwapIntervalEXT"), 1);
}

TEST_IN_FRESH_PROCESS(RenderingContext, WithoutSwapIntervalControlVSyncStaysAsItIs) {
    LookupStandIn lookup;
    lookup.hide("wglSwapIntervalEXT");
    // On before creation: with nothing to switch it off with, it stays on.
    demoState.vsyncEnabled = true;
    createRenderingContext();
    EXPECT_TRUE(demoState.vsyncEnabled);
    // The driver's starting interval is not known in advance, so it is noted here and compared at
    // the end.
    const int interval = driverSwapInterval();
    // With no function to switch with, the request is dropped and the flag keeps its value, so it
    // does not claim a change that never happened.
    setVSync(false);
    EXPECT_TRUE(demoState.vsyncEnabled);
    // Off, it stays off.
    demoState.vsyncEnabled = false;
    setVSync(true);
    setVSync(true);
    EXPECT_FALSE(demoState.vsyncEnabled);
    EXPECT_EQ(driverSwapInterval(), interval);
    EXPECT_EQ(lookup.lookups("wglSwapIntervalEXT"), 1); // a missing function is not asked again
}

// The renderer and version strings the driver reports while a DriverStrings case runs; the rest
// of glGetString is the driver's.
const char* reportedRenderer = nullptr;
const char* reportedVersion = nullptr;
// The way from getStringOfAnotherDriver to the real glGetString; set only while the test's patch
// exists.
ImportPatch* rendererPatch = nullptr;

const GLubyte* APIENTRY getStringOfAnotherDriver(GLenum name) {
    if (name == GL_RENDERER) {
        return reinterpret_cast<const GLubyte*>(reportedRenderer);
    }
    if (name == GL_VERSION) {
        return reinterpret_cast<const GLubyte*>(reportedVersion);
    }
    // Other names, GL_EXTENSIONS among them, still get the driver's answer, because the test needs
    // the real anisotropy extension to be listed.
    return rendererPatch->original<decltype(glGetString)>()(name);
}

// A pair of strings for the context to report, and whether the anisotropy level must be lowered
// for them.
struct DriverStringsCase {
    const char* name;
    const char* renderer;
    const char* version;
    bool lowered; // to 1x; otherwise the driver's own limit
};

void PrintTo(const DriverStringsCase& c, std::ostream* out) {
    *out << c.name;
}

class DriverStrings : public RenderingContext,
                      public ::testing::WithParamInterface<DriverStringsCase> {};

// The anisotropy level comes from the driver's limit and, on the one driver that froze with
// anisotropic filtering, from the workaround table: told by the strings the context reports.
TEST_P_IN_FRESH_PROCESS(DriverStrings, DecideTheAnisotropyLevel) {
    const DriverStringsCase& c = GetParam();
    ImportPatch getString("opengl32.dll", "glGetString", getStringOfAnotherDriver);
    ASSERT_TRUE(getString.ready());
    // From the moment the patch is in place, glGetString calls arrive at the replacement, so this
    // pointer and both strings have to be set before createRenderingContext makes the first one.
    rendererPatch = &getString;
    reportedRenderer = c.renderer;
    reportedVersion = c.version;
    // Neither 1 nor a possible limit, so a level that creation did not write fails in every case.
    demoState.maxAnisotropy = -1;
    createRenderingContext();
    ASSERT_TRUE(supportsExtension("GL_EXT_texture_filter_anisotropic"));
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &limit);
    // With a limit of 1, the lowered and the ordinary level would be equal and the comparison
    // below would prove nothing.
    ASSERT_GE(limit, 2);
    // On a driver with a limit of 16, a lowered case must give 1 and the others 16.
    EXPECT_EQ(demoState.maxAnisotropy, c.lowered ? 1 : limit);
    EXPECT_EQ(anisotropyLevelInUse(), demoState.maxAnisotropy);
    rendererPatch = nullptr;
}

// Renderer and version decide together: llvmpipe is lowered with Mesa 22.3.6 and 23.2.1 but not
// with 25.0.7, and softpipe is not lowered although it reports the same Mesa 22.3.6.
const DriverStringsCase DRIVER_STRINGS[] = {
    {"Llvmpipe22_3_6", "llvmpipe (LLVM 15.0.6, 256 bits)",
     "4.5 (Compatibility Profile) Mesa 22.3.6", true},
    {"Llvmpipe23_2_1Ubuntu", "llvmpipe (LLVM 15.0.7, 256 bits)",
     "4.5 (Compatibility Profile) Mesa 23.2.1-1ubuntu3.1~22.04.3", true},
    {"Llvmpipe25_0_7", "llvmpipe (LLVM 15.0.6, 256 bits)",
     "4.5 (Compatibility Profile) Mesa 25.0.7-2~bpo12+1", false},
    {"Softpipe22_3_6", "softpipe", "3.3 (Compatibility Profile) Mesa 22.3.6", false},
    {"AnotherVendor", "NVIDIA GeForce GTX 1060/PCIe/SSE2", "4.6.0 NVIDIA 525.147.05", false},
};

INSTANTIATE_TEST_SUITE_P(Drivers, DriverStrings, ::testing::ValuesIn(DRIVER_STRINGS),
                         [](const ::testing::TestParamInfo<DriverStringsCase>& info) {
                             return std::string(info.param.name);
                         });

constexpr const char* ANISOTROPY_EXTENSION = "GL_EXT_texture_filter_anisotropic";
// Leads getStringWithoutAnisotropy to the real function. It has to be set before the first
// glGetString call that comes through the patch.
ImportPatch* getStringPatch = nullptr;

// The driver's glGetString, with the anisotropy extension taken out of the extension string.
const GLubyte* APIENTRY getStringWithoutAnisotropy(GLenum name) {
    const GLubyte* answer = getStringPatch->original<decltype(glGetString)>()(name);
    // The driver answers null when no context is current, and a std::string must not be built from
    // that.
    if (name != GL_EXTENSIONS || !answer) {
        return answer;
    }
    // Static, because the caller keeps using the returned pointer after this function has ended.
    // The next request for the extensions overwrites the text.
    static std::string extensions;
    extensions = reinterpret_cast<const char*>(answer);
    // Removes every occurrence, since supportsExtension accepts any substring and would still find
    // one that was left.
    for (std::size_t at; (at = extensions.find(ANISOTROPY_EXTENSION)) != std::string::npos;) {
        extensions.erase(at, std::strlen(ANISOTROPY_EXTENSION));
    }
    return reinterpret_cast<const GLubyte*>(extensions.c_str());
}

TEST_IN_FRESH_PROCESS(RenderingContext, WithoutTheAnisotropyExtensionTheLimitIsOne) {
    ImportPatch getString("opengl32.dll", "glGetString", getStringWithoutAnisotropy);
    ASSERT_TRUE(getString.ready());
    getStringPatch = &getString;
    demoState.maxAnisotropy = -1;
    createRenderingContext();
    EXPECT_FALSE(supportsExtension(ANISOTROPY_EXTENSION));
    EXPECT_EQ(demoState.maxAnisotropy, 1);
    // The driver itself has the extension, with a higher limit.
    const std::string real =
        reinterpret_cast<const char*>(getString.original<decltype(glGetString)>()(GL_EXTENSIONS));
    // If the driver lacked the extension, the limit of 1 above would say nothing about the
    // shortened string.
    ASSERT_NE(real.find(ANISOTROPY_EXTENSION), std::string::npos);
    getStringPatch = nullptr;
}

TEST_IN_FRESH_PROCESS(RenderingContext, ExtensionsAreFoundInTheGlAndTheWglString) {
    createRenderingContext();
    const std::string glExtensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // The name must be absent from the OpenGL string, or finding it below would not show that the
    // WGL string is searched too.
    ASSERT_EQ(glExtensions.find("WGL_ARB_pixel_format"), std::string::npos);
    EXPECT_TRUE(supportsExtension("GL_ARB_vertex_buffer_object"));
    EXPECT_TRUE(supportsExtension("WGL_ARB_pixel_format")); // only in the WGL string
    EXPECT_TRUE(supportsExtension("GL_EXT_texture"));       // any substring counts
    EXPECT_FALSE(supportsExtension("GL_VANTOREL_no_such_extension"));
}

TEST_IN_FRESH_PROCESS(RenderingContext, AMissingWglExtensionStringIsAskedForAgain) {
    LookupStandIn lookup;
    lookup.hide("wglGetExtensionsStringARB");
    createRenderingContext(); // asks once, for the anisotropy extension
    EXPECT_FALSE(supportsExtension("WGL_ARB_pixel_format"));
    // One lookup came from creation and one from the query above. Unlike wglSwapIntervalEXT, this
    // function is not remembered as missing.
    EXPECT_EQ(lookup.lookups("wglGetExtensionsStringARB"), 2);

    lookup.unhide("wglGetExtensionsStringARB");
    EXPECT_TRUE(supportsExtension("WGL_ARB_pixel_format"));
    EXPECT_TRUE(supportsExtension("WGL_ARB_pixel_format"));
    // The first query after unhide makes the third lookup and finds the function; the second query
    // reuses it.
    EXPECT_EQ(lookup.lookups("wglGetExtensionsStringARB"), 3);
}

// Some Windows drivers answer 1, 2, 3 or -1 for a function they lack: the optional WGL functions
// then count as missing, and the program goes on without them.
class DriverAnswer : public RenderingContext,
                     public ::testing::WithParamInterface<std::intptr_t> {};

TEST_P_IN_FRESH_PROCESS(DriverAnswer, ForAMissingWglFunctionMeansItIsNotThere) {
    LookupStandIn lookup;
    for (const char* name :
         {"wglChoosePixelFormatARB", "wglSwapIntervalEXT", "wglGetExtensionsStringARB"}) {
        // All three optional functions give the false answer at once, so creation has to get
        // through without any of them.
        lookup.replace(name, driverAnswer(GetParam()));
    }
    demoState.vsyncEnabled = true;
    // Only creation is captured, because the search it runs is what reports the failed check.
    testing::internal::CaptureStderr();
    createRenderingContext();
    const std::string report = testing::internal::GetCapturedStderr();
    ASSERT_EQ(wglGetCurrentContext(), mainRenderingContext);

    // No multisample search: an ordinary format.
    EXPECT_NE(report.find("WGL_ARB_multisample: check failed: pfnChoosePixelFormatARB != 0"),
              std::string::npos)
        << report;
    EXPECT_EQ(demoState.msaaSamples, 1);
    EXPECT_EQ(
        pixelFormatAttribute(mainDeviceContext, GetPixelFormat(mainDeviceContext), WGL_SAMPLES), 0);
    // No swap interval control.
    setVSync(true);
    EXPECT_TRUE(demoState.vsyncEnabled); // as it was: not even switched off at creation
    // No WGL extension string; the OpenGL one is still read.
    EXPECT_FALSE(supportsExtension("WGL_ARB_pixel_format"));
    // Shows that a missing WGL string does not stop the search of the OpenGL one.
    EXPECT_TRUE(supportsExtension("GL_ARB_vertex_buffer_object"));
}

INSTANTIATE_TEST_SUITE_P(Values, DriverAnswer, ::testing::Values(1, 2, 3, -1),
                         [](const ::testing::TestParamInfo<std::intptr_t>& info) {
                             return nameOfDriverAnswer(info.param);
                         });

TEST_IN_FRESH_PROCESS(RenderingContext, VersionIsAskedForAgainUntilAContextAnswers) {
    // Starting at -1 shows that the zeros below were written and not just left alone.
    int major = -1;
    int minor = -1;
    getGLVersion(major, minor); // no context yet: no version string
    EXPECT_EQ(major, 0);
    EXPECT_EQ(minor, 0);
    createRenderingContext();
    // The zeros from before the context existed must not have been kept for the process, so the
    // same call now has to give the real version.
    getGLVersion(major, minor);
    EXPECT_GE(major, 2);
}

TEST_IN_FRESH_PROCESS(RenderingContext, DestructionLeavesNoContextCurrentAndReleasesEverything) {
    createRenderingContext();
    destroyRenderingContext();
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_EQ(mainRenderingContext, nullptr);
    EXPECT_EQ(mainDeviceContext, nullptr);
    destroyRenderingContext(); // a second time finds nothing to release
    EXPECT_EQ(mainDeviceContext, nullptr);
}

TEST_IN_FRESH_PROCESS(RenderingContextRelease, DestructionReleasesTheDeviceContext) {
    CommonDcWindow window;
    // This fixture has no SetUp or TearDown, so the test names the main window and releases the
    // contexts itself.
    demoState.mainWindow = window.handle();
    createRenderingContext();
    const HDC held = mainDeviceContext;
    EXPECT_EQ(WindowFromDC(held), window.handle());
    destroyRenderingContext();
    // A released device context belongs to no window any more, so WindowFromDC gives null. For a
    // window with a private device context, ReleaseDC has no effect and this check could not work,
    // hence the test's own window.
    EXPECT_EQ(WindowFromDC(held), nullptr);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
}

TEST_IN_FRESH_PROCESS(RenderingContext, DestructionBeforeCreationDoesNothing) {
    // A context of someone else's is made current, so that a destruction which cleared the current
    // context without checking would be noticed.
    GlTestContext other;
    ASSERT_TRUE(other.ready());
    destroyRenderingContext();
    EXPECT_EQ(wglGetCurrentContext(), other.renderingContext()); // not made uncurrent
    EXPECT_EQ(mainDeviceContext, nullptr);
    EXPECT_EQ(mainRenderingContext, nullptr);
}

TEST_IN_FRESH_PROCESS(RenderingContextRelease,
                      AWindowWithAnotherPixelFormatFailsAndItsDcIsStillReleased) {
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
    // The index that the ordinary fallback would choose, asked for with the colour and depth bits
    // of the tables above.
    const int ordinary = ChoosePixelFormat(deviceContext, &descriptor);
    int other = 1;
    // Stops at the first index that is neither: with 1 and 2 taken it gives 3. If the search found
    // nothing, multisample is 0 and excludes no index, since they count from 1.
    while (other == multisample || other == ordinary) {
        ++other;
    }
    // Windows lets a window's pixel format be set only once, so the different format that
    // createRenderingContext sets later must fail.
    ASSERT_TRUE(SetPixelFormat(deviceContext, other, &descriptor));
    // The format belongs to the window, so it remains after this device context is given back.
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
    // Has to cope with a half-finished creation: a device context is held, but there is no
    // rendering context.
    destroyRenderingContext();
    EXPECT_EQ(mainDeviceContext, nullptr);
    EXPECT_EQ(WindowFromDC(held), nullptr);
}

// The classes of the windows this program registered or created while a WindowCreations lives.
std::vector<std::string> classesRegistered;
std::vector<std::string> windowsCreated;
// Set while the test's patches exist; the recording functions below call the real ones through
// these two pointers.
ImportPatch* registerPatch = nullptr;
ImportPatch* createPatch = nullptr;

ATOM WINAPI recordingRegisterClassExA(const WNDCLASSEXA* windowClass) {
    // Recorded before the real call, so an attempt that failed would be listed too.
    classesRegistered.emplace_back(windowClass->lpszClassName);
    return registerPatch->original<decltype(RegisterClassExA)>()(windowClass);
}

HWND WINAPI recordingCreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style,
                                     int x, int y, int width, int height, HWND parent, HMENU menu,
                                     HINSTANCE instance, LPVOID parameter) {
    windowsCreated.emplace_back(className);
    return createPatch->original<decltype(CreateWindowExA)>()(
        exStyle, className, title, style, x, y, width, height, parent, menu, instance, parameter);
}

// Fails like the real function: an error code for GetLastError, a FALSE return, and the record
// left as it was.
BOOL WINAPI failingGetVersionExA(LPOSVERSIONINFOA) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

TEST_IN_FRESH_PROCESS(RenderingContext, AFailingVersionReadReportsBeforeTheHiddenWindowIsMade) {
    ImportPatch version("kernel32.dll", "GetVersionExA", failingGetVersionExA);
    ImportPatch registerClass("user32.dll", "RegisterClassExA", recordingRegisterClassExA);
    ImportPatch createWindow("user32.dll", "CreateWindowExA", recordingCreateWindowExA);
    ASSERT_TRUE(version.ready() && registerClass.ready() && createWindow.ready());
    registerPatch = &registerClass;
    createPatch = &createWindow;
    demoState.msaaSamples = -1; // a search would record its count here
    try {
        createRenderingContext();
        // Unlike FAIL, ADD_FAILURE does not return from the test, so the pointers below are
        // cleared and the remaining checks still run.
        ADD_FAILURE() << "no error raised";
    } catch (const StartupError& error) {
        EXPECT_STREQ(error.what(), "GetVersionEx() failed.");
    }
    registerPatch = nullptr;
    createPatch = nullptr;
    // Both lists must be empty, because the version is read before the search would register its
    // class or create its window.
    EXPECT_EQ(classesRegistered, std::vector<std::string>());
    EXPECT_EQ(windowsCreated, std::vector<std::string>());
    EXPECT_EQ(demoState.msaaSamples, -1);
    // The device context is taken first and kept for destroyRenderingContext.
    EXPECT_NE(mainDeviceContext, nullptr);
    EXPECT_EQ(mainRenderingContext, nullptr);
}

TEST_IN_FRESH_PROCESS(RenderingContext, AWindowThatIsGoneFailsAtGetDc) {
    {
        // Destroyed at the end of this block, which leaves demoState.mainWindow holding a handle
        // that no longer names a window.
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
