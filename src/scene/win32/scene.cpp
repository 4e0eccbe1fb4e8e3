#include "scene/win32/scene.h"

#include "base/startup_error.h"
#include "font/win32/gl_font.h"
#include "gl/win32/opengl.h"
#include "image/win32/scene_textures.h"
#include "scene/cube.h"
#include "scene/demo_state.h"
#include "scene/overlay_look.h"
#include "scene/spot_cone.h"
#include "shaders/win32/shader_program.h"

#include <cmath>
#include <string>

OverlayFont overlayFont;

namespace {

// The cosine of an angle in degrees: the radians as a float, the cosine in double precision, the
// result stored as a float.
float cosineOfDegrees(double degrees) {
    const float radians = static_cast<float>(degrees * 3.14159265358979323846 / 180.0);
    return static_cast<float>(std::cos(static_cast<double>(radians)));
}

GLuint loadProgramOrRaise(const char* fileName, std::string& log) {
    const GLuint program = loadShaderProgram(fileName, log);
    if (program == 0) {
        throw StartupError(std::string("Failed to load shader: ") + fileName + ".\n" + log);
    }
    return program;
}

void deleteProgram(std::uint32_t& program) {
    if (program != 0) {
        glDeleteProgram(program);
        program = 0;
    }
}

void deleteTexture(std::uint32_t& texture) {
    if (texture != 0) {
        const GLuint name = texture;
        glDeleteTextures(1, &name);
        texture = 0;
    }
}

} // namespace

void initScene() {
    if (!overlayFont.create(OVERLAY_FONT_FACE, OVERLAY_FONT_POINT_SIZE)) {
        throw StartupError("Failed to create font.");
    }
    demoState.nullTexture = createNullTexture();
    if (demoState.nullTexture == 0) {
        throw StartupError("Failed to create null texture.");
    }
    demoState.colorMapTexture = loadTexture("color_map.tga");
    if (demoState.colorMapTexture == 0) {
        throw StartupError("Failed to load texture: color_map.tga.");
    }

    std::string log;
    demoState.dirLightProgram = loadProgramOrRaise("fragment_lighting_dir.glsl", log);
    demoState.pointLightProgram = loadProgramOrRaise("fragment_lighting_point.glsl", log);
    demoState.spotLightProgram = loadProgramOrRaise("fragment_lighting_spot.glsl", log);

    demoState.cosInnerCone = cosineOfDegrees(SPOT_INNER_CONE_DEGREES);
    demoState.cosOuterCone = cosineOfDegrees(SPOT_CUTOFF_DEGREES);

    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    demoState.cubeVertexBuffer = buffer;
    glBindBuffer(GL_ARRAY_BUFFER, demoState.cubeVertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof cubeVertices, cubeVertices, GL_STATIC_DRAW);

    setFixedSceneState();

    updateLightPosition();
    demoState.useShaders = true;
}

void setFixedSceneState() {
    glMaterialfv(GL_FRONT, GL_AMBIENT, CUBE_AMBIENT);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, CUBE_DIFFUSE);
    glMaterialfv(GL_FRONT, GL_SPECULAR, CUBE_SPECULAR);
    glMaterialfv(GL_FRONT, GL_EMISSION, CUBE_EMISSION);
    glMaterialf(GL_FRONT, GL_SHININESS, CUBE_SHININESS);

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
}

void cleanupScene() {
    // NOTE: after a failed start-up useShaders still holds its initial true while there may be no
    // context or no OpenGL 2.0, so glUseProgram may not be callable. A null pfnUseProgram means
    // glUseProgram was never called in this process, so no program can be bound and there is
    // nothing to unbind.
    if (demoState.useShaders && pfnUseProgram != nullptr) {
        glUseProgram(0);
    }
    deleteProgram(demoState.spotLightProgram);
    deleteProgram(demoState.pointLightProgram);
    deleteProgram(demoState.dirLightProgram);
    deleteTexture(demoState.nullTexture);
    deleteTexture(demoState.colorMapTexture);
    if (demoState.cubeVertexBuffer != 0) {
        const GLuint name = demoState.cubeVertexBuffer;
        glDeleteBuffers(1, &name);
        demoState.cubeVertexBuffer = 0;
    }
    overlayFont.destroy();
}
