#pragma once
// Every start-up failure box the program can show, written out here from what each failure must
// say: the heading, then each reason, the shader reasons with and without a short compile log.

#include <string>
#include <vector>

inline std::vector<std::string> startupFailureTexts() {
    const std::string heading = "Application initialization failed!\n\n";
    const std::string log = "0:14(12): error: `lightDirection' undeclared\n"
                            "0:14(12): error: type mismatch: cannot assign vec3 to float\n"
                            "0:21(2): error: syntax error, unexpected '}', expecting ',' or ';'\n";
    const std::string reasons[] = {
        "GetDC() failed.",
        "GetVersionEx() failed.",
        "SetPixelFormat() failed.",
        "wglCreateContext() failed.",
        "wglMakeCurrent() failed.",
        "This application requires OpenGL 2.0 support.",
        "Failed to create font.",
        "Failed to create null texture.",
        "Failed to load texture: color_map.tga.",
        "Failed to load shader: fragment_lighting_dir.glsl.\n",
        "Failed to load shader: fragment_lighting_point.glsl.\n",
        "Failed to load shader: fragment_lighting_spot.glsl.\n",
        "Failed to load shader: fragment_lighting_dir.glsl.\n" + log,
        "Failed to load shader: fragment_lighting_point.glsl.\n" + log,
        "Failed to load shader: fragment_lighting_spot.glsl.\n" + log,
        "Out of memory.",
    };
    std::vector<std::string> texts;
    for (const std::string& reason : reasons) {
        texts.push_back(heading + reason);
    }
    return texts;
}
