/*
 * Checks the demo's state record and its helper functions without opening a window. Most tests
 * build a local DemoState, set the light type and eye, call updateLightPosition and compare all
 * four components of the result. The last test uses the shared demoState instead, so it has to put
 * back what it changes.
 */
#include "scene/demo_state.h"

#include <gtest/gtest.h>

namespace {

// Compares exactly, with no tolerance, so it suits values that are copied or set as constants
// rather than calculated with rounding.
void expectPosition(const Vec4& actual, float x, float y, float z, float w) {
    EXPECT_EQ(actual.x, x);
    EXPECT_EQ(actual.y, y);
    EXPECT_EQ(actual.z, z);
    EXPECT_EQ(actual.w, w);
}

TEST(DemoState, StartValuesHoldBeforeAnyCodeRuns) {
    // A fresh record has exactly the values the program-wide one is statically initialised with.
    const DemoState fresh;
    EXPECT_EQ(fresh.lightType, LightType::Point);
    EXPECT_EQ(fresh.eye.z, 4.0f);
    EXPECT_EQ(fresh.target.x, 0.0f);
    expectPosition(fresh.lightPosition, 0, 0, 0, 0);
    EXPECT_TRUE(fresh.useShaders);
    EXPECT_FALSE(fresh.showHelp || fresh.vsyncEnabled || fresh.disableTextures || fresh.isActive ||
                 fresh.isFullscreen);
    EXPECT_EQ(fresh.mainWindow, nullptr);
    EXPECT_EQ(fresh.msaaSamples, 0);
    EXPECT_EQ(fresh.maxAnisotropy, 0);
    // The sum stands for six separate zero checks, so a failure does not tell which name was set.
    EXPECT_EQ(fresh.nullTexture + fresh.colorMapTexture + fresh.dirLightProgram +
                  fresh.pointLightProgram + fresh.spotLightProgram + fresh.cubeVertexBuffer,
              0u);
    EXPECT_EQ(sizeof(LightType), 4u);
}

TEST(DemoState, LightPositionFollowsTypeAndEye) {
    DemoState state;
    updateLightPosition(state);
    expectPosition(state.lightPosition, 0, 0, 4, 1); // point light at the start eye

    // Three different coordinates make a swapped or stale component show up in the checks below.
    state.eye = {1.5f, -2.0f, 7.0f};
    state.lightType = LightType::Directional;
    updateLightPosition(state);
    expectPosition(state.lightPosition, 0, 0, 1, 0); // whatever the eye

    state.lightType = LightType::Spot;
    updateLightPosition(state);
    expectPosition(state.lightPosition, 1.5f, -2.0f, 7.0f, 1);
}

TEST(DemoState, UnknownLightTypeKeepsPositionAndHasItsOwnName) {
    DemoState state;
    // None of these values matches the zero default, and w = 6 is neither the 0 nor the 1 that
    // known types write, so any write would show.
    state.lightPosition = {9, 8, 7, 6};
    state.lightType = static_cast<LightType>(3);
    updateLightPosition(state);
    expectPosition(state.lightPosition, 9, 8, 7, 6);
    EXPECT_STREQ(lightTypeName(static_cast<LightType>(3)), "Unknown Lighting");
    EXPECT_STREQ(lightTypeName(static_cast<LightType>(-1)), "Unknown Lighting");
}

TEST(DemoState, DisplayNames) {
    EXPECT_STREQ(lightTypeName(LightType::Directional), "Directional Lighting");
    EXPECT_STREQ(lightTypeName(LightType::Point), "Point Lighting");
    EXPECT_STREQ(lightTypeName(LightType::Spot), "Spot Lighting");
}

TEST(DemoState, LightTypesCycleBothWays) {
    EXPECT_EQ(nextLightType(LightType::Directional), LightType::Point);
    EXPECT_EQ(nextLightType(LightType::Point), LightType::Spot);
    EXPECT_EQ(nextLightType(LightType::Spot), LightType::Directional);
    // Stepping back from the first type wraps round to the last, undoing the forward step from
    // Spot.
    EXPECT_EQ(previousLightType(LightType::Directional), LightType::Spot);
    EXPECT_EQ(previousLightType(LightType::Point), LightType::Directional);
    EXPECT_EQ(previousLightType(LightType::Spot), LightType::Point);
}

TEST(DemoState, NoArgumentFormWorksOnTheProgramRecord) {
    const DemoState saved = demoState;
    demoState.lightType = LightType::Spot;
    demoState.eye = {0.25f, 0.5f, 3.0f};
    updateLightPosition();
    expectPosition(demoState.lightPosition, 0.25f, 0.5f, 3.0f, 1);
    // EXPECT failures do not leave the test, so this restore still runs; an ASSERT above it could
    // return early and leak the changes into later tests.
    demoState = saved;
}

} // namespace
