// The main loop's frames-per-second count, seen through the real loop: runMainLoop renders the
// shipped scene into the hidden main window until the count changes for the first time.

#include "app/win32/application.h"
#include "base/startup_error.h"
#include "gl/win32/opengl.h"
#include "gl/win32/rendering_context.h"
#include "import_patch.h"
#include "scene/demo_state.h"
#include "scene/win32/scene.h"
#include "test_window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A limit for the loop, not a measurement: a second of frames takes about a second, even on a
// loaded machine.
constexpr UINT GIVE_UP_MS = 60000;
constexpr int GAVE_UP = 1;

// The rate each frame shows, read when the frame binds its light's program, just before it
// draws the status text.
std::vector<std::int32_t> rateShownByFrame;
PfnUseProgram realUseProgram = nullptr;

void APIENTRY recordingUseProgram(GLuint program) {
    if (program != 0) {
        rateShownByFrame.push_back(demoState.framesPerSecond);
        if (demoState.framesPerSecond != 0) {
            PostQuitMessage(0);
        }
    }
    realUseProgram(program);
}

void CALLBACK giveUp(HWND, UINT, UINT_PTR, DWORD) {
    PostQuitMessage(GAVE_UP);
}

class MainLoop : public ::testing::Test {
protected:
    void SetUp() override {
        demoState = DemoState{};
        windowClass = mainWindowClass(GetModuleHandleA(nullptr));
        ASSERT_NE(RegisterClassExA(&windowClass), 0);
        demoState.mainWindow = createMainWindow(windowClass);
        ASSERT_NE(demoState.mainWindow, nullptr);
        GetCurrentDirectoryA(MAX_PATH, previousDirectory);
        ASSERT_TRUE(SetCurrentDirectoryA(VANTOREL_DATA_DIR));
        try {
            createRenderingContext();
            initScene();
        } catch (const StartupError& error) {
            FAIL() << error.what();
        }
    }
    void TearDown() override {
        if (realUseProgram) {
            pfnUseProgram = realUseProgram;
        }
        shutdownApplication();
        SetCurrentDirectoryA(previousDirectory);
        if (demoState.mainWindow) {
            DestroyWindow(demoState.mainWindow);
        }
        pumpPendingMessages();
        UnregisterClassA(MAIN_WINDOW_CLASS, GetModuleHandleA(nullptr));
    }

    WNDCLASSEXA windowClass = {};
    char previousDirectory[MAX_PATH] = {};
};

TEST_F(MainLoop, FirstRateIsTheNumberOfFramesBeforeIt) {
    glUseProgram(0); // resolves the real pointer
    realUseProgram = pfnUseProgram;
    pfnUseProgram = recordingUseProgram;
    rateShownByFrame.clear();
    // The window stays hidden; the loop renders while the program thinks it active.
    demoState.isActive = true;
    const UINT_PTR timer = SetTimer(nullptr, 0, GIVE_UP_MS, giveUp);
    ASSERT_NE(timer, 0u);
    const int exitCode = runMainLoop();
    KillTimer(nullptr, timer);

    ASSERT_NE(exitCode, GAVE_UP) << "the rate still read 0 after " << rateShownByFrame.size()
                                 << " frames";
    // Every frame before the first update showed 0; the update's own frame shows the frames
    // counted before it, which are all the frames before it.
    ASSERT_FALSE(rateShownByFrame.empty());
    const std::size_t updateFrame = rateShownByFrame.size() - 1;
    for (std::size_t frame = 0; frame < updateFrame; ++frame) {
        ASSERT_EQ(rateShownByFrame[frame], 0) << frame;
    }
    EXPECT_EQ(rateShownByFrame[updateFrame], static_cast<std::int32_t>(updateFrame));
    EXPECT_GT(updateFrame, 0u);
}

// Frames drawn while the window is minimised, and after it is restored; the loop's waits while
// it is minimised; the window restored once the loop has waited twice.
int framesWhileMinimised = 0;
int framesAfterRestore = 0;
int waitsWhileMinimised = 0;
PfnUseProgram useProgramBeforeCounting = nullptr;
ImportPatch* waitMessagePatch = nullptr;

void APIENTRY countingUseProgram(GLuint program) {
    if (program != 0) {
        if (IsIconic(demoState.mainWindow)) {
            framesWhileMinimised += 1;
        } else {
            framesAfterRestore += 1;
            PostQuitMessage(0);
        }
    }
    useProgramBeforeCounting(program);
}

BOOL WINAPI countingWaitMessage() {
    if (IsIconic(demoState.mainWindow)) {
        waitsWhileMinimised += 1;
    }
    return waitMessagePatch->original<decltype(WaitMessage)>()();
}

void CALLBACK restoreOnceWaited(HWND, UINT, UINT_PTR, DWORD) {
    if (waitsWhileMinimised >= 2 && IsIconic(demoState.mainWindow)) {
        // Restored with no activation, as a window already active is restored: no WM_ACTIVATE
        // need come with it.
        ShowWindow(demoState.mainWindow, SW_SHOWNOACTIVATE);
    }
}

// An active window that is minimised (as a window activated while minimised is, before its
// restore) is not drawn into: the loop waits for messages. Restored, it draws again, whether or
// not an activation message came with the restore.
TEST_F(MainLoop, AMinimisedWindowIsNotDrawnIntoUntilRestored) {
    glUseProgram(0); // resolves the real pointer
    realUseProgram = pfnUseProgram;
    useProgramBeforeCounting = realUseProgram;
    pfnUseProgram = countingUseProgram;
    ImportPatch waitMessage("user32.dll", "WaitMessage", countingWaitMessage);
    waitMessagePatch = &waitMessage;
    ASSERT_TRUE(waitMessage.ready());
    ShowWindow(demoState.mainWindow, SW_SHOWMINNOACTIVE);
    ASSERT_TRUE(IsIconic(demoState.mainWindow));
    demoState.isActive = true;

    const UINT_PTR restore = SetTimer(nullptr, 0, 50, restoreOnceWaited);
    ASSERT_NE(restore, 0u);
    const UINT_PTR giveUpTimer = SetTimer(nullptr, 0, GIVE_UP_MS, giveUp);
    ASSERT_NE(giveUpTimer, 0u);
    const int exitCode = runMainLoop();
    KillTimer(nullptr, giveUpTimer);
    KillTimer(nullptr, restore);
    waitMessagePatch = nullptr;

    EXPECT_EQ(framesWhileMinimised, 0);
    EXPECT_GE(waitsWhileMinimised, 2) << "the loop did not wait while the window was minimised";
    ASSERT_NE(exitCode, GAVE_UP) << "no frame after the restore";
    // The frame after the restore shows the window was still taken for active. What the
    // activation is after that frame is not the loop's: the tests share one display, and the X
    // focus can leave the restored window for another test's window at any moment.
    EXPECT_EQ(framesAfterRestore, 1);
}

} // namespace
