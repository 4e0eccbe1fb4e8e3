#include "entry_point_stand_in.h"

#include "gl/win32/opengl.h"
#include "gl/win32/WGL_ARB_multisample.h"

namespace {

LookupStandIn* activeStandIn = nullptr;

} // namespace

void forgetEntryPoints() {
#define FORGET_POINTER(Result, Name, parameters, arguments) pfn##Name = nullptr;
    VANTOREL_GL_ENTRY_POINTS(FORGET_POINTER)
#undef FORGET_POINTER
    pfnChoosePixelFormatARB = nullptr;
}

LookupStandIn::LookupStandIn() {
    forgetEntryPoints();
    activeStandIn = this;
    entryPointLookup = lookUp;
}

LookupStandIn::~LookupStandIn() {
    entryPointLookup = wglGetProcAddress;
    activeStandIn = nullptr;
    forgetEntryPoints();
}

int LookupStandIn::lookups(const std::string& name) const {
    const auto found = lookups_.find(name);
    return found == lookups_.end() ? 0 : found->second;
}

PROC WINAPI LookupStandIn::lookUp(LPCSTR name) {
    LookupStandIn& self = *activeStandIn;
    ++self.lookups_[name];
    // Hiding wins over replacing: a name in both gives null, and the lookup has already been
    // counted.
    if (self.hidden_.count(name)) {
        return nullptr;
    }
    const auto replaced = self.replaced_.find(name);
    return replaced != self.replaced_.end() ? replaced->second : wglGetProcAddress(name);
}
