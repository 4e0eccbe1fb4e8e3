#include "gl/opengl.h"

void bindArrayBufferFromAnotherModule(GLuint buffer) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
}
