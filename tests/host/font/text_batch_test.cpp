/*
 * Checks text drawing in three stages: where the pen puts each character, how one glyph becomes
 * four vertices, and how quads collect in a batch. A synthetic glyph table with known widths and
 * corners feeds all three, so expected positions can be worked out by hand. The layout tests run a
 * whole string through one pen and compare the visible glyphs. The batch tests begin with start(),
 * which sets the cursor and clears the count, then push quads and inspect the memory behind the
 * cursor.
 */
#include "font/text_batch.h"
#include "font/text_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The four widths differ so that a lookup of the wrong glyph shows up as a wrong x in the next
// character. The line advance likewise differs from the character height, so using one for the
// other fails.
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

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// CharCall. It makes a failed comparison list characters and positions instead of raw bytes.
void PrintTo(const CharCall& call, std::ostream* out) {
    *out << "'" << static_cast<char>(call.ch) << "' at (" << call.x << ", " << call.y << ")";
}

// Every glyph OTHER_WIDTH wide but the space, A and B, each with texture corners of its own.
void fillTestGlyphs(Glyph (&glyphs)[GLYPH_COUNT]) {
    for (std::int32_t i = 0; i < GLYPH_COUNT; ++i) {
        glyphs[i].width = OTHER_WIDTH;
        // The index plus an eighth, quarter, half or three quarters is exact in a float, so the
        // tests can compare coordinates with plain equality, and no two glyphs share a value.
        const float base = static_cast<float>(i);
        glyphs[i].texCoords[CORNER_TOP_LEFT] = {base + 0.125f, base + 0.25f};
        glyphs[i].texCoords[CORNER_BOTTOM_LEFT] = {base + 0.125f, base + 0.75f};
        glyphs[i].texCoords[CORNER_TOP_RIGHT] = {base + 0.5f, base + 0.25f};
        glyphs[i].texCoords[CORNER_BOTTOM_RIGHT] = {base + 0.5f, base + 0.75f};
    }
    // These must follow the loop, which would otherwise overwrite them with OTHER_WIDTH.
    glyphs[' ' - CHAR_FIRST].width = SPACE_WIDTH;
    glyphs['A' - CHAR_FIRST].width = A_WIDTH;
    glyphs['B' - CHAR_FIRST].width = B_WIDTH;
}

// The characters of `text` and where they go, as the pen moves over it.
std::vector<CharCall> layOut(const char* text, std::int32_t x = 5, std::int32_t y = 40) {
    Glyph glyphs[GLYPH_COUNT] = {};
    fillTestGlyphs(glyphs);
    std::vector<CharCall> calls;
    TextPen pen = penAt(x, y);
    // Testing the pointer first lets a null text end the loop before it is dereferenced.
    for (const char* next = text; next && *next; ++next) {
        // The cast keeps bytes 128 to 255 positive where char is signed. The same pen goes into
        // each call because it carries the position, and the effect of a preceding carriage
        // return, to the next byte.
        const PlacedGlyph placed =
            advancePen(pen, static_cast<unsigned char>(*next), glyphs, LINE_ADVANCE);
        if (placed.visible) {
            calls.push_back({placed.x, placed.y, placed.ch});
        }
    }
    return calls;
}

struct LayoutCase {
    const char* name;
    const char* text;
    std::vector<CharCall> expected;
};

TEST(AdvancePen, AdvancesBreaksLinesAndSkipsWhatItCannotDraw) {
    // The pen starts at (5, 40). In "A\t\tB" the A moves it to 14 and each tab adds 4 * 3, giving
    // 38. After a carriage return a directly following space adds nothing, but a tab still counts
    // in full: "\r\t B" gives 5 + 12 + 3 = 20 on the line at 60.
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
    // Guards the list itself: 127, the 31 control codes less tab, line feed and carriage return,
    // and the upper half. Zero is absent because it ends the text.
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

TEST(WriteGlyphQuad, TopLeftAtThePenAndHeightHighWithTheGlyphsCorners) {
    Glyph glyphs[GLYPH_COUNT] = {};
    fillTestGlyphs(glyphs);
    const Glyph& a = glyphs['A' - CHAR_FIRST];
    TextVertex v[4] = {};
    writeGlyphQuad(v, 1, 1, a, CHAR_HEIGHT, {1.0f, 1.0f, 0.0f, 1.0f});
    // The order is part of the contract, with the corner constants naming which texture corner
    // belongs to each vertex. Here the quad spans x from 1 to 10 and y from 1 to 17.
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
        EXPECT_TRUE(v[i].color.r == 1.0f && v[i].color.g == 1.0f && v[i].color.b == 0.0f &&
                    v[i].color.a == 1.0f)
            << i;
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
    // The modulo closes the outline from the last vertex to the first. For the corners (10, 20),
    // (10, 32), (16, 32), (16, 20) the terms are -120, 192, 192 and -120, which sum to 144; the
    // reverse order would give -144.
    for (int i = 0; i < 4; ++i) {
        const TextVertex& p = quad[i];
        const TextVertex& q = quad[(i + 1) % 4];
        area += static_cast<long long>(p.position.x) * -q.position.y -
                static_cast<long long>(q.position.x) * -p.position.y;
    }
    EXPECT_EQ(area, 2 * 6 * 12);
}

// Memory for exactly one batch, so that AddressSanitizer sees any write past it.
std::vector<TextVertex> batchMemory() {
    // The elements start zeroed, which lets a test recognise untouched vertices. The batch works
    // on a raw pointer into this vector, so the vector must outlive its use and not be resized.
    return std::vector<TextVertex>(QUADS_PER_BATCH * VERTICES_PER_QUAD);
}

TEST(TextBatch, StartsEmptyInTheMemoryItIsGiven) {
    std::vector<TextVertex> memory = batchMemory();
    TextBatch batch;
    // A stale count proves that start() resets it.
    batch.quadCount = 77;
    batch.start(memory.data());
    EXPECT_TRUE(batch.isOpen());
    EXPECT_EQ(batch.vertexCursor, memory.data());
    EXPECT_EQ(batch.quadCount, 0);
}

TEST(TextBatch, APushWritesOneQuadAtTheCursorInTheColourGiven) {
    Glyph glyphs[GLYPH_COUNT] = {};
    fillTestGlyphs(glyphs);
    std::vector<TextVertex> memory = batchMemory();
    TextBatch batch;
    batch.start(memory.data());
    // The result of push() tells whether the batch is now full, so false here means there is still
    // room, not that the quad was rejected.
    EXPECT_FALSE(batch.push(5, 40, glyphs['A' - CHAR_FIRST], CHAR_HEIGHT, {1, 1, 0, 1}));
    EXPECT_FALSE(batch.push(14, 40, glyphs['B' - CHAR_FIRST], CHAR_HEIGHT, {0.25f, 0.5f, 0, 1}));
    EXPECT_EQ(batch.quadCount, 2);
    EXPECT_EQ(batch.vertexCursor, memory.data() + 8);
    // The first quad keeps the colour it was written with.
    EXPECT_EQ(memory[0].position.x, 5);
    EXPECT_EQ(memory[3].color.g, 1.0f);
    EXPECT_EQ(memory[4].position.x, 14);
    // Index 6 is the third vertex of the second quad, its bottom-right corner: x is 14 + 11 = 25
    // and y is 40 + 16 = 56.
    EXPECT_EQ(memory[6].position.x, 14 + B_WIDTH);
    EXPECT_EQ(memory[6].position.y, 40 + CHAR_HEIGHT);
    EXPECT_EQ(memory[7].color.g, 0.5f);
    EXPECT_EQ(memory[8].position.x, 0) << "nothing is written past the cursor";
}

TEST(TextBatch, IsFullOnTheQuadThatFillsTheBuffer) {
    Glyph glyphs[GLYPH_COUNT] = {};
    fillTestGlyphs(glyphs);
    std::vector<TextVertex> memory = batchMemory();
    TextBatch batch;
    batch.start(memory.data());
    // Starting at 1 leaves exactly one quad of room, and using the counter as x makes the last
    // quad recognisable.
    for (std::int32_t quad = 1; quad < QUADS_PER_BATCH; ++quad) {
        ASSERT_FALSE(batch.push(quad, 1, glyphs[0], CHAR_HEIGHT, {1, 1, 1, 1})) << quad;
    }
    EXPECT_TRUE(batch.push(QUADS_PER_BATCH, 1, glyphs[0], CHAR_HEIGHT, {1, 1, 1, 1}));
    EXPECT_EQ(batch.quadCount, QUADS_PER_BATCH);
    EXPECT_EQ(batch.vertexCursor, memory.data() + memory.size());
    // The last vertex is a top-right corner, and glyph 0 is the space, so its x is 256 + 3 = 259.
    EXPECT_EQ(memory.back().position.x, QUADS_PER_BATCH + SPACE_WIDTH);
    // The font's vertex buffer holds exactly one full batch: 1,024 vertices of 32 bytes.
    EXPECT_EQ(TEXT_VERTEX_BUFFER_BYTES, 32768);
}

TEST(TextBatch, WithoutMemoryNothingIsWrittenOrCounted) {
    Glyph glyphs[GLYPH_COUNT] = {};
    fillTestGlyphs(glyphs);
    TextBatch batch;
    batch.quadCount = 5;
    batch.start(nullptr);
    EXPECT_FALSE(batch.isOpen());
    // One push more than a full batch, so a count that grew without memory would report full along
    // the way.
    for (std::int32_t quad = 0; quad <= QUADS_PER_BATCH; ++quad) {
        ASSERT_FALSE(batch.push(1, 1, glyphs[0], CHAR_HEIGHT, {1, 1, 1, 1}));
    }
    EXPECT_EQ(batch.quadCount, 0);
    EXPECT_EQ(batch.vertexCursor, nullptr);
}

TEST(TextBatch, ClosingKeepsTheCountForTheDraw) {
    Glyph glyphs[GLYPH_COUNT] = {};
    fillTestGlyphs(glyphs);
    std::vector<TextVertex> memory = batchMemory();
    TextBatch batch;
    batch.start(memory.data());
    batch.push(1, 1, glyphs[0], CHAR_HEIGHT, {1, 1, 1, 1});
    batch.push(1, 1, glyphs[0], CHAR_HEIGHT, {1, 1, 1, 1});
    batch.close();
    EXPECT_FALSE(batch.isOpen());
    EXPECT_EQ(batch.quadCount, 2);
    // A push after close() is dropped like one without memory, so the count still matches the
    // quads written until the next start() clears it.
    EXPECT_FALSE(batch.push(1, 1, glyphs[0], CHAR_HEIGHT, {1, 1, 1, 1}));
    EXPECT_EQ(batch.quadCount, 2);
}

} // namespace
