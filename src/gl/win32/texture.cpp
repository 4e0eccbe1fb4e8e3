/*
 * Makes a 2D texture in one pass; the name is bound first because the later calls act on the bound
 * texture.
 */
#include "gl/win32/texture.h"

GLuint createTexture(const TextureParameter* parameters, std::size_t count,
                     const TextureImage& image) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    for (std::size_t i = 0; i < count; ++i) {
        if (parameters[i].wanted) {
            glTexParameteri(GL_TEXTURE_2D, parameters[i].name, parameters[i].value);
        }
    }
    // GL_GENERATE_MIPMAP affects only uploads made after it is set, so the parameters come first.
    glTexImage2D(GL_TEXTURE_2D, 0, image.internalFormat, image.width, image.height, 0, image.format,
                 GL_UNSIGNED_BYTE, image.pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}
