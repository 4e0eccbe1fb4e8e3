#pragma once
// The cube drawn as the frame draws it: same vertex buffer layout, material, enables, projection,
// camera, light set-up per light type, uniforms and texture (a white 2x2 one, so the pixels show
// the lighting alone). Drawn with a program, or with fixed function when the program is 0.

#include "gl/win32/opengl.h"
#include "gl_test_context.h"
#include "lighting_reference.h"

class LitCubeScene {
public:
    explicit LitCubeScene(const GlTestContext& context);
    ~LitCubeScene();
    LitCubeScene(const LitCubeScene&) = delete;
    LitCubeScene& operator=(const LitCubeScene&) = delete;

    bool ready() const { return vertexBuffer_ != 0 && whiteTexture_ != 0; }

    // Draws one frame into the back buffer; light colours other than OpenGL's start values are
    // set only for the duration of the frame.
    void render(LightType type, GLuint program, const ModelTurn& turn,
                const LightColours& light = {});
    // The pixel's colour, 0..255 per channel.
    Rgb colourAt(const Pixel& pixel) const;

private:
    const GlTestContext& context_;
    GLuint vertexBuffer_ = 0;
    GLuint whiteTexture_ = 0;
};
