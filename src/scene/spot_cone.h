#pragma once
// The spot light's cone, one for both pipelines: fixed function cuts the light off at the cut-off
// angle from the spot's axis and narrows it towards the axis by the exponent; the spot shader
// fades it out from the inner angle to the same cut-off. A change of cone is an edit here; the
// tests hold the cone they expect apart.

constexpr float SPOT_CUTOFF_DEGREES = 15.0f;
constexpr float SPOT_INNER_CONE_DEGREES = 10.0f;
constexpr float SPOT_EXPONENT = 2.0f;
