#include "font/text_batch.h"
#include "font/text_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t SPACE_WIDTH = 3;
constexpr std::int32_t A_WIDTH = 9;
constexpr std::int32_t B_WIDTH = 11;
constexpr std::int32_t OTHER_WIDTH = 7;
constexpr std::int32_t CHAR_HEIGHT = 16;
constexpr std::int32_t LINE_ADVANCE = 20;

struct CharCall {
    std::int32_t x, y, ch;
    bool operator==(const CharCall& other) const {
        return x == other.x && y == other.y && ch == other.ch;
    }
};

void PrintTo(const CharCall& call, std::ostream* out) {
    *out << "'" << static_cast<char>(call.ch) << "' at (" << call.x << ", " << call.y << ")";
}

struct Batch {
    std::int32_t quadCount;
    std::vector<TextVertex> vertices;
};

// Every glyph OTHER_WIDTH wide but the space, A and B, each with texture corners of its own.
void fillTestGlyphs(Glyph (&glyphs)[GLYPH_COUNT]) {
    for (std::int32_t i = 0; i < GLYPH_COUNT; ++i) {
        glyphs[i].width = OTHER_WIDTH;
        const float base = static_cast<float>(i);
        glyphs[i].texCoords[CORNER_TOP_LEFT] = {base + 0.125f, base + 0.25f};
        glyphs[i].texCoords[CORNER_BOTTOM_LEFT] = {base + 0.125f, base + 0.75f};
        glyphs[i].texCoords[CORNER_TOP_RIGHT] = {base + 0.5f, base + 0.25f};
        glyphs[i].texCoords[CORNER_BOTTOM_RIGHT] = {base + 0.5f, base + 0.75f};
    }
    glyphs[' ' - CHAR_FIRST].width = SPACE_WIDTH;
    glyphs['A' - CHAR_FIRST].width = A_WIDTH;
    glyphs['B' - CHAR_FIRST].width = B_WIDTH;
}

// A font that plays the platform's part the way OverlayFont does: its vertex memory is an array,
// and the batches it draws are recorded.
class RecordingFont {
public:
    RecordingFont() : memory_(QUADS_PER_BATCH * VERTICES_PER_QUAD) {
        fillTestGlyphs(glyphs);
        batch.quadCount = -1;
    }

    // What begin and end do around the text.
    void begin() { mapBuffer(); }
    void end() { flush(); }

    void drawChar(std::int32_t x, std::int32_t y, std::int32_t ch) {
        if (batch.push(x, y, glyphs[ch - CHAR_FIRST], CHAR_HEIGHT, color)) {
            flush();
            mapBuffer();
        }
    }
    void mapBuffer() { batch.start(mapVertexMemory()); }
    void flush() {
        if (batch.isOpen()) {
            unmapVertexMemory();
            batch.close();
        }
        if (batch.quadCount > 0) {
            drawBatch();
        }
    }

    TextBatch batch;
    TextColor color = {1.0f, 1.0f, 1.0f, 1.0f};
    Glyph glyphs[GLYPH_COUNT] = {};

    std::int32_t failMapsFrom = 0; // the first mapping that fails, counted from 1; 0: none
    std::vector<std::string> events;
    std::vector<Batch> batches;

private:
    TextVertex* mapVertexMemory() {
        events.push_back("map");
        ++mapCount_;
        if (failMapsFrom > 0 && mapCount_ >= failMapsFrom) {
            return nullptr;
        }
        mapped_ = true;
        return memory_.data();
    }
    void unmapVertexMemory() {
        events.push_back("unmap");
        EXPECT_TRUE(mapped_);
        mapped_ = false;
    }
    void drawBatch() {
        events.push_back("draw " + std::to_string(batch.quadCount));
        EXPECT_FALSE(mapped_) << "a batch is drawn from unmapped memory";
        batches.push_back(
            {batch.quadCount, {memory_.begin(), memory_.begin() + batch.quadCount * 4}});
    }

    std::vector<TextVertex> memory_; // exactly one batch, so ASan sees any write past it
    std::int32_t mapCount_ = 0;
    bool mapped_ = false;
};

// The characters of `text` and where they go, as the pen moves over it.
std::vector<CharCall> layOut(const char* text, std::int32_t x = 5, std::int32_t y = 40) {
    Glyph glyphs[GLYPH_COUNT] = {};
    fillTestGlyphs(glyphs);
    std::vector<CharCall> calls;
    TextPen pen = penAt(x, y);
    for (const char* next = text; next && *next; ++next) {
        const PlacedGlyph placed =
            advancePen(pen, static_cast<unsigned char>(*next), glyphs, LINE_ADVANCE);
        if (placed.visible) {
            calls.push_back({placed.x, placed.y, placed.ch});
        }
    }
    return calls;
}

// Draws `text` through the font as its drawText does: each placed character through drawChar.
void drawText(RecordingFont& font, std::int32_t x, std::int32_t y, const char* text) {
    for (const CharCall& call : layOut(text, x, y)) {
        font.drawChar(call.x, call.y, call.ch);
    }
}

struct LayoutCase {
    const char* name;
    const char* text;
    std::vector<CharCall> expected;
};

TEST(AdvancePen, AdvancesBreaksLinesAndSkipsWhatItCannotDraw) {
    const LayoutCase cases[] = {
        {"empty", "", {}},
        {"one letter", "A", {{5, 40, 'A'}}},
        {"letters advance by their widths", "ABA", {{5, 40, 'A'}, {14, 40, 'B'}, {25, 40, 'A'}}},
        {"space", "A B", {{5, 40, 'A'}, {17, 40, 'B'}}},
        {"two spaces", "  B", {{11, 40, 'B'}}},
        {"line feed", "AB\nB", {{5, 40, 'A'}, {14, 40, 'B'}, {5, 60, 'B'}}},
        {"carriage return", "A\rB", {{5, 40, 'A'}, {5, 60, 'B'}}},
        {"CRLF is two lines", "A\r\nB", {{5, 40, 'A'}, {5, 80, 'B'}}},
        {"empty lines", "A\n\n\nB", {{5, 40, 'A'}, {5, 100, 'B'}}},
        {"space after CR moves nothing", "\r B", {{5, 60, 'B'}}},
        {"space after LF moves", "\n B", {{8, 60, 'B'}}},
        {"tab is four spaces", "\tB", {{17, 40, 'B'}}},
        {"tabs add up", "A\t\tB", {{5, 40, 'A'}, {38, 40, 'B'}}},
        {"space after CR TAB moves", "\r\t B", {{20, 60, 'B'}}},
        {"an ignored byte still ends the CR's hold on a space", "\r\x01 B", {{8, 60, 'B'}}},
        {"printable range ends", "!~", {{5, 40, '!'}, {12, 40, '~'}}},
    };
    for (const LayoutCase& test : cases) {
        EXPECT_EQ(layOut(test.text), test.expected) << test.name;
    }
}

TEST(AdvancePen, IgnoredBytesNeitherDrawNorMove) {
    std::vector<int> ignored = {127};
    for (int b = 1; b <= 31; ++b) {
        if (b != '\t' && b != '\n' && b != '\r') {
            ignored.push_back(b);
        }
    }
    for (int b = 128; b <= 255; ++b) {
        ignored.push_back(b);
    }
    ASSERT_EQ(ignored.size(), 1u + 28u + 128u);
    const std::vector<CharCall> expected = {{5, 40, 'A'}, {14, 40, 'B'}};
    for (const int b : ignored) {
        const char text[] = {'A', static_cast<char>(b), 'B', 0};
        EXPECT_EQ(layOut(text), expected) << "byte " << b;
    }
}

TEST(AdvancePen, NullTextDrawsNothing) {
    EXPECT_TRUE(layOut(nullptr).empty());
}

TEST(WriteGlyphQuad, TopLeftAtThePenAndCharHeightHigh) {
    RecordingFont font;
    font.color = {1.0f, 1.0f, 0.0f, 1.0f};
    font.begin();
    drawText(font, 1, 1, "A");
    font.end();
    ASSERT_EQ(font.batches.size(), 1u);
    const std::vector<TextVertex>& v = font.batches[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    const Glyph& a = font.glyphs['A' - CHAR_FIRST];
    const struct {
        std::int32_t x, y;
        int corner;
    } expected[] = {
        {1, 1, CORNER_TOP_LEFT},
        {1, 1 + CHAR_HEIGHT, CORNER_BOTTOM_LEFT},
        {1 + A_WIDTH, 1 + CHAR_HEIGHT, CORNER_BOTTOM_RIGHT},
        {1 + A_WIDTH, 1, CORNER_TOP_RIGHT},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].position.x, expected[i].x) << i;
        EXPECT_EQ(v[i].position.y, expected[i].y) << i;
        EXPECT_EQ(v[i].texCoord.u, a.texCoords[expected[i].corner].u) << i;
        EXPECT_EQ(v[i].texCoord.v, a.texCoords[expected[i].corner].v) << i;
    }
}

TEST(WriteGlyphQuad, RunsCounterClockwiseOnScreen) {
    Glyph glyph = {};
    glyph.width = 6;
    TextVertex quad[4];
    const TextVertex* end = writeGlyphQuad(quad, 10, 20, glyph, 12, {1.0f, 1.0f, 1.0f, 1.0f});
    EXPECT_EQ(end, quad + 4);
    // Twice the signed area with y turned upwards, as OpenGL's window coordinates have it:
    // positive means counter-clockwise, the default front face.
    long long area = 0;
    for (int i = 0; i < 4; ++i) {
        const TextVertex& p = quad[i];
        const TextVertex& q = quad[(i + 1) % 4];
        area += static_cast<long long>(p.position.x) * -q.position.y -
                static_cast<long long>(q.position.x) * -p.position.y;
    }
    EXPECT_EQ(area, 2 * 6 * 12);
}

std::string joined(const std::vector<std::string>& events) {
    std::string text;
    for (const std::string& event : events) {
        text += text.empty() ? event : ", " + event;
    }
    return text;
}

TEST(TextBatch, EmptyTextMapsAndUnmapsButDrawsNothing) {
    RecordingFont font;
    font.begin();
    drawText(font, 1, 1, "");
    font.end();
    EXPECT_EQ(joined(font.events), "map, unmap");
    EXPECT_EQ(font.batch.vertexCursor, nullptr);
}

TEST(TextBatch, AFullBatchIsDrawnTheMomentItFills) {
    RecordingFont font;
    font.begin();
    const std::string text(256, 'A');
    drawText(font, 1, 1, text.c_str());
    EXPECT_EQ(joined(font.events), "map, unmap, draw 256, map");
    EXPECT_EQ(font.batch.quadCount, 0);
    EXPECT_NE(font.batch.vertexCursor, nullptr);
    font.end();
    EXPECT_EQ(joined(font.events), "map, unmap, draw 256, map, unmap");
}

TEST(TextBatch, EveryQuadIsDrawnExactlyOnceInBatchesOf256) {
    const struct {
        std::size_t length;
        std::vector<std::int32_t> batches;
    } cases[] = {
        {1, {1}},        {255, {255}},      {256, {256}},
        {257, {256, 1}}, {512, {256, 256}}, {1000, {256, 256, 256, 232}},
    };
    for (const auto& test : cases) {
        RecordingFont font;
        font.begin();
        drawText(font, 1, 1, std::string(test.length, 'A').c_str());
        font.end();
        std::vector<std::int32_t> sizes;
        std::int32_t quad = 0;
        for (const Batch& batch : font.batches) {
            sizes.push_back(batch.quadCount);
            for (std::size_t v = 0; v < batch.vertices.size(); v += 4, ++quad) {
                ASSERT_EQ(batch.vertices[v].position.x, 1 + quad * A_WIDTH) << test.length;
            }
        }
        EXPECT_EQ(sizes, test.batches) << test.length;
        EXPECT_EQ(quad, static_cast<std::int32_t>(test.length));
    }
}

TEST(TextBatch, EveryVertexCarriesTheColourItWasWrittenWith) {
    RecordingFont font;
    font.begin();
    font.color = {1.0f, 1.0f, 0.0f, 1.0f};
    drawText(font, 1, 1, std::string(300, 'B').c_str());
    font.color = {0.25f, 0.5f, 0.75f, 0.5f};
    drawText(font, 1, 30, "BB");
    font.end();
    ASSERT_EQ(font.batches.size(), 2u);
    std::size_t yellow = 0;
    std::size_t other = 0;
    for (const Batch& batch : font.batches) {
        for (const TextVertex& vertex : batch.vertices) {
            const TextColor& c = vertex.color;
            if (vertex.position.y < 30) {
                ++yellow;
                EXPECT_TRUE(c.r == 1.0f && c.g == 1.0f && c.b == 0.0f && c.a == 1.0f);
            } else {
                ++other;
                EXPECT_TRUE(c.r == 0.25f && c.g == 0.5f && c.b == 0.75f && c.a == 0.5f);
            }
        }
    }
    EXPECT_EQ(yellow, 300u * 4u);
    EXPECT_EQ(other, 2u * 4u);
}

TEST(TextBatch, AFailedMappingWritesAndCountsNothing) {
    RecordingFont font;
    font.failMapsFrom = 1;
    font.begin();
    drawText(font, 1, 1, "ABC");
    EXPECT_EQ(font.batch.quadCount, 0);
    EXPECT_EQ(font.batch.vertexCursor, nullptr);
    font.end();
    EXPECT_EQ(joined(font.events), "map");
    EXPECT_TRUE(font.batches.empty());
}

TEST(TextBatch, AMappingThatFailsAfterAFullBatchDropsOnlyTheRest) {
    RecordingFont font;
    font.failMapsFrom = 2;
    font.begin();
    drawText(font, 1, 1, std::string(300, 'A').c_str());
    font.end();
    EXPECT_EQ(joined(font.events), "map, unmap, draw 256, map");
    ASSERT_EQ(font.batches.size(), 1u);
    EXPECT_EQ(font.batch.quadCount, 0);
}

TEST(TextBatch, BeginResetsTheCountTheLastEndLeft) {
    RecordingFont font;
    font.begin();
    drawText(font, 1, 1, "AB");
    font.end();
    EXPECT_EQ(font.batch.quadCount, 2);
    font.begin();
    EXPECT_EQ(font.batch.quadCount, 0);
    font.end();
    EXPECT_EQ(font.batches.size(), 1u);
}

} // namespace
