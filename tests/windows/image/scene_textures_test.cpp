/*
 * Tests createNullTexture and loadTexture against a real OpenGL context. Each test makes a
 * texture, binds it itself, because the functions under test leave texture 0 bound, and then reads
 * its parameters and texels back through the helpers, which query whatever is bound to
 * GL_TEXTURE_2D. loadTexture also depends on the global demoState.maxAnisotropy. The fixture does
 * not reset that value, so a test that cares about it sets it before loading.
 */
#include "image/win32/scene_textures.h"

#include "gl/win32/opengl.h"
#include "scene/demo_state.h"

#include "gl_test_context.h"
#include "image_test_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

GLint boundTexture() {
    // Starts at -1 so that a query that writes nothing cannot pass for 0, which means no texture
    // is bound.
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    return bound;
}

GLint parameter(GLenum name) {
    GLint value = -1;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

GLint levelParameter(GLint level, GLenum name) {
    GLint value = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, name, &value);
    return value;
}

// Level `level` of the bound texture as blue, green, red, alpha, rows from t = 0 upwards.
Bytes textureImage(GLint level = 0) {
    const GLint width = levelParameter(level, GL_TEXTURE_WIDTH);
    const GLint height = levelParameter(level, GL_TEXTURE_HEIGHT);
    // Filled with 0xEE so that texels glGetTexImage fails to write do not look like black or
    // white.
    Bytes pixels(static_cast<std::size_t>(width) * height * 4, 0xEE);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

bool hasAnisotropicFiltering() {
    // glGetString gives null when no context is current, which counts here as not having the
    // extension.
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, "GL_EXT_texture_filter_anisotropic");
}

// GoogleTest builds a new fixture, and with it a new context, for each test. If the context is not
// ready, the fatal assertion in SetUp keeps the test body from running.
class SceneTextures : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(context.ready()); }
    // OpenGL keeps an error until it is asked for, so this one check fails a test in which any
    // earlier call, in the test or in the code under test, raised one.
    void TearDown() override { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); }

    // Draws the bound texture over the whole window with texture coordinates from `low` to
    // `high` in both directions.
    void drawTexturedQuad(float low, float high) {
        // Cleared to black, so that a pixel the quad misses cannot pass for the white texture.
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        // Corners at -1 and 1 fill the window only while the model-view and projection matrices
        // are the identity, as they are in a new context.
        glBegin(GL_QUADS);
        glTexCoord2f(low, low);
        glVertex2f(-1.0f, -1.0f);
        glTexCoord2f(high, low);
        glVertex2f(1.0f, -1.0f);
        glTexCoord2f(high, high);
        glVertex2f(1.0f, 1.0f);
        glTexCoord2f(low, high);
        glVertex2f(-1.0f, 1.0f);
        glEnd();
        glDisable(GL_TEXTURE_2D);
    }

    GlTestContext context;
};

TEST_F(SceneTextures, NullTextureIsTwoByTwoOpaqueWhiteAndLeavesNothingBound) {
    // Another texture is bound first; otherwise a binding of 0 after the call would prove nothing.
    GLuint other = 0;
    glGenTextures(1, &other);
    glBindTexture(GL_TEXTURE_2D, other);

    const GLuint texture = createNullTexture();
    ASSERT_NE(texture, 0u);
    EXPECT_NE(texture, other);
    EXPECT_EQ(boundTexture(), 0);

    glBindTexture(GL_TEXTURE_2D, texture);
    EXPECT_EQ(levelParameter(0, GL_TEXTURE_WIDTH), 2);
    EXPECT_EQ(levelParameter(0, GL_TEXTURE_HEIGHT), 2);
    EXPECT_EQ(levelParameter(0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA8);
    // 2 x 2 texels of 4 bytes, all at 255, alpha included.
    EXPECT_EQ(textureImage(), Bytes(16, 255));
    EXPECT_EQ(parameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
    EXPECT_EQ(parameter(GL_GENERATE_MIPMAP), GL_FALSE);

    glDeleteTextures(1, &texture);
    glDeleteTextures(1, &other);
}

TEST_F(SceneTextures, NullTextureSamplesWhiteEverywhereWithEveryFilter) {
    const GLuint texture = createNullTexture();
    glBindTexture(GL_TEXTURE_2D, texture);
    // Replaces the nearest filter the texture was created with. Linear filtering blends
    // neighbouring texels, across the wrapped edges too, so a single texel that is not white would
    // show.
    for (const GLint filter : {GL_NEAREST, GL_LINEAR}) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        drawTexturedQuad(-3.3f, 5.7f); // wraps several times
        // Points on a diagonal of the window: (0, 255), (37, 218), (128, 127) and (255, 0).
        for (const int at : {0, 37, 128, 255}) {
            const Rgba8 pixel = readBackPixel(context, at, 255 - at);
            EXPECT_EQ(pixel.r, 255) << filter << " at " << at;
            EXPECT_EQ(pixel.g, 255) << filter << " at " << at;
            EXPECT_EQ(pixel.b, 255) << filter << " at " << at;
        }
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
}

TEST_F(SceneTextures, ColourMapGetsItsSizeAFullMipmapChainAndFiltering) {
    // Set before the load, because loadTexture applies it to the texture while creating it.
    demoState.maxAnisotropy = 1;
    const GLuint texture = loadTexture("color_map.tga");
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(boundTexture(), 0);

    glBindTexture(GL_TEXTURE_2D, texture);
    EXPECT_EQ(levelParameter(0, GL_TEXTURE_WIDTH), 512);
    EXPECT_EQ(levelParameter(0, GL_TEXTURE_HEIGHT), 512);
    EXPECT_EQ(levelParameter(0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA8);
    EXPECT_EQ(levelParameter(1, GL_TEXTURE_WIDTH), 256);
    // 512 halved nine times is 1, so level 9 is the last one of a complete chain.
    EXPECT_EQ(levelParameter(9, GL_TEXTURE_WIDTH), 1);
    EXPECT_EQ(levelParameter(9, GL_TEXTURE_HEIGHT), 1);
    // A generated level holds the picture, not zeros.
    const Bytes level1 = textureImage(1);
    EXPECT_NE(level1, Bytes(level1.size(), 0));
    EXPECT_EQ(parameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(parameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
    EXPECT_EQ(parameter(GL_GENERATE_MIPMAP), GL_TRUE);

    // t = 0 is the bottom of the picture: the red swatch under the marker in the top-left
    // corner, at picture row 100, is texture row 511 - 100.
    const Bytes level0 = textureImage(0);
    // Texel (30, 411) of rows 512 wide: (411 * 512 + 30) * 4 = byte 841848.
    const std::size_t swatch = (static_cast<std::size_t>(511 - 100) * 512 + 30) * 4;
    EXPECT_EQ(Bytes(level0.begin() + swatch, level0.begin() + swatch + 4),
              (Bytes{40, 40, 220, 255}));

    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
}

TEST_F(SceneTextures, AnisotropyFollowsTheMeasuredLevelOnlyAboveOne) {
    // Without the extension, asking for the anisotropy parameter is itself an OpenGL error, which
    // TearDown would report.
    if (!hasAnisotropicFiltering()) {
        GTEST_SKIP() << "driver without GL_EXT_texture_filter_anisotropic";
    }
    GLint driverMaximum = 0;
    glGetIntegerv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &driverMaximum);
    // Above 1 the texture gets the given level. With 1 and 0 it keeps OpenGL's default of 1;
    // passing 0 on would raise GL_INVALID_VALUE, which TearDown would catch.
    const struct {
        std::int32_t maxAnisotropy;
        GLint expected;
    } cases[] = {{driverMaximum, driverMaximum}, {2, 2}, {1, 1}, {0, 1}};
    for (const auto& c : cases) {
        // The level belongs to the texture object, so every case loads a new texture after
        // changing the state.
        demoState.maxAnisotropy = c.maxAnisotropy;
        const GLuint texture = loadTexture("color_map.tga");
        ASSERT_NE(texture, 0u);
        glBindTexture(GL_TEXTURE_2D, texture);
        EXPECT_EQ(parameter(GL_TEXTURE_MAX_ANISOTROPY_EXT), c.expected) << c.maxAnisotropy;
        glBindTexture(GL_TEXTURE_2D, 0);
        glDeleteTextures(1, &texture);
    }
}

TEST_F(SceneTextures, TopDownAndBottomUpFilesGiveTheSameTextureWithTZeroAtTheBottom) {
    // A 3 x 2 picture: top row red, green, blue; bottom row white, black, grey.
    const Bytes top = {0, 0, 255, 0, 255, 0, 255, 0, 0};
    const Bytes bottom = {255, 255, 255, 0, 0, 0, 128, 128, 128};
    // The two files hold the same rows in opposite order, each matching its descriptor. Rows of 3
    // x 3 = 9 bytes are no multiple of 4, so a reader that assumed padded rows would shift the
    // second one.
    Bytes topFirst = top;
    topFirst.insert(topFirst.end(), bottom.begin(), bottom.end());
    Bytes bottomFirst = bottom;
    bottomFirst.insert(bottomFirst.end(), top.begin(), top.end());

    TempDirectory directory;
    const std::string topDownPath =
        directory.write("top_down.tga", makeTga(3, 2, 24, 0x20, topFirst));
    const std::string bottomUpPath =
        directory.write("bottom_up.tga", makeTga(3, 2, 24, 0x00, bottomFirst));

    Bytes images[2];
    const std::string* paths[2] = {&topDownPath, &bottomUpPath};
    for (int i = 0; i < 2; ++i) {
        const GLuint texture = loadTexture(paths[i]->c_str());
        ASSERT_NE(texture, 0u) << *paths[i];
        glBindTexture(GL_TEXTURE_2D, texture);
        images[i] = textureImage();
        glBindTexture(GL_TEXTURE_2D, 0);
        glDeleteTextures(1, &texture);
    }
    // Equality alone would also hold if both were upside down, so the result is compared with
    // fixed bytes too: the bottom row (white, black, grey) first, with alpha 255 added.
    EXPECT_EQ(images[0], images[1]);
    const Bytes expected = {255, 255, 255, 255, 0, 0,   0, 255, 128, 128, 128, 255,
                            0,   0,   255, 255, 0, 255, 0, 255, 255, 0,   0,   255};
    EXPECT_EQ(images[0], expected);
}

TEST_F(SceneTextures, MissingFileReturnsZeroWithoutTouchingOpenGl) {
    // Bound so that a load that binds or unbinds anything before failing is noticed.
    GLuint before = 0;
    glGenTextures(1, &before);
    glBindTexture(GL_TEXTURE_2D, before);

    // The directory stays empty. The name is that of a picture found in the working directory, so
    // a loader that ignored the directory part would succeed and fail the test.
    TempDirectory directory;
    EXPECT_EQ(loadTexture(directory.path("color_map.tga").c_str()), 0u);
    EXPECT_EQ(boundTexture(), static_cast<GLint>(before));

    // No name was taken in between.
    GLuint after = 0;
    glGenTextures(1, &after);
    // Counts on names being handed out in sequence: a texture created by the failed load and kept
    // would have taken before + 1.
    EXPECT_EQ(after, before + 1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &before);
    glDeleteTextures(1, &after);
}

} // namespace
