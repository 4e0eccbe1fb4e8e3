#include "app/startup_error.h"
#include "gl/opengl.h"
#include "scene/demo_state.h"
#include "scene/frame.h"
#include "scene/scene.h"
#include "gl_test_context.h"
#include "overlay_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

bool isYellow(const Rgba8& pixel) {
    return pixel.r >= 200 && pixel.g >= 200 && pixel.b <= 90;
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
    OverlayTarget overlayTarget{context.window()};
    char previousDirectory[MAX_PATH] = {};
};

TEST_F(Frame, ShowsClearColourCubeAndYellowText) {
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

    int yellow = 0;
    for (int y = 1; y < 17; ++y) {
        for (int x = 1; x < 60; ++x) {
            yellow += isYellow(frame.at(x, y)) ? 1 : 0;
        }
    }
    EXPECT_GT(yellow, 20);
    // The text starts at (1, 1): row 0 and column 0 are untouched background.
    for (int x = 0; x < WIDTH; ++x) {
        EXPECT_FALSE(isYellow(frame.at(x, 0))) << x;
    }
    for (int y = 0; y < 100; ++y) {
        EXPECT_FALSE(isYellow(frame.at(0, y))) << y;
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

} // namespace
