/*
 * Draws the lit test cube into the back buffer and reads single pixels back from it. The
 * constructor needs a current OpenGL context: it makes the vertex buffer and white texture and
 * sets the material and enables, which then stay set in that context. Each render call sets the
 * camera, light and program afresh and puts the lighting state back afterwards, so calls with
 * different lights do not affect each other. colourAt reads what the last render left.
 */
#include "lit_cube_scene.h"

#include <GL/glu.h>

#include <cstddef>

namespace {

// drawCube repeats these offsets as plain numbers: position at 0, texture coordinates at 12,
// normal at 20. Changing a field means changing them too.
struct CubeVertex {
    float position[3];
    float texCoord[2];
    float normal[3];
};
static_assert(sizeof(CubeVertex) == 32, "the vertex buffer holds 32-byte vertices");

// Six quads, counter-clockwise seen from outside, each face with its own normal.
constexpr CubeVertex CUBE[24] = {
    {{-1, -1, 1}, {0, 0}, {0, 0, 1}},   {{1, -1, 1}, {1, 0}, {0, 0, 1}},
    {{1, 1, 1}, {1, 1}, {0, 0, 1}},     {{-1, 1, 1}, {0, 1}, {0, 0, 1}},
    {{1, -1, -1}, {0, 0}, {0, 0, -1}},  {{-1, -1, -1}, {1, 0}, {0, 0, -1}},
    {{-1, 1, -1}, {1, 1}, {0, 0, -1}},  {{1, 1, -1}, {0, 1}, {0, 0, -1}},
    {{-1, 1, 1}, {0, 0}, {0, 1, 0}},    {{1, 1, 1}, {1, 0}, {0, 1, 0}},
    {{1, 1, -1}, {1, 1}, {0, 1, 0}},    {{-1, 1, -1}, {0, 1}, {0, 1, 0}},
    {{-1, -1, -1}, {0, 0}, {0, -1, 0}}, {{1, -1, -1}, {1, 0}, {0, -1, 0}},
    {{1, -1, 1}, {1, 1}, {0, -1, 0}},   {{-1, -1, 1}, {0, 1}, {0, -1, 0}},
    {{1, -1, 1}, {0, 0}, {1, 0, 0}},    {{1, -1, -1}, {1, 0}, {1, 0, 0}},
    {{1, 1, -1}, {1, 1}, {1, 0, 0}},    {{1, 1, 1}, {0, 1}, {1, 0, 0}},
    {{-1, -1, -1}, {0, 0}, {-1, 0, 0}}, {{-1, -1, 1}, {1, 0}, {-1, 0, 0}},
    {{-1, 1, 1}, {1, 1}, {-1, 0, 0}},   {{-1, 1, -1}, {0, 1}, {-1, 0, 0}},
};

// All of these values belong to the lighting attribute group, so the glPopAttrib in render undoes
// them.
void setLightColours(const LightColours& light) {
    glLightfv(GL_LIGHT0, GL_AMBIENT, light.ambient.data());
    glLightfv(GL_LIGHT0, GL_DIFFUSE, light.diffuse.data());
    glLightfv(GL_LIGHT0, GL_SPECULAR, light.specular.data());
    glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, light.constantAttenuation);
    glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, light.linearAttenuation);
    glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, light.quadraticAttenuation);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, light.modelAmbient.data());
}

// The light's position after the view transform, so in world coordinates, with the cut-off and
// exponent of the light type.
void configureLight(LightType type) {
    // The position is read from the state only after updateLightPosition has run for this light
    // type.
    DemoState state;
    state.lightType = type;
    updateLightPosition(state);
    if (type == LightType::Point) {
        glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 180.0f);
        glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, 0.0f);
    } else if (type == LightType::Spot) {
        // Fixed function tests the cone at the vertices only. Seen from the eye, the corners of
        // the unturned front face are about 25 degrees off the axis, outside these 15.
        glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 15.0f);
        glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, 2.0f);
    }
    const GLfloat position[4] = {state.lightPosition.x, state.lightPosition.y,
                                 state.lightPosition.z, state.lightPosition.w};
    // OpenGL transforms the position by the modelview matrix of this moment. The call must come
    // after gluLookAt and before the cube's rotation, or the light would turn with the cube.
    glLightfv(GL_LIGHT0, GL_POSITION, position);
}

void bindProgram(LightType type, GLuint program) {
    // glUniform calls act on the program in use, so this comes before them; with program 0 they
    // would be errors, hence the early return.
    glUseProgram(program);
    if (program == 0) {
        return;
    }
    // The sampler reads texture unit 0, the unit active by default, where drawCube binds the
    // texture.
    glUniform1i(glGetUniformLocation(program, "colorMap"), 0);
    if (type == LightType::Spot) {
        glUniform1f(glGetUniformLocation(program, "cosInnerCone"), COS_INNER_CONE);
        glUniform1f(glGetUniformLocation(program, "cosOuterCone"), COS_OUTER_CONE);
    }
}

void drawCube(GLuint vertexBuffer, GLuint texture) {
    // The enable matters to fixed function only; a fragment program samples the bound texture
    // regardless.
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Each pointer call below records the buffer bound at that time, so the bind must come first
    // for the offsets to mean places in the buffer.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(CubeVertex), bufferOffset(0));
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, sizeof(CubeVertex), bufferOffset(12));
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, sizeof(CubeVertex), bufferOffset(20));
    glDrawArrays(GL_QUADS, 0, 24);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

} // namespace

// Only a reference to the context is kept, so the context must outlive the scene and still be
// current when the destructor deletes the objects.
LitCubeScene::LitCubeScene(const GlTestContext& context) : context_(context) {
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof CUBE, CUBE, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    const GLubyte white[2 * 2 * 4] = {255, 255, 255, 255, 255, 255, 255, 255,
                                      255, 255, 255, 255, 255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    // The default minifying filter needs mipmaps. With level 0 alone the texture would be
    // incomplete and would not be sampled as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glBindTexture(GL_TEXTURE_2D, 0);

    // Front material is enough, as back faces are culled below.
    glMaterialfv(GL_FRONT, GL_AMBIENT, MATERIAL_AMBIENT.data());
    glMaterialfv(GL_FRONT, GL_DIFFUSE, MATERIAL_DIFFUSE.data());
    glMaterialfv(GL_FRONT, GL_SPECULAR, MATERIAL_SPECULAR.data());
    glMaterialfv(GL_FRONT, GL_EMISSION, MATERIAL_EMISSION.data());
    glMaterialf(GL_FRONT, GL_SHININESS, MATERIAL_SHININESS);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
}

LitCubeScene::~LitCubeScene() {
    if (whiteTexture_ != 0) {
        glDeleteTextures(1, &whiteTexture_);
    }
    if (vertexBuffer_ != 0) {
        glDeleteBuffers(1, &vertexBuffer_);
    }
}

void LitCubeScene::render(LightType type, GLuint program, const ModelTurn& turn,
                          const LightColours& light) {
    glViewport(0, 0, context_.width(), context_.height());
    // The cube's material is grey, so under a white light a pixel that misses it stands out as
    // blue, about (77, 128, 230).
    glClearColor(0.3f, 0.5f, 0.9f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The cube's corners stay between about 2.3 and 5.7 from the eye however it turns, well inside
    // the clipping range.
    gluPerspective(FIELD_OF_VIEW_DEGREES, static_cast<double>(context_.width()) / context_.height(),
                   0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, EYE_DISTANCE, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);

    // Saves the light, light model and material values before the frame changes them; each push
    // needs the pop at the end.
    glPushAttrib(GL_LIGHTING_BIT);
    setLightColours(light);
    configureLight(type);
    bindProgram(type, program);
    // The last rotation issued reaches the vertices first, so heading is applied before pitch, the
    // order the CPU reference uses.
    glRotatef(turn.pitch, 1.0f, 0.0f, 0.0f);
    glRotatef(turn.heading, 0.0f, 1.0f, 0.0f);
    drawCube(vertexBuffer_, whiteTexture_);
    // The program in use is not part of the saved lighting attributes, so it is reset by hand.
    glUseProgram(0);
    glPopAttrib();
}

// Pixel counts rows from the bottom, while the row passed on counts from the top: in a view 256
// high, y = 0 becomes 255. The channels are 0 to 255, so colours from expectedColour must be
// scaled by 255 before comparing.
Rgb LitCubeScene::colourAt(const Pixel& pixel) const {
    const Rgba8 read = readBackPixel(context_, pixel.x, context_.height() - 1 - pixel.y);
    return {static_cast<double>(read.r), static_cast<double>(read.g), static_cast<double>(read.b)};
}
