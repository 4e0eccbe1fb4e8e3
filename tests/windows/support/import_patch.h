#pragma once
// Stands in for a system function that this test program imports. While an ImportPatch lives,
// every call this executable makes to the function (the program's code and the tests' alike)
// goes to the replacement: the patch rewrites the executable's import address table. Calls made
// inside the system libraries themselves are not affected.

#include <windows.h>

#include <cstdint>

class ImportPatch {
public:
    // `library` is the DLL as the executable imports it, in any case ("gdi32.dll").
    template <typename Function>
    ImportPatch(const char* library, const char* function, Function* replacement)
        : ImportPatch(library, function, reinterpret_cast<std::uintptr_t>(replacement)) {}
    ~ImportPatch();
    ImportPatch(const ImportPatch&) = delete;
    ImportPatch& operator=(const ImportPatch&) = delete;

    // True when the executable imports the function and the replacement is in place.
    bool ready() const { return slot_ != nullptr; }

    // The function as it was before the patch, for the replacement to pass calls on to.
    template <typename Function>
    Function* original() const {
        return reinterpret_cast<Function*>(original_);
    }

private:
    ImportPatch(const char* library, const char* function, std::uintptr_t replacement);

    std::uintptr_t* slot_ = nullptr;
    std::uintptr_t original_ = 0;
};
