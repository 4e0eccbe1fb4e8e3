#include "gl/win32/opengl.h"

#include "base/check.h"

EntryPointLookup entryPointLookup = wglGetProcAddress;

#define VANTOREL_DEFINE_POINTER(Result, Name, parameters, arguments) Pfn##Name pfn##Name = nullptr;
VANTOREL_GL_ENTRY_POINTS(VANTOREL_DEFINE_POINTER)
#undef VANTOREL_DEFINE_POINTER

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

// What a wrapper returns when its function did not resolve. The failed check has ended the process
// by then, so no caller sees it; it only keeps the wrapper from calling through null. It is the
// driver's own "nothing": no name, no mapping, GL_FALSE, and -1, "no such location", for the
// functions with a GLint result.
template <typename Result>
Result unresolvedResult() {
    return Result();
}

template <>
GLint unresolvedResult<GLint>() {
    return -1;
}

} // namespace

// The wrapper glBindBuffer resolves pfnBindBuffer by the name "glBindBuffer", checking
// "pfnBindBuffer != 0", and passes its arguments and the driver's result through unchanged.
#define VANTOREL_DEFINE_WRAPPER(Result, Name, parameters, arguments)                               \
    Result gl##Name parameters {                                                                   \
        if (!resolve(pfn##Name, "gl" #Name, "pfn" #Name " != 0")) {                                \
            return unresolvedResult<Result>();                                                     \
        }                                                                                          \
        return pfn##Name arguments;                                                                \
    }
VANTOREL_GL_ENTRY_POINTS(VANTOREL_DEFINE_WRAPPER)
#undef VANTOREL_DEFINE_WRAPPER
