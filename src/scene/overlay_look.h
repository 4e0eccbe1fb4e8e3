#pragma once
// How the overlay text looks: the system font it is set in, at what size, and in what colour. The
// program and the benchmark's same-work reference take it from here, so a change of look is this
// one edit here; the tests hold the look they expect apart (tests/common/expected_overlay_look.h).

#include "font/text_batch.h"

#include <cstdint>

constexpr char OVERLAY_FONT_FACE[] = "Arial";
constexpr std::int32_t OVERLAY_FONT_POINT_SIZE = 10;
constexpr TextColor OVERLAY_TEXT_COLOR = {1.0f, 1.0f, 0.0f, 1.0f};
