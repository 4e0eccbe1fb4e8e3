#pragma once
// How the overlay text looks: the system font it is set in, at what size, and in what colour. The
// program, the benchmark's same-work reference and the test tools all take it from here (the
// Python tools read this file), so a change of look is this one edit. Keep each value a plain
// literal on its own line, as the tools read them.

#include "font/text_batch.h"

#include <cstdint>

constexpr char OVERLAY_FONT_FACE[] = "Arial";
constexpr std::int32_t OVERLAY_FONT_POINT_SIZE = 10;
constexpr TextColor OVERLAY_TEXT_COLOR = {1.0f, 1.0f, 0.0f, 1.0f};
