/*
 * Compares the on-screen text built from a state record, passing the same kind of string buffer in
 * each time and reading the result back from it. With showHelp off the text is a status block that
 * depends on the settings; with it on, a fixed list of controls takes its place. Whole-block
 * comparisons fix wording, line order and the missing final line break, while later calls check
 * single lines only.
 */
#include "scene/overlay_text.h"

#include <gtest/gtest.h>

namespace {

TEST(OverlayText, StatusBlockReadsLineByLine) {
    DemoState state;
    state.framesPerSecond = 60;
    state.msaaSamples = 4;
    state.maxAnisotropy = 16;
    state.vsyncEnabled = false;
    state.lightType = LightType::Point;
    state.useShaders = true;
    // Non-empty on purpose: the result must replace the old content, not be appended to it.
    std::string text = "left over from an earlier frame";
    buildOverlayText(state, text);
    EXPECT_EQ(text, "FPS: 60\n"
                    "Multisample anti-aliasing: 4x\n"
                    "Anisotropic filtering: 16x\n"
                    "Vertical sync: disabled\n"
                    "Lighting: Point Lighting\n"
                    "Programmable pipeline\n"
                    "\n"
                    "Press H to display help");
}

TEST(OverlayText, StatusBlockFollowsEverySetting) {
    DemoState state; // before the first frame-rate update: FPS 0
    // A count of 1 is still written as "1x" rather than as disabled.
    state.msaaSamples = 1;
    state.maxAnisotropy = 1;
    state.vsyncEnabled = true;
    state.lightType = LightType::Spot;
    state.useShaders = false;
    std::string text;
    buildOverlayText(state, text);
    EXPECT_EQ(text, "FPS: 0\n"
                    "Multisample anti-aliasing: 1x\n"
                    "Anisotropic filtering: 1x\n"
                    "Vertical sync: enabled\n"
                    "Lighting: Spot Lighting\n"
                    "Fixed function pipeline\n"
                    "\n"
                    "Press H to display help");

    // From here the same record and buffer are reused, so each call must also drop the text of the
    // one before.
    state.lightType = static_cast<LightType>(7);
    state.framesPerSecond = -12; // plain decimal with its sign
    buildOverlayText(state, text);
    EXPECT_NE(text.find("FPS: -12\n"), std::string::npos);
    // The leading line break proves the label starts its own line, and the trailing one that
    // nothing follows the name.
    EXPECT_NE(text.find("\nLighting: Unknown Lighting\n"), std::string::npos);

    state.lightType = LightType::Directional;
    state.framesPerSecond = 1234567;
    buildOverlayText(state, text);
    // rfind with position 0 can match only at the very start, so this is a starts-with check.
    // Seven digits show that the number is neither grouped nor cut short.
    EXPECT_EQ(text.rfind("FPS: 1234567\n", 0), 0u);
    EXPECT_NE(text.find("\nLighting: Directional Lighting\n"), std::string::npos);
}

TEST(OverlayText, HelpBlockReplacesTheStatus) {
    DemoState state;
    state.showHelp = true;
    // Looks like a status line, so any remnant of the status block would break the full comparison
    // below.
    std::string text = "FPS: 99";
    buildOverlayText(state, text);
    EXPECT_EQ(text, "Left mouse click and drag to track camera\n"
                    "Middle mouse click and drag to dolly camera\n"
                    "Right mouse click and drag to orbit camera\n"
                    "\n"
                    "Press SPACE to cycle forwards through the light types\n"
                    "Press BACKSPACE to cycle backwards through the light types\n"
                    "Press ENTER to toggle between fixed function and shaders\n"
                    "Press T to enable/disable textures\n"
                    "Press V to enable/disable vertical sync\n"
                    "Press ALT + ENTER to toggle full screen\n"
                    "Press ESC to exit\n"
                    "\n"
                    "Press H to hide help");
}

} // namespace
