/*
 * Feeds mouse messages straight to handleMouseMessage and checks the mouse capture, the
 * navigator's drag state and the camera that result. The handler works on the globals
 * cameraNavigator and demoState, so the fixture resets both around each test. Expected cursor
 * positions are screen coordinates, built from the client origin that SetUp measures.
 */
#include "scene/camera_navigation.h"
#include "scene/win32/camera_navigation.h"
#include "test_window.h"

#include <gtest/gtest.h>

namespace {

// Packs signed coordinates as Windows does, 16 bits each: -30 becomes 0xFFE2, which a reader must
// sign-extend to get -30 back instead of 65506.
LPARAM clientPosition(int x, int y) {
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)),
                      static_cast<WORD>(static_cast<short>(y)));
}

class CameraNavigationWin32 : public ::testing::Test {
protected:
    void SetUp() override {
        demoState = DemoState{};
        cameraNavigator = CameraNavigator{};
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against a null
        // window.
        ASSERT_NE(window.handle(), nullptr);
        pumpPendingMessages();
        POINT origin = {0, 0};
        ClientToScreen(window.handle(), &origin);
        clientOrigin = origin;
    }
    void TearDown() override {
        // A test may end with a button still down, and the capture would otherwise last beyond it.
        ReleaseCapture();
        demoState = DemoState{};
        cameraNavigator = CameraNavigator{};
    }
    // Bypasses the message queue, so wParam holds the button flags the test claims, not the real
    // mouse state.
    void send(UINT message, WPARAM wParam, int x, int y) {
        handleMouseMessage(window.handle(), message, wParam, clientPosition(x, y));
    }

    // Away from (0, 0), so client and screen coordinates differ.
    TestWindow window{230, 170, 400, 300};
    POINT clientOrigin = {};
};

TEST_F(CameraNavigationWin32, PressCapturesAndStoresTheScreenPosition) {
    // If the window sat at the screen's corner, storing unconverted client coordinates would pass
    // unnoticed.
    ASSERT_GE(clientOrigin.x, 230);
    ASSERT_GE(clientOrigin.y, 170);

    send(WM_RBUTTONDOWN, MK_RBUTTON, 15, 25);
    EXPECT_EQ(GetCapture(), window.handle());
    EXPECT_EQ(cameraNavigator.dragMode(), DragMode::Orbit);
    EXPECT_EQ(cameraNavigator.lastCursor().x, clientOrigin.x + 15);
    EXPECT_EQ(cameraNavigator.lastCursor().y, clientOrigin.y + 25);
}

TEST_F(CameraNavigationWin32, EveryButtonTakesTheCaptureAndOnlyTheLastReleaseFreesIt) {
    send(WM_LBUTTONDOWN, MK_LBUTTON, 5, 5);
    send(WM_MBUTTONDOWN, MK_LBUTTON | MK_MBUTTON, 5, 5);
    EXPECT_EQ(cameraNavigator.dragMode(), DragMode::Dolly);
    // An up message's wParam lists the buttons still held, here the left one, so the drag falls
    // back from Dolly to Track and the capture stays.
    send(WM_MBUTTONUP, MK_LBUTTON, 5, 5);
    EXPECT_EQ(GetCapture(), window.handle());
    EXPECT_EQ(cameraNavigator.dragMode(), DragMode::Track);
    send(WM_LBUTTONUP, 0, 5, 5);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(cameraNavigator.dragMode(), DragMode::None);
}

TEST_F(CameraNavigationWin32, NegativeClientCoordinatesDuringACaptureStayNegative) {
    send(WM_LBUTTONDOWN, MK_LBUTTON, 10, 10);
    send(WM_MOUSEMOVE, MK_LBUTTON, -30, -20); // dragged out above and left of the client area
    EXPECT_EQ(cameraNavigator.lastCursor().x, clientOrigin.x - 30);
    EXPECT_EQ(cameraNavigator.lastCursor().y, clientOrigin.y - 20);
    // 40 px left and 30 px up: the eye moves right by 0.2 and down by 0.15.
    EXPECT_FLOAT_EQ(demoState.eye.x, 0.2f);
    EXPECT_FLOAT_EQ(demoState.eye.y, -0.15f);
    // The target shifts with the eye, both at 0.005 per pixel: 40 * 0.005 = 0.2.
    EXPECT_FLOAT_EQ(demoState.target.x, 0.2f);
}

TEST_F(CameraNavigationWin32, OtherMessagesChangeNothing) {
    const UINT ignored[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK,
                            WM_KEYDOWN,       WM_CHAR,          WM_MOUSEWHEEL,
                            WM_SETFOCUS,      WM_CAPTURECHANGED};
    for (UINT message : ignored) {
        SCOPED_TRACE(message);
        // MK_LBUTTON is set although no press was sent, so the flag alone must not count as a
        // button down.
        send(message, MK_LBUTTON, 40, 40);
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(cameraNavigator.dragMode(), DragMode::None);
        EXPECT_EQ(cameraNavigator.buttonsDown(), 0);
        EXPECT_EQ(cameraNavigator.lastCursor().x, 0);
    }

    // A double-click in the middle of a drag neither counts as a press nor resets anything.
    send(WM_RBUTTONDOWN, MK_RBUTTON, 0, 0);
    send(WM_RBUTTONDBLCLK, MK_RBUTTON, 100, 100);
    send(WM_KEYUP, 0, 100, 100);
    EXPECT_EQ(cameraNavigator.buttonsDown(), 1);
    // The press was at client x 0, so the stored value is the origin itself; taking over the
    // double-click's position would add 100.
    EXPECT_EQ(cameraNavigator.lastCursor().x, clientOrigin.x);
    EXPECT_EQ(demoState.modelHeading, 0.0f);
}

} // namespace
