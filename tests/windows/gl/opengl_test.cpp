/*
 * Tests the wrappers around OpenGL functions that have to be looked up at run time: the first call
 * resolves a pointer, later calls reuse it, and arguments and results pass through unchanged. The
 * fixture counts lookups by name through entryPointLookup. A function that cannot be resolved ends
 * the process, so those cases are DISABLED_ tests, left out of an ordinary run, which the last
 * test starts in child processes to read their message box, output and exit code.
 */
#include "gl/win32/opengl.h"

#include "child_process.h"
#include "entry_point_stand_in.h"
#include "gl_test_context.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

// Defined in the second test module, to show that modules share one pointer per function.
void bindArrayBufferFromAnotherModule(GLuint buffer);

namespace {

// Kept at file level because the lookup callback has no object to write to.
std::map<std::string, int> lookups;

PROC WINAPI countingLookup(LPCSTR name) {
    ++lookups[name];
    return wglGetProcAddress(name);
}

class OpenGlEntryPoints : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a current context wglGetProcAddress finds nothing, so no test of this fixture
        // could resolve a function.
        ASSERT_TRUE(context.ready());
        lookups.clear();
        entryPointLookup = countingLookup;
    }
    void TearDown() override { entryPointLookup = wglGetProcAddress; }

    GlTestContext context;
};

TEST_F(OpenGlEntryPoints, FirstCallLooksUpOnceAndLaterCallsFromAnyModuleDoNot) {
    // The pointers last for the process and an earlier test may have filled them; clearing them
    // forces a fresh lookup.
    pfnGenBuffers = nullptr;
    pfnBindBuffer = nullptr;
    pfnDeleteBuffers = nullptr;

    GLuint buffers[2] = {};
    glGenBuffers(1, &buffers[0]);
    glGenBuffers(1, &buffers[1]);
    EXPECT_EQ(lookups["glGenBuffers"], 1);
    EXPECT_NE(buffers[0], 0u);
    EXPECT_NE(buffers[1], buffers[0]);
    // Both sides are cast to one function pointer type, since their own types cannot be compared
    // directly.
    EXPECT_EQ(reinterpret_cast<void (*)()>(pfnGenBuffers),
              reinterpret_cast<void (*)()>(wglGetProcAddress("glGenBuffers")));

    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    EXPECT_EQ(lookups["glBindBuffer"], 1);
    bindArrayBufferFromAnotherModule(buffers[1]);
    EXPECT_EQ(lookups["glBindBuffer"], 1);
    GLint bound = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), buffers[1]);

    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(2, buffers);
    EXPECT_EQ(lookups["glBindBuffer"], 1);
    EXPECT_EQ(lookups["glDeleteBuffers"], 1);
    // Nothing is looked up that the run never called.
    EXPECT_EQ(lookups.count("glCreateShader"), 0u);
    // These are glGenBuffers, glBindBuffer and glDeleteBuffers. The check above uses count()
    // because operator[] would insert an entry and make this 4.
    EXPECT_EQ(lookups.size(), 3u);
}

TEST_F(OpenGlEntryPoints, ResultsPassThroughUntouched) {
    const char* vertexSource = "void main() { gl_Position = ftransform(); }";
    const char* fragmentSource = "void main() { gl_FragColor = vec4(1.0); }";
    const GLuint vertex = glCreateShader(GL_VERTEX_SHADER);
    const GLuint fragment = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(vertex, 1, &vertexSource, nullptr);
    glShaderSource(fragment, 1, &fragmentSource, nullptr);
    glCompileShader(vertex);
    glCompileShader(fragment);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    ASSERT_EQ(linked, GL_TRUE);

    glUseProgram(program);
    const GLint location = glGetUniformLocation(program, "notDeclaredAnywhere");
    EXPECT_EQ(location, -1);
    // Errors left by earlier calls are drained, so that the check below judges the two glUniform
    // calls alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    glUniform1i(location, 7); // reaches the driver, which ignores location -1
    glUniform1f(location, 0.5f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(lookups["glUniform1i"], 1);

    // A program still in use is only marked for deletion; releasing it first lets it be freed at
    // once.
    glUseProgram(0);
    glDeleteProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
}

TEST_F(OpenGlEntryPoints, MappingPassesTheDriversPointerThrough) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, 64, nullptr, GL_DYNAMIC_DRAW);
    void* mapped = glMapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY);
    ASSERT_NE(mapped, nullptr);
    // Index 63 is the last of the 64 bytes allocated above.
    static_cast<unsigned char*>(mapped)[63] = 0x5A; // the mapping really is the buffer's storage
    EXPECT_EQ(glUnmapBuffer(GL_ARRAY_BUFFER), GL_TRUE);
    EXPECT_EQ(glUnmapBuffer(GL_ARRAY_BUFFER), GL_FALSE); // not mapped: the driver's answer
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(1, &buffer);
}

// Child sides of the test below. A wrapper called with no current context cannot resolve.
TEST(OpenGlEntryPointsChild, DISABLED_CallWithoutContext) {
    ASSERT_EQ(wglGetCurrentContext(), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Reaching this line means the failed check did not end the process.
    ExitProcess(0);
}

// Nor can one whose lookup gives what some drivers answer for a function they lack.
class OpenGlEntryPointsAnswerChild : public ::testing::TestWithParam<std::intptr_t> {};

TEST_P(OpenGlEntryPointsAnswerChild, DISABLED_CallAfterTheDriverAnswers) {
    GlTestContext context;
    ASSERT_TRUE(context.ready());
    LookupStandIn lookup;
    // A context is current here, so the false answer alone must make the check fail; calling
    // through it as an address would crash instead.
    lookup.replace("glBindBuffer", driverAnswer(GetParam()));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Reached only if the wrapper returned. The parent expects exit code 3, so this 0 makes it
    // fail.
    ExitProcess(0);
}

INSTANTIATE_TEST_SUITE_P(Values, OpenGlEntryPointsAnswerChild, ::testing::Values(1, 2, 3, -1),
                         [](const ::testing::TestParamInfo<std::intptr_t>& info) {
                             // Test names cannot contain a minus sign, so -1 appears as Minus1,
                             // the spelling the parent test uses below.
                             return nameOfDriverAnswer(info.param);
                         });

TEST(OpenGlEntryPointsFailure, UnresolvedFunctionIsReportedAndEndsTheProcess) {
    const std::string answered =
        "Values/OpenGlEntryPointsAnswerChild.DISABLED_CallAfterTheDriverAnswers/";
    for (const std::string& test :
         {std::string("OpenGlEntryPointsChild.DISABLED_CallWithoutContext"), answered + "1",
          answered + "2", answered + "3", answered + "Minus1"}) {
        SCOPED_TRACE(test);
        const ChildOutcome child = runThisProgramTest(test, 60000);
        ASSERT_TRUE(child.started);
        EXPECT_TRUE(child.finished);
        ASSERT_TRUE(child.sawMessageBox) << child.output;
        EXPECT_EQ(child.messageBoxText, "opengl: check failed: pfnBindBuffer != 0");
        EXPECT_NE(child.output.find("opengl: check failed: pfnBindBuffer != 0"), std::string::npos)
            << child.output;
        EXPECT_EQ(child.exitCode, static_cast<DWORD>(3));
    }
}

} // namespace
