// The real overlay font's batches, seen from the driver's side: every mapping and unmapping of the
// vertex buffer (through the entry-point lookup) and every draw (through the executable's import
// of glDrawArrays) is recorded, with the vertices the buffer held when it was drawn, and passed on
// to the driver.

#include "font/win32/gl_font.h"

#include "entry_point_stand_in.h"
#include "gl/win32/opengl.h"
#include "import_patch.h"
#include "overlay_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using PfnGetBufferSubData = void(APIENTRY*)(GLenum target, GLintptr offset, GLsizeiptr size,
                                            void* data);
using PfnGetBufferParameteriv = void(APIENTRY*)(GLenum target, GLenum name, GLint* params);

#ifndef GL_BUFFER_MAPPED
#define GL_BUFFER_MAPPED 0x88BC
#endif

// One glDrawArrays call with the buffer state at that moment. mapped stays -1 when no buffer is
// bound, and vertices stays empty when the range could not be read back.
struct Draw {
    GLenum mode = 0;
    GLint first = -1;
    GLsizei count = 0;
    GLint buffer = 0;                 // bound to GL_ARRAY_BUFFER when drawn
    GLint mapped = -1;                // whether that buffer was mapped then
    std::vector<TextVertex> vertices; // the vertices drawn, read back from the buffer
};

// What the driver saw of the font, and how it answers.
struct DriverRecord {
    std::vector<std::string> events; // "map", "unmap" and "draw N" (N quads), in order
    std::vector<Draw> draws;
    int failMapsFrom = 0; // the first mapping that fails, counted from 1; 0: none fails
    // Counts failed attempts too, and runs on for the whole test: emptying events does not reset
    // it.
    int maps = 0;

    PfnMapBuffer mapBuffer = nullptr;
    PfnUnmapBuffer unmapBuffer = nullptr;
    PfnGetBufferSubData getBufferSubData = nullptr;
    PfnGetBufferParameteriv getBufferParameteriv = nullptr;
    ImportPatch* drawArrays = nullptr;

    std::string eventsText() const {
        std::string text;
        for (const std::string& event : events) {
            text += text.empty() ? event : ", " + event;
        }
        return text;
    }
};

// The recording functions get no argument for context, so they reach the fixture's record through
// this pointer. They use it without a null check: nothing may be mapped, unmapped or drawn through
// them before SetUp sets it or after TearDown clears it.
DriverRecord* record = nullptr;

void* APIENTRY recordingMapBuffer(GLenum target, GLenum access) {
    record->events.push_back("map");
    ++record->maps;
    // From the chosen attempt on, every mapping fails without reaching the driver, so the buffer
    // really stays unmapped. With failMapsFrom at 2 the first succeeds and the second and later
    // ones return null.
    if (record->failMapsFrom > 0 && record->maps >= record->failMapsFrom) {
        return nullptr;
    }
    return record->mapBuffer(target, access);
}

GLboolean APIENTRY recordingUnmapBuffer(GLenum target) {
    record->events.push_back("unmap");
    return record->unmapBuffer(target);
}

void APIENTRY recordingDrawArrays(GLenum mode, GLint first, GLsizei count) {
    Draw draw;
    draw.mode = mode;
    draw.first = first;
    draw.count = count;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &draw.buffer);
    if (draw.buffer != 0) {
        // Asking about the target with no buffer bound would raise an OpenGL error, hence the test
        // for 0.
        record->getBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_MAPPED, &draw.mapped);
    }
    // Reading a mapped buffer is an error; the draw's own check above says it was mapped.
    if (draw.buffer != 0 && draw.mapped == GL_FALSE && first >= 0 && count > 0 &&
        first + count <= QUADS_PER_BATCH * VERTICES_PER_QUAD) {
        // The range test keeps the read inside the 256 x 4 = 1024 vertices the buffer holds. A
        // draw past them leaves vertices empty, and expectDrawnInOrder then fails on the size.
        draw.vertices.resize(static_cast<std::size_t>(count));
        record->getBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first) * sizeof(TextVertex),
                                 static_cast<GLsizeiptr>(count) * sizeof(TextVertex),
                                 draw.vertices.data());
    }
    record->events.push_back("draw " + std::to_string(count / VERTICES_PER_QUAD));
    record->draws.push_back(draw);
    // Calls the address the patch saved; calling glDrawArrays by name would go through the patched
    // import and back into this function.
    record->drawArrays->original<decltype(glDrawArrays)>()(mode, first, count);
}

// The vertices of `text`'s quads as drawn from (x, y) on one line, every character printable:
// each quad's corners from the pen, the font's height and the glyph's width and texture corners.
std::vector<TextVertex> expectedQuads(const OverlayFont& font, std::int32_t x, std::int32_t y,
                                      const std::string& text, const TextColor& color) {
    std::vector<TextVertex> vertices;
    for (const char c : text) {
        const Glyph& glyph = font.glyphs[c - CHAR_FIRST];
        const std::int32_t bottom = y + font.charHeight;
        const std::int32_t right = x + glyph.width;
        // Down the left side, then up the right: counter-clockwise on screen. The vertices are
        // compared one by one, so this order must be the one in which the font writes its corners.
        vertices.push_back({{x, y}, glyph.texCoords[CORNER_TOP_LEFT], color});
        vertices.push_back({{x, bottom}, glyph.texCoords[CORNER_BOTTOM_LEFT], color});
        vertices.push_back({{right, bottom}, glyph.texCoords[CORNER_BOTTOM_RIGHT], color});
        vertices.push_back({{right, y}, glyph.texCoords[CORNER_TOP_RIGHT], color});
        x = right;
    }
    return vertices;
}

// A text of `length` printable characters, no two neighbours alike.
std::string printableText(std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        // Cycles through the 94 characters from '!' to '~', so index 94 is '!' again. The space is
        // left out because it yields no quad.
        text += static_cast<char>('!' + i % ('~' - '!' + 1));
    }
    return text;
}

bool sameVertex(const TextVertex& a, const TextVertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y &&
           a.texCoord.u == b.texCoord.u && a.texCoord.v == b.texCoord.v && a.color.r == b.color.r &&
           a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a;
}

// Red, green and blue differ, so swapped channels would show, and all values are exact in a float.
constexpr TextColor TEXT_COLOR = {1.0f, 0.5f, 0.25f, 1.0f};

class OverlayBatches : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(context.ready());
        ASSERT_TRUE(font.create("Arial", 10));
        driver.mapBuffer = lookUpEntryPoint<PfnMapBuffer>("glMapBuffer");
        driver.unmapBuffer = lookUpEntryPoint<PfnUnmapBuffer>("glUnmapBuffer");
        driver.getBufferSubData = lookUpEntryPoint<PfnGetBufferSubData>("glGetBufferSubData");
        driver.getBufferParameteriv =
            lookUpEntryPoint<PfnGetBufferParameteriv>("glGetBufferParameteriv");
        ASSERT_TRUE(driver.mapBuffer && driver.unmapBuffer && driver.getBufferSubData &&
                    driver.getBufferParameteriv);
        ASSERT_TRUE(drawArrays.ready());
        driver.drawArrays = &drawArrays;
        // Replaced only after the lookups above. The other way round, those would return the
        // recording functions, which would then call themselves without end.
        lookup.replace("glMapBuffer", asProc(recordingMapBuffer));
        lookup.replace("glUnmapBuffer", asProc(recordingUnmapBuffer));
        record = &driver;
    }
    // GoogleTest runs this even when SetUp stopped at a failed assertion, so destroy may meet a
    // font that was never created.
    void TearDown() override {
        record = nullptr;
        font.destroy();
    }

    void drawText(const std::string& text) {
        font.begin();
        font.setColor(TEXT_COLOR.r, TEXT_COLOR.g, TEXT_COLOR.b, TEXT_COLOR.a);
        font.drawText(1, 1, text.c_str());
        // Taken before end, to separate what filling a batch causes from what end itself does.
        eventsBeforeEnd = driver.eventsText();
        font.end();
    }

    // After end: nothing bound to GL_ARRAY_BUFFER, and the font's buffer not mapped.
    void expectBufferReleased() {
        GLint bound = -1;
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
        EXPECT_EQ(bound, 0);
        GLint mapped = -1;
        glBindBuffer(GL_ARRAY_BUFFER, font.vertexBuffer);
        driver.getBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_MAPPED, &mapped);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        EXPECT_EQ(mapped, GL_FALSE);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // Every draw a batch of quads from the font's unmapped buffer, and their vertices, in order,
    // those of `text`'s quads.
    void expectDrawnInOrder(const std::string& text) {
        // Position and colour must match those in drawText. next runs on across the draws, so an
        // order that breaks between two batches is caught as well as one inside a batch.
        const std::vector<TextVertex> expected = expectedQuads(font, 1, 1, text, TEXT_COLOR);
        std::size_t next = 0;
        for (const Draw& draw : driver.draws) {
            EXPECT_EQ(draw.mode, static_cast<GLenum>(GL_QUADS));
            EXPECT_EQ(draw.first, 0);
            EXPECT_EQ(draw.buffer, static_cast<GLint>(font.vertexBuffer));
            EXPECT_EQ(draw.mapped, GL_FALSE) << "a batch is drawn from the unmapped buffer";
            ASSERT_EQ(draw.vertices.size(), static_cast<std::size_t>(draw.count));
            for (const TextVertex& vertex : draw.vertices) {
                ASSERT_LT(next, expected.size()) << "more vertices drawn than the text has";
                ASSERT_TRUE(sameVertex(vertex, expected[next]))
                    << "vertex " << next << " at (" << vertex.position.x << ", "
                    << vertex.position.y << "), expected at (" << expected[next].position.x << ", "
                    << expected[next].position.y << ")";
                ++next;
            }
        }
        EXPECT_EQ(next, expected.size()) << "every vertex is drawn once";
    }

    GlTestContext context{256, 256};
    MainWindowSize mainWindow{context.window()};
    OverlayFont font;
    LookupStandIn lookup;
    ImportPatch drawArrays{"opengl32.dll", "glDrawArrays", recordingDrawArrays};
    DriverRecord driver;
    std::string eventsBeforeEnd;
};

TEST_F(OverlayBatches, AFullBatchIsDrawnOnceWithAllItsVerticesTheMomentItFills) {
    const std::string text = printableText(QUADS_PER_BATCH);
    drawText(text);
    // The 256th quad triggers the unmap, the draw and the new mapping at once. end then finds an
    // empty batch, so it only unmaps.
    EXPECT_EQ(eventsBeforeEnd, "map, unmap, draw 256, map");
    EXPECT_EQ(driver.eventsText(), "map, unmap, draw 256, map, unmap");
    ASSERT_EQ(driver.draws.size(), 1u);
    EXPECT_EQ(driver.draws[0].count, QUADS_PER_BATCH * VERTICES_PER_QUAD);
    expectDrawnInOrder(text);
    expectBufferReleased();
}

TEST_F(OverlayBatches, OneCharacterMoreIsDrawnTwice) {
    const std::string text = printableText(QUADS_PER_BATCH + 1);
    drawText(text);
    EXPECT_EQ(eventsBeforeEnd, "map, unmap, draw 256, map");
    EXPECT_EQ(driver.eventsText(), "map, unmap, draw 256, map, unmap, draw 1");
    expectDrawnInOrder(text);
    expectBufferReleased();
}

TEST_F(OverlayBatches, EveryCharacterIsDrawnOnceInBatchesOfAFullBuffer) {
    // 600 is 256 + 256 + 88, so end draws the 88 left over. 512 ends on a full batch, leaving end
    // a mapped but empty buffer that it unmaps without a draw.
    const struct {
        std::size_t length;
        const char* events;
    } cases[] = {
        {1, "map, unmap, draw 1"},
        {255, "map, unmap, draw 255"},
        {512, "map, unmap, draw 256, map, unmap, draw 256, map, unmap"},
        {600, "map, unmap, draw 256, map, unmap, draw 256, map, unmap, draw 88"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        driver.events.clear();
        driver.draws.clear();
        const std::string text = printableText(c.length);
        drawText(text);
        EXPECT_EQ(driver.eventsText(), c.events);
        expectDrawnInOrder(text);
        expectBufferReleased();
    }
}

TEST_F(OverlayBatches, ATextWithNothingToDrawDrawsNothing) {
    // No character, only white space, and bytes outside the printable range. begin still maps and
    // end still unmaps.
    for (const char* text : {"", " \t\r\n ", "\x01\x7f\xff"}) {
        driver.events.clear();
        drawText(text);
        EXPECT_EQ(driver.eventsText(), "map, unmap") << "text of " << std::strlen(text);
        EXPECT_TRUE(driver.draws.empty());
        expectBufferReleased();
    }
}

TEST_F(OverlayBatches, AMappingThatFailsDrawsNothingAndLeavesNoBufferMappedOrBound) {
    driver.failMapsFrom = 1;
    drawText("ABC");
    // No unmap follows, since nothing was mapped; end must notice that.
    EXPECT_EQ(driver.eventsText(), "map");
    EXPECT_TRUE(driver.draws.empty());
    expectBufferReleased();

    // The next frame maps again and draws.
    driver.failMapsFrom = 0;
    driver.events.clear();
    drawText("ABC");
    EXPECT_EQ(driver.eventsText(), "map, unmap, draw 3");
    expectDrawnInOrder("ABC");
    expectBufferReleased();
}

TEST_F(OverlayBatches, AMappingThatFailsAfterAFullBatchDropsOnlyWhatFollows) {
    // The second mapping is the one after the first full batch. Of the 300 characters 256 are
    // drawn and 44 dropped, with no further attempt to map.
    driver.failMapsFrom = 2;
    const std::string text = printableText(300);
    drawText(text);
    EXPECT_EQ(driver.eventsText(), "map, unmap, draw 256, map");
    expectDrawnInOrder(text.substr(0, QUADS_PER_BATCH));
    expectBufferReleased();
}

} // namespace
