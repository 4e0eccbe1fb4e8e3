#pragma once
// Turns a shader file (see shader_file.h) into a linked GLSL program. Object names and shader
// types are the GL values (GLuint, GLenum, GLint); this header stays free of the GL headers so
// that scene code can name the loader without them. Every function needs the main rendering
// context current and OpenGL 2.0 confirmed.

#include <cstdint>
#include <string>

// Loads, compiles and links fileName (opened relative to the working directory). Returns the
// program name, or 0 when the file is missing, unreadable or empty, when the program cannot be
// created, or when a shader fails to compile or the program fails to link. infoLog is emptied on
// entry and holds the driver's compile or link log after such a failure. Nothing the loader made
// outlives a failure.
std::uint32_t loadShaderProgram(const char* fileName, std::string& infoLog);

// Creates and compiles one shader of type GL_VERTEX_SHADER or GL_FRAGMENT_SHADER from length bytes
// at source (a negative length: up to the terminating zero). Returns 0 when the shader cannot be
// created. A compile failure deletes the shader and raises ShaderBuildError with the compile log.
std::uint32_t compileShader(std::uint32_t type, const char* source, std::int32_t length);

// Links a program from the given shaders; either may be 0 for none. Returns 0 when the program
// cannot be created. On success the shaders are flagged for deletion and go with the program. A
// link failure deletes the program, leaves the shaders to the caller, and raises ShaderBuildError
// with the link log.
std::uint32_t linkProgram(std::uint32_t vertexShader, std::uint32_t fragmentShader);
