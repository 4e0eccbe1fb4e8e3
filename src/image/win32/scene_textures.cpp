#include "image/win32/scene_textures.h"

#include "gl/win32/opengl.h"
#include "gl/win32/texture.h"
#include "image/win32/dib_surface.h"
#include "scene/demo_state.h"

#include <cstdint>

GLuint createNullTexture() {
    static const std::uint8_t WHITE_PIXELS[2 * 2 * 4] = {255, 255, 255, 255, 255, 255, 255, 255,
                                                         255, 255, 255, 255, 255, 255, 255, 255};
    const TextureParameter parameters[] = {
        {GL_TEXTURE_MAG_FILTER, GL_NEAREST},
        {GL_TEXTURE_MIN_FILTER, GL_NEAREST},
        {GL_TEXTURE_WRAP_S, GL_REPEAT},
        {GL_TEXTURE_WRAP_T, GL_REPEAT},
    };
    return createTexture(parameters, {GL_RGBA8, 2, 2, GL_BGRA, WHITE_PIXELS});
}

GLuint loadTexture(const char* fileName) {
    DibSurface surface;
    if (!surface.loadFromFile(fileName)) {
        return 0;
    }
    // glTexImage2D takes the bottom row first.
    surface.flipVertical();

    const std::int32_t anisotropy = demoState.maxAnisotropy;
    const TextureParameter parameters[] = {
        {GL_TEXTURE_MAG_FILTER, GL_LINEAR},
        {GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR},
        {GL_TEXTURE_WRAP_S, GL_REPEAT},
        {GL_TEXTURE_WRAP_T, GL_REPEAT},
        // Switched on before the upload, so uploading level 0 builds the whole chain.
        {GL_GENERATE_MIPMAP, GL_TRUE},
        // Left alone where the driver has no anisotropic filtering (a limit of 1).
        {GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy, anisotropy > 1},
    };
    // Rows are contiguous (pitch = width x 4), which the default unpack alignment of 4 reads.
    return createTexture(parameters,
                         {GL_RGBA8, surface.width, surface.height, GL_BGRA, surface.pixels});
}
