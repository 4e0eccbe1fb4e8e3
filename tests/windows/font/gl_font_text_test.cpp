#include "font/win32/gl_font.h"

#include "gl/win32/opengl.h"
#include "overlay_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int WINDOW_WIDTH = 256;
constexpr int WINDOW_HEIGHT = 320;

bool isBlue(const Rgba8& p) {
    return p.r == 0 && p.g == 0 && p.b == 255;
}

// Solid ink has an atlas alpha of 254, which blends to about (254, 254, 1), so an exact test for
// 255 would miss it. Half-covered edge pixels count as neither blue nor yellow.
bool isYellow(const Rgba8& p) {
    return p.r >= 250 && p.g >= 250 && p.b <= 5;
}

int countYellow(const FrameImage& frame) {
    int count = 0;
    for (const Rgba8& p : frame.pixels) {
        count += isYellow(p) ? 1 : 0;
    }
    return count;
}

class OverlayText : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(context.ready());
        ASSERT_TRUE(font.create("Arial", 10));
        clearToBlue();
    }
    void TearDown() override { font.destroy(); }

    void drawYellow(std::int32_t x, std::int32_t y, const char* text) {
        font.begin();
        font.setColor(1.0f, 1.0f, 0.0f, 1.0f);
        font.drawText(x, y, text);
        font.end();
    }

    std::int32_t widthOf(const std::string& text) const {
        std::int32_t width = 0;
        for (const char c : text) {
            width += font.glyphs[c - CHAR_FIRST].width;
        }
        return width;
    }

    // Every pixel of the quad of `ch` at (x, y) is yellow over blue in proportion to its atlas
    // texel: one texel per pixel.
    void expectGlyphAt(const FrameImage& frame, const AtlasImage& atlas, int x, int y, char ch) {
        // Yellow blended over blue by alpha gives red and green equal to alpha and blue equal to
        // 255 - alpha: a texel of 128 yields (128, 128, 127). A difference of 1 is allowed for
        // rounding. The quad must lie on an otherwise blue area inside the frame.
        const int index = ch - CHAR_FIRST;
        const GridCell cell = gridCellOf(index);
        int inked = 0;
        for (int row = 0; row < font.charHeight; ++row) {
            for (int column = 0; column < font.glyphs[index].width; ++column) {
                const int alpha = atlas.at(cell.column * font.cellWidth + column,
                                           cell.row * font.cellHeight + row);
                const Rgba8& p = frame.at(x + column, y + row);
                ASSERT_LE(std::abs(p.r - alpha), 1) << ch << " at " << column << ", " << row;
                ASSERT_LE(std::abs(p.g - alpha), 1) << ch << " at " << column << ", " << row;
                ASSERT_LE(std::abs(p.b - (255 - alpha)), 1)
                    << ch << " at " << column << ", " << row;
                inked += alpha > 0 ? 1 : 0;
            }
        }
        // Without this an atlas cell with no ink would match a blue area and pass.
        EXPECT_GT(inked, 0) << ch;
    }

    GlTestContext context{WINDOW_WIDTH, WINDOW_HEIGHT};
    MainWindowSize mainWindow{context.window()};
    OverlayFont font;
};

TEST_F(OverlayText, YellowTextShowsInsideItsRectangleOnlyOneTexelPerPixel) {
    const std::string text = "Vantorel 42~";
    drawYellow(1, 1, text.c_str());
    const FrameImage frame = readFrame(context);
    const AtlasImage atlas = readAtlas(font);

    const int right = 1 + widthOf(text);
    const int bottom = 1 + font.charHeight;
    // The text must end inside the window, since expectGlyphAt reads the frame at each of its
    // pixels.
    ASSERT_LT(right, WINDOW_WIDTH);
    int outsideNotBlue = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const bool inside = x >= 1 && x < right && y >= 1 && y < bottom;
            outsideNotBlue += !inside && !isBlue(frame.at(x, y)) ? 1 : 0;
        }
    }
    EXPECT_EQ(outsideNotBlue, 0);
    EXPECT_GT(countYellow(frame), 20);

    int x = 1;
    for (const char c : text) {
        // A space advances the pen but has no ink, which expectGlyphAt would report as a failure.
        if (c != ' ') {
            expectGlyphAt(frame, atlas, x, 1, c);
        }
        x += font.glyphs[c - CHAR_FIRST].width;
    }
}

TEST_F(OverlayText, QuadsAreFrontFacingSoBackFaceCullingKeepsThem) {
    drawYellow(1, 1, "Wx");
    const int unculled = countYellow(readFrame(context));
    ASSERT_GT(unculled, 0);

    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Each pass needs a fresh background. Yellow left over from the pass before would hide that
    // culling had removed the text.
    clearToBlue();
    drawYellow(1, 1, "Wx");
    EXPECT_EQ(countYellow(readFrame(context)), unculled);

    // And they really are culled as front faces, so the test above can tell.
    glCullFace(GL_FRONT);
    clearToBlue();
    drawYellow(1, 1, "Wx");
    EXPECT_EQ(countYellow(readFrame(context)), 0);
}

TEST_F(OverlayText, TheCharacterAfterAFullBatchIsDrawnFromTheBufferMappedAgain) {
    std::string text;
    for (int line = 0; line < 16; ++line) {
        // Sixteen lines of 16 make 256 quads, exactly one batch, as line breaks take no quad. The
        // W is the 257th and starts line seventeen.
        text += std::string(16, 'I') + "\n";
    }
    text += "W";
    ASSERT_LT(1 + 17 * font.cellHeight, WINDOW_HEIGHT);

    font.begin();
    font.setColor(1.0f, 1.0f, 0.0f, 1.0f);
    font.drawText(1, 1, text.c_str());
    // The full batch has been drawn and the count restarted, so only the W waits in the buffer
    // mapped again.
    EXPECT_EQ(font.batch.quadCount, 1);
    EXPECT_NE(font.batch.vertexCursor, nullptr);
    font.end();
    EXPECT_EQ(font.batch.vertexCursor, nullptr);

    const FrameImage frame = readFrame(context);
    const AtlasImage atlas = readAtlas(font);
    expectGlyphAt(frame, atlas, 1, 1, 'I');
    expectGlyphAt(frame, atlas, 1 + 15 * font.glyphs['I' - CHAR_FIRST].width,
                  1 + 15 * font.cellHeight, 'I');
    expectGlyphAt(frame, atlas, 1, 1 + 16 * font.cellHeight, 'W');
}

TEST_F(OverlayText, BeginSetsUpScreenSpaceDrawingIntoTheMappedBuffer) {
    font.batch.quadCount = 77;
    font.begin();
    // Everything is read into locals while the frame is open, because end changes the projection,
    // the bindings and the blend switch again.
    GLfloat projection[16] = {};
    GLfloat modelview[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    GLint arrayBuffer = 0;
    GLint texture = 0;
    GLint source = 0;
    GLint destination = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    const bool lighting = glIsEnabled(GL_LIGHTING);
    const bool blend = glIsEnabled(GL_BLEND);
    const bool texturing = glIsEnabled(GL_TEXTURE_2D);
    const std::int32_t quads = font.batch.quadCount;
    const TextVertex* cursor = font.batch.vertexCursor;
    font.end();

    // glOrtho(0, width, height, 0, -1, 1): x right, y down, one unit per pixel.
    EXPECT_FLOAT_EQ(projection[0], 2.0f / WINDOW_WIDTH);
    EXPECT_FLOAT_EQ(projection[5], -2.0f / WINDOW_HEIGHT);
    EXPECT_FLOAT_EQ(projection[10], -1.0f);
    EXPECT_FLOAT_EQ(projection[12], -1.0f);
    EXPECT_FLOAT_EQ(projection[13], 1.0f);
    for (int i = 0; i < 16; ++i) {
        // Indices 0, 5, 10 and 15 are the diagonal, so this is the identity.
        EXPECT_EQ(modelview[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
    }
    EXPECT_EQ(static_cast<GLuint>(arrayBuffer), font.vertexBuffer);
    EXPECT_EQ(static_cast<GLuint>(texture), font.atlasTexture);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_FALSE(lighting);
    EXPECT_TRUE(blend);
    EXPECT_TRUE(texturing);
    EXPECT_EQ(quads, 0);
    EXPECT_NE(cursor, nullptr);
}

// The projection begin sets up, as the pixels it spans across and down.
struct ProjectedSize {
    float width;
    float height;
};

ProjectedSize projectedSize(OverlayFont& font) {
    font.begin();
    GLfloat projection[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    font.end();
    return {2.0f / projection[0], -2.0f / projection[5]};
}

// The text follows the main window's size as it changes, and keeps the last one while the window
// has none (minimised).
TEST_F(OverlayText, BeginLaysTextOutForTheMainWindowsSizeAndKeepsTheLastWhileItIsEmpty) {
    const struct {
        const char* what;
        std::int32_t width;
        std::int32_t height;
        float projectedWidth;
        float projectedHeight;
    } steps[] = {
        {"the window's own size", WINDOW_WIDTH, WINDOW_HEIGHT, WINDOW_WIDTH, WINDOW_HEIGHT},
        {"resized", 100, 50, 100.0f, 50.0f},
        {"minimised", 0, 0, 100.0f, 50.0f},
        {"no width", 0, 70, 100.0f, 50.0f},
        {"no height", 90, 0, 100.0f, 50.0f},
        {"restored", 300, 200, 300.0f, 200.0f},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        mainWindow.resize(step.width, step.height);
        const ProjectedSize projected = projectedSize(font);
        EXPECT_FLOAT_EQ(projected.width, step.projectedWidth);
        EXPECT_FLOAT_EQ(projected.height, step.projectedHeight);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(OverlayText, BeforeAnySizeIsKnownTheTextIsSkipped) {
    const struct {
        const char* what;
        std::int32_t width;
        std::int32_t height;
    } cases[] = {{"no size", 0, 0}, {"no width", 0, 50}, {"no height", 100, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OverlayFont fresh;
        ASSERT_TRUE(fresh.create("Arial", 10));
        mainWindow.resize(c.width, c.height);
        while (glGetError() != GL_NO_ERROR) {
        }
        GLint depths[3] = {};
        glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depths[0]);
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depths[1]);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depths[2]);

        fresh.begin();
        GLint depthsInside[3] = {};
        glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depthsInside[0]);
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depthsInside[1]);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthsInside[2]);
        const bool blending = glIsEnabled(GL_BLEND);
        fresh.setColor(1.0f, 1.0f, 0.0f, 1.0f);
        fresh.drawText(1, 1, "Skipped");
        EXPECT_EQ(fresh.batch.vertexCursor, nullptr);
        EXPECT_EQ(fresh.batch.quadCount, 0);
        fresh.end();

        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_FALSE(blending);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(depthsInside[i], depths[i]) << "stack " << i;
        }
        GLint depthsAfter[3] = {};
        glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depthsAfter[0]);
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depthsAfter[1]);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthsAfter[2]);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(depthsAfter[i], depths[i]) << "stack " << i;
        }
        EXPECT_EQ(countYellow(readFrame(context)), 0);

        // Once the window has a size, the same font draws.
        mainWindow.resize(WINDOW_WIDTH, WINDOW_HEIGHT);
        EXPECT_FLOAT_EQ(projectedSize(fresh).width, WINDOW_WIDTH);
        fresh.begin();
        fresh.setColor(1.0f, 1.0f, 0.0f, 1.0f);
        fresh.drawText(1, 1, "Drawn");
        fresh.end();
        EXPECT_GT(countYellow(readFrame(context)), 0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        fresh.destroy();
        clearToBlue();
    }
}

TEST_F(OverlayText, EndRestoresTheStateBeginChangedAndLeavesTexturingAndBlendingOff) {
    // Both starting states are tried, since with only one of them an end that always forced
    // lighting on or off could pass.
    for (const bool lightingBefore : {true, false}) {
        SCOPED_TRACE(lightingBefore ? "lighting on" : "lighting off");
        GLuint otherTexture = 0;
        glGenTextures(1, &otherTexture);
        GLuint otherBuffer = 0;
        glGenBuffers(1, &otherBuffer);

        // Matrices unlike the identity and a modelview stack already pushed once, so that a
        // restore which merely loads the identity or miscounts the pops is noticed.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-1.0, 1.0, -0.75, 0.75, 1.0, 50.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(1.0f, 2.0f, -3.0f);
        glPushMatrix();
        glRotatef(30.0f, 0.0f, 1.0f, 0.0f);
        glMatrixMode(GL_TEXTURE); // not the mode end leaves
        if (lightingBefore) {
            glEnable(GL_LIGHTING);
        } else {
            glDisable(GL_LIGHTING);
        }
        glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
        glEnable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        // Bound so that the zero bindings expected at the end are the doing of begin and end, not
        // what was there before.
        glBindTexture(GL_TEXTURE_2D, otherTexture);
        glBindBuffer(GL_ARRAY_BUFFER, otherBuffer);

        GLfloat projectionBefore[16] = {};
        GLfloat modelviewBefore[16] = {};
        GLint projectionDepth = 0;
        GLint modelviewDepth = 0;
        glGetFloatv(GL_PROJECTION_MATRIX, projectionBefore);
        glGetFloatv(GL_MODELVIEW_MATRIX, modelviewBefore);
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projectionDepth);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelviewDepth);

        // 300 quads exceed one batch, so the state must also survive a draw in the middle of the
        // text.
        drawYellow(1, 1, (std::string(300, 'x') + "\nstatus").c_str());

        GLfloat projectionAfter[16] = {};
        GLfloat modelviewAfter[16] = {};
        GLint projectionDepthAfter = 0;
        GLint modelviewDepthAfter = 0;
        GLint mode = 0;
        GLint arrayBuffer = -1;
        GLint texture = -1;
        GLint source = 0;
        GLint destination = 0;
        GLfloat colour[4] = {};
        glGetFloatv(GL_PROJECTION_MATRIX, projectionAfter);
        glGetFloatv(GL_MODELVIEW_MATRIX, modelviewAfter);
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projectionDepthAfter);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelviewDepthAfter);
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_BLEND_SRC, &source);
        glGetIntegerv(GL_BLEND_DST, &destination);
        glGetFloatv(GL_CURRENT_COLOR, colour);

        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(projectionAfter[i], projectionBefore[i]) << i;
            EXPECT_EQ(modelviewAfter[i], modelviewBefore[i]) << i;
        }
        EXPECT_EQ(projectionDepthAfter, projectionDepth);
        EXPECT_EQ(modelviewDepthAfter, modelviewDepth);
        EXPECT_EQ(mode, GL_MODELVIEW);
        // Lighting comes back as it was, like the matrices and the colour. Blending and texturing
        // end up off although they were on, and the blend function stays as the text set it.
        EXPECT_EQ(static_cast<bool>(glIsEnabled(GL_LIGHTING)), lightingBefore);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_EQ(source, GL_SRC_ALPHA);
        EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
        EXPECT_EQ(arrayBuffer, 0);
        EXPECT_EQ(texture, 0);
        // Drawing with a colour array leaves the current colour undefined, so it has to be
        // restored explicitly.
        EXPECT_TRUE(colour[0] == 0.25f && colour[1] == 0.5f && colour[2] == 0.75f &&
                    colour[3] == 1.0f);
        EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
        EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
        EXPECT_EQ(font.batch.vertexCursor, nullptr);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

        // Undoes the push made before drawing. It acts on the modelview stack because end leaves
        // that matrix mode.
        glPopMatrix();
        glDisable(GL_LIGHTING);
        glDeleteTextures(1, &otherTexture);
        glDeleteBuffers(1, &otherBuffer);
    }
}

TEST_F(OverlayText, ACharacterOutsideTheFontIsReportedAndDrawsNothing) {
    font.begin();
    font.setColor(1.0f, 1.0f, 0.0f, 1.0f);
    const TextVertex* cursor = font.batch.vertexCursor;
    ::testing::internal::CaptureStderr();
    // Just below the range, just above it, and far beyond. Each must be refused before a vertex is
    // written or the count moves.
    font.drawChar(1, 1, CHAR_FIRST - 1);
    font.drawChar(1, 1, CHAR_LAST + 1);
    font.drawChar(1, 1, 200);
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(font.batch.quadCount, 0);
    EXPECT_EQ(font.batch.vertexCursor, cursor);
    font.end();
    EXPECT_EQ(countYellow(readFrame(context)), 0);

    // The text includes the condition as written in the check, so rewording that condition changes
    // the expected line.
    const std::string line = "gl_font: check failed: ch >= CHAR_FIRST && ch <= CHAR_LAST\n";
    EXPECT_EQ(report, line + line + line);

    // The font goes on drawing.
    drawYellow(1, 1, "W");
    EXPECT_GT(countYellow(readFrame(context)), 0);
}

} // namespace
