/*
 * Defines the shared demo record and the two functions that depend on its light type.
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

void updateLightPosition(DemoState& state) {
    switch (state.lightType) {
    case LightType::Directional:
        // In OpenGL's convention w = 0 makes this a direction, whereas w = 1 below makes it a
        // point.
        state.lightPosition = {0.0f, 0.0f, 1.0f, 0.0f};
        break;
    case LightType::Point:
    case LightType::Spot:
        state.lightPosition = {state.eye.x, state.eye.y, state.eye.z, 1.0f};
        break;
    }
}
