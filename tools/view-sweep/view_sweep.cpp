// view-sweep.exe: draws the demo's scene in many views, one frame each, and reports every frame
// that never finishes. Each frame is the demo's own: its rendering context (pixel format,
// multisample search, anisotropy level and driver workarounds), its scene set up from the data
// files in the working directory, renderFrame and then glFinish. The frames run in a child
// process; when a frame has not finished within the limit the parent ends the child and starts a
// new one at the next view, so one spinning driver loop costs one limit, not the sweep.
//
//   view-sweep.exe [--screen full|window|both] [--views sweep|reported|H,P,X,Y,Z[;...]]
//                  [--limit SECONDS] [--anisotropy N] [--samples N] [--max-level N]
//                  [--texcoord-offset K] [--texcoord-scale S] [--size WxH] [--fixed]
//                  [--fbo-samples N]
//
// The sweep's views: headings over a whole turn and over the eighth turn, as 4-pixel right drags
// reach them, pitches across the tilt's range and four dolly distances, one with the camera
// tracked aside; "reported" is the one view in which the demo was first seen frozen.
//
// --anisotropy, --samples, --max-level, the texture coordinate options and --size change what
// the driver is handed, to find which of them makes a view freeze; without them the frames are
// the demo's. --fbo-samples draws every frame into a multisampled framebuffer object of the
// window's size (OpenGL 3.0), for drivers whose window formats have no samples. Run it with data/
// as working directory on the test session's display (tools/run-view-sweep does both).

#include "base/startup_error.h"
#include "gl/multisample_search.h"
#include "gl/win32/opengl.h"
#include "gl/win32/rendering_context.h"
#include "gl/win32/WGL_ARB_multisample.h"
#include "scene/camera_navigation.h"
#include "scene/cube.h"
#include "scene/demo_state.h"
#include "scene/win32/frame.h"
#include "scene/win32/scene.h"

#include <windows.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct View {
    float heading;
    float pitch;
    Vec3 eye; // the target is the eye moved onto z = 0, as tracking leaves it
};

struct Options {
    std::string screen = "both";
    std::string views = "sweep";
    double limitSeconds = 60.0;
    int anisotropy = 0; // 0: what the rendering context chose
    int samples = -1;   // -1: the demo's search; 0: an ordinary format; N: N samples
    int maxLevel = -1;  // -1: the whole mipmap chain
    float texcoordOffset = 0.0f;
    float texcoordScale = 1.0f;
    bool fixedFunction = false;
    int fboSamples = 0; // N: draw into a framebuffer object of N samples instead of the window
    int width = 0;      // 0: the screen's size, or half of it for the windowed pass
    int height = 0;
    bool child = false;
    bool fullScreen = true;          // the child's window
    std::size_t from = 0;            // the child's first view
    std::vector<std::string> passOn; // the options a child gets again
};

// What ALT+ENTER gives and what the demo's window has before it.
void screenSize(bool fullScreen, int& width, int& height) {
    width = GetSystemMetrics(SM_CXSCREEN);
    height = GetSystemMetrics(SM_CYSCREEN);
    if (!fullScreen) {
        width /= 2;
        height /= 2;
    }
}

// Headings as a right drag leaves them: 4-pixel steps of 1.2 degrees each, added one by one in
// single precision, so that beyond one turn they carry the rounding a long drag gathers.
std::vector<float> draggedHeadings(int firstStep, int lastStep, int everyNth) {
    std::vector<float> headings;
    const float step = static_cast<float>(4) * ORBIT_DEGREES_PER_PIXEL;
    float heading = 0.0f;
    for (int i = 0; i <= lastStep; ++i) {
        if (i >= firstStep && (i - firstStep) % everyNth == 0) {
            headings.push_back(heading);
        }
        heading += step;
    }
    return headings;
}

std::vector<View> sweepViews() {
    // A whole turn, and a whole turn past seven turns, where the freeze was first seen.
    std::vector<float> headings = draggedHeadings(0, 300, 10);
    const std::vector<float> later = draggedHeadings(2100, 2400, 10);
    headings.insert(headings.end(), later.begin(), later.end());
    const float pitches[] = {-PITCH_LIMIT, -60.0f, -30.0000019f, 0.0f, 30.0f, 60.0f, PITCH_LIMIT};
    const Vec3 eyes[] = {
        {0.0f, 0.0f, EYE_Z_NEAREST},
        {0.0f, 0.0f, 4.0f},
        {-2.5550108f, 0.835005522f, 8.12000179f},
        {0.0f, 0.0f, EYE_Z_FARTHEST},
    };
    std::vector<View> views;
    for (const Vec3& eye : eyes) {
        for (float pitch : pitches) {
            for (float heading : headings) {
                views.push_back({heading, pitch, eye});
            }
        }
    }
    return views;
}

std::vector<View> parseViews(const std::string& text) {
    if (text == "sweep") {
        return sweepViews();
    }
    if (text == "reported") {
        return {{2673.59912f, -30.0000019f, {-2.5550108f, 0.835005522f, 8.12000179f}}};
    }
    std::vector<View> views;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        View view = {};
        if (std::sscanf(text.substr(start, end - start).c_str(), "%f,%f,%f,%f,%f", &view.heading,
                        &view.pitch, &view.eye.x, &view.eye.y, &view.eye.z) == 5) {
            views.push_back(view);
        }
        start = end + 1;
    }
    return views;
}

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        const auto value = [&] {
            options.passOn.push_back(arg);
            options.passOn.push_back(argv[i + 1]);
            return std::string(argv[++i]);
        };
        if (arg == "--child") {
            options.child = true;
        } else if (arg == "--window") {
            options.fullScreen = false;
        } else if (arg == "--from" && hasValue) {
            options.from = std::strtoul(argv[++i], nullptr, 10);
        } else if (arg == "--screen" && hasValue) {
            options.screen = argv[++i];
        } else if (arg == "--limit" && hasValue) {
            options.limitSeconds = std::atof(argv[++i]);
        } else if (arg == "--views" && hasValue) {
            options.views = value();
        } else if (arg == "--anisotropy" && hasValue) {
            options.anisotropy = std::atoi(value().c_str());
        } else if (arg == "--samples" && hasValue) {
            options.samples = std::atoi(value().c_str());
        } else if (arg == "--max-level" && hasValue) {
            options.maxLevel = std::atoi(value().c_str());
        } else if (arg == "--texcoord-offset" && hasValue) {
            options.texcoordOffset = std::strtof(value().c_str(), nullptr);
        } else if (arg == "--texcoord-scale" && hasValue) {
            options.texcoordScale = std::strtof(value().c_str(), nullptr);
        } else if (arg == "--size" && hasValue) {
            if (std::sscanf(value().c_str(), "%dx%d", &options.width, &options.height) != 2) {
                options.width = options.height = 0;
            }
        } else if (arg == "--fbo-samples" && hasValue) {
            options.fboSamples = std::atoi(value().c_str());
        } else if (arg == "--fixed") {
            options.fixedFunction = true;
            options.passOn.push_back(arg);
        } else {
            std::fprintf(stderr, "view-sweep: unknown option %s\n", arg.c_str());
            std::exit(2);
        }
    }
    return options;
}

// ---- The child: the frames ----

LRESULT CALLBACK plainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// The main window's context with a pixel format of `samples` samples (0: an ordinary format)
// instead of the one the demo's search picks.
void createContextWithSamples(int samples) {
    takeMainDeviceContext();
    int format = 0;
    if (samples > 0) {
        if (!createDummyWindow()) {
            throw StartupError("no hidden window for the pixel format search");
        }
        const auto choose = lookUpEntryPoint<PfnChoosePixelFormatARB>("wglChoosePixelFormatARB");
        const MultisampleAttributes attributes = multisampleAttributes(samples);
        UINT count = 0;
        if (!choose || !choose(mainDeviceContext, attributes.data(), nullptr, 1, &format, &count) ||
            count == 0) {
            format = 0;
        }
        destroyDummyWindow();
        if (format == 0) {
            throw StartupError("the driver has no format with that many samples");
        }
    }
    createRenderingContextInFormat(format);
    demoState.msaaSamples = samples > 0 ? samples : 1;
}

// A multisampled framebuffer object of the window's size, bound for drawing; its names are
// released by releaseSampledTarget.
struct SampledTarget {
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
};

using PfnGenNames = void(APIENTRY*)(GLsizei count, GLuint* names);
using PfnBindName = void(APIENTRY*)(GLenum target, GLuint name);
using PfnStorageMultisample = void(APIENTRY*)(GLenum target, GLsizei samples, GLenum format,
                                              GLsizei width, GLsizei height);
using PfnAttachRenderbuffer = void(APIENTRY*)(GLenum target, GLenum attachment,
                                              GLenum renderbufferTarget, GLuint renderbuffer);
using PfnCheckStatus = GLenum(APIENTRY*)(GLenum target);
using PfnDeleteNames = void(APIENTRY*)(GLsizei count, const GLuint* names);

constexpr GLenum FRAMEBUFFER = 0x8D40;
constexpr GLenum GL_SAMPLES_OF_FRAMEBUFFER = 0x80A9; // GL_SAMPLES, OpenGL 1.3
constexpr GLenum RENDERBUFFER = 0x8D41;
constexpr GLenum COLOR_ATTACHMENT0 = 0x8CE0;
constexpr GLenum DEPTH_STENCIL_ATTACHMENT = 0x821A;
constexpr GLenum FRAMEBUFFER_COMPLETE = 0x8CD5;
constexpr GLenum DEPTH24_STENCIL8 = 0x88F0; // as the multisample search asks for

SampledTarget createSampledTarget(int samples, int width, int height) {
    const auto genFramebuffers = lookUpEntryPoint<PfnGenNames>("glGenFramebuffers");
    const auto bindFramebuffer = lookUpEntryPoint<PfnBindName>("glBindFramebuffer");
    const auto genRenderbuffers = lookUpEntryPoint<PfnGenNames>("glGenRenderbuffers");
    const auto bindRenderbuffer = lookUpEntryPoint<PfnBindName>("glBindRenderbuffer");
    const auto storage =
        lookUpEntryPoint<PfnStorageMultisample>("glRenderbufferStorageMultisample");
    const auto attach = lookUpEntryPoint<PfnAttachRenderbuffer>("glFramebufferRenderbuffer");
    const auto check = lookUpEntryPoint<PfnCheckStatus>("glCheckFramebufferStatus");
    if (!genFramebuffers || !bindFramebuffer || !genRenderbuffers || !bindRenderbuffer ||
        !storage || !attach || !check) {
        throw StartupError("the driver has no multisampled framebuffer objects");
    }
    SampledTarget target;
    genFramebuffers(1, &target.framebuffer);
    genRenderbuffers(1, &target.colour);
    genRenderbuffers(1, &target.depth);
    bindRenderbuffer(RENDERBUFFER, target.colour);
    storage(RENDERBUFFER, samples, GL_RGBA8, width, height);
    bindRenderbuffer(RENDERBUFFER, target.depth);
    storage(RENDERBUFFER, samples, DEPTH24_STENCIL8, width, height);
    bindRenderbuffer(RENDERBUFFER, 0);
    bindFramebuffer(FRAMEBUFFER, target.framebuffer);
    attach(FRAMEBUFFER, COLOR_ATTACHMENT0, RENDERBUFFER, target.colour);
    attach(FRAMEBUFFER, DEPTH_STENCIL_ATTACHMENT, RENDERBUFFER, target.depth);
    if (check(FRAMEBUFFER) != FRAMEBUFFER_COMPLETE) {
        throw StartupError("the multisampled framebuffer object is not complete");
    }
    return target;
}

void releaseSampledTarget(SampledTarget& target) {
    const auto bindFramebuffer = lookUpEntryPoint<PfnBindName>("glBindFramebuffer");
    const auto deleteFramebuffers = lookUpEntryPoint<PfnDeleteNames>("glDeleteFramebuffers");
    const auto deleteRenderbuffers = lookUpEntryPoint<PfnDeleteNames>("glDeleteRenderbuffers");
    if (bindFramebuffer && target.framebuffer) {
        bindFramebuffer(FRAMEBUFFER, 0);
    }
    if (deleteFramebuffers && target.framebuffer) {
        deleteFramebuffers(1, &target.framebuffer);
    }
    if (deleteRenderbuffers) {
        for (GLuint* name : {&target.colour, &target.depth}) {
            if (*name) {
                deleteRenderbuffers(1, name);
            }
        }
    }
    target = SampledTarget();
}

// What the options change in the scene the demo set up.
void applySceneOptions(const Options& options) {
    // The anisotropy level reached the colour map through demoState.maxAnisotropy.
    glBindTexture(GL_TEXTURE_2D, demoState.colorMapTexture);
    if (options.maxLevel >= 0) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, options.maxLevel);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    if (options.texcoordOffset != 0.0f || options.texcoordScale != 1.0f) {
        CubeVertex vertices[CUBE_VERTEX_COUNT];
        std::memcpy(vertices, cubeVertices, sizeof vertices);
        for (CubeVertex& vertex : vertices) {
            for (float& coordinate : vertex.texCoord) {
                coordinate = coordinate * options.texcoordScale + options.texcoordOffset;
            }
        }
        glBindBuffer(GL_ARRAY_BUFFER, demoState.cubeVertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    demoState.useShaders = !options.fixedFunction;
}

int runChild(const Options& options) {
    const std::vector<View> views = parseViews(options.views);
    int width = 0;
    int height = 0;
    screenSize(options.fullScreen, width, height);
    if (options.width > 0 && options.height > 0) {
        width = options.width;
        height = options.height;
    }
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass = {};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = plainWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "VantorelViewSweep";
    RegisterClassA(&windowClass);
    demoState.mainWindow = CreateWindowExA(0, windowClass.lpszClassName, "Vantorel view sweep",
                                           WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                                           width, height, nullptr, nullptr, instance, nullptr);
    demoState.windowWidth = width;
    demoState.windowHeight = height;
    int status = 0;
    SampledTarget sampled;
    try {
        if (!demoState.mainWindow) {
            throw StartupError("no window");
        }
        if (options.samples >= 0) {
            createContextWithSamples(options.samples);
        } else {
            createRenderingContext();
        }
        if (options.anisotropy > 0) {
            demoState.maxAnisotropy = options.anisotropy;
        }
        initScene();
        applySceneOptions(options);
        if (options.fboSamples > 0) {
            sampled = createSampledTarget(options.fboSamples, width, height);
        }
        GLint anisotropy = 0;
        glBindTexture(GL_TEXTURE_2D, demoState.colorMapTexture);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
        glBindTexture(GL_TEXTURE_2D, 0);
        GLint samples = 0;
        glGetIntegerv(GL_SAMPLES_OF_FRAMEBUFFER, &samples);
        std::printf("ready %dx%d samples %d anisotropy %d renderer \"%s\" version \"%s\"\n", width,
                    height, samples, anisotropy, glGetString(GL_RENDERER), glGetString(GL_VERSION));
        std::fflush(stdout);

        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        for (std::size_t i = options.from; i < views.size(); ++i) {
            const View& view = views[i];
            demoState.eye = view.eye;
            demoState.target = {view.eye.x, view.eye.y, 0.0f};
            demoState.modelPitch = view.pitch;
            demoState.modelHeading = view.heading;
            updateLightPosition();
            LARGE_INTEGER start;
            LARGE_INTEGER end;
            QueryPerformanceCounter(&start);
            renderFrame();
            glFinish();
            QueryPerformanceCounter(&end);
            std::printf("frame %u %.3f\n", static_cast<unsigned>(i),
                        1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
                            static_cast<double>(frequency.QuadPart));
            std::fflush(stdout);
        }
    } catch (const StartupError& error) {
        std::printf("failed %s\n", error.what());
        status = 1;
    }
    if (mainRenderingContext) {
        releaseSampledTarget(sampled);
    }
    cleanupScene();
    destroyRenderingContext();
    if (demoState.mainWindow) {
        DestroyWindow(demoState.mainWindow);
    }
    UnregisterClassA(windowClass.lpszClassName, instance);
    return status;
}

// ---- The parent: children, limits and the report ----

struct Child {
    HANDLE process = nullptr;
    HANDLE output = nullptr; // read end of the child's standard output
};

Child startChild(const Options& options, bool fullScreen, std::size_t from) {
    Child child;
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string commandLine = std::string("\"") + path + "\" --child --from " +
                              std::to_string(from) + (fullScreen ? "" : " --window");
    for (const std::string& word : options.passOn) {
        commandLine += " \"" + word + "\"";
    }
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) {
        return child;
    }
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process = {};
    std::vector<char> command(commandLine.begin(), commandLine.end());
    command.push_back('\0');
    if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &process)) {
        CloseHandle(process.hThread);
        child.process = process.hProcess;
        child.output = readEnd;
    } else {
        CloseHandle(readEnd);
    }
    CloseHandle(writeEnd);
    return child;
}

void endChild(Child& child, bool terminate) {
    if (terminate) {
        TerminateProcess(child.process, 255);
    }
    WaitForSingleObject(child.process, 30000);
    CloseHandle(child.process);
    CloseHandle(child.output);
    child = Child();
}

// The next whole line of the child's output, waiting at most `limitMs`; false when none came in
// time or the child has gone.
bool readLine(Child& child, std::string& pending, std::string& line, DWORD limitMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        const std::size_t end = pending.find('\n');
        if (end != std::string::npos) {
            line = pending.substr(0, end);
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            pending.erase(0, end + 1);
            return true;
        }
        DWORD available = 0;
        if (!PeekNamedPipe(child.output, nullptr, 0, nullptr, &available, nullptr)) {
            return false; // the child has gone and its output with it
        }
        if (available > 0) {
            char buffer[4096];
            DWORD got = 0;
            if (!ReadFile(child.output, buffer,
                          sizeof buffer < available ? sizeof buffer : available, &got, nullptr)) {
                return false;
            }
            pending.append(buffer, got);
            continue;
        }
        if (GetTickCount() - start > limitMs) {
            return false;
        }
        Sleep(20);
    }
}

struct PassResult {
    std::size_t tried = 0;
    std::vector<std::size_t> unfinished;
    double slowestMs = 0.0;
    std::size_t slowestView = 0;
    double totalMs = 0.0;
};

PassResult runPass(const Options& options, const std::vector<View>& views, bool fullScreen) {
    PassResult result;
    const DWORD limitMs = static_cast<DWORD>(options.limitSeconds * 1000.0);
    std::size_t next = 0;
    while (next < views.size()) {
        Child child = startChild(options, fullScreen, next);
        if (!child.process) {
            std::printf("could not start a child\n");
            break;
        }
        std::string pending;
        std::string line;
        // Setting up the context and the scene takes far less than a frame's limit.
        if (!readLine(child, pending, line, limitMs) || line.compare(0, 5, "ready") != 0) {
            std::printf("child did not get ready: %s\n", line.c_str());
            endChild(child, true);
            break;
        }
        if (next == 0) {
            std::printf("%s screen: %s\n", fullScreen ? "full" : "windowed", line.c_str() + 6);
        }
        bool hung = false;
        while (next < views.size()) {
            if (!readLine(child, pending, line, limitMs)) {
                hung = true;
                break;
            }
            unsigned index = 0;
            double ms = 0.0;
            if (std::sscanf(line.c_str(), "frame %u %lf", &index, &ms) != 2 || index != next) {
                std::printf("unexpected: %s\n", line.c_str());
                continue;
            }
            ++result.tried;
            result.totalMs += ms;
            if (ms > result.slowestMs) {
                result.slowestMs = ms;
                result.slowestView = next;
            }
            ++next;
        }
        // A child that has gone without its frame crashed in it; one still there is stuck.
        const bool crashed = hung && WaitForSingleObject(child.process, 0) == WAIT_OBJECT_0;
        endChild(child, hung);
        if (hung) {
            const View& view = views[next];
            if (crashed) {
                std::printf("DID NOT FINISH (the child ended): ");
            } else {
                std::printf("DID NOT FINISH within %.0f s: ", options.limitSeconds);
            }
            std::printf("heading %.9g pitch %.9g eye (%.9g, %.9g, %.9g)\n", view.heading,
                        view.pitch, view.eye.x, view.eye.y, view.eye.z);
            std::fflush(stdout);
            ++result.tried;
            result.unfinished.push_back(next);
            ++next;
        }
    }
    return result;
}

int runParent(const Options& options) {
    const std::vector<View> views = parseViews(options.views);
    std::vector<bool> passes;
    if (options.screen != "window") {
        passes.push_back(true);
    }
    if (options.screen != "full") {
        passes.push_back(false);
    }
    std::size_t unfinished = 0;
    std::size_t tried = 0;
    for (bool fullScreen : passes) {
        const PassResult result = runPass(options, views, fullScreen);
        const View& slowest = views[result.slowestView];
        std::printf("%s screen: %u views tried, %u frames did not finish; frames took %.1f ms on "
                    "average, the slowest %.1f ms (heading %.9g pitch %.9g eye z %.9g)\n",
                    fullScreen ? "full" : "windowed", static_cast<unsigned>(result.tried),
                    static_cast<unsigned>(result.unfinished.size()),
                    result.tried > result.unfinished.size()
                        ? result.totalMs /
                              static_cast<double>(result.tried - result.unfinished.size())
                        : 0.0,
                    result.slowestMs, slowest.heading, slowest.pitch, slowest.eye.z);
        std::fflush(stdout);
        tried += result.tried;
        unfinished += result.unfinished.size();
    }
    std::printf("views tried: %u, frames that did not finish: %u\n", static_cast<unsigned>(tried),
                static_cast<unsigned>(unfinished));
    return unfinished == 0 && tried == views.size() * passes.size() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    return options.child ? runChild(options) : runParent(options);
}
