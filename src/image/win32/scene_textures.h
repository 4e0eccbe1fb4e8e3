#pragma once
// The scene's two textures. Both need a current OpenGL rendering context, and both leave nothing
// bound to GL_TEXTURE_2D.

#include <windows.h>

#include <GL/gl.h>

// A 2 x 2 opaque white texture: drawing with it shows the lighting alone.
GLuint createNullTexture();

// The picture in `fileName` as a texture with a full mipmap chain and, where the driver offers
// it, the highest anisotropic filtering level; t = 0 is the bottom row of the picture. Returns 0,
// without touching OpenGL, when the picture cannot be loaded.
GLuint loadTexture(const char* fileName);
