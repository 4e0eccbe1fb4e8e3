// Single frames of the real scene in views that drags reach, each drawn the way the demo draws
// it: the program's own rendering context (its pixel format, multisample search and anisotropy
// level) on a window of the size the view needs, the scene set up from the shipped data files,
// then one frame and glFinish. A frame that never finishes is a frozen demo, so every view runs
// in a process of its own, which the parent ends once it has waited far longer than any frame
// takes.
#include "base/startup_error.h"
#include "fresh_process.h"
#include "gl/win32/opengl.h"
#include "gl/win32/rendering_context.h"
#include "scene/demo_state.h"
#include "scene/win32/frame.h"
#include "scene/win32/scene.h"
#include "test_window.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

struct View {
    const char* name;
    bool fullScreen; // the screen's size, as ALT+ENTER gives; otherwise the demo's window
    Vec3 eye;
    float modelPitch;
    float modelHeading;
};

void PrintTo(const View& view, std::ostream* out) {
    *out << view.name;
}

// The demo's client area before ALT+ENTER: half the screen in each direction.
int windowedWidth() {
    return GetSystemMetrics(SM_CXSCREEN) / 2;
}
int windowedHeight() {
    return GetSystemMetrics(SM_CYSCREEN) / 2;
}

class ViewFrame : public ::testing::TestWithParam<View> {
protected:
    void SetUp() override {
        demoState = DemoState{};
        GetCurrentDirectoryA(MAX_PATH, previousDirectory);
    }
    void TearDown() override {
        cleanupScene();
        destroyRenderingContext();
        SetCurrentDirectoryA(previousDirectory);
    }

    char previousDirectory[MAX_PATH] = {};
};

TEST_P_IN_FRESH_PROCESS(ViewFrame, FinishesTheFrame) {
    const View& view = GetParam();
    const int width = view.fullScreen ? GetSystemMetrics(SM_CXSCREEN) : windowedWidth();
    const int height = view.fullScreen ? GetSystemMetrics(SM_CYSCREEN) : windowedHeight();
    TestWindow window{0, 0, width, height, WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN};
    ASSERT_NE(window.handle(), nullptr);
    demoState.mainWindow = window.handle();
    demoState.windowWidth = width;
    demoState.windowHeight = height;
    ASSERT_TRUE(SetCurrentDirectoryA(VANTOREL_DATA_DIR));
    try {
        createRenderingContext();
        initScene();
    } catch (const StartupError& error) {
        FAIL() << error.what();
    }
    demoState.eye = view.eye;
    demoState.target = {view.eye.x, view.eye.y, 0.0f};
    demoState.modelPitch = view.modelPitch;
    demoState.modelHeading = view.modelHeading;
    updateLightPosition();

    renderFrame();
    glFinish();

    // The frame drew the textured cube, not the clear colour alone: a row through the cube's
    // middle holds pixels far from the sky blue.
    std::vector<unsigned char> row(static_cast<size_t>(width) * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, height / 2, width, 1, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
    int cubePixels = 0;
    for (int x = 0; x < width; ++x) {
        const unsigned char* pixel = &row[static_cast<size_t>(x) * 4];
        if (pixel[2] < 150) { // the clear colour's blue is 0.9
            ++cubePixels;
        }
    }
    EXPECT_GT(cubePixels, 0) << "no cube in the middle row";
}

// A handful of views; the full sweep is tools/view-sweep.
const View VIEWS[] = {
    // The view in which Mesa 22.3's llvmpipe spun for ever at 16x anisotropy, reached by drags
    // that left the heading at more than seven turns.
    {"FullScreenGrazingTopAtSevenTurns",
     true,
     {-2.5550108f, 0.835005522f, 8.12000179f},
     -30.0000019f,
     2673.59912f},
    // The same angle within one turn.
    {"FullScreenGrazingTopWithinOneTurn",
     true,
     {-2.5550108f, 0.835005522f, 8.12000179f},
     -30.0000019f,
     153.59912f},
    {"WindowedGrazingTopAtSevenTurns",
     false,
     {-2.5550108f, 0.835005522f, 8.12000179f},
     -30.0000019f,
     2673.59912f},
    // Two that the full sweep found on the same driver within the first turn, dollied in.
    {"FullScreenDolliedInTiltedDown", true, {0.0f, 0.0f, 2.5f}, 60.0f, 324.000244f},
    {"FullScreenDolliedInTiltedUp", true, {0.0f, 0.0f, 2.5f}, -60.0f, 324.000244f},
    {"FullScreenStartView", true, {0.0f, 0.0f, 4.0f}, 0.0f, 0.0f},
};

INSTANTIATE_TEST_SUITE_P(Views, ViewFrame, ::testing::ValuesIn(VIEWS),
                         [](const ::testing::TestParamInfo<View>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
