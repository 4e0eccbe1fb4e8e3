#include "scene/camera_navigation.h"

CameraNavigator cameraNavigator;

void CameraNavigator::buttonDown(MouseButton button, ScreenPoint cursor) {
    buttonsDown_ += 1;
    switch (button) {
    case MouseButton::Left:
        dragMode_ = DragMode::Track;
        break;
    case MouseButton::Middle:
        dragMode_ = DragMode::Dolly;
        break;
    case MouseButton::Right:
        dragMode_ = DragMode::Orbit;
        break;
    }
    lastCursor_ = cursor;
}

bool CameraNavigator::buttonUp(unsigned keyState) {
    buttonsDown_ -= 1;
    if (buttonsDown_ <= 0) {
        // Also the way out of a release whose press happened outside the window.
        buttonsDown_ = 0;
        dragMode_ = DragMode::None;
        return true;
    }
    if (keyState & KEY_STATE_LEFT_BUTTON) {
        dragMode_ = DragMode::Track;
    } else if (keyState & KEY_STATE_RIGHT_BUTTON) {
        dragMode_ = DragMode::Orbit;
    } else if (keyState & KEY_STATE_MIDDLE_BUTTON) {
        dragMode_ = DragMode::Dolly;
    }
    return false;
}

void CameraNavigator::endDrag() {
    buttonsDown_ = 0;
    dragMode_ = DragMode::None;
}

bool CameraNavigator::mouseMove(ScreenPoint cursor, unsigned keyState, DemoState& state) {
    constexpr unsigned DRAG_BUTTONS =
        KEY_STATE_LEFT_BUTTON | KEY_STATE_MIDDLE_BUTTON | KEY_STATE_RIGHT_BUTTON;
    if ((keyState & DRAG_BUTTONS) == 0) {
        // Every button is up, so any drag still counted lost its button-ups to another window;
        // left running, it would move the camera with no button held.
        const bool ended = buttonsDown_ > 0;
        endDrag();
        lastCursor_ = cursor;
        return ended;
    }

    const std::int32_t dx = cursor.x - lastCursor_.x;
    const std::int32_t dy = cursor.y - lastCursor_.y;

    // Each product is rounded to single precision before it is applied, as the stored fields are.
    switch (dragMode_) {
    case DragMode::Track: {
        const float deltaX = static_cast<float>(dx) * TRACK_UNITS_PER_PIXEL;
        const float deltaY = static_cast<float>(dy) * TRACK_UNITS_PER_PIXEL;
        // Eye and target move together: the view direction stays and the scene follows the cursor.
        state.eye.x -= deltaX;
        state.eye.y += deltaY;
        state.target.x -= deltaX;
        state.target.y += deltaY;
        updateLightPosition(state);
        break;
    }
    case DragMode::Dolly: {
        const float deltaZ = static_cast<float>(dy) * DOLLY_UNITS_PER_PIXEL;
        state.eye.z -= deltaZ;
        if (state.eye.z > EYE_Z_FARTHEST) {
            state.eye.z = EYE_Z_FARTHEST;
        } else if (state.eye.z < EYE_Z_NEAREST) {
            state.eye.z = EYE_Z_NEAREST;
        }
        updateLightPosition(state);
        break;
    }
    case DragMode::Orbit: {
        const float deltaHeading = static_cast<float>(dx) * ORBIT_DEGREES_PER_PIXEL;
        const float deltaPitch = static_cast<float>(dy) * ORBIT_DEGREES_PER_PIXEL;
        state.modelHeading += deltaHeading;
        state.modelPitch += deltaPitch;
        if (state.modelPitch > PITCH_LIMIT) {
            state.modelPitch = PITCH_LIMIT;
        } else if (state.modelPitch < -PITCH_LIMIT) {
            state.modelPitch = -PITCH_LIMIT;
        }
        // The eye does not move, so the light position stays.
        break;
    }
    case DragMode::None:
        break;
    }
    // Motion beyond a limit is dropped, so reversing direction moves away from the limit at once.
    lastCursor_ = cursor;
    return false;
}
