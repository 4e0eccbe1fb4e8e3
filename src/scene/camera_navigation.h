#pragma once
// Mouse-drag camera navigation: left drag tracks, middle drag dollies, right drag orbits the cube.
// CameraNavigator is the platform-free drag state machine; handleMouseMessage is the window
// procedure's adapter (scene/win32/camera_navigation.h) that feeds it mouse messages in screen
// coordinates.

#include "scene/demo_state.h"

#include <cstdint>

enum class DragMode : std::int32_t {
    None = 0,
    Track = 1,
    Dolly = 2,
    Orbit = 3,
};

enum class MouseButton { Left, Middle, Right };

struct ScreenPoint {
    std::int32_t x, y;
};

// Key-state flags of a button-up message that choose the mode still in force; the platform layer
// checks them against the system's.
constexpr unsigned KEY_STATE_LEFT_BUTTON = 0x0001;   // MK_LBUTTON
constexpr unsigned KEY_STATE_RIGHT_BUTTON = 0x0002;  // MK_RBUTTON
constexpr unsigned KEY_STATE_MIDDLE_BUTTON = 0x0010; // MK_MBUTTON

constexpr float TRACK_UNITS_PER_PIXEL = 0.005f;
constexpr float DOLLY_UNITS_PER_PIXEL = 0.02f;
constexpr float ORBIT_DEGREES_PER_PIXEL = 0.3f;
constexpr float EYE_Z_NEAREST = 2.5f;
constexpr float EYE_Z_FARTHEST = 10.0f;
constexpr float PITCH_LIMIT = 90.0f;

class CameraNavigator {
public:
    // A button went down at `cursor`: that button's mode wins. The caller captures the mouse.
    void buttonDown(MouseButton button, ScreenPoint cursor);

    // A button went up; `keyState` holds the buttons still held. Returns true when the last
    // button is up and the caller must release the capture.
    bool buttonUp(unsigned keyState);

    // The cursor moved to `cursor` with `keyState` the buttons held: applies the current mode's
    // step to `state`. A move that holds none of the three buttons moves nothing and ends a drag
    // whose button-ups went elsewhere; it returns true when it ended one and the caller must
    // release the capture.
    bool mouseMove(ScreenPoint cursor, unsigned keyState, DemoState& state);

    // The drag ends without its button-ups, which another window may get: the window lost the
    // capture or the activation. The next press starts afresh.
    void endDrag();

    DragMode dragMode() const { return dragMode_; }
    std::int32_t buttonsDown() const { return buttonsDown_; }
    ScreenPoint lastCursor() const { return lastCursor_; }

private:
    DragMode dragMode_ = DragMode::None;
    std::int32_t buttonsDown_ = 0;
    ScreenPoint lastCursor_ = {0, 0};
};

// The program's navigator, driven by handleMouseMessage.
extern CameraNavigator cameraNavigator;
