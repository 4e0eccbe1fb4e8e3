#include "scene/win32/frame.h"

#include "font/win32/gl_font.h"
#include "gl/win32/opengl.h"
#include "scene/cube.h"
#include "scene/demo_state.h"
#include "scene/overlay_look.h"
#include "scene/overlay_text.h"
#include "scene/spot_cone.h"
#include "scene/win32/scene.h"

#include <GL/glu.h>

#include <string>

namespace {

GLuint programFor(LightType type) {
    switch (type) {
    case LightType::Directional:
        return demoState.dirLightProgram;
    case LightType::Point:
        return demoState.pointLightProgram;
    case LightType::Spot:
        return demoState.spotLightProgram;
    }
    return 0;
}

// GL_LIGHT0 for the light type. Called inside the saved GL_LIGHTING_BIT, so a spot frame's cut-off
// and exponent are gone again by the next frame. The position is given while the model-view
// matrix holds the view alone, so it is in world coordinates and stays put as the cube turns.
void configureLight(LightType type) {
    switch (type) {
    case LightType::Directional:
        break;
    case LightType::Point:
        glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 180.0f);
        glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, 0.0f);
        break;
    case LightType::Spot:
        glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, SPOT_CUTOFF_DEGREES);
        glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, SPOT_EXPONENT);
        break;
    }
    glLightfv(GL_LIGHT0, GL_POSITION, &demoState.lightPosition.x);
}

// Binds the light type's program and sets its uniforms; looked up every frame, and a name the
// program lacks gives location -1, which OpenGL ignores.
void useLightingProgram(LightType type) {
    const GLuint program = programFor(type);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "colorMap"), 0);
    if (type == LightType::Spot) {
        glUniform1f(glGetUniformLocation(program, "cosInnerCone"), demoState.cosInnerCone);
        glUniform1f(glGetUniformLocation(program, "cosOuterCone"), demoState.cosOuterCone);
    }
}

} // namespace

void renderFrame() {
    glViewport(0, 0, demoState.windowWidth, demoState.windowHeight);
    glClearColor(0.3f, 0.5f, 0.9f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // A minimised window reports 0 x 0, and 0.0 / 0.0 is not a number: the frame then draws
    // nothing visible, and the next frame with a real size draws normally.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0,
                   static_cast<double>(demoState.windowWidth) /
                       static_cast<double>(demoState.windowHeight),
                   0.1, 100.0);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(demoState.eye.x, demoState.eye.y, demoState.eye.z, demoState.target.x,
              demoState.target.y, demoState.target.z, 0.0, 1.0, 0.0);

    glPushAttrib(GL_LIGHTING_BIT);
    configureLight(demoState.lightType);
    if (demoState.useShaders) {
        useLightingProgram(demoState.lightType);
    } else {
        glUseProgram(0);
    }

    glRotatef(demoState.modelPitch, 1.0f, 0.0f, 0.0f);
    glRotatef(demoState.modelHeading, 0.0f, 1.0f, 0.0f);
    drawCube();

    if (demoState.useShaders) {
        glUseProgram(0);
    }
    glPopAttrib();

    drawStatusText();
}

void drawCube() {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D,
                  demoState.disableTextures ? demoState.nullTexture : demoState.colorMapTexture);
    glBindBuffer(GL_ARRAY_BUFFER, demoState.cubeVertexBuffer);

    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(CubeVertex), bufferOffset(CUBE_POSITION_OFFSET));
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, sizeof(CubeVertex), bufferOffset(CUBE_TEXCOORD_OFFSET));
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, sizeof(CubeVertex), bufferOffset(CUBE_NORMAL_OFFSET));

    glDrawArrays(GL_QUADS, 0, CUBE_VERTEX_COUNT);

    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);

    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

void drawStatusText() {
    std::string text;
    buildOverlayText(demoState, text);
    overlayFont.begin();
    overlayFont.setColor(OVERLAY_TEXT_COLOR.r, OVERLAY_TEXT_COLOR.g, OVERLAY_TEXT_COLOR.b,
                         OVERLAY_TEXT_COLOR.a);
    overlayFont.drawText(1, 1, text.c_str());
    overlayFont.end();
}
