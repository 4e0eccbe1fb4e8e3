#include "gl/win32/opengl.h"

#include "base/check.h"

EntryPointLookup entryPointLookup = wglGetProcAddress;

PfnBindBuffer pfnBindBuffer = nullptr;
PfnDeleteBuffers pfnDeleteBuffers = nullptr;
PfnGenBuffers pfnGenBuffers = nullptr;
PfnBufferData pfnBufferData = nullptr;
PfnMapBuffer pfnMapBuffer = nullptr;
PfnUnmapBuffer pfnUnmapBuffer = nullptr;
PfnAttachShader pfnAttachShader = nullptr;
PfnCompileShader pfnCompileShader = nullptr;
PfnCreateProgram pfnCreateProgram = nullptr;
PfnCreateShader pfnCreateShader = nullptr;
PfnDeleteProgram pfnDeleteProgram = nullptr;
PfnDeleteShader pfnDeleteShader = nullptr;
PfnGetProgramiv pfnGetProgramiv = nullptr;
PfnGetProgramInfoLog pfnGetProgramInfoLog = nullptr;
PfnGetShaderiv pfnGetShaderiv = nullptr;
PfnGetShaderInfoLog pfnGetShaderInfoLog = nullptr;
PfnGetUniformLocation pfnGetUniformLocation = nullptr;
PfnLinkProgram pfnLinkProgram = nullptr;
PfnShaderSource pfnShaderSource = nullptr;
PfnUseProgram pfnUseProgram = nullptr;
PfnUniform1f pfnUniform1f = nullptr;
PfnUniform1i pfnUniform1i = nullptr;

namespace {

// True when `pointer` can be called: already resolved, or resolved now by `name`. A function the
// driver lacks fails the check `checkText`, which ends the program; the null pointer is never
// called. Once set, a pointer is never looked up again, not even after its context is gone.
template <typename Pointer>
bool resolve(Pointer& pointer, const char* name, const char* checkText) {
    if (pointer) {
        return true;
    }
    pointer = lookUpEntryPoint<Pointer>(name);
    if (pointer) {
        return true;
    }
    reportFailedCheck(checkText, "opengl", CheckFailure::EndProcess);
    return false;
}

} // namespace

// RESOLVE(BindBuffer) resolves pfnBindBuffer by the name "glBindBuffer", checking
// "pfnBindBuffer != 0".
#define RESOLVE(Name) resolve(pfn##Name, "gl" #Name, "pfn" #Name " != 0")

void glBindBuffer(GLenum target, GLuint buffer) {
    if (RESOLVE(BindBuffer)) {
        pfnBindBuffer(target, buffer);
    }
}

void glDeleteBuffers(GLsizei n, const GLuint* buffers) {
    if (RESOLVE(DeleteBuffers)) {
        pfnDeleteBuffers(n, buffers);
    }
}

void glGenBuffers(GLsizei n, GLuint* buffers) {
    if (RESOLVE(GenBuffers)) {
        pfnGenBuffers(n, buffers);
    }
}

void glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    if (RESOLVE(BufferData)) {
        pfnBufferData(target, size, data, usage);
    }
}

void* glMapBuffer(GLenum target, GLenum access) {
    return RESOLVE(MapBuffer) ? pfnMapBuffer(target, access) : nullptr;
}

GLboolean glUnmapBuffer(GLenum target) {
    return RESOLVE(UnmapBuffer) ? pfnUnmapBuffer(target) : static_cast<GLboolean>(GL_FALSE);
}

void glAttachShader(GLuint program, GLuint shader) {
    if (RESOLVE(AttachShader)) {
        pfnAttachShader(program, shader);
    }
}

void glCompileShader(GLuint shader) {
    if (RESOLVE(CompileShader)) {
        pfnCompileShader(shader);
    }
}

GLuint glCreateProgram() {
    return RESOLVE(CreateProgram) ? pfnCreateProgram() : 0;
}

GLuint glCreateShader(GLenum type) {
    return RESOLVE(CreateShader) ? pfnCreateShader(type) : 0;
}

void glDeleteProgram(GLuint program) {
    if (RESOLVE(DeleteProgram)) {
        pfnDeleteProgram(program);
    }
}

void glDeleteShader(GLuint shader) {
    if (RESOLVE(DeleteShader)) {
        pfnDeleteShader(shader);
    }
}

void glGetProgramiv(GLuint program, GLenum name, GLint* params) {
    if (RESOLVE(GetProgramiv)) {
        pfnGetProgramiv(program, name, params);
    }
}

void glGetProgramInfoLog(GLuint program, GLsizei bufSize, GLsizei* length, GLchar* infoLog) {
    if (RESOLVE(GetProgramInfoLog)) {
        pfnGetProgramInfoLog(program, bufSize, length, infoLog);
    }
}

void glGetShaderiv(GLuint shader, GLenum name, GLint* params) {
    if (RESOLVE(GetShaderiv)) {
        pfnGetShaderiv(shader, name, params);
    }
}

void glGetShaderInfoLog(GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* infoLog) {
    if (RESOLVE(GetShaderInfoLog)) {
        pfnGetShaderInfoLog(shader, bufSize, length, infoLog);
    }
}

GLint glGetUniformLocation(GLuint program, const GLchar* name) {
    return RESOLVE(GetUniformLocation) ? pfnGetUniformLocation(program, name) : -1;
}

void glLinkProgram(GLuint program) {
    if (RESOLVE(LinkProgram)) {
        pfnLinkProgram(program);
    }
}

void glShaderSource(GLuint shader, GLsizei count, const GLchar* const* string,
                    const GLint* length) {
    if (RESOLVE(ShaderSource)) {
        pfnShaderSource(shader, count, string, length);
    }
}

void glUseProgram(GLuint program) {
    if (RESOLVE(UseProgram)) {
        pfnUseProgram(program);
    }
}

void glUniform1f(GLint location, GLfloat v0) {
    if (RESOLVE(Uniform1f)) {
        pfnUniform1f(location, v0);
    }
}

void glUniform1i(GLint location, GLint v0) {
    if (RESOLVE(Uniform1i)) {
        pfnUniform1i(location, v0);
    }
}
