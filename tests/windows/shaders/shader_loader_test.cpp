#include "shaders/win32/shader_program.h"

#include "shaders/shader_file.h"

#include "entry_point_stand_in.h"
#include "gl_objects.h"
#include "gl_test_context.h"
#include "temp_directory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string VERTEX = "\n#version 110\nvoid main() { gl_Position = ftransform(); }\n";
const std::string FRAGMENT = "\n#version 110\nvoid main() { gl_FragColor = vec4(1.0); }";
const std::string BROKEN_VERTEX = "\n#version 110\nvoid main() { gl_Position = nothing; }\n";
const std::string BROKEN_FRAGMENT = "\n#version 110\nvoid main() { gl_FragColor = vec4(1.0) }";
// Compiles, but a program cannot link without an entry point.
const std::string VERTEX_WITHOUT_MAIN = "\n#version 110\nvoid helper() {}\n";

std::string shaderFile(const std::string& vertex, const std::string& fragment) {
    return "[vert]" + vertex + "[frag]" + fragment + "\n";
}

GLint programValue(GLuint program, GLenum name) {
    GLint value = -1;
    glGetProgramiv(program, name, &value);
    return value;
}

class ShaderLoader : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(context.ready());
        ASSERT_TRUE(files.ready());
    }

    // Loads a file written with the given bytes; the log starts out with stale text.
    GLuint load(const std::string& bytes) {
        log = "stale text from an earlier load";
        return loadShaderProgram(files.write("shader.glsl", bytes).c_str(), log);
    }

    void expectLinked(GLuint program, GLint attachedShaders) {
        ASSERT_NE(program, 0u);
        EXPECT_EQ(programValue(program, GL_LINK_STATUS), GL_TRUE);
        EXPECT_EQ(programValue(program, GL_ATTACHED_SHADERS), attachedShaders);
        EXPECT_EQ(log, "");
    }

    GlTestContext context;
    TempDirectory files;
    std::string log;
};

TEST_F(ShaderLoader, MissingOrEmptyFileGivesZeroAndAnEmptyLog) {
    log = "stale";
    EXPECT_EQ(loadShaderProgram(files.path("missing.glsl").c_str(), log), 0u);
    EXPECT_EQ(log, "");

    EXPECT_EQ(load(""), 0u);
    EXPECT_EQ(log, "");
    EXPECT_TRUE(livingShadersAndPrograms().empty());
}

TEST_F(ShaderLoader, CompleteFileLinksAndItsShadersGoWithTheProgram) {
    const GLuint program = load(shaderFile(VERTEX, FRAGMENT));
    expectLinked(program, 2);
    // The two shaders live on only as the program's attachments.
    EXPECT_EQ(livingShadersAndPrograms().size(), 3u);
    glDeleteProgram(program);
    EXPECT_TRUE(livingShadersAndPrograms().empty());
}

// Files that need no final line break, CR LF line ends, or only one of the two sections.
struct LinkingFile {
    const char* name;
    std::string bytes;
    GLint attachedShaders;
};

void PrintTo(const LinkingFile& file, std::ostream* out) {
    *out << file.name;
}

class ShaderLoaderLinks : public ShaderLoader, public ::testing::WithParamInterface<LinkingFile> {};

TEST_P(ShaderLoaderLinks, FileLinksWithItsSections) {
    expectLinked(load(GetParam().bytes), GetParam().attachedShaders);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ShaderLoaderLinks,
    ::testing::Values(
        LinkingFile{"VertexOnly", "[vert]" + VERTEX, 1},
        LinkingFile{"FragmentOnly", "[frag]" + FRAGMENT + "\n", 1},
        // The closing brace is the last byte and stays shader text.
        LinkingFile{"NoFinalLineBreak", "[vert]" + VERTEX + "[frag]" + FRAGMENT, 2},
        LinkingFile{"CrLfLineEnds",
                    "[vert]\r\n#version 110\r\nvoid main() { gl_Position = ftransform(); }\r\n"
                    "[frag]\r\n#version 110\r\nvoid main() { gl_FragColor = vec4(1.0); }\r\n",
                    2},
        LinkingFile{"TextBeforeTheFirstMarker", "A note [vert]" + VERTEX + "[frag]" + FRAGMENT, 2},
        // A DOS editor's end-of-file byte after the last line break is not shader text.
        LinkingFile{"DosEndOfFile", "[vert]" + VERTEX + "[frag]" + FRAGMENT + "\n\x1a", 2}),
    [](const ::testing::TestParamInfo<LinkingFile>& info) { return std::string(info.param.name); });

// A driver that gives no object: glCreateShader for one type, or glCreateProgram, answers 0.
GLenum shaderTypeRefused = 0;
bool programRefused = false;

GLuint APIENTRY createShaderUnlessRefused(GLenum type) {
    const auto driver = reinterpret_cast<PfnCreateShader>(
        reinterpret_cast<void (*)()>(wglGetProcAddress("glCreateShader")));
    return type == shaderTypeRefused ? 0 : driver(type);
}

GLuint APIENTRY createProgramUnlessRefused() {
    const auto driver = reinterpret_cast<PfnCreateProgram>(
        reinterpret_cast<void (*)()>(wglGetProcAddress("glCreateProgram")));
    return programRefused ? 0 : driver();
}

struct RefusedObject {
    const char* name;
    GLenum shaderType; // 0: every shader is made
    bool program;
    GLint attachedShaders; // of the linked program; -1: no program
};

void PrintTo(const RefusedObject& c, std::ostream* out) {
    *out << c.name;
}

class ShaderLoaderWithoutObject : public ShaderLoader,
                                  public ::testing::WithParamInterface<RefusedObject> {};

TEST_P(ShaderLoaderWithoutObject, LinksWithoutTheShaderOrGivesZeroAndLeavesNothingBehind) {
    const RefusedObject& c = GetParam();
    LookupStandIn lookup;
    lookup.replace("glCreateShader", asProc(createShaderUnlessRefused));
    lookup.replace("glCreateProgram", asProc(createProgramUnlessRefused));
    shaderTypeRefused = c.shaderType;
    programRefused = c.program;
    const GLuint program = load(shaderFile(VERTEX, FRAGMENT));
    shaderTypeRefused = 0;
    programRefused = false;

    if (c.attachedShaders < 0) {
        EXPECT_EQ(program, 0u);
        EXPECT_EQ(log, "");
        // The two shaders compiled before the program was refused are gone.
        EXPECT_TRUE(livingShadersAndPrograms().empty());
        return;
    }
    // A shader the driver did not make is left out, and linking goes on without it.
    expectLinked(program, c.attachedShaders);
    EXPECT_EQ(livingShadersAndPrograms().size(), 1u + c.attachedShaders);
    glDeleteProgram(program);
    EXPECT_TRUE(livingShadersAndPrograms().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Driver, ShaderLoaderWithoutObject,
    ::testing::Values(RefusedObject{"NoVertexShader", GL_VERTEX_SHADER, false, 1},
                      RefusedObject{"NoFragmentShader", GL_FRAGMENT_SHADER, false, 1},
                      RefusedObject{"NoProgram", 0, true, -1}),
    [](const ::testing::TestParamInfo<RefusedObject>& info) {
        return std::string(info.param.name);
    });

TEST_F(ShaderLoader, FragmentCompileErrorGivesTheCompilersLogAndLeavesNothingBehind) {
    EXPECT_EQ(load(shaderFile(VERTEX, BROKEN_FRAGMENT)), 0u);
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(log, compileLogOf(GL_FRAGMENT_SHADER, BROKEN_FRAGMENT));
    // The vertex shader compiled before the failure is gone too.
    EXPECT_TRUE(livingShadersAndPrograms().empty());
}

TEST_F(ShaderLoader, VertexCompileErrorStopsBeforeTheFragmentSection) {
    // Both sections are broken; the log is the vertex shader's alone.
    EXPECT_EQ(load(shaderFile(BROKEN_VERTEX, BROKEN_FRAGMENT)), 0u);
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(log, compileLogOf(GL_VERTEX_SHADER, BROKEN_VERTEX));
    EXPECT_NE(log, compileLogOf(GL_FRAGMENT_SHADER, BROKEN_FRAGMENT));
    EXPECT_TRUE(livingShadersAndPrograms().empty());
}

TEST_F(ShaderLoader, LinkErrorGivesTheLinkLogAndLeavesNothingBehind) {
    EXPECT_EQ(load(shaderFile(VERTEX_WITHOUT_MAIN, FRAGMENT)), 0u);
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(log, linkLogOf(VERTEX_WITHOUT_MAIN, FRAGMENT));
    EXPECT_TRUE(livingShadersAndPrograms().empty());
}

TEST_F(ShaderLoader, SuccessfulLoadAfterAFailedOneLeavesTheLogEmpty) {
    EXPECT_EQ(load(shaderFile(VERTEX, BROKEN_FRAGMENT)), 0u);
    ASSERT_FALSE(log.empty());
    // The same log string, as scene setup shares one between its loads.
    const GLuint program =
        loadShaderProgram(files.write("good.glsl", shaderFile(VERTEX, FRAGMENT)).c_str(), log);
    expectLinked(program, 2);
    glDeleteProgram(program);
}

// The files the program ships: each loads, links, and declares the uniforms set every frame.
struct ShippedFile {
    const char* name;
    bool hasCone;
};

void PrintTo(const ShippedFile& file, std::ostream* out) {
    *out << file.name;
}

class ShippedShaderFile : public ShaderLoader, public ::testing::WithParamInterface<ShippedFile> {};

TEST_P(ShippedShaderFile, LoadsAndDeclaresItsUniforms) {
    const std::string path = std::string(VANTOREL_DATA_DIR) + "/" + GetParam().name;
    // A final line break keeps the closing brace in the fragment source for any reader that
    // drops the last byte unconditionally.
    std::string content;
    readWholeFile(content, path.c_str());
    ASSERT_FALSE(content.empty());
    EXPECT_EQ(content.back(), '\n');

    log = "stale";
    const GLuint program = loadShaderProgram(path.c_str(), log);
    expectLinked(program, 2);
    EXPECT_GE(glGetUniformLocation(program, "colorMap"), 0);
    const bool hasCone = GetParam().hasCone;
    EXPECT_EQ(glGetUniformLocation(program, "cosInnerCone") >= 0, hasCone);
    EXPECT_EQ(glGetUniformLocation(program, "cosOuterCone") >= 0, hasCone);
    glDeleteProgram(program);
}

INSTANTIATE_TEST_SUITE_P(Data, ShippedShaderFile,
                         ::testing::Values(ShippedFile{"fragment_lighting_dir.glsl", false},
                                           ShippedFile{"fragment_lighting_point.glsl", false},
                                           ShippedFile{"fragment_lighting_spot.glsl", true}),
                         [](const ::testing::TestParamInfo<ShippedFile>& info) {
                             const std::string name = info.param.name;
                             return name.substr(18, name.size() - 18 - 5); // dir, point, spot
                         });

} // namespace
