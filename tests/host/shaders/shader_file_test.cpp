#include "shaders/shader_file.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// What the driver reads for a section: length bytes from offset, or with a negative length
// everything up to the terminating zero after the content.
std::string driverReads(const std::string& content, const ShaderSection& section) {
    const char* start = content.c_str() + section.offset;
    return section.length < 0 ? std::string(start) : std::string(start, section.length);
}

struct SectionCase {
    const char* name;
    std::string content;
    bool vertexPresent;
    const char* vertexSource; // as the driver reads it
    bool fragmentPresent;
    const char* fragmentSource;
};

void PrintTo(const SectionCase& c, std::ostream* out) {
    *out << c.name;
}

class ShaderSectionsFromTable : public ::testing::TestWithParam<SectionCase> {};

TEST_P(ShaderSectionsFromTable, DriverGetsExactlyTheSectionText) {
    const SectionCase& c = GetParam();
    const ShaderSections sections = findShaderSections(c.content);
    ASSERT_EQ(sections.vertex.present, c.vertexPresent);
    ASSERT_EQ(sections.fragment.present, c.fragmentPresent);
    if (c.vertexPresent) {
        EXPECT_EQ(driverReads(c.content, sections.vertex), c.vertexSource);
    }
    if (c.fragmentPresent) {
        EXPECT_EQ(driverReads(c.content, sections.fragment), c.fragmentSource);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ShaderSectionsFromTable,
    ::testing::Values(
        SectionCase{"Normal", "header\n[vert]\nvertex text\n[frag]\nfragment text\n", true,
                    "\nvertex text\n", true, "\nfragment text"},
        // Without a final line break the last byte is shader text, so the closing brace stays.
        SectionCase{"NoFinalLineBreak", "[vert]\nv}\n[frag]\nf}", true, "\nv}\n", true, "\nf}"},
        SectionCase{"NoFragMarker", "[vert]\nvertex\n", true, "\nvertex\n", false, ""},
        SectionCase{"NoVertMarker", "junk [frag]\nfragment\n", false, "", true, "\nfragment"},
        SectionCase{"NeitherMarker", "void main() {}\n", false, "", false, ""},
        // The vertex section then runs to the end and the fragment one swallows "[vert]".
        SectionCase{"FragBeforeVert", "[frag]\nf\n[vert]\nv\n", true, "\nv\n", true,
                    "\nf\n[vert]\nv"},
        SectionCase{"FragEndsOneByteBeforeEnd", "[vert]v[frag]\n", true, "v", true, ""},
        SectionCase{"FragEndsOneByteBeforeEndOnOtherByte", "[vert]v[frag]x", true, "v", true, "x"},
        SectionCase{"EndsWithFragMarker", "[vert]v[frag]", true, "v", true, ""},
        SectionCase{"MarkersAdjacent", "[vert][frag]\n", true, "", true, ""},
        SectionCase{"CrlfPassedThrough", "[vert]\r\nv;\r\n[frag]\r\nf;\r\n", true, "\r\nv;\r\n",
                    true, "\r\nf;\r"},
        // Any final control byte is left out, and only that one byte.
        SectionCase{"DosEndOfFileAfterTheLastLineBreak", "[vert]v\n[frag]\nf}\n\x1a", true, "v\n",
                    true, "\nf}\n"},
        SectionCase{"FinalCarriageReturn", "[vert]v[frag]\rf}\r", true, "v", true, "\rf}"},
        SectionCase{"FinalNulByte", std::string("[vert]v[frag]f}\0", 16), true, "v", true, "f}"},
        SectionCase{"FinalUnitSeparator", "[vert]v[frag]f}\x1f", true, "v", true, "f}"},
        SectionCase{"FinalDelete", "[vert]v[frag]f}\x7f", true, "v", true, "f}"},
        // Printable and high bytes are shader text.
        SectionCase{"FinalSpaceStays", "[vert]v[frag]f} ", true, "v", true, "f} "},
        SectionCase{"FinalTildeStays", "[vert]v[frag]f}~", true, "v", true, "f}~"},
        SectionCase{"FinalHighByteStays", "[vert]v[frag]f}\x80", true, "v", true, "f}\x80"},
        // Only the first occurrence of each marker counts; later ones are shader text.
        SectionCase{"RepeatedMarkers", "[vert]a[vert]b[frag]c[frag]d\n", true, "a[vert]b", true,
                    "c[frag]d"},
        SectionCase{"MarkersAreCaseSensitive", "[VERT]a[Frag]b[vert]c\n", true, "c\n", false, ""}),
    [](const ::testing::TestParamInfo<SectionCase>& info) { return std::string(info.param.name); });

TEST(ShaderSections, LengthsAreTheSignedValuesHandedToTheDriver) {
    const std::string normal = "[vert]\nv\n[frag]\nf\n";
    ShaderSections s = findShaderSections(normal);
    EXPECT_EQ(s.vertex.offset, 6u);
    EXPECT_EQ(s.vertex.length, 3);
    EXPECT_EQ(s.fragment.offset, 15u);
    EXPECT_EQ(s.fragment.length, 2);

    // Without "[frag]" the vertex length is negative: up to the terminating zero.
    s = findShaderSections("[vert]\nv\n");
    EXPECT_LT(s.vertex.length, 0);

    // "[frag]" at 0 and "[vert]" at 9: the vertex length comes out negative.
    s = findShaderSections("[frag]\nf\n[vert]\nv\n");
    EXPECT_EQ(s.vertex.offset, 15u);
    EXPECT_LT(s.vertex.length, 0);
    EXPECT_EQ(s.fragment.length, 11);

    s = findShaderSections("[frag]");
    EXPECT_EQ(s.fragment.offset, 6u);
    EXPECT_EQ(s.fragment.length, 0);
}

TEST(ShaderSections, EmbeddedZeroBytesAreCountedNotStoppedAt) {
    // An explicit length carries zero bytes through; the section ends where the arithmetic says.
    const char bytes[] = "[vert]a\0b[frag]c\0d\n";
    const std::string content(bytes, sizeof bytes - 1);
    const ShaderSections s = findShaderSections(content);
    EXPECT_EQ(s.vertex.length, 3);
    EXPECT_EQ(s.fragment.length, 3);
}

// Files for readWholeFile, in a directory of their own that goes with the fixture.
class ReadWholeFile : public ::testing::Test {
protected:
    void SetUp() override {
        directory = std::filesystem::temp_directory_path() /
                    ("vantorel-shaders-" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory);
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    std::string write(const char* name, const std::string& bytes) {
        const std::filesystem::path path = directory / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    std::filesystem::path directory;
};

TEST_F(ReadWholeFile, ReadsEveryByteUntranslated) {
    const char raw[] = "[vert]\r\nA\0B\r\n[frag]\n\xff\n";
    const std::string bytes(raw, sizeof raw - 1);
    const std::string path = write("raw.glsl", bytes);
    std::string buffer = "previous content that is longer than the file";
    readWholeFile(buffer, path.c_str());
    EXPECT_EQ(buffer, bytes);
    EXPECT_EQ(buffer.c_str()[buffer.size()], '\0'); // a negative length stops right there
}

TEST_F(ReadWholeFile, MissingFileLeavesBufferUntouched) {
    std::string buffer = "kept";
    readWholeFile(buffer, (directory / "missing.glsl").string().c_str());
    EXPECT_EQ(buffer, "kept");
}

TEST_F(ReadWholeFile, EmptyFileGivesEmptyBuffer) {
    const std::string path = write("empty.glsl", "");
    std::string buffer;
    readWholeFile(buffer, path.c_str());
    EXPECT_TRUE(buffer.empty());
}

} // namespace
