#pragma once
// WGL extension functions are found by name like the OpenGL entry points, through the same
// lookup (wglGetProcAddress, or a test's stand-in), while a context is current.

#include "gl/opengl.h"

// The function `name` as a `Pointer`, or null when the driver does not have it.
template <typename Pointer>
Pointer lookUpWglFunction(const char* name) {
    // Through void(*)(), which converts to any other function pointer type without a warning
    // about incompatible signatures.
    return reinterpret_cast<Pointer>(reinterpret_cast<void (*)()>(entryPointLookup(name)));
}
