#include "image/win32/scene_textures.h"

#include "gl/win32/opengl.h"
#include "image/win32/dib_surface.h"
#include "scene/demo_state.h"

#include <cstdint>

GLuint createNullTexture() {
    static const std::uint8_t WHITE_PIXELS[2 * 2 * 4] = {255, 255, 255, 255, 255, 255, 255, 255,
                                                         255, 255, 255, 255, 255, 255, 255, 255};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_BGRA, GL_UNSIGNED_BYTE, WHITE_PIXELS);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

GLuint loadTexture(const char* fileName) {
    DibSurface surface;
    if (!surface.loadFromFile(fileName)) {
        return 0;
    }
    // glTexImage2D takes the bottom row first.
    surface.flipVertical();

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Switched on before the upload, so uploading level 0 builds the whole chain.
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    if (demoState.maxAnisotropy > 1) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, demoState.maxAnisotropy);
    }
    // Rows are contiguous (pitch = width x 4), which the default unpack alignment of 4 reads.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, surface.width, surface.height, 0, GL_BGRA,
                 GL_UNSIGNED_BYTE, surface.pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}
