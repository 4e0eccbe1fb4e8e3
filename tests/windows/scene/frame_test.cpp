#include "base/startup_error.h"
#include "gl/win32/opengl.h"
#include "scene/demo_state.h"
#include "scene/win32/frame.h"
#include "scene/win32/scene.h"
#include "expected_overlay_look.h"
#include "gl_test_context.h"
#include "import_patch.h"
#include "overlay_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// Large enough that the status text, top left, stays clear of the cube in the middle.
constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;

std::vector<GLuint> programsUsed;
PfnUseProgram realUseProgram = nullptr;

// Records every program the frame binds, then binds it.
void APIENTRY recordingUseProgram(GLuint program) {
    programsUsed.push_back(program);
    realUseProgram(program);
}

bool closeTo(const Rgba8& pixel, int r, int g, int b, int tolerance = 3) {
    return std::abs(pixel.r - r) <= tolerance && std::abs(pixel.g - g) <= tolerance &&
           std::abs(pixel.b - b) <= tolerance;
}

// A pixel of the overlay text's strokes, whose edges are blended with what lies under them: a
// channel the text has at full strength may fall by 55 levels, one it has less of may rise by 90.
bool isOverlayText(const Rgba8& pixel) {
    const float* const expected = expected_overlay::TEXT_RGB;
    const int actual[] = {pixel.r, pixel.g, pixel.b};
    for (int channel = 0; channel < 3; ++channel) {
        const int level = static_cast<int>(std::lround(expected[channel] * 255.0f));
        if (std::abs(actual[channel] - level) > (level == 255 ? 55 : 90)) {
            return false;
        }
    }
    return true;
}

// Calls this program makes for the foreground window and for a window's client area, counted and
// passed on.
int foregroundQueries = 0;
int clientAreaQueries = 0;
const ImportPatch* foregroundPatch = nullptr;
const ImportPatch* clientAreaPatch = nullptr;

HWND WINAPI countedForegroundWindow() {
    foregroundQueries += 1;
    return foregroundPatch->original<decltype(GetForegroundWindow)>()();
}

BOOL WINAPI countedClientRect(HWND window, RECT* rect) {
    clientAreaQueries += 1;
    return clientAreaPatch->original<decltype(GetClientRect)>()(window, rect);
}

// The real scene, set up from the shipped data files, rendered into a hidden window's back buffer.
class Frame : public ::testing::Test {
protected:
    void SetUp() override {
        demoState = DemoState{};
        ASSERT_TRUE(context.ready());
        GetCurrentDirectoryA(MAX_PATH, previousDirectory);
        ASSERT_TRUE(SetCurrentDirectoryA(VANTOREL_DATA_DIR));
        try {
            initScene();
        } catch (const StartupError& error) {
            FAIL() << error.what();
        }
        demoState.windowWidth = WIDTH;
        demoState.windowHeight = HEIGHT;
    }
    void TearDown() override {
        if (realUseProgram) {
            pfnUseProgram = realUseProgram;
        }
        cleanupScene();
        SetCurrentDirectoryA(previousDirectory);
    }
    FrameImage render() {
        renderFrame();
        return readFrame(context);
    }
    void recordPrograms() {
        glUseProgram(0); // resolves the real pointer
        realUseProgram = pfnUseProgram;
        pfnUseProgram = recordingUseProgram;
        programsUsed.clear();
    }

    GlTestContext context{WIDTH, HEIGHT};
    char previousDirectory[MAX_PATH] = {};
};

TEST_F(Frame, ShowsClearColourCubeAndOverlayText) {
    const FrameImage frame = render();
    // (0.3, 0.5, 0.9) in the corners the text does not reach.
    for (const auto& corner :
         {std::pair<int, int>{WIDTH - 1, 0}, {0, HEIGHT - 1}, {WIDTH - 1, HEIGHT - 1}}) {
        EXPECT_TRUE(closeTo(frame.at(corner.first, corner.second), 77, 128, 230))
            << corner.first << "," << corner.second;
    }
    const Rgba8 centre = frame.at(WIDTH / 2, HEIGHT / 2);
    EXPECT_FALSE(closeTo(centre, 77, 128, 230, 20));
    EXPECT_GT(centre.r + centre.g + centre.b, 120);

    int inked = 0;
    for (int y = 1; y < 17; ++y) {
        for (int x = 1; x < 60; ++x) {
            inked += isOverlayText(frame.at(x, y)) ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 20);
    // The text starts at (1, 1): row 0 and column 0 are untouched background.
    for (int x = 0; x < WIDTH; ++x) {
        EXPECT_FALSE(isOverlayText(frame.at(x, 0))) << x;
    }
    for (int y = 0; y < 100; ++y) {
        EXPECT_FALSE(isOverlayText(frame.at(0, y))) << y;
    }

    // What a frame leaves behind.
    GLint value = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &value);
    EXPECT_EQ(value, 0);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &value);
    EXPECT_EQ(value, 0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Frame, BindsTheLightTypesProgramOrNone) {
    recordPrograms();
    demoState.lightType = LightType::Spot;
    updateLightPosition();
    renderFrame();
    EXPECT_EQ(programsUsed, (std::vector<GLuint>{demoState.spotLightProgram, 0}));

    programsUsed.clear();
    demoState.lightType = LightType::Directional;
    renderFrame();
    EXPECT_EQ(programsUsed, (std::vector<GLuint>{demoState.dirLightProgram, 0}));

    // Fixed function: the frame only makes sure that no program is bound during the draw.
    programsUsed.clear();
    demoState.useShaders = false;
    renderFrame();
    EXPECT_EQ(programsUsed, (std::vector<GLuint>{0}));
}

// The OpenGL state in force when the frame binds the cube's vertex buffer to draw it.
struct DrawState {
    int draws = 0;
    GLfloat modelView[16] = {};
    GLfloat lightPosition[4] = {}; // in eye coordinates, as OpenGL keeps it
    GLfloat spotCutoff = 0.0f;
    GLfloat spotExponent = 0.0f;
    GLint program = -1;
    GLint colorMap = -1;
    GLfloat cosInnerCone = 0.0f;
    GLfloat cosOuterCone = 0.0f;
};

DrawState drawState;
PfnBindBuffer realBindBuffer = nullptr;

using PfnGetUniformfv = void(APIENTRY*)(GLuint program, GLint location, GLfloat* value);
using PfnGetUniformiv = void(APIENTRY*)(GLuint program, GLint location, GLint* value);

void APIENTRY recordingBindBuffer(GLenum target, GLuint buffer) {
    if (target == GL_ARRAY_BUFFER && buffer != 0 && buffer == demoState.cubeVertexBuffer) {
        DrawState& s = drawState;
        ++s.draws;
        glGetFloatv(GL_MODELVIEW_MATRIX, s.modelView);
        glGetLightfv(GL_LIGHT0, GL_POSITION, s.lightPosition);
        glGetLightfv(GL_LIGHT0, GL_SPOT_CUTOFF, &s.spotCutoff);
        glGetLightfv(GL_LIGHT0, GL_SPOT_EXPONENT, &s.spotExponent);
        glGetIntegerv(GL_CURRENT_PROGRAM, &s.program);
        if (s.program != 0) {
            const GLuint program = static_cast<GLuint>(s.program);
            const auto getUniformfv = lookUpEntryPoint<PfnGetUniformfv>("glGetUniformfv");
            const auto getUniformiv = lookUpEntryPoint<PfnGetUniformiv>("glGetUniformiv");
            getUniformiv(program, glGetUniformLocation(program, "colorMap"), &s.colorMap);
            const GLint inner = glGetUniformLocation(program, "cosInnerCone");
            const GLint outer = glGetUniformLocation(program, "cosOuterCone");
            if (inner >= 0 && outer >= 0) {
                getUniformfv(program, inner, &s.cosInnerCone);
                getUniformfv(program, outer, &s.cosOuterCone);
            }
        }
    }
    realBindBuffer(target, buffer);
}

// 4 x 4 matrices in OpenGL's column-major order, worked out apart from OpenGL.
using Matrix = std::vector<double>;

Matrix multiplied(const Matrix& a, const Matrix& b) {
    Matrix m(16, 0.0);
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            for (int k = 0; k < 4; ++k) {
                m[column * 4 + row] += a[k * 4 + row] * b[column * 4 + k];
            }
        }
    }
    return m;
}

Matrix rotation(double degrees, int axis) {
    const double radians = degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const int i = (axis + 1) % 3;
    const int j = (axis + 2) % 3;
    Matrix m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    m[i * 4 + i] = c;
    m[j * 4 + j] = c;
    m[i * 4 + j] = s; // column i, row j
    m[j * 4 + i] = -s;
    return m;
}

// The camera at eye looking at target with the up vector (0, 1, 0).
Matrix lookAt(const Vec3& eye, const Vec3& target) {
    double f[3] = {target.x - eye.x, target.y - eye.y, target.z - eye.z};
    const double fLength = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    for (double& v : f) {
        v /= fLength;
    }
    // side = forward x up, then up' = side x forward
    double side[3] = {-f[2], 0.0, f[0]};
    const double sideLength = std::sqrt(side[0] * side[0] + side[2] * side[2]);
    for (double& v : side) {
        v /= sideLength;
    }
    const double up[3] = {side[1] * f[2] - side[2] * f[1], side[2] * f[0] - side[0] * f[2],
                          side[0] * f[1] - side[1] * f[0]};
    const double rows[3][3] = {
        {side[0], side[1], side[2]}, {up[0], up[1], up[2]}, {-f[0], -f[1], -f[2]}};
    Matrix m(16, 0.0);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            m[column * 4 + row] = rows[row][column];
        }
        m[12 + row] = -(rows[row][0] * eye.x + rows[row][1] * eye.y + rows[row][2] * eye.z);
    }
    m[15] = 1.0;
    return m;
}

std::vector<double> transformed(const Matrix& m, const Vec4& p) {
    std::vector<double> out(4, 0.0);
    const double in[4] = {p.x, p.y, p.z, p.w};
    for (int row = 0; row < 4; ++row) {
        for (int k = 0; k < 4; ++k) {
            out[row] += m[k * 4 + row] * in[k];
        }
    }
    return out;
}

struct DrawCase {
    const char* name;
    LightType lightType;
    bool useShaders;
    GLfloat spotCutoff;
    GLfloat spotExponent;
};

void PrintTo(const DrawCase& c, std::ostream* out) {
    *out << c.name;
}

class FrameDraw : public Frame, public ::testing::WithParamInterface<DrawCase> {
protected:
    void TearDown() override {
        if (realBindBuffer) {
            pfnBindBuffer = realBindBuffer;
        }
        Frame::TearDown();
    }
};

// The camera off the axis and the cube turned about both axes, where the order of the turns and
// the moment the light position is given both show in the numbers.
TEST_P(FrameDraw, CubeIsDrawnUnderTheLightTypesSettings) {
    const DrawCase& c = GetParam();
    demoState.eye = {0.75f, -0.5f, 5.0f};
    demoState.target = {0.25f, 0.5f, 0.0f};
    demoState.modelPitch = 35.0f;
    demoState.modelHeading = -50.0f;
    demoState.lightType = c.lightType;
    updateLightPosition();
    demoState.useShaders = c.useShaders;
    // Values of its own, so that a cone set once at start-up does not pass for one set each frame.
    demoState.cosInnerCone = 0.875f;
    demoState.cosOuterCone = 0.625f;

    glBindBuffer(GL_ARRAY_BUFFER, 0); // resolves the real pointer
    realBindBuffer = pfnBindBuffer;
    pfnBindBuffer = recordingBindBuffer;
    drawState = DrawState{};
    renderFrame();
    ASSERT_EQ(drawState.draws, 1);

    // View x rotation about X x rotation about Y: the heading turns the cube first, then the
    // pitch about the world's X axis.
    const Matrix view = lookAt(demoState.eye, demoState.target);
    const Matrix expected = multiplied(multiplied(view, rotation(demoState.modelPitch, 0)),
                                       rotation(demoState.modelHeading, 1));
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(drawState.modelView[i], expected[i], 1e-5) << "model-view element " << i;
    }
    // The position was given under the view alone: the light stays put while the cube turns.
    const std::vector<double> light = transformed(view, demoState.lightPosition);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(drawState.lightPosition[i], light[i], 1e-5) << "light position " << i;
    }
    EXPECT_EQ(drawState.spotCutoff, c.spotCutoff);
    EXPECT_EQ(drawState.spotExponent, c.spotExponent);

    if (!c.useShaders) {
        EXPECT_EQ(drawState.program, 0);
        return;
    }
    const GLuint programs[] = {demoState.dirLightProgram, demoState.pointLightProgram,
                               demoState.spotLightProgram};
    EXPECT_EQ(static_cast<GLuint>(drawState.program),
              programs[static_cast<int>(demoState.lightType)]);
    EXPECT_EQ(drawState.colorMap, 0);
    if (c.lightType == LightType::Spot) {
        EXPECT_EQ(drawState.cosInnerCone, 0.875f);
        EXPECT_EQ(drawState.cosOuterCone, 0.625f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    LightTypes, FrameDraw,
    ::testing::Values(DrawCase{"DirectionalShaders", LightType::Directional, true, 180.0f, 0.0f},
                      DrawCase{"DirectionalFixedFunction", LightType::Directional, false, 180.0f,
                               0.0f},
                      DrawCase{"PointShaders", LightType::Point, true, 180.0f, 0.0f},
                      DrawCase{"PointFixedFunction", LightType::Point, false, 180.0f, 0.0f},
                      DrawCase{"SpotShaders", LightType::Spot, true, 15.0f, 2.0f},
                      DrawCase{"SpotFixedFunction", LightType::Spot, false, 15.0f, 2.0f}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

TEST_F(Frame, PipelinesDrawTheCubeDifferently) {
    const FrameImage shaded = render();
    demoState.useShaders = false;
    const FrameImage fixed = render();
    demoState.useShaders = true;
    const FrameImage again = render();
    int differing = 0;
    for (int y = HEIGHT / 2 - 60; y < HEIGHT / 2 + 60; ++y) {
        for (int x = WIDTH / 2 - 60; x < WIDTH / 2 + 60; ++x) {
            const Rgba8 a = shaded.at(x, y);
            const Rgba8 b = fixed.at(x, y);
            differing += (a.r != b.r || a.g != b.g || a.b != b.b) ? 1 : 0;
            const Rgba8 c = again.at(x, y);
            ASSERT_TRUE(a.r == c.r && a.g == c.g && a.b == c.b) << x << "," << y;
        }
    }
    EXPECT_GT(differing, 1000);
}

TEST_F(Frame, SpotLightSettingsDoNotOutliveTheirFrame) {
    demoState.lightType = LightType::Directional;
    updateLightPosition();
    demoState.useShaders = false;
    const FrameImage before = render();

    demoState.lightType = LightType::Spot;
    updateLightPosition();
    render();
    float value = 0.0f;
    glGetLightfv(GL_LIGHT0, GL_SPOT_CUTOFF, &value);
    EXPECT_EQ(value, 180.0f);
    glGetLightfv(GL_LIGHT0, GL_SPOT_EXPONENT, &value);
    EXPECT_EQ(value, 0.0f);

    demoState.lightType = LightType::Directional;
    updateLightPosition();
    const FrameImage after = render();
    // The directional frame after a spot frame is the directional frame from before.
    for (int y = 20; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const Rgba8 a = before.at(x, y);
            const Rgba8 b = after.at(x, y);
            ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << x << "," << y;
        }
    }
}

TEST_F(Frame, WithoutTexturesOnlyMaterialAndLightShow) {
    demoState.disableTextures = true;
    for (bool shaders : {true, false}) {
        demoState.useShaders = shaders;
        const FrameImage frame = render();
        for (int y = HEIGHT / 2 - 80; y < HEIGHT / 2 + 80; y += 7) {
            for (int x = WIDTH / 2 - 80; x < WIDTH / 2 + 80; x += 7) {
                const Rgba8 p = frame.at(x, y);
                EXPECT_LE(std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}), 2)
                    << x << "," << y << " shaders " << shaders;
            }
        }
        EXPECT_GT(frame.at(WIDTH / 2, HEIGHT / 2).r, 40);
    }
}

TEST_F(Frame, EmptyWindowStillCompletesAFrame) {
    demoState.windowWidth = 0;
    demoState.windowHeight = 0;
    renderFrame();
    glGetError(); // a NaN aspect ratio is not reported, and nothing else may break
    demoState.windowWidth = WIDTH;
    demoState.windowHeight = HEIGHT;
    const FrameImage frame = render();
    EXPECT_TRUE(closeTo(frame.at(WIDTH - 1, HEIGHT - 1), 77, 128, 230));
    EXPECT_FALSE(closeTo(frame.at(WIDTH / 2, HEIGHT / 2), 77, 128, 230, 20));
}

// Each of those is a request to the window server: a frame makes none, and its text is laid out
// all the same. Where this program imports one of them, every call its code makes goes through
// the patch and is counted; where it imports neither, none of its code can make one.
TEST_F(Frame, AsksNoWindowForTheForegroundOrASize) {
    foregroundQueries = 0;
    clientAreaQueries = 0;
    FrameImage frame;
    {
        const ImportPatch foreground("user32.dll", "GetForegroundWindow", countedForegroundWindow);
        const ImportPatch clientArea("user32.dll", "GetClientRect", countedClientRect);
        foregroundPatch = &foreground;
        clientAreaPatch = &clientArea;
        for (int i = 0; i < 3; ++i) {
            frame = render();
        }
        foregroundPatch = nullptr;
        clientAreaPatch = nullptr;
    }
    EXPECT_EQ(foregroundQueries, 0);
    EXPECT_EQ(clientAreaQueries, 0);
    int inked = 0;
    for (int y = 1; y < 17; ++y) {
        for (int x = 1; x < 60; ++x) {
            inked += isOverlayText(frame.at(x, y)) ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 20);
}

} // namespace
