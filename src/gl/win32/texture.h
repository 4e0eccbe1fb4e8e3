#pragma once
// The one way the program makes a texture: the scene's null texture and colour map and the
// overlay font's atlas differ only in their parameters and their pixels.

#include <windows.h>

#include <GL/gl.h>

#include <cstddef>

// One glTexParameteri on GL_TEXTURE_2D. A parameter that is not `wanted` is left as OpenGL has it.
struct TextureParameter {
    GLenum name;
    GLint value;
    bool wanted = true;
};

// Level 0 of a texture, from unsigned bytes, as glTexImage2D takes it.
struct TextureImage {
    GLint internalFormat;
    GLsizei width;
    GLsizei height;
    GLenum format; // of `pixels`
    const void* pixels;
};

// Generates a texture name, binds it to GL_TEXTURE_2D, sets `parameters` in their order, uploads
// `image` and binds 0 again, so nothing is left bound. Returns the name; OpenGL errors are not
// queried.
GLuint createTexture(const TextureParameter* parameters, std::size_t count,
                     const TextureImage& image);

template <std::size_t Count>
GLuint createTexture(const TextureParameter (&parameters)[Count], const TextureImage& image) {
    return createTexture(parameters, Count, image);
}
