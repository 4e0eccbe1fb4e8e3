#pragma once
// What the driver holds, seen from outside the loader: which shader and program objects exist,
// and the logs the driver gives for a source compiled or a program linked directly.

#include "gl/win32/opengl.h"

#include <string>
#include <vector>

// Names among the first `limit` that are still shader or program objects. Names are counted
// from 1 in a fresh context, so this sees every object the test made.
std::vector<GLuint> livingShadersAndPrograms(GLuint limit = 256);

// The compile log of source as a shader of the given type, compiled here and deleted again.
std::string compileLogOf(GLenum type, const std::string& source);

// The link log of a program made from the two sources (either may be empty for none).
std::string linkLogOf(const std::string& vertexSource, const std::string& fragmentSource);
