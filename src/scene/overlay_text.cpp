/*
 * Builds the overlay's text from the demo state: either the fixed key help or a status report,
 * with the lines separated by newlines.
 */
#include "scene/overlay_text.h"

const char* const HELP_TEXT = "Left mouse click and drag to track camera\n"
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
                              "Press H to hide help";

void buildOverlayText(const DemoState& state, std::string& text) {
    // Help replaces the status report entirely, so none of the figures below are formatted while
    // it shows.
    if (state.showHelp) {
        text = HELP_TEXT;
        return;
    }
    // Assigning rather than appending drops the string's earlier contents, so a caller can pass
    // the same string again.
    text = "FPS: ";
    text += std::to_string(state.framesPerSecond);
    text += "\nMultisample anti-aliasing: ";
    text += std::to_string(state.msaaSamples);
    // Each literal finishes the line before it and starts the next: with msaaSamples = 4, the
    // previous line ends as "4x".
    text += "x\nAnisotropic filtering: ";
    text += std::to_string(state.maxAnisotropy);
    text += "x\nVertical sync: ";
    text += state.vsyncEnabled ? "enabled" : "disabled";
    text += "\nLighting: ";
    text += lightTypeName(state.lightType);
    text += state.useShaders ? "\nProgrammable pipeline" : "\nFixed function pipeline";
    text += "\n\nPress H to display help";
}
