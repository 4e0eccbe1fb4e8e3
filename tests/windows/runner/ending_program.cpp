// A Windows program that ends as its first argument says, for the Wine runner's test
// (runner_test.py): with a test program's last words and the exit code it is meant to show, or
// telling what it was given.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void abortOnExit() {
    std::abort();
}

void passingSummary() {
    std::printf("[ RUN      ] Ending.Case\n[       OK ] Ending.Case (0 ms)\n");
    std::printf("[  PASSED  ] 1 test.\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "pass") == 0) {
        passingSummary();
        return 0;
    }
    if (std::strcmp(mode, "return3") == 0) {
        passingSummary();
        return 3;
    }
    if (std::strcmp(mode, "abort-at-exit") == 0) {
        // As a destructor or leak check that aborts once the tests have passed.
        std::atexit(abortOnExit);
        passingSummary();
        return 0;
    }
    if (std::strcmp(mode, "cut-short") == 0) {
        // What a GoogleTest program killed in the middle of its tests leaves: the file it made
        // as they started, never removed.
        std::printf("[ RUN      ] Ending.Case\n");
        const char* path = std::getenv("TEST_PREMATURE_EXIT_FILE");
        if (path != nullptr) {
            if (std::FILE* file = std::fopen(path, "w")) {
                std::fclose(file);
            }
        }
        return 0;
    }
    if (std::strcmp(mode, "tell") == 0) {
        for (int i = 2; i < argc; ++i) {
            std::printf("argument=%s\n", argv[i]);
        }
        std::printf("code file=%s\n", std::getenv("VANTOREL_EXIT_CODE_FILE") ? "seen" : "unseen");
        return 0;
    }
    std::printf("unknown mode\n");
    return 2;
}
