#pragma once
// The one program-wide record of what the demo's pieces share. It is constant-initialised, so it
// holds its start values before any code of the program runs, and it is never reset as a whole.

#include <cstdint>

// Opaque window handle, so that this header stays free of <windows.h>. It is the same type as
// HWND (a pointer to struct HWND__), which the platform layer checks.
struct HWND__;
using WindowHandle = HWND__*;

enum class LightType : std::int32_t {
    Directional = 0,
    Point = 1,
    Spot = 2,
};

// Display name of a light type for the status text; "Unknown Lighting" guards values outside the
// enumeration.
const char* lightTypeName(LightType type);

// The light type after SPACE (forwards) or BACKSPACE (backwards), wrapping around.
LightType nextLightType(LightType type);
LightType previousLightType(LightType type);

struct Vec3 {
    float x, y, z;
};

struct Vec4 {
    float x, y, z, w;
};

struct DemoState {
    LightType lightType = LightType::Point;
    Vec3 eye = {0.0f, 0.0f, 4.0f};
    Vec3 target = {0.0f, 0.0f, 0.0f};
    float modelPitch = 0.0f;
    float modelHeading = 0.0f;
    Vec4 lightPosition = {0.0f, 0.0f, 0.0f, 0.0f};
    bool useShaders = true;
    bool showHelp = false;
    bool vsyncEnabled = false;
    bool disableTextures = false;
    bool isActive = false;
    bool isFullscreen = false;
    WindowHandle mainWindow = nullptr;
    std::int32_t windowWidth = 0;
    std::int32_t windowHeight = 0;
    std::int32_t framesPerSecond = 0;
    std::int32_t maxAnisotropy = 0;
    std::int32_t msaaSamples = 0;
    float cosInnerCone = 0.0f;
    float cosOuterCone = 0.0f;
    std::uint32_t nullTexture = 0;
    std::uint32_t colorMapTexture = 0;
    std::uint32_t dirLightProgram = 0;
    std::uint32_t pointLightProgram = 0;
    std::uint32_t spotLightProgram = 0;
    std::uint32_t cubeVertexBuffer = 0;
};

extern DemoState demoState;

// Recomputes state.lightPosition from state.lightType and state.eye: the directional light shines
// from +Z, the point and spot lights sit at the eye. An unknown type leaves the position alone.
void updateLightPosition(DemoState& state);

// The same for the program-wide record.
inline void updateLightPosition() {
    updateLightPosition(demoState);
}
