/*
 * Holds the program-wide state and steps, names and places its light; lightPosition is derived, so
 * it stays stale until updateLightPosition runs after a type or eye change.
 */
#include "scene/demo_state.h"

DemoState demoState;

const char* lightTypeName(LightType type) {
    switch (type) {
    case LightType::Directional:
        return "Directional Lighting";
    case LightType::Point:
        return "Point Lighting";
    case LightType::Spot:
        return "Spot Lighting";
    }
    return "Unknown Lighting";
}

LightType nextLightType(LightType type) {
    const std::int32_t next = static_cast<std::int32_t>(type) + 1;
    // Spot (2) gives 3, past the last type, and becomes 0, Directional.
    return static_cast<LightType>(next > static_cast<std::int32_t>(LightType::Spot) ? 0 : next);
}

LightType previousLightType(LightType type) {
    // Signed, so Directional gives -1, which the test below turns into Spot.
    const std::int32_t previous = static_cast<std::int32_t>(type) - 1;
    return static_cast<LightType>(previous < 0 ? static_cast<std::int32_t>(LightType::Spot)
                                               : previous);
}

void updateLightPosition(DemoState& state) {
    switch (state.lightType) {
    case LightType::Directional:
        // w = 0 marks a direction, w = 1 a position.
        state.lightPosition = {0.0f, 0.0f, 1.0f, 0.0f};
        break;
    case LightType::Point:
    case LightType::Spot:
        state.lightPosition = {state.eye.x, state.eye.y, state.eye.z, 1.0f};
        break;
    }
}
