#include "base/check.h"

#include <windows.h>

#include <cstdio>

void reportFailedCheck(const char* expression, const char* source, CheckFailure failure) {
    char text[512];
    formatFailedCheck(text, sizeof text, expression, source);
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
    OutputDebugStringA(text);
    if (failure == CheckFailure::Continue) {
        return;
    }
    // A broken driver: nothing sensible can follow, so the user is told and the program ends.
    MessageBoxA(nullptr, text, "Vantorel Demo", MB_OK | MB_ICONERROR);
    ExitProcess(CHECK_FAILURE_EXIT_CODE);
}
