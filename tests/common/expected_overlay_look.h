#pragma once
// How the overlay text must look, written down for the tests apart from the program's own
// scene/overlay_look.h, so that a change of the program's look fails them: "Arial" at 10 points
// at the display's density (lfHeight -MulDiv(10, dpi, 72)), opaque yellow. The end-to-end helpers
// (tools/lib/demo_driver.py) read this file too: keep each value a plain literal on its own line.

namespace expected_overlay {

constexpr char FONT_FACE[] = "Arial";
constexpr int FONT_POINT_SIZE = 10;
constexpr float TEXT_RGB[3] = {1.0f, 1.0f, 0.0f};

} // namespace expected_overlay
