// The benchmark's same-work reference: the plainest program that does, per frame, exactly the work
// the demo must do, written straight through with nothing of the demo's frame code. It has the
// demo's window and multisample pixel format with vertical sync off, pins its main thread as the
// demo does, and draws the textured cube from a vertex buffer (the mipmapped colour map at the
// anisotropic filtering level the demo uses) lit by the point light through the point-light
// program, then the eight lines of the status text as textured quads streamed through a mapped
// buffer. Set-up (window, context, texture, program, font atlas) is the demo's own, since only the
// frames are measured. ESC or the close box ends it.
//
// Arguments select the demo state it matches and what the benchmark takes away to show a cost:
//   --heading H      the cube turned by H degrees about its vertical axis, as a right drag does
//   --pitch P        and by P degrees about the horizontal axis
//   --fixed          fixed-function lighting instead of the program
//   --untextured     the 2 x 2 white texture instead of the colour map
//   --anisotropy N   the colour map's anisotropic filtering level instead of the demo's
//   --single-sample  an ordinary pixel format instead of the multisampled one
//   --fullscreen     the whole screen, in the demo's full-screen window style, as ALT+ENTER gives

#include "app/win32/window_procedure.h"
#include "base/startup_error.h"
#include "font/text_layout.h"
#include "font/win32/gl_font.h"
#include "gl/win32/opengl.h"
#include "gl/win32/rendering_context.h"
#include "image/win32/scene_textures.h"
#include "reference_window.h"
#include "scene/cube.h"
#include "scene/demo_state.h"
#include "scene/overlay_look.h"
#include "scene/win32/scene.h"
#include "shaders/win32/shader_program.h"

#include <windows.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Options {
    float heading = 0.0f;
    float pitch = 0.0f;
    bool fixedFunction = false;
    bool untextured = false;
    int anisotropy = 0; // 0: the level the demo uses on this driver
    bool singleSample = false;
    bool fullScreen = false;
};

// The words of the command line, split at spaces.
std::vector<std::string> words(const char* commandLine) {
    std::vector<std::string> out;
    std::string word;
    for (const char* c = commandLine;; ++c) {
        if (*c == ' ' || *c == '\0') {
            if (!word.empty()) {
                out.push_back(word);
                word.clear();
            }
            if (*c == '\0') {
                return out;
            }
        } else {
            word += *c;
        }
    }
}

Options parseOptions(const char* commandLine) {
    Options options;
    const std::vector<std::string> args = words(commandLine);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--heading" && hasValue) {
            options.heading = std::strtof(args[++i].c_str(), nullptr);
        } else if (args[i] == "--pitch" && hasValue) {
            options.pitch = std::strtof(args[++i].c_str(), nullptr);
        } else if (args[i] == "--anisotropy" && hasValue) {
            options.anisotropy = std::atoi(args[++i].c_str());
        } else if (args[i] == "--fixed") {
            options.fixedFunction = true;
        } else if (args[i] == "--untextured") {
            options.untextured = true;
        } else if (args[i] == "--single-sample") {
            options.singleSample = true;
        } else if (args[i] == "--fullscreen") {
            options.fullScreen = true;
        }
    }
    return options;
}

// The ordinary pixel format the demo falls back to without multisampling.
void createSingleSampleContext() {
    createRenderingContextInFormat(0);
    demoState.msaaSamples = 1;
}

// The status text's font: the demo's atlas and glyph table, drawn by drawText below.
OverlayFont font;

struct Scene {
    GLuint texture = 0;
    GLuint program = 0;
    GLint colorMapLocation = -1;
    GLuint cubeBuffer = 0;
};

Scene createScene(const Options& options) {
    Scene scene;
    if (!font.create(OVERLAY_FONT_FACE, OVERLAY_FONT_POINT_SIZE)) {
        throw StartupError("Failed to create font.");
    }
    if (options.untextured) {
        scene.texture = createNullTexture();
    } else {
        scene.texture = loadTexture("color_map.tga");
        if (scene.texture && options.anisotropy > 0) {
            glBindTexture(GL_TEXTURE_2D, scene.texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, options.anisotropy);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
    }
    if (!scene.texture) {
        throw StartupError("Failed to load texture: color_map.tga.");
    }
    std::string log;
    scene.program = loadShaderProgram("fragment_lighting_point.glsl", log);
    if (!scene.program) {
        throw StartupError("Failed to load shader: fragment_lighting_point.glsl.\n" + log);
    }
    scene.colorMapLocation = glGetUniformLocation(scene.program, "colorMap");

    glGenBuffers(1, &scene.cubeBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, scene.cubeBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof cubeVertices, cubeVertices, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    setFixedSceneState();
    return scene;
}

void destroyScene(Scene& scene) {
    glUseProgram(0);
    if (scene.program) {
        glDeleteProgram(scene.program);
    }
    if (scene.texture) {
        glDeleteTextures(1, &scene.texture);
    }
    if (scene.cubeBuffer) {
        glDeleteBuffers(1, &scene.cubeBuffer);
    }
    font.destroy();
    scene = Scene();
}

void drawLitCube(const Scene& scene, const Options& options) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(demoState.windowWidth) / demoState.windowHeight, 0.1,
                   100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, 4.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);

    const GLfloat lightAtTheEye[] = {0.0f, 0.0f, 4.0f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, lightAtTheEye);
    if (!options.fixedFunction) {
        glUseProgram(scene.program);
        glUniform1i(scene.colorMapLocation, 0);
    }
    glRotatef(options.pitch, 1.0f, 0.0f, 0.0f);
    glRotatef(options.heading, 0.0f, 1.0f, 0.0f);

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, scene.texture);
    glBindBuffer(GL_ARRAY_BUFFER, scene.cubeBuffer);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(CubeVertex), bufferOffset(CUBE_POSITION_OFFSET));
    glTexCoordPointer(2, GL_FLOAT, sizeof(CubeVertex), bufferOffset(CUBE_TEXCOORD_OFFSET));
    glNormalPointer(GL_FLOAT, sizeof(CubeVertex), bufferOffset(CUBE_NORMAL_OFFSET));
    glDrawArrays(GL_QUADS, 0, CUBE_VERTEX_COUNT);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
}

// The status text's quads, laid out line by line from (1, 1), one draw call for all of them.
void drawText(const char* text) {
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, font.atlasTexture);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, demoState.windowWidth, demoState.windowHeight, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glBindBuffer(GL_ARRAY_BUFFER, font.vertexBuffer);
    auto* vertex = static_cast<TextVertex*>(glMapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY));
    GLsizei quads = 0;
    TextPen pen = penAt(1, 1);
    for (const char* c = text; *c && vertex && quads < QUADS_PER_BATCH; ++c) {
        const PlacedGlyph placed =
            advancePen(pen, static_cast<unsigned char>(*c), font.glyphs, font.cellHeight);
        if (placed.visible) {
            vertex = writeGlyphQuad(vertex, placed.x, placed.y, font.glyphs[placed.ch - CHAR_FIRST],
                                    font.charHeight, OVERLAY_TEXT_COLOR);
            ++quads;
        }
    }
    glUnmapBuffer(GL_ARRAY_BUFFER);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_INT, sizeof(TextVertex), bufferOffset(0));
    glTexCoordPointer(2, GL_FLOAT, sizeof(TextVertex), bufferOffset(8));
    glColorPointer(4, GL_FLOAT, sizeof(TextVertex), bufferOffset(16));
    glDrawArrays(GL_QUADS, 0, quads * VERTICES_PER_QUAD);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
    const Options options = parseOptions(commandLine);
    constexpr const char* CLASS_NAME = "VantorelSameWorkClass";
    if (!createReferenceWindow(instance, CLASS_NAME, "Vantorel Same Work")) {
        return 1;
    }
    Scene scene;
    try {
        if (options.singleSample) {
            createSingleSampleContext();
        } else {
            createRenderingContext();
        }
        scene = createScene(options);
    } catch (const StartupError& error) {
        MessageBoxA(nullptr, error.what(), "Error", MB_ICONERROR);
        destroyScene(scene);
        destroyRenderingContext();
        UnregisterClassA(CLASS_NAME, instance);
        return 1;
    }
    showPinned(showCommand);
    // The demo's own switch, after the window is shown as ALT+ENTER finds it there.
    if (options.fullScreen) {
        toggleFullscreen();
    }

    // The frame rate shown is counted over whole seconds of the performance counter.
    LARGE_INTEGER frequency;
    LARGE_INTEGER secondStart;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&secondStart);
    int framesThisSecond = 0;
    int framesPerSecond = 0;
    char text[512];

    int exitCode = 0;
    while (pumpMessages(exitCode)) {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        if (now.QuadPart - secondStart.QuadPart > frequency.QuadPart) {
            framesPerSecond = framesThisSecond;
            framesThisSecond = 0;
            secondStart = now;
        }
        ++framesThisSecond;

        glViewport(0, 0, demoState.windowWidth, demoState.windowHeight);
        glClearColor(0.3f, 0.5f, 0.9f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawLitCube(scene, options);
        std::snprintf(text, sizeof text,
                      "FPS: %d\nMultisample anti-aliasing: %dx\nAnisotropic filtering: %dx\n"
                      "Vertical sync: disabled\nLighting: Point Lighting\n%s\n\n"
                      "Press H to display help",
                      framesPerSecond, demoState.msaaSamples, demoState.maxAnisotropy,
                      options.fixedFunction ? "Fixed function pipeline" : "Programmable pipeline");
        drawText(text);
        SwapBuffers(mainDeviceContext);
    }
    destroyScene(scene);
    destroyRenderingContext();
    UnregisterClassA(CLASS_NAME, instance);
    return exitCode;
}
