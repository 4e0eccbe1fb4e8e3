#include "scene/win32/camera_navigation.h"

#include "scene/camera_navigation.h"

// The key-state masks, copied into the core, are the system's.
static_assert(KEY_STATE_LEFT_BUTTON == MK_LBUTTON, "MK_ mask value");
static_assert(KEY_STATE_RIGHT_BUTTON == MK_RBUTTON, "MK_ mask value");
static_assert(KEY_STATE_MIDDLE_BUTTON == MK_MBUTTON, "MK_ mask value");

namespace {

// The client position of a mouse message in screen coordinates. While the mouse is captured the
// client coordinates may be negative, so each half is sign-extended from 16 bits.
ScreenPoint screenCursor(HWND window, LPARAM lParam) {
    POINT point;
    point.x = static_cast<std::int16_t>(LOWORD(lParam));
    point.y = static_cast<std::int16_t>(HIWORD(lParam));
    ClientToScreen(window, &point);
    return {point.x, point.y};
}

void pressButton(HWND window, MouseButton button, LPARAM lParam) {
    cameraNavigator.buttonDown(button, screenCursor(window, lParam));
    // Captured on every press, so a drag keeps its messages when the cursor leaves the window.
    SetCapture(window);
}

// A drag that ended without its button-ups gives the mouse back to the other windows.
void releaseCaptureOf(HWND window) {
    if (GetCapture() == window) {
        ReleaseCapture();
    }
}

} // namespace

void handleMouseMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEMOVE:
        if (cameraNavigator.mouseMove(screenCursor(window, lParam), static_cast<unsigned>(wParam),
                                      demoState)) {
            releaseCaptureOf(window);
        }
        break;
    case WM_LBUTTONDOWN:
        pressButton(window, MouseButton::Left, lParam);
        break;
    case WM_MBUTTONDOWN:
        pressButton(window, MouseButton::Middle, lParam);
        break;
    case WM_RBUTTONDOWN:
        pressButton(window, MouseButton::Right, lParam);
        break;
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_RBUTTONUP:
        if (cameraNavigator.buttonUp(static_cast<unsigned>(wParam))) {
            ReleaseCapture();
        }
        break;
    // NOTE: a button held while another window takes the activation, or while the window is
    // minimised, is released where this window does not see it; the loss of the capture, the
    // deactivation and the minimise are what it gets instead, some of them or all, by platform
    // and window manager. WM_CAPTURECHANGED goes to the window losing the capture, lParam naming
    // the one gaining it: this window itself when a further press captures again (Wine sends
    // it), so only another window or none ends the drag. The release in the button-up rule sends
    // it too, after the drag has ended there already.
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != window) {
            cameraNavigator.endDrag();
        }
        break;
    case WM_ACTIVATE:
        // Minimised or not: the low word alone says the window lost the activation.
        if (LOWORD(wParam) == WA_INACTIVE) {
            cameraNavigator.endDrag();
            releaseCaptureOf(window);
        }
        break;
    case WM_WINDOWPOSCHANGED:
        // NOTE: a window minimised with no other window to activate stays the active one (Wine
        // with no window manager keeps it so), and a minimised window gets no button-up.
        if (IsIconic(window)) {
            cameraNavigator.endDrag();
            releaseCaptureOf(window);
        }
        break;
    default:
        break;
    }
}
