/*
 * Binds an array buffer through the glBindBuffer wrapper from a second module.
 */
#include "gl/win32/opengl.h"

void bindArrayBufferFromAnotherModule(GLuint buffer) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
}
