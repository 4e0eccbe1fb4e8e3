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

// Every OpenGL 1.5 and 2.0 function the program calls, one row each: the result type, the name
// without "gl", the parameters, and the arguments that pass them on. To add a function, add its
// row; the pointer type Pfn<Name>, the pointer pfn<Name> and the wrapper gl<Name> follow from it.
// clang-format off
#define VANTOREL_GL_ENTRY_POINTS(X)                                                                \
    X(void,      BindBuffer,         (GLenum target, GLuint buffer), (target, buffer))             \
    X(void,      DeleteBuffers,      (GLsizei n, const GLuint* buffers), (n, buffers))             \
    X(void,      GenBuffers,         (GLsizei n, GLuint* buffers), (n, buffers))                   \
    X(void,      BufferData,         (GLenum target, GLsizeiptr size, const void* data,            \
                                      GLenum usage), (target, size, data, usage))                  \
    X(void*,     MapBuffer,          (GLenum target, GLenum access), (target, access))             \
    X(GLboolean, UnmapBuffer,        (GLenum target), (target))                                    \
    X(void,      AttachShader,       (GLuint program, GLuint shader), (program, shader))           \
    X(void,      CompileShader,      (GLuint shader), (shader))                                    \
    X(GLuint,    CreateProgram,      (), ())                                                       \
    X(GLuint,    CreateShader,       (GLenum type), (type))                                        \
    X(void,      DeleteProgram,      (GLuint program), (program))                                  \
    X(void,      DeleteShader,       (GLuint shader), (shader))                                    \
    X(void,      GetProgramiv,       (GLuint program, GLenum name, GLint* params),                 \
                                     (program, name, params))                                      \
    X(void,      GetProgramInfoLog,  (GLuint program, GLsizei bufSize, GLsizei* length,            \
                                      GLchar* infoLog), (program, bufSize, length, infoLog))       \
    X(void,      GetShaderiv,        (GLuint shader, GLenum name, GLint* params),                  \
                                     (shader, name, params))                                       \
    X(void,      GetShaderInfoLog,   (GLuint shader, GLsizei bufSize, GLsizei* length,             \
                                      GLchar* infoLog), (shader, bufSize, length, infoLog))        \
    X(GLint,     GetUniformLocation, (GLuint program, const GLchar* name), (program, name))        \
    X(void,      LinkProgram,        (GLuint program), (program))                                  \
    X(void,      ShaderSource,       (GLuint shader, GLsizei count, const GLchar* const* string,   \
                                      const GLint* length), (shader, count, string, length))       \
    X(void,      UseProgram,         (GLuint program), (program))                                  \
    X(void,      Uniform1f,          (GLint location, GLfloat v0), (location, v0))                 \
    X(void,      Uniform1i,          (GLint location, GLint v0), (location, v0))
// clang-format on

// For each row: the pointer type, the one pointer for the whole program (null until the
// function's first call) and the wrapper.
#define VANTOREL_DECLARE_ENTRY_POINT(Result, Name, parameters, arguments)                          \
    using Pfn##Name = Result(APIENTRY*) parameters;                                                \
    extern Pfn##Name pfn##Name;                                                                    \
    Result gl##Name parameters;
VANTOREL_GL_ENTRY_POINTS(VANTOREL_DECLARE_ENTRY_POINT)
#undef VANTOREL_DECLARE_ENTRY_POINT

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
