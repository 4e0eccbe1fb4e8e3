#pragma once
// The OpenGL 1.5 buffer and 2.0 shader functions. The system's opengl32 exports only OpenGL 1.1;
// these exist only in the driver and are fetched with wglGetProcAddress. Each wrapper bears the
// OpenGL name and signature and resolves its pointer on its first call, so the rest of the program
// calls them as if the system library exported them. Call them only while the main rendering
// context is current and after the OpenGL 2.0 check: a function that does not resolve fails the
// check "pfn<Name> != 0", which ends the program.
//
// The types and constants beyond OpenGL 1.1 are declared here rather than taken from <GL/glext.h>,
// which the Windows SDK does not ship.

#include <windows.h>

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>

using GLchar = char;
using GLsizeiptr = std::ptrdiff_t;
using GLintptr = std::ptrdiff_t;

#ifndef GL_ARRAY_BUFFER
#define GL_ARRAY_BUFFER 0x8892
#define GL_ELEMENT_ARRAY_BUFFER 0x8893
#define GL_ARRAY_BUFFER_BINDING 0x8894
#define GL_STATIC_DRAW 0x88E4
#define GL_DYNAMIC_DRAW 0x88E8
#define GL_STREAM_DRAW 0x88E0
#define GL_READ_ONLY 0x88B8
#define GL_WRITE_ONLY 0x88B9
#define GL_READ_WRITE 0x88BA
#define GL_BUFFER_SIZE 0x8764
#define GL_BUFFER_USAGE 0x8765
#define GL_BUFFER_MAPPED 0x88BC
#endif

#ifndef GL_FRAGMENT_SHADER
#define GL_FRAGMENT_SHADER 0x8B30
#define GL_VERTEX_SHADER 0x8B31
#define GL_DELETE_STATUS 0x8B80
#define GL_COMPILE_STATUS 0x8B81
#define GL_LINK_STATUS 0x8B82
#define GL_INFO_LOG_LENGTH 0x8B84
#define GL_ATTACHED_SHADERS 0x8B85
#define GL_CURRENT_PROGRAM 0x8B8D
#define GL_SHADING_LANGUAGE_VERSION 0x8B8C
#endif

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif
#ifndef GL_GENERATE_MIPMAP
#define GL_GENERATE_MIPMAP 0x8191
#endif
#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif
#ifndef GL_TEXTURE_MAX_LEVEL
#define GL_TEXTURE_MAX_LEVEL 0x813D
#endif

using PfnBindBuffer = void(APIENTRY*)(GLenum target, GLuint buffer);
using PfnDeleteBuffers = void(APIENTRY*)(GLsizei n, const GLuint* buffers);
using PfnGenBuffers = void(APIENTRY*)(GLsizei n, GLuint* buffers);
using PfnBufferData = void(APIENTRY*)(GLenum target, GLsizeiptr size, const void* data,
                                      GLenum usage);
using PfnMapBuffer = void*(APIENTRY*)(GLenum target, GLenum access);
using PfnUnmapBuffer = GLboolean(APIENTRY*)(GLenum target);
using PfnAttachShader = void(APIENTRY*)(GLuint program, GLuint shader);
using PfnCompileShader = void(APIENTRY*)(GLuint shader);
using PfnCreateProgram = GLuint(APIENTRY*)();
using PfnCreateShader = GLuint(APIENTRY*)(GLenum type);
using PfnDeleteProgram = void(APIENTRY*)(GLuint program);
using PfnDeleteShader = void(APIENTRY*)(GLuint shader);
using PfnGetProgramiv = void(APIENTRY*)(GLuint program, GLenum name, GLint* params);
using PfnGetProgramInfoLog = void(APIENTRY*)(GLuint program, GLsizei bufSize, GLsizei* length,
                                             GLchar* infoLog);
using PfnGetShaderiv = void(APIENTRY*)(GLuint shader, GLenum name, GLint* params);
using PfnGetShaderInfoLog = void(APIENTRY*)(GLuint shader, GLsizei bufSize, GLsizei* length,
                                            GLchar* infoLog);
using PfnGetUniformLocation = GLint(APIENTRY*)(GLuint program, const GLchar* name);
using PfnLinkProgram = void(APIENTRY*)(GLuint program);
using PfnShaderSource = void(APIENTRY*)(GLuint shader, GLsizei count, const GLchar* const* string,
                                        const GLint* length);
using PfnUseProgram = void(APIENTRY*)(GLuint program);
using PfnUniform1f = void(APIENTRY*)(GLint location, GLfloat v0);
using PfnUniform1i = void(APIENTRY*)(GLint location, GLint v0);

// One pointer per function for the whole program; null until the function's first call.
extern PfnBindBuffer pfnBindBuffer;
extern PfnDeleteBuffers pfnDeleteBuffers;
extern PfnGenBuffers pfnGenBuffers;
extern PfnBufferData pfnBufferData;
extern PfnMapBuffer pfnMapBuffer;
extern PfnUnmapBuffer pfnUnmapBuffer;
extern PfnAttachShader pfnAttachShader;
extern PfnCompileShader pfnCompileShader;
extern PfnCreateProgram pfnCreateProgram;
extern PfnCreateShader pfnCreateShader;
extern PfnDeleteProgram pfnDeleteProgram;
extern PfnDeleteShader pfnDeleteShader;
extern PfnGetProgramiv pfnGetProgramiv;
extern PfnGetProgramInfoLog pfnGetProgramInfoLog;
extern PfnGetShaderiv pfnGetShaderiv;
extern PfnGetShaderInfoLog pfnGetShaderInfoLog;
extern PfnGetUniformLocation pfnGetUniformLocation;
extern PfnLinkProgram pfnLinkProgram;
extern PfnShaderSource pfnShaderSource;
extern PfnUseProgram pfnUseProgram;
extern PfnUniform1f pfnUniform1f;
extern PfnUniform1i pfnUniform1i;

void glBindBuffer(GLenum target, GLuint buffer);
void glDeleteBuffers(GLsizei n, const GLuint* buffers);
void glGenBuffers(GLsizei n, GLuint* buffers);
void glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage);
void* glMapBuffer(GLenum target, GLenum access);
GLboolean glUnmapBuffer(GLenum target);
void glAttachShader(GLuint program, GLuint shader);
void glCompileShader(GLuint shader);
GLuint glCreateProgram();
GLuint glCreateShader(GLenum type);
void glDeleteProgram(GLuint program);
void glDeleteShader(GLuint shader);
void glGetProgramiv(GLuint program, GLenum name, GLint* params);
void glGetProgramInfoLog(GLuint program, GLsizei bufSize, GLsizei* length, GLchar* infoLog);
void glGetShaderiv(GLuint shader, GLenum name, GLint* params);
void glGetShaderInfoLog(GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* infoLog);
GLint glGetUniformLocation(GLuint program, const GLchar* name);
void glLinkProgram(GLuint program);
void glShaderSource(GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length);
void glUseProgram(GLuint program);
void glUniform1f(GLint location, GLfloat v0);
void glUniform1i(GLint location, GLint v0);

// How a name becomes an address: wglGetProcAddress, unless a test counts the lookups.
using EntryPointLookup = PROC(WINAPI*)(LPCSTR name);
extern EntryPointLookup entryPointLookup;

// True when a lookup's answer is a function that can be called.
// NOTE: some Windows drivers answer 1, 2, 3 or -1 instead of null for a function they lack;
// calling there would crash, so those answers mean "not available" too.
inline bool isEntryPointAddress(PROC address) {
    const auto value = reinterpret_cast<std::intptr_t>(address);
    return address != nullptr && !(value >= 1 && value <= 3) && value != -1;
}

// The driver's function `name` (an OpenGL or WGL extension function) as a `Pointer`, found through
// entryPointLookup while a context is current; null when the driver does not have it.
template <typename Pointer>
Pointer lookUpEntryPoint(const char* name) {
    const PROC address = entryPointLookup(name);
    if (!isEntryPointAddress(address)) {
        return nullptr;
    }
    // Through void(*)(), which converts to any other function pointer type without a warning
    // about incompatible signatures.
    return reinterpret_cast<Pointer>(reinterpret_cast<void (*)()>(address));
}

// A byte offset into the bound array buffer, in the form the gl*Pointer functions take it.
inline const void* bufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}
