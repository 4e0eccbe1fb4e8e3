/*
 * Helpers that ask the driver directly about shaders and programs: which names are alive, and what
 * the compiler or linker logs for a given source. They need a current OpenGL context. The log
 * functions delete the objects they create before returning.
 */
#include "gl_objects.h"

#include <vector>

namespace {

using PfnIsObject = GLboolean(APIENTRY*)(GLuint name);

// glIsShader and glIsProgram, which the program itself never needs.
PfnIsObject lookUp(const char* name) {
    return lookUpEntryPoint<PfnIsObject>(name);
}

// Does not look at the compile status, since callers want the log of failures too. The caller owns
// the returned shader.
GLuint compiled(GLenum type, const std::string& source) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

} // namespace

// The limit is inclusive. Shaders and programs share one name space, so a single pass over the
// names covers both.
std::vector<GLuint> livingShadersAndPrograms(GLuint limit) {
    const PfnIsObject isShader = lookUp("glIsShader");
    const PfnIsObject isProgram = lookUp("glIsProgram");
    std::vector<GLuint> living;
    if (!isShader || !isProgram) {
        living.push_back(0); // cannot tell: never report a clean driver
        return living;
    }
    for (GLuint name = 1; name <= limit; ++name) {
        if (isShader(name) || isProgram(name)) {
            living.push_back(name);
        }
    }
    return living;
}

std::string compileLogOf(GLenum type, const std::string& source) {
    const GLuint shader = compiled(type, source);
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminator and is 0 when there is no log. The one zero byte
    // kept in that case makes the result an empty string.
    std::vector<GLchar> log(length > 0 ? static_cast<std::size_t>(length) : 1u, '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    glDeleteShader(shader);
    return log.data();
}

// An empty source leaves that stage out of the program; its slot stays 0 and is skipped when
// attaching and deleting.
std::string linkLogOf(const std::string& vertexSource, const std::string& fragmentSource) {
    const GLuint program = glCreateProgram();
    GLuint shaders[2] = {};
    if (!vertexSource.empty()) {
        shaders[0] = compiled(GL_VERTEX_SHADER, vertexSource);
    }
    if (!fragmentSource.empty()) {
        shaders[1] = compiled(GL_FRAGMENT_SHADER, fragmentSource);
    }
    for (GLuint shader : shaders) {
        if (shader != 0) {
            glAttachShader(program, shader);
        }
    }
    glLinkProgram(program);
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<GLchar> log(length > 0 ? static_cast<std::size_t>(length) : 1u, '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    // Deleting the program detaches its shaders, so the deletions below take effect at once.
    glDeleteProgram(program);
    for (GLuint shader : shaders) {
        if (shader != 0) {
            glDeleteShader(shader);
        }
    }
    return log.data();
}
