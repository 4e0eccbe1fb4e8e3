#include "scene/camera_navigation.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace {

class CameraNavigation : public ::testing::Test {
protected:
    void SetUp() override { updateLightPosition(state); }

    void down(MouseButton button, std::int32_t x, std::int32_t y) {
        navigator.buttonDown(button, {x, y});
    }
    bool up(unsigned keyState) { return navigator.buttonUp(keyState); }
    void move(std::int32_t x, std::int32_t y) { navigator.mouseMove({x, y}, state); }

    DemoState state;
    CameraNavigator navigator;
};

// Exact values: each step is the single-precision product of the pixel count and the
// single-precision constant. The same arithmetic in double precision stores 10 px of track as
// -0.05f and 20 px as 0.1f, 33 px of dolly as 3.33999991f and 3 px of orbit as 0.899999976f.
TEST_F(CameraNavigation, TrackMovesEyeAndTargetTogether) {
    down(MouseButton::Left, 100, 100);
    move(110, 100);
    EXPECT_EQ(state.eye.x, -0.0499999970f);
    EXPECT_EQ(state.target.x, -0.0499999970f);
    EXPECT_EQ(state.eye.y, 0.0f);
    EXPECT_EQ(state.eye.z, 4.0f);
    EXPECT_EQ(state.target.z, 0.0f);

    move(110, 120);
    EXPECT_EQ(state.eye.y, 0.0999999940f);
    EXPECT_EQ(state.target.y, 0.0999999940f);
    EXPECT_EQ(state.eye.x, -0.0499999970f);
}

TEST_F(CameraNavigation, DollyIsClampedToItsLimits) {
    struct Case {
        std::int32_t dy;
        float eyeZ;
    } cases[] = {
        {-100, 6.0f},  // 100 px up moves the eye away by 2
        {-400, 10.0f}, // not 12
        {1000, 2.5f},  // not -16
        {25, 3.5f},    {33, 3.34000015f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dy);
        state = DemoState{};
        navigator = CameraNavigator{};
        down(MouseButton::Middle, 300, 500);
        move(300 + 77, 500 + c.dy); // horizontal motion plays no part
        EXPECT_EQ(state.eye.z, c.eyeZ);
        EXPECT_EQ(state.eye.x, 0.0f);
        EXPECT_EQ(state.lightPosition.z, state.eye.z); // point light follows, clamped or not
        EXPECT_EQ(state.lightPosition.w, 1.0f);
    }
}

TEST_F(CameraNavigation, DollyAtALimitDropsMotionAndReversesAtOnce) {
    down(MouseButton::Middle, 0, 500);
    move(0, 0);   // far beyond 10
    move(0, -50); // further out: still 10
    EXPECT_EQ(state.eye.z, 10.0f);
    move(0, -25); // 25 px back down comes in at once
    EXPECT_EQ(state.eye.z, 9.5f);
}

TEST_F(CameraNavigation, OrbitClampsPitchButNotHeading) {
    down(MouseButton::Right, 0, 0);
    move(0, 400);
    EXPECT_EQ(state.modelPitch, 90.0f);
    move(0, 390);
    EXPECT_EQ(state.modelPitch, 87.0f);
    move(0, -1000);
    EXPECT_EQ(state.modelPitch, -90.0f);

    move(500, -1000);
    move(1000, -1000);
    move(1500, -1000);
    EXPECT_EQ(state.modelHeading, 450.0f); // no wrap-around to 90
}

TEST_F(CameraNavigation, OnlyTrackAndDollyMoveTheLight) {
    state.lightType = LightType::Spot;
    updateLightPosition(state);

    down(MouseButton::Right, 0, 0);
    move(40, 40);
    EXPECT_EQ(state.lightPosition.x, 0.0f);
    EXPECT_EQ(state.lightPosition.z, 4.0f);

    down(MouseButton::Left, 40, 40);
    move(20, 40);
    EXPECT_EQ(state.lightPosition.x, 0.0999999940f);
    EXPECT_EQ(state.lightPosition.x, state.eye.x);

    down(MouseButton::Middle, 20, 40);
    move(20, 65);
    EXPECT_EQ(state.lightPosition.z, 3.5f);
    EXPECT_EQ(state.lightPosition.w, 1.0f);
}

TEST_F(CameraNavigation, DirectionalLightStaysPutWhileTracking) {
    state.lightType = LightType::Directional;
    updateLightPosition(state);
    down(MouseButton::Left, 0, 0);
    move(100, 100);
    EXPECT_EQ(state.lightPosition.x, 0.0f);
    EXPECT_EQ(state.lightPosition.z, 1.0f);
    EXPECT_EQ(state.lightPosition.w, 0.0f);
}

TEST_F(CameraNavigation, MovesWithoutAButtonOnlyUpdateTheLastCursor) {
    const DemoState before = state;
    move(50, 60);
    move(-70, 900);
    EXPECT_EQ(navigator.lastCursor().x, -70);
    EXPECT_EQ(navigator.lastCursor().y, 900);
    EXPECT_EQ(state.eye.x, before.eye.x);
    EXPECT_EQ(state.eye.z, before.eye.z);
    EXPECT_EQ(state.modelPitch, before.modelPitch);
    EXPECT_EQ(state.modelHeading, before.modelHeading);
    EXPECT_EQ(navigator.dragMode(), DragMode::None);
}

TEST_F(CameraNavigation, PressStartsFromThePressPosition) {
    move(0, 0);
    down(MouseButton::Right, 200, 200); // the 200 px before the press must not count
    move(203, 200);
    EXPECT_EQ(state.modelHeading, 0.900000036f);
}

// Sequences of presses and releases; each release carries the buttons still held.
struct Event {
    enum Kind { Down, Up } kind;
    MouseButton button; // for Down
    unsigned keyState;  // for Up
};

struct ModeCase {
    const char* name;
    std::vector<Event> events;
    DragMode mode;
    std::int32_t buttonsDown;
    bool lastReleaseFreesCapture;
};

// Keeps the case's bytes out of test listings.
void PrintTo(const ModeCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr unsigned L = KEY_STATE_LEFT_BUTTON;
constexpr unsigned R = KEY_STATE_RIGHT_BUTTON;
constexpr unsigned M = KEY_STATE_MIDDLE_BUTTON;

Event press(MouseButton b) {
    return {Event::Down, b, 0};
}
Event release(unsigned held) {
    return {Event::Up, MouseButton::Left, held};
}

const ModeCase modeCases[] = {
    {"left", {press(MouseButton::Left)}, DragMode::Track, 1, false},
    {"middle", {press(MouseButton::Middle)}, DragMode::Dolly, 1, false},
    {"right", {press(MouseButton::Right)}, DragMode::Orbit, 1, false},
    {"left then right",
     {press(MouseButton::Left), press(MouseButton::Right)},
     DragMode::Orbit,
     2,
     false},
    {"right released, left held",
     {press(MouseButton::Left), press(MouseButton::Right), release(L)},
     DragMode::Track,
     1,
     false},
    {"both released",
     {press(MouseButton::Left), press(MouseButton::Right), release(L), release(0)},
     DragMode::None,
     0,
     true},
    {"left and middle, left released",
     {press(MouseButton::Left), press(MouseButton::Middle), release(M)},
     DragMode::Dolly,
     1,
     false},
    {"right and middle, right released",
     {press(MouseButton::Middle), press(MouseButton::Right), release(M)},
     DragMode::Dolly,
     1,
     false},
    {"right and left, left released",
     {press(MouseButton::Right), press(MouseButton::Left), release(R)},
     DragMode::Orbit,
     1,
     false},
    {"all three, middle released: left wins over right",
     {press(MouseButton::Left), press(MouseButton::Right), press(MouseButton::Middle),
      release(L | R)},
     DragMode::Track,
     2,
     false},
    {"release with no flags keeps the mode",
     {press(MouseButton::Middle), press(MouseButton::Right), release(0)},
     DragMode::Orbit,
     1,
     false},
    {"stray release resets", {release(0)}, DragMode::None, 0, true},
    {"stray release while others are claimed held", {release(L | R | M)}, DragMode::None, 0, true},
};

class DragModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(DragModes, FollowTheStateMachine) {
    const ModeCase& c = GetParam();
    CameraNavigator navigator;
    bool freed = false;
    for (const Event& e : c.events) {
        if (e.kind == Event::Down) {
            navigator.buttonDown(e.button, {10, 10});
        } else {
            freed = navigator.buttonUp(e.keyState);
        }
    }
    EXPECT_EQ(navigator.dragMode(), c.mode);
    EXPECT_EQ(navigator.buttonsDown(), c.buttonsDown);
    EXPECT_EQ(freed, c.lastReleaseFreesCapture);
}

INSTANTIATE_TEST_SUITE_P(Sequences, DragModes, ::testing::ValuesIn(modeCases),
                         [](const ::testing::TestParamInfo<ModeCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p) {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

TEST_F(CameraNavigation, ReleaseKeepsLastCursorSoTheNextModeStartsThere) {
    down(MouseButton::Left, 0, 0);
    down(MouseButton::Right, 0, 0);
    move(10, 0); // orbit: heading 3
    up(L);       // back to track, from (10, 0)
    move(20, 0);
    EXPECT_EQ(state.modelHeading, 3.0f);
    EXPECT_EQ(state.eye.x, -0.0499999970f);
}

} // namespace
