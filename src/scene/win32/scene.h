#pragma once
// The scene's resources: the overlay font, the two textures, the three lighting programs, the
// cube's vertex buffer, and the material and fixed OpenGL state that hold for the whole run.

class OverlayFont;

// The program's one overlay font.
extern OverlayFont overlayFont;

constexpr float CUBE_AMBIENT[4] = {0.19225f, 0.19225f, 0.19225f, 1.0f};
constexpr float CUBE_DIFFUSE[4] = {0.50754f, 0.50754f, 0.50754f, 1.0f};
constexpr float CUBE_SPECULAR[4] = {0.508273f, 0.508273f, 0.508273f, 1.0f};
constexpr float CUBE_EMISSION[4] = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr float CUBE_SHININESS = 51.2f;

// Creates every resource the frames need, in order; the first that fails raises StartupError with
// its message. Needs the rendering context current and OpenGL 2.0 confirmed.
void initScene();

// The cube's material on the front faces, then depth testing, back-face culling, lighting and
// GL_LIGHT0 enabled: the state that holds for the whole run.
void setFixedSceneState();

// Releases whatever initScene made, also after it failed part-way or never ran.
void cleanupScene();
