// A drag on the real main window whose button-ups go elsewhere: the window loses the capture or
// the activation while a button is held. These tests run with nothing beside them: they take the
// foreground, and another test's window taking it would deactivate the window under them.

#include "main_window_fixture.h"
#include "scene/demo_state.h"
#include "test_window.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Button {
    const char* name;
    UINT down;
    WPARAM held; // the button's key-state flag
};

const Button buttons[] = {
    {"left", WM_LBUTTONDOWN, 0x0001},
    {"middle", WM_MBUTTONDOWN, 0x0010},
    {"right", WM_RBUTTONDOWN, 0x0002},
};

LPARAM at(int x, int y) {
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

class DragOnTheMainWindow : public MainWindow {
protected:
    struct View {
        Vec3 eye;
        float pitch, heading;
    };
    View view() const { return {demoState.eye, demoState.modelPitch, demoState.modelHeading}; }
    void expectView(const View& expected) {
        EXPECT_EQ(demoState.eye.x, expected.eye.x);
        EXPECT_EQ(demoState.eye.y, expected.eye.y);
        EXPECT_EQ(demoState.eye.z, expected.eye.z);
        EXPECT_EQ(demoState.modelPitch, expected.pitch);
        EXPECT_EQ(demoState.modelHeading, expected.heading);
    }

    // Presses `button` and drags 40 px right and 30 px down, holding it; the window captures the
    // mouse on the press.
    void startDrag(const Button& button) {
        const View before = view();
        SendMessageA(window, button.down, button.held, at(100, 100));
        ASSERT_EQ(GetCapture(), window);
        SendMessageA(window, WM_MOUSEMOVE, button.held, at(140, 130));
        const View after = view();
        ASSERT_FALSE(after.eye.x == before.eye.x && after.eye.z == before.eye.z &&
                     after.heading == before.heading)
            << "the drag moved nothing";
    }

    // The drag is over: moves still claiming the button held (their messages were queued before
    // the window heard of the release) and moves holding none change nothing, and the next left
    // drag tracks from its own press.
    void expectTheDragOverAndTheNextOneWorking(const Button& button) {
        const View cut = view();
        SendMessageA(window, WM_MOUSEMOVE, button.held, at(300, 20));
        SendMessageA(window, WM_MOUSEMOVE, 0, at(10, 250));
        SendMessageA(window, WM_MOUSEMOVE, button.held, at(200, 200));
        expectView(cut);
        EXPECT_NE(GetCapture(), window) << "the window keeps the mouse after the drag";

        SendMessageA(window, WM_LBUTTONDOWN, 0x0001, at(50, 50));
        EXPECT_EQ(GetCapture(), window);
        SendMessageA(window, WM_MOUSEMOVE, 0x0001, at(70, 50)); // 20 px right: 0.1 to the left
        EXPECT_FLOAT_EQ(demoState.eye.x, cut.eye.x - 0.1f);
        SendMessageA(window, WM_LBUTTONUP, 0, at(70, 50));
        EXPECT_EQ(GetCapture(), nullptr);
    }
};

// Ways of losing the capture while a button is held: to another window of the program, to none
// (released by someone else), and by WM_CANCELMODE, which the system sends to cancel modes like a
// capture when it shows something over the window.
TEST_F(DragOnTheMainWindow, LosingTheCaptureEndsIt) {
    TestWindow other(0, 0, 200, 100, WS_POPUP);
    const struct Loss {
        const char* name;
        void (*lose)(HWND window, HWND other);
    } losses[] = {
        {"another window captures", [](HWND, HWND otherWindow) { SetCapture(otherWindow); }},
        {"released", [](HWND, HWND) { ReleaseCapture(); }},
        {"cancelled", [](HWND window, HWND) { SendMessageA(window, WM_CANCELMODE, 0, 0); }},
    };
    for (const Loss& loss : losses) {
        for (const Button& button : buttons) {
            SCOPED_TRACE(std::string(loss.name) + ", " + button.name);
            startDrag(button);
            loss.lose(window, other.handle());
            ASSERT_NE(GetCapture(), window);
            ReleaseCapture();
            expectTheDragOverAndTheNextOneWorking(button);
        }
    }
}

// The button-ups went to another window: the first move holding no button gives the mouse back.
TEST_F(DragOnTheMainWindow, AMoveWithoutAButtonEndsIt) {
    for (const Button& button : buttons) {
        SCOPED_TRACE(button.name);
        startDrag(button);
        const View dragged = view();
        SendMessageA(window, WM_MOUSEMOVE, 0, at(400, 400));
        expectView(dragged);
        EXPECT_EQ(GetCapture(), nullptr);
        expectTheDragOverAndTheNextOneWorking(button);
    }
}

// A second button pressed during a drag captures again, which tells the window it is losing the
// capture to itself: the drag goes on, and releasing one button keeps the other's mode.
TEST_F(DragOnTheMainWindow, ASecondPressKeepsTheDragAndTheCapture) {
    SendMessageA(window, WM_LBUTTONDOWN, 0x0001, at(100, 100));
    SendMessageA(window, WM_RBUTTONDOWN, 0x0003, at(100, 100));
    EXPECT_EQ(cameraNavigator.dragMode(), DragMode::Orbit);
    SendMessageA(window, WM_RBUTTONUP, 0x0001, at(100, 100));
    EXPECT_EQ(GetCapture(), window);
    SendMessageA(window, WM_MOUSEMOVE, 0x0001, at(120, 100)); // tracks: 0.1 to the left
    EXPECT_FLOAT_EQ(demoState.eye.x, -0.1f);
    SendMessageA(window, WM_LBUTTONUP, 0, at(120, 100));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(cameraNavigator.dragMode(), DragMode::None);
}

class DragOnTheActiveMainWindow : public DragOnTheMainWindow {
protected:
    void SetUp() override {
        DragOnTheMainWindow::SetUp();
        ShowWindow(window, SW_SHOW);
        activate();
    }
    void activate() {
        if (IsIconic(window)) {
            ShowWindow(window, SW_RESTORE);
        }
        SetForegroundWindow(window);
        ASSERT_TRUE(pumpUntil([this] { return demoState.isActive && GetActiveWindow() == window; }))
            << "the main window did not become active";
    }
};

// Another window of the program takes the activation while the button is held; the capture, kept
// by the thread, stays with the window, so only the deactivation ends the drag.
TEST_F(DragOnTheActiveMainWindow, AnotherWindowTakingTheActivationEndsIt) {
    TestWindow other(0, 0, 200, 100, WS_POPUP);
    ShowWindow(other.handle(), SW_SHOWNA);
    for (const Button& button : buttons) {
        SCOPED_TRACE(button.name);
        startDrag(button);
        SetActiveWindow(other.handle());
        ASSERT_TRUE(pumpUntil([] { return !demoState.isActive; }));
        expectTheDragOverAndTheNextOneWorking(button);
        activate();
    }
}

// Another thread's window taking the foreground while the button is held.
TEST_F(DragOnTheActiveMainWindow, AnotherThreadsWindowTakingTheForegroundEndsIt) {
    for (const Button& button : buttons) {
        SCOPED_TRACE(button.name);
        startDrag(button);
        bool deactivated = false;
        {
            ForegroundThief thief;
            ASSERT_TRUE(thief.started());
            deactivated = pumpUntil([] { return !demoState.isActive; });
            expectTheDragOverAndTheNextOneWorking(button);
        }
        ASSERT_TRUE(deactivated);
        activate();
    }
}

// The window minimised while the button is held.
TEST_F(DragOnTheActiveMainWindow, MinimisingEndsIt) {
    for (const Button& button : buttons) {
        SCOPED_TRACE(button.name);
        startDrag(button);
        ShowWindow(window, SW_MINIMIZE);
        ASSERT_TRUE(pumpUntil([this] { return IsIconic(window) != FALSE; }));
        pumpPendingMessages();
        expectTheDragOverAndTheNextOneWorking(button);
        activate();
    }
}

} // namespace
