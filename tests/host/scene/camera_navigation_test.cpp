#include "scene/camera_navigation.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The key-state flags of the system's mouse messages.
constexpr unsigned L = 0x0001;       // MK_LBUTTON
constexpr unsigned R = 0x0002;       // MK_RBUTTON
constexpr unsigned M = 0x0010;       // MK_MBUTTON
constexpr unsigned SHIFT = 0x0004;   // MK_SHIFT
constexpr unsigned CONTROL = 0x0008; // MK_CONTROL
constexpr unsigned X1 = 0x0020;      // MK_XBUTTON1
constexpr unsigned X2 = 0x0040;      // MK_XBUTTON2

unsigned flagOf(MouseButton button) {
    switch (button) {
    case MouseButton::Left:
        return L;
    case MouseButton::Middle:
        return M;
    case MouseButton::Right:
        return R;
    }
    return 0;
}

// Moves carry the buttons held, as the system's do: those pressed, less those a release left up.
class CameraNavigation : public ::testing::Test {
protected:
    void SetUp() override { updateLightPosition(state); }

    void down(MouseButton button, std::int32_t x, std::int32_t y) {
        navigator.buttonDown(button, {x, y});
        held |= flagOf(button);
    }
    bool up(unsigned keyState) {
        held = keyState;
        return navigator.buttonUp(keyState);
    }
    void move(std::int32_t x, std::int32_t y) { moveHolding(held, x, y); }
    bool moveHolding(unsigned keyState, std::int32_t x, std::int32_t y) {
        return navigator.mouseMove({x, y}, keyState, state);
    }

    DemoState state;
    CameraNavigator navigator;
    unsigned held = 0;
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

// Sequences of presses, releases, moves and drags cut short; each release or move carries the
// buttons held.
struct Event {
    enum Kind { Down, Up, Move, End } kind;
    MouseButton button; // for Down
    unsigned keyState;  // for Up and Move
};

struct ModeCase {
    const char* name;
    std::vector<Event> events;
    DragMode mode;
    std::int32_t buttonsDown;
    bool lastEventFreesCapture;
};

// Keeps the case's bytes out of test listings.
void PrintTo(const ModeCase& c, std::ostream* out) {
    *out << c.name;
}

Event press(MouseButton b) {
    return {Event::Down, b, 0};
}
Event release(unsigned held) {
    return {Event::Up, MouseButton::Left, held};
}
Event moveHolding(unsigned held) {
    return {Event::Move, MouseButton::Left, held};
}
Event cut() {
    return {Event::End, MouseButton::Left, 0};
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
    // A drag cut short: the window lost the capture or the activation while buttons were held.
    {"left cut", {press(MouseButton::Left), cut()}, DragMode::None, 0, false},
    {"middle cut", {press(MouseButton::Middle), cut()}, DragMode::None, 0, false},
    {"right cut", {press(MouseButton::Right), cut()}, DragMode::None, 0, false},
    {"all three cut",
     {press(MouseButton::Left), press(MouseButton::Middle), press(MouseButton::Right), cut()},
     DragMode::None,
     0,
     false},
    {"cut with nothing held", {cut()}, DragMode::None, 0, false},
    {"press after a cut starts afresh",
     {press(MouseButton::Left), press(MouseButton::Right), cut(), press(MouseButton::Middle)},
     DragMode::Dolly,
     1,
     false},
    {"the one release after a cut drag frees the capture",
     {press(MouseButton::Left), press(MouseButton::Right), cut(), press(MouseButton::Right),
      release(0)},
     DragMode::None,
     0,
     true},
    {"release of the cut drag's button comes late",
     {press(MouseButton::Right), cut(), release(0)},
     DragMode::None,
     0,
     true},
    // A move holding none of the three buttons: their releases went to another window.
    {"buttonless move ends a drag",
     {press(MouseButton::Left), moveHolding(0)},
     DragMode::None,
     0,
     true},
    {"buttonless move ends a two-button drag",
     {press(MouseButton::Middle), press(MouseButton::Right), moveHolding(0)},
     DragMode::None,
     0,
     true},
    {"shift, control and the side buttons are no drag buttons",
     {press(MouseButton::Right), moveHolding(SHIFT | CONTROL | X1 | X2)},
     DragMode::None,
     0,
     true},
    {"buttonless move with no drag frees nothing", {moveHolding(0)}, DragMode::None, 0, false},
    {"a move holding any drag button keeps mode and count",
     {press(MouseButton::Left), press(MouseButton::Right), moveHolding(M | SHIFT)},
     DragMode::Orbit,
     2,
     false},
    {"press after a buttonless move starts afresh",
     {press(MouseButton::Left), moveHolding(0), press(MouseButton::Right), release(0)},
     DragMode::None,
     0,
     true},
};

class DragModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(DragModes, FollowTheStateMachine) {
    const ModeCase& c = GetParam();
    CameraNavigator navigator;
    bool freed = false;
    DemoState state;
    for (const Event& e : c.events) {
        switch (e.kind) {
        case Event::Down:
            navigator.buttonDown(e.button, {10, 10});
            freed = false;
            break;
        case Event::Up:
            freed = navigator.buttonUp(e.keyState);
            break;
        case Event::Move:
            freed = navigator.mouseMove({10, 10}, e.keyState, state);
            break;
        case Event::End:
            navigator.endDrag();
            freed = false;
            break;
        }
    }
    EXPECT_EQ(navigator.dragMode(), c.mode);
    EXPECT_EQ(navigator.buttonsDown(), c.buttonsDown);
    EXPECT_EQ(freed, c.lastEventFreesCapture);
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

// The camera as a drag leaves it, to hold against what later moves do.
struct View {
    Vec3 eye, target;
    float pitch, heading;
};

View viewOf(const DemoState& state) {
    return {state.eye, state.target, state.modelPitch, state.modelHeading};
}

void expectSameView(const View& a, const View& b) {
    EXPECT_EQ(a.eye.x, b.eye.x);
    EXPECT_EQ(a.eye.y, b.eye.y);
    EXPECT_EQ(a.eye.z, b.eye.z);
    EXPECT_EQ(a.target.x, b.target.x);
    EXPECT_EQ(a.target.y, b.target.y);
    EXPECT_EQ(a.pitch, b.pitch);
    EXPECT_EQ(a.heading, b.heading);
}

// A drag cut short with each button: the moves that follow change nothing, even those that still
// claim the button held, and the next drag moves the camera from its own press.
TEST_F(CameraNavigation, ACutDragMovesNothingAndTheNextDragWorks) {
    const MouseButton buttons[] = {MouseButton::Left, MouseButton::Middle, MouseButton::Right};
    for (MouseButton button : buttons) {
        SCOPED_TRACE(static_cast<int>(button));
        state = DemoState{};
        navigator = CameraNavigator{};
        held = 0;
        down(button, 100, 100);
        move(120, 60);
        const View dragged = viewOf(state);
        navigator.endDrag();
        moveHolding(flagOf(button), 350, 200); // the button still down: no press of this drag
        held = 0;
        move(300, 300);
        move(-40, 10);
        expectSameView(viewOf(state), dragged);
        EXPECT_EQ(navigator.lastCursor().x, -40);
        EXPECT_EQ(navigator.lastCursor().y, 10);
        EXPECT_EQ(navigator.dragMode(), DragMode::None);

        // From the press at (0, 0): 10 px right and 25 px up.
        down(MouseButton::Left, 0, 0);
        move(10, -25);
        EXPECT_EQ(state.eye.x, dragged.eye.x - 0.0499999970f);
        EXPECT_EQ(state.target.y, dragged.target.y - 0.125f);
        EXPECT_TRUE(up(0));
    }
}

// The button-ups went to another window: the first move without a button moves nothing and ends
// the drag, so a later stale flag moves nothing either and the next drag starts afresh.
TEST_F(CameraNavigation, AMoveWithoutAButtonMovesNothingAndEndsTheDrag) {
    struct Case {
        MouseButton button;
        unsigned keyStateOfTheMove;
    } cases[] = {
        {MouseButton::Left, 0},
        {MouseButton::Middle, SHIFT},
        {MouseButton::Right, CONTROL | X1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.button));
        state = DemoState{};
        navigator = CameraNavigator{};
        held = 0;
        down(c.button, 0, 0);
        move(20, 30);
        const View dragged = viewOf(state);
        EXPECT_TRUE(moveHolding(c.keyStateOfTheMove, 400, -300)) << "the capture is kept";
        EXPECT_FALSE(moveHolding(0, 410, -310)) << "freed twice";
        moveHolding(flagOf(c.button), 500, 500);
        expectSameView(viewOf(state), dragged);
        EXPECT_EQ(navigator.buttonsDown(), 0);
        EXPECT_EQ(navigator.lastCursor().x, 500);

        // 100 px up from the press: the eye goes 2 farther.
        held = 0;
        down(MouseButton::Middle, 500, 500);
        move(500, 400);
        EXPECT_EQ(state.eye.z, dragged.eye.z + 2.0f);
    }
}

} // namespace
