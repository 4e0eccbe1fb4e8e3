/*
 * Checks OverlayFont against two independent witnesses: GDI, asked again for the same font's
 * metrics, and the OpenGL driver, asked what the atlas texture and vertex buffer really contain.
 * The first tests need no OpenGL and cover construction and mulDiv. The rest run in a fixture with
 * a context, calling create and destroy in various orders and then comparing the font's fields,
 * the texels read back and the state of the released handles. The tests share OverlayFont's
 * class-wide logPixelsY and fontQuality, which outlive each font, so sizes are expected relative
 * to their current values.
 */
#include "font/win32/gl_font.h"

#include "gl/win32/opengl.h"
#include "overlay_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

namespace {

using PfnGetBufferParameteriv = void(APIENTRY*)(GLenum target, GLenum name, GLint* params);
using PfnIsBuffer = GLboolean(APIENTRY*)(GLuint buffer);

// The measurements of a font, taken here independently of OverlayFont.
struct FontFacts {
    std::string face;
    TEXTMETRICA metrics = {};
    std::int32_t widths[GLYPH_COUNT] = {};
};

// Selects the font that GDI picks for logFont into a memory DC and reads its real face name, its
// metrics and the advance width of each character from CHAR_FIRST on. Passing the font's own
// logFont keeps the comparison valid even where the system substitutes another face.
FontFacts measure(const LOGFONTA& logFont) {
    FontFacts facts;
    const HFONT font = CreateFontIndirectA(&logFont);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, font);
    char face[128] = {};
    GetTextFaceA(dc, sizeof face, face);
    facts.face = face;
    GetTextMetricsA(dc, &facts.metrics);
    for (int i = 0; i < GLYPH_COUNT; ++i) {
        const char c = static_cast<char>(CHAR_FIRST + i);
        SIZE size = {};
        GetTextExtentPoint32A(dc, &c, 1, &size);
        facts.widths[i] = size.cx;
    }
    // A font must be out of the DC before it is deleted, so the DC's earlier font goes back first.
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(font);
    return facts;
}

// Leaves texture 0 bound, whatever was bound before, so a caller cannot count on its own binding
// afterwards.
GLint textureParameter(GLuint texture, GLenum name) {
    GLint value = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    glBindTexture(GL_TEXTURE_2D, 0);
    return value;
}

// opengl32.dll exports only OpenGL 1.1, and buffer objects came later, so the query is looked up
// at run time and needs a current context. Buffer 0 is bound on return.
GLint bufferParameter(GLuint buffer, GLenum name) {
    const auto getBufferParameteriv =
        lookUpEntryPoint<PfnGetBufferParameteriv>("glGetBufferParameteriv");
    GLint value = 0;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    getBufferParameteriv(GL_ARRAY_BUFFER, name, &value);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return value;
}

bool isBuffer(GLuint buffer) {
    const auto isBufferFunction = lookUpEntryPoint<PfnIsBuffer>("glIsBuffer");
    return isBufferFunction(buffer) != GL_FALSE;
}

// The largest alpha in a rectangle of the atlas.
int maxAlpha(const AtlasImage& atlas, int left, int top, int width, int height) {
    // Right and bottom edges are exclusive. An empty rectangle gives 0, so a strip beside a grid
    // that fills the whole texture side counts as blank.
    int largest = 0;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            largest = std::max(largest, static_cast<int>(atlas.at(x, y)));
        }
    }
    return largest;
}

TEST(OverlayFontConstruction, StartsEmptyAndFillsTheClassWideValues) {
    const OverlayFont font;
    EXPECT_EQ(font.faceName, "");
    EXPECT_EQ(font.pointSize, 0);
    EXPECT_EQ(font.cellHeight, 0);
    EXPECT_EQ(font.cellWidth, 0);
    EXPECT_EQ(font.charHeight, 0);
    EXPECT_EQ(font.charAvgWidth, 0);
    EXPECT_EQ(font.charMaxWidth, 0);
    EXPECT_EQ(font.batch.quadCount, 0);
    EXPECT_EQ(font.atlasTexture, 0u);
    EXPECT_EQ(font.vertexBuffer, 0u);
    EXPECT_TRUE(font.color.r == 1.0f && font.color.g == 1.0f && font.color.b == 1.0f &&
                font.color.a == 1.0f);
    EXPECT_EQ(font.batch.vertexCursor, nullptr);
    EXPECT_EQ(font.fontHandle, nullptr);
    const LOGFONTA zero = {};
    EXPECT_EQ(std::memcmp(&font.logFont, &zero, sizeof zero), 0);
    for (const Glyph& glyph : font.glyphs) {
        EXPECT_EQ(glyph.width, 0);
        EXPECT_EQ(glyph.texCoords[CORNER_BOTTOM_RIGHT].u, 0.0f);
    }

    const HDC screen = GetDC(nullptr);
    EXPECT_EQ(OverlayFont::logPixelsY, GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(OverlayFont::fontQuality, fontQualityForVersion(GetVersion()));
}

// Writes its own values over the class-wide ones and expects the constructor to leave them alone.
// They are not put back: later tests in the same process work with 120 pixels per inch, and the
// test above, which compares with the screen, has to come before this one.
TEST(OverlayFontConstruction, OnlyTheFirstConstructionFillsTheClassWideValues) {
    OverlayFont::logPixelsY = 120;
    OverlayFont::fontQuality = ANTIALIASED_FONT_QUALITY;
    const OverlayFont font;
    EXPECT_EQ(OverlayFont::logPixelsY, 120);
    EXPECT_EQ(OverlayFont::fontQuality, ANTIALIASED_FONT_QUALITY);
}

TEST(OverlayFontMulDiv, MatchesTheSystemsMulDiv) {
    // Halves round away from zero: 3 x 1 / 2 gives 2 and -3 x 1 / 2 gives -2. The product needs 64
    // bits: 2^30 x 8 is 2^33, yet dividing by 16 brings it back to 2^29. A zero divisor, or a
    // result beyond 32 bits such as INT_MAX x 2 / 1, gives -1.
    const int cases[][3] = {
        {10, 96, 72},
        {10, 120, 72},
        {10, 144, 72},
        {1, 1, 2},
        {3, 1, 2},
        {-1, 1, 2},
        {-3, 1, 2},
        {3, -1, 2},
        {3, 1, -2},
        {-3, -1, -2},
        {2, 1, 3},
        {-2, 1, 3},
        {0, 5, 7},
        {1 << 30, 8, 16},
        {INT_MAX, 2, 1},
        {INT_MIN, 1, -1},
        {INT_MIN, 1, 1},
        {5, 7, 0},
        {INT_MAX, INT_MAX, INT_MAX},
        {123456, 7890, 1234},
        {-123457, 7890, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mulDiv(c[0], c[1], c[2]), MulDiv(c[0], c[1], c[2]))
            << c[0] << " x " << c[1] << " / " << c[2];
    }
}

// Gives each test its own OpenGL context and an empty font. The context is declared first, so it
// is constructed before the font and destroyed after it. A context that is not ready stops the
// test in SetUp, before its body makes any OpenGL call.
class OverlayFontAtlas : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(context.ready()); }

    GlTestContext context;
    OverlayFont font;
};

TEST_F(OverlayFontAtlas, CreateAsksForTheSizeInPixelsAndKeepsTheFaceTheEngineChose) {
    ASSERT_TRUE(font.create("Arial", 10));
    EXPECT_EQ(font.pointSize, 10);
    // A negative lfHeight asks GDI for a character height rather than a cell height. At 96 pixels
    // per inch, 10 points give 10 x 96 / 72 = 13.3, so -13; at 120 they give 16.7, so -17.
    EXPECT_EQ(font.logFont.lfHeight, -MulDiv(10, OverlayFont::logPixelsY, 72));
    EXPECT_EQ(font.logFont.lfWeight, FW_BOLD);
    EXPECT_EQ(font.logFont.lfQuality, OverlayFont::fontQuality);
    EXPECT_STREQ(font.logFont.lfFaceName, "Arial");

    const FontFacts facts = measure(font.logFont);
    EXPECT_FALSE(facts.face.empty());
    EXPECT_EQ(font.faceName, facts.face);
    EXPECT_EQ(font.cellHeight, facts.metrics.tmHeight + facts.metrics.tmExternalLeading);
    EXPECT_EQ(font.charHeight, font.cellHeight);
    std::int32_t widest = 0;
    for (int i = 0; i < GLYPH_COUNT; ++i) {
        EXPECT_EQ(font.glyphs[i].width, facts.widths[i]) << static_cast<char>(CHAR_FIRST + i);
        widest = std::max(widest, facts.widths[i]);
    }
    EXPECT_EQ(font.charMaxWidth, widest);
    EXPECT_EQ(font.cellWidth, widest + font.charAvgWidth / 2);
    EXPECT_EQ(GetObjectType(font.fontHandle), static_cast<DWORD>(OBJ_FONT));
}

TEST_F(OverlayFontAtlas, AtlasIsAnAlphaTextureOfPowerOfTwoSidesWithNearestTexels) {
    ASSERT_TRUE(font.create("Arial", 10));
    ASSERT_NE(font.atlasTexture, 0u);
    const AtlasImage atlas = readAtlas(font);
    EXPECT_EQ(atlas.width, atlasSide(font.cellWidth));
    EXPECT_EQ(atlas.height, atlasSide(font.cellHeight));
    glBindTexture(GL_TEXTURE_2D, font.atlasTexture);
    GLint format = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    // A level that was never specified reports width 0. Starting from -1 keeps a query that writes
    // nothing from passing as that.
    GLint level1Width = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &level1Width);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(format, GL_ALPHA);
    EXPECT_EQ(level1Width, 0) << "no mipmaps";
    EXPECT_EQ(textureParameter(font.atlasTexture, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(textureParameter(font.atlasTexture, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_EQ(textureParameter(font.atlasTexture, GL_TEXTURE_WRAP_S), GL_CLAMP);
    EXPECT_EQ(textureParameter(font.atlasTexture, GL_TEXTURE_WRAP_T), GL_CLAMP);

    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(OverlayFontAtlas, GlyphsAreDrawnWhiteIntoTheirCellsAndTheLastFiveCellsStayEmpty) {
    ASSERT_TRUE(font.create("Arial", 10));
    const AtlasImage atlas = readAtlas(font);
    ASSERT_GT(atlas.width, 0);
    const int w = font.cellWidth;
    const int h = font.cellHeight;

    for (int index = GLYPH_COUNT; index < ATLAS_COLUMNS * ATLAS_ROWS; ++index) {
        const GridCell cell = gridCellOf(index);
        EXPECT_EQ(maxAlpha(atlas, cell.column * w, cell.row * h, w, h), 0) << "cell " << index;
    }
    EXPECT_EQ(maxAlpha(atlas, 0, 0, w, h), 0) << "the space has no ink";
    for (const char c : {'!', 'A', 'W', 'g', '~'}) {
        const GridCell cell = gridCellOf(c - CHAR_FIRST);
        EXPECT_GT(maxAlpha(atlas, cell.column * w, cell.row * h, w, h), 0) << c;
    }
    // A bold capital has solid strokes: white, whose luminance is 254.
    const GridCell capital = gridCellOf('H' - CHAR_FIRST);
    EXPECT_EQ(maxAlpha(atlas, capital.column * w, capital.row * h, w, h), 254);
    // Nothing outside the grid.
    EXPECT_EQ(maxAlpha(atlas, 10 * w, 0, atlas.width - 10 * w, atlas.height), 0);
    EXPECT_EQ(maxAlpha(atlas, 0, 10 * h, atlas.width, atlas.height - 10 * h), 0);
}

TEST_F(OverlayFontAtlas, TexCoordsSpanEachAdvanceWidthFromTheLeftOfItsCell) {
    ASSERT_TRUE(font.create("Arial", 10));
    // The sides are powers of two, so dividing a texel position by them is exact in a float.
    // Multiplying back therefore gives the whole number again, and the comparisons need no
    // tolerance.
    const float width = static_cast<float>(atlasSide(font.cellWidth));
    const float height = static_cast<float>(atlasSide(font.cellHeight));
    for (int index = 0; index < GLYPH_COUNT; ++index) {
        const GridCell cell = gridCellOf(index);
        const Glyph& glyph = font.glyphs[index];
        EXPECT_EQ(glyph.texCoords[CORNER_TOP_LEFT].u * width,
                  static_cast<float>(cell.column * font.cellWidth));
        EXPECT_EQ(glyph.texCoords[CORNER_TOP_LEFT].v * height,
                  static_cast<float>(cell.row * font.cellHeight));
        // The right edge stops at the glyph's advance, leaving the cell's spare columns out of the
        // quad, while the bottom edge below takes in the full cell height.
        EXPECT_EQ(glyph.texCoords[CORNER_BOTTOM_RIGHT].u * width,
                  static_cast<float>(cell.column * font.cellWidth + glyph.width));
        EXPECT_EQ(glyph.texCoords[CORNER_BOTTOM_RIGHT].v * height,
                  static_cast<float>((cell.row + 1) * font.cellHeight));
    }
}

TEST_F(OverlayFontAtlas, VertexBufferHoldsOneBatchForDynamicDrawing) {
    ASSERT_TRUE(font.create("Arial", 10));
    ASSERT_NE(font.vertexBuffer, 0u);
    // 256 quads of 4 vertices at 32 bytes each (two coordinates, two texture coordinates, four
    // colour components): 256 x 4 x 32 = 32768.
    EXPECT_EQ(bufferParameter(font.vertexBuffer, GL_BUFFER_SIZE), 32768);
    EXPECT_EQ(bufferParameter(font.vertexBuffer, GL_BUFFER_USAGE), GL_DYNAMIC_DRAW);
    GLint bound = -1;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
}

TEST_F(OverlayFontAtlas, DestroyBeforeCreateOrTwiceReleasesNothingAndRaisesNothing) {
    font.destroy();
    font.destroy();
    EXPECT_EQ(font.fontHandle, nullptr);
    EXPECT_EQ(font.atlasTexture, 0u);
    EXPECT_EQ(font.vertexBuffer, 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    ASSERT_TRUE(font.create("Arial", 10));
    // Copies taken before destroy, which resets the font's own handles; the copies are what GDI
    // and the driver are asked about afterwards.
    const HFONT handle = font.fontHandle;
    const GLuint texture = font.atlasTexture;
    const GLuint buffer = font.vertexBuffer;
    const std::string face = font.faceName;
    const std::int32_t cellWidth = font.cellWidth;
    const float lastU = font.glyphs[GLYPH_COUNT - 1].texCoords[CORNER_BOTTOM_RIGHT].u;

    font.destroy();
    EXPECT_EQ(font.fontHandle, nullptr);
    EXPECT_EQ(font.atlasTexture, 0u);
    EXPECT_EQ(font.vertexBuffer, 0u);
    EXPECT_EQ(GetObjectType(handle), 0u) << "the font is deleted";
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_FALSE(isBuffer(buffer));
    // What was measured stays.
    EXPECT_EQ(font.faceName, face);
    EXPECT_EQ(font.cellWidth, cellWidth);
    EXPECT_EQ(font.glyphs[GLYPH_COUNT - 1].texCoords[CORNER_BOTTOM_RIGHT].u, lastU);

    font.destroy();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(OverlayFontAtlas, CreateOnAReadyFontReleasesWhatTheFirstCreateMade) {
    ASSERT_TRUE(font.create("Arial", 10));
    const HFONT firstFont = font.fontHandle;
    const GLuint firstTexture = font.atlasTexture;
    const GLuint firstBuffer = font.vertexBuffer;

    ASSERT_TRUE(font.create("Arial", 14));
    EXPECT_EQ(GetObjectType(firstFont), 0u);
    // The driver may hand out a freed name again, so the old name may still be a texture if it is
    // the one the second create received. The buffer check below allows the same.
    EXPECT_FALSE(glIsTexture(firstTexture) && firstTexture != font.atlasTexture);
    EXPECT_FALSE(isBuffer(firstBuffer) && firstBuffer != font.vertexBuffer);
    EXPECT_EQ(GetObjectType(font.fontHandle), static_cast<DWORD>(OBJ_FONT));
    EXPECT_TRUE(glIsTexture(font.atlasTexture));
    EXPECT_TRUE(isBuffer(font.vertexBuffer));
    EXPECT_EQ(readAtlas(font).height, atlasSide(font.cellHeight));
}

TEST_F(OverlayFontAtlas, AnAtlasTooLargeForASurfaceFailsAndReleasesEverything) {
    ASSERT_TRUE(font.create("Arial", 10));
    // A failed create does not fall back to the earlier font: what that one owned must be gone
    // too.
    const GLuint earlierTexture = font.atlasTexture;
    const GLuint earlierBuffer = font.vertexBuffer;

    // Cells tens of thousands of pixels high: a surface of that size cannot be made.
    EXPECT_FALSE(font.create("Arial", 20000));
    EXPECT_EQ(font.fontHandle, nullptr);
    EXPECT_EQ(font.atlasTexture, 0u);
    EXPECT_EQ(font.vertexBuffer, 0u);
    EXPECT_FALSE(glIsTexture(earlierTexture));
    EXPECT_FALSE(isBuffer(earlierBuffer));
    // The size asked for and the metrics stay set after the failure. At 96 pixels per inch 20000
    // points is about 26667 pixels, well over the 10000 tested below.
    EXPECT_EQ(font.pointSize, 20000);
    EXPECT_GT(font.cellHeight, 10000) << "the metrics step ran";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // And the font is fit for another create.
    EXPECT_TRUE(font.create("Arial", 10));
}

} // namespace
