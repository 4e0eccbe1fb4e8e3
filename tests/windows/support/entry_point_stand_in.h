#pragma once
// A stand-in for the program's entry-point lookup, on the real driver: it counts lookups, hides
// functions and gives other answers in their place, for the OpenGL wrappers and the WGL extension
// functions alike.

#include <windows.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>

// Sets every entry-point pointer the program keeps where a test can reach it (the OpenGL
// wrappers' and pfnChoosePixelFormatARB) back to null, as at start-up, so that the next call of
// each looks its function up again.
void forgetEntryPoints();

// While alive, every lookup of the program goes through this object instead of going straight to
// wglGetProcAddress. The pointers are forgotten when it comes and when it goes: its lookups are
// really made, and none of its answers outlives it. The swap-interval lookup, which the program
// keeps to itself, is made at most once per process, so tests of it run in a fresh process.
class LookupStandIn {
public:
    LookupStandIn();
    ~LookupStandIn();
    LookupStandIn(const LookupStandIn&) = delete;
    LookupStandIn& operator=(const LookupStandIn&) = delete;

    // The driver seems to lack `name`.
    void hide(const std::string& name) { hidden_.insert(name); }
    void unhide(const std::string& name) { hidden_.erase(name); }
    // Looking up `name` gives `function` instead of the driver's.
    void replace(const std::string& name, PROC function) { replaced_[name] = function; }
    int lookups(const std::string& name) const;

private:
    static PROC WINAPI lookUp(LPCSTR name);

    std::set<std::string> hidden_;
    std::map<std::string, PROC> replaced_;
    std::map<std::string, int> lookups_;
};

template <typename Function>
PROC asProc(Function* function) {
    return reinterpret_cast<PROC>(reinterpret_cast<void (*)()>(function));
}

// What some Windows drivers answer instead of null for a function they lack: 1, 2, 3 or -1.
inline PROC driverAnswer(std::intptr_t value) {
    return reinterpret_cast<PROC>(value);
}

// A test name for such an answer: "1", "2", "3", "Minus1".
inline std::string nameOfDriverAnswer(std::intptr_t value) {
    return value < 0 ? "Minus" + std::to_string(-value) : std::to_string(value);
}
