/*
 * Runs initScene and cleanupScene against a real OpenGL context and checks the resources, fixed
 * state and error messages they leave behind. The fixture copies the data files into a temporary
 * directory and makes it the current one, so a case can delete or overwrite a file before
 * setUpScene turns a StartupError into a string. Results are read from the shared demoState and
 * overlayFont, and OpenGL itself is asked which object names are alive. The last test runs
 * teardown with no context at all.
 */
#include "base/startup_error.h"
#include "font/win32/gl_font.h"
#include "gl/win32/opengl.h"
#include "scene/demo_state.h"
#include "scene/win32/scene.h"
#include "entry_point_stand_in.h"
#include "expected_overlay_look.h"
#include "gl_test_context.h"
#include "temp_directory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

namespace {

const char* const DATA_FILES[] = {"color_map.tga", "fragment_lighting_dir.glsl",
                                  "fragment_lighting_point.glsl", "fragment_lighting_spot.glsl"};

// Binary mode keeps the bytes as they are, with no line-end translation. A file that cannot be
// opened yields an empty string, which SetUp treats as a failure.
std::string readDataFile(const char* name) {
    std::ifstream in(std::string(VANTOREL_DATA_DIR) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// glIsBuffer and glIsProgram, which the program itself never needs; the test looks them up.
using IsObject = GLboolean(APIENTRY*)(GLuint);

// Answers false as well when the entry point cannot be found, so the pointer is never called while
// null.
bool isBuffer(GLuint name) {
    const auto function = lookUpEntryPoint<IsObject>("glIsBuffer");
    return function && function(name) == GL_TRUE;
}

bool isProgram(GLuint name) {
    const auto function = lookUpEntryPoint<IsObject>("glIsProgram");
    return function && function(name) == GL_TRUE;
}

// A working directory holding a copy of the shipped data files, changed as a case needs.
class SceneSetup : public ::testing::Test {
protected:
    void SetUp() override {
        demoState = DemoState{};
        ASSERT_TRUE(context.ready());
        ASSERT_TRUE(directory.ready());
        for (const char* name : DATA_FILES) {
            const std::string bytes = readDataFile(name);
            ASSERT_FALSE(bytes.empty()) << name;
            directory.write(name, bytes);
        }
        // Saved before the switch, because TearDown has to put it back; the current directory
        // belongs to the whole process and would carry over into later tests.
        GetCurrentDirectoryA(MAX_PATH, previousDirectory);
        SetCurrentDirectoryA(directory.directory().c_str());
    }
    void TearDown() override {
        // Runs while the context member is still alive, since members are destroyed only after
        // TearDown. For tests that already cleaned up, this is a second call.
        cleanupScene();
        // Leaves the temporary directory before its object is destroyed, as Windows does not
        // remove a directory that is a process's current one.
        SetCurrentDirectoryA(previousDirectory);
    }

    // The message initScene raised, or "" when it succeeded.
    std::string setUpScene() {
        // Only StartupError becomes a string; another exception type would escape to the test
        // framework and fail the test there.
        try {
            initScene();
        } catch (const StartupError& error) {
            return error.what();
        }
        return "";
    }

    GlTestContext context;
    TempDirectory directory;
    char previousDirectory[MAX_PATH] = {};
};

TEST_F(SceneSetup, MakesEveryResourceAndTheFixedState) {
    ASSERT_EQ(setUpScene(), "");
    EXPECT_TRUE(glIsTexture(demoState.nullTexture));
    EXPECT_TRUE(glIsTexture(demoState.colorMapTexture));
    EXPECT_TRUE(isProgram(demoState.dirLightProgram));
    EXPECT_TRUE(isProgram(demoState.pointLightProgram));
    EXPECT_TRUE(isProgram(demoState.spotLightProgram));
    EXPECT_TRUE(isBuffer(demoState.cubeVertexBuffer));
    EXPECT_TRUE(glIsTexture(overlayFont.atlasTexture));
    EXPECT_TRUE(demoState.useShaders);

    // The overlay's font: its face at its points at the screen's density.
    const HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    EXPECT_STREQ(overlayFont.logFont.lfFaceName, expected_overlay::FONT_FACE);
    EXPECT_EQ(overlayFont.pointSize, expected_overlay::FONT_POINT_SIZE);
    // A negative lfHeight asks for a character height rather than a cell height. A 12 point face
    // at 96 pixels per inch would give -MulDiv(12, 96, 72) = -16.
    EXPECT_EQ(overlayFont.logFont.lfHeight,
              -MulDiv(expected_overlay::FONT_POINT_SIZE, pixelsPerInch, 72));

    // The cosines of 10 and 15 degrees, compared exactly and not within a tolerance. The inner
    // cone is the narrower one, so its cosine is the larger.
    EXPECT_EQ(demoState.cosInnerCone, 0.98480773f);
    EXPECT_EQ(demoState.cosOuterCone, 0.9659258f);
    EXPECT_EQ(demoState.lightPosition.z, 4.0f); // the point light at the start eye
    EXPECT_EQ(demoState.lightPosition.w, 1.0f);

    for (GLenum capability : {GL_DEPTH_TEST, GL_CULL_FACE, GL_LIGHTING, GL_LIGHT0}) {
        EXPECT_TRUE(glIsEnabled(capability)) << capability;
    }
    GLint bound = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), demoState.cubeVertexBuffer); // left bound

    // Colour queries fill all four floats, while shininess and the spot cutoff write only the
    // first.
    float value[4] = {};
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, value);
    EXPECT_FLOAT_EQ(value[0], 0.19225f);
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, value);
    EXPECT_FLOAT_EQ(value[1], 0.50754f);
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, value);
    EXPECT_FLOAT_EQ(value[2], 0.508273f);
    EXPECT_FLOAT_EQ(value[3], 1.0f);
    glGetMaterialfv(GL_FRONT, GL_SHININESS, value);
    EXPECT_FLOAT_EQ(value[0], 51.2f);
    // The light keeps OpenGL's start values.
    glGetLightfv(GL_LIGHT0, GL_SPOT_CUTOFF, value);
    EXPECT_EQ(value[0], 180.0f);

    cleanupScene();
    EXPECT_EQ(demoState.nullTexture + demoState.colorMapTexture + demoState.dirLightProgram +
                  demoState.pointLightProgram + demoState.spotLightProgram +
                  demoState.cubeVertexBuffer,
              0u);
    EXPECT_EQ(overlayFont.atlasTexture, 0u);
    EXPECT_EQ(overlayFont.vertexBuffer, 0u);
    GLuint name = 0;
    // Probes a range of low names instead of the ones the fields held, so an object that no field
    // refers to would be found too.
    for (name = 1; name < 64; ++name) {
        EXPECT_FALSE(glIsTexture(name) || isBuffer(name) || isProgram(name)) << name;
    }
}

// One broken data file and the error it must cause. message is the expected beginning of the
// exception's text; followedByLog tells whether a compiler log comes after it or nothing may.
struct FailureCase {
    const char* name;
    const char* file;
    std::string content; // written over the file; "remove" deletes it
    std::string message;
    bool followedByLog;
};

// Keeps the case's bytes out of test listings.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

// Must stay above failureCases: both are initialised at run time in order of definition, and the
// table copies this string.
const std::string REMOVE = "remove";

// The image bytes need the explicit length 20, because they begin with a zero byte and a plain
// literal would end there as an empty string. The "" content writes an empty file, which is a
// different case from a removed one.
const FailureCase failureCases[] = {
    {"ColourMapMissing", "color_map.tga", REMOVE, "Failed to load texture: color_map.tga.", false},
    {"ColourMapSixteenBit", "color_map.tga",
     std::string("\0\0\2\0\0\0\0\0\0\0\0\0\1\0\1\0\x10\0\x1f\x7c", 20),
     "Failed to load texture: color_map.tga.", false},
    {"DirectionalShaderMissing", "fragment_lighting_dir.glsl", REMOVE,
     "Failed to load shader: fragment_lighting_dir.glsl.\n", false},
    {"PointShaderEmpty", "fragment_lighting_point.glsl", "",
     "Failed to load shader: fragment_lighting_point.glsl.\n", false},
    {"SpotShaderDoesNotCompile", "fragment_lighting_spot.glsl",
     "[vert]\nvoid main() { gl_Position = ftransform(); }\n[frag]\nvoid main() { nonsense; }\n",
     "Failed to load shader: fragment_lighting_spot.glsl.\n", true},
};

class SceneSetupFailure : public SceneSetup, public ::testing::WithParamInterface<FailureCase> {};

// SetUp has already copied good versions of all the files, so the case's file is the only one that
// differs.
TEST_P(SceneSetupFailure, RaisesItsExactMessage) {
    const FailureCase& c = GetParam();
    if (c.content == REMOVE) {
        ASSERT_TRUE(DeleteFileA(directory.path(c.file).c_str()));
    } else {
        directory.write(c.file, c.content);
    }
    const std::string message = setUpScene();
    // This has to be an ASSERT: a message shorter than the expected one stops the test here,
    // whereas the substr below would throw for a start position past the end.
    ASSERT_EQ(message.substr(0, c.message.size()), c.message);
    const std::string log = message.substr(c.message.size());
    if (c.followedByLog) {
        EXPECT_NE(log.find("nonsense"), std::string::npos) << log; // the compiler's own words
    } else {
        EXPECT_EQ(log, "");
    }
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Files, SceneSetupFailure, ::testing::ValuesIn(failureCases),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SceneSetup, AfterAFailedColourMapOnlyTheFontAndNullTextureExistAndTeardownTakesThem) {
    ASSERT_TRUE(DeleteFileA(directory.path("color_map.tga").c_str()));
    ASSERT_EQ(setUpScene(), "Failed to load texture: color_map.tga.");

    // Copied now because cleanupScene zeroes the fields, and the names are needed afterwards to
    // ask whether the objects are gone.
    const GLuint nullTexture = demoState.nullTexture;
    const GLuint atlas = overlayFont.atlasTexture;
    const GLuint fontBuffer = overlayFont.vertexBuffer;
    EXPECT_TRUE(glIsTexture(nullTexture));
    EXPECT_TRUE(glIsTexture(atlas));
    EXPECT_TRUE(isBuffer(fontBuffer));
    EXPECT_EQ(demoState.colorMapTexture, 0u);
    EXPECT_EQ(demoState.dirLightProgram + demoState.pointLightProgram + demoState.spotLightProgram +
                  demoState.cubeVertexBuffer,
              0u);
    // Textures and buffers have separate name spaces, so texture 1 and buffer 1 can both exist;
    // each kind is therefore compared with its own expected names.
    for (GLuint name = 1; name < 64; ++name) {
        if (name != nullTexture && name != atlas) {
            EXPECT_FALSE(glIsTexture(name)) << name;
        }
        if (name != fontBuffer) {
            EXPECT_FALSE(isBuffer(name)) << name;
        }
        EXPECT_FALSE(isProgram(name)) << name;
    }

    cleanupScene();
    EXPECT_FALSE(glIsTexture(nullTexture));
    EXPECT_FALSE(glIsTexture(atlas));
    EXPECT_FALSE(isBuffer(fontBuffer));
    EXPECT_EQ(demoState.nullTexture, 0u);
}

// After a start-up that never reached OpenGL 2.0 (no context at all here), teardown must not call
// an entry point: one that cannot resolve would end the process. As at such a start-up, no entry
// point has been looked up yet.
TEST(SceneTeardown, WithoutAContextCallsNoEntryPoint) {
    // Pointers resolved by an earlier test in the same process would make the null checks at the
    // end fail.
    forgetEntryPoints();
    demoState = DemoState{};
    demoState.useShaders = true; // as it starts, when a frame would unbind a program
    ASSERT_EQ(wglGetCurrentContext(), nullptr);
    cleanupScene();
    cleanupScene(); // and any number of times
// The entry point list applies this macro to each of its entries. The expansion carries its own
// semicolon, so the line that uses the list has none.
#define EXPECT_NOT_LOOKED_UP(Result, Name, parameters, arguments)                                  \
    EXPECT_EQ(pfn##Name, nullptr) << "gl" #Name;
    VANTOREL_GL_ENTRY_POINTS(EXPECT_NOT_LOOKED_UP)
#undef EXPECT_NOT_LOOKED_UP
}

} // namespace
