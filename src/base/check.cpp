#include "base/check.h"

#include <cstdio>
#include <cstdlib>

void formatFailedCheck(char* buffer, unsigned size, const char* expression, const char* source) {
    std::snprintf(buffer, size, "%s: check failed: %s", source, expression);
}

#ifndef _WIN32
// Without a desktop to show it on, the error stream is the whole report.
void reportFailedCheck(const char* expression, const char* source, CheckFailure failure) {
    char text[512];
    formatFailedCheck(text, sizeof text, expression, source);
    std::fprintf(stderr, "%s\n", text);
    if (failure == CheckFailure::EndProcess) {
        std::exit(CHECK_FAILURE_EXIT_CODE);
    }
}
#endif
