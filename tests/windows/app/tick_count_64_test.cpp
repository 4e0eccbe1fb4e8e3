// The program's own GetTickCount64 import, linked into this test program as into the demo: a call
// through <windows.h>'s declaration goes where the runtime's calls go. The function it leads to is
// chosen once for the life of the process, so each test runs in a process of its own, where its
// own lookup is the first.
#include "fresh_process.h"
#include "import_patch.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

namespace {

ImportPatch* lookupPatch = nullptr;
FARPROC lookedUpTickCount = nullptr;
int tickCountLookups = 0;

FARPROC WINAPI lookUpWithAnotherTickCount(HMODULE module, LPCSTR name) {
    // A name, not an ordinal, has an address beyond the first 64 KiB.
    if (reinterpret_cast<ULONG_PTR>(name) > 0xFFFF && std::strcmp(name, "GetTickCount64") == 0) {
        ++tickCountLookups;
        return lookedUpTickCount;
    }
    return lookupPatch->original<FARPROC WINAPI(HMODULE, LPCSTR)>()(module, name);
}

constexpr ULONGLONG STAND_IN_TICKS = 0x123456789ABull;

ULONGLONG WINAPI standInTickCount() {
    return STAND_IN_TICKS;
}

// Milliseconds of the performance counter, reckoned here without the risk of an overflow.
ULONGLONG counterMilliseconds() {
    LARGE_INTEGER frequency;
    LARGE_INTEGER counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    __extension__ typedef unsigned __int128 Wide;
    return static_cast<ULONGLONG>(static_cast<Wide>(counter.QuadPart) * 1000 /
                                  static_cast<Wide>(frequency.QuadPart));
}

class TickCount64 : public ::testing::Test {
protected:
    TickCount64() { lookupPatch = &patch_; }
    ~TickCount64() override {
        lookupPatch = nullptr;
        lookedUpTickCount = nullptr;
        tickCountLookups = 0;
    }
    ImportPatch patch_{"kernel32.dll", "GetProcAddress", lookUpWithAnotherTickCount};
};

// Called often, inside the runtime's timed waits: kernel32's function is looked up (which takes
// the loader's lock) at the first call only.
TEST_IN_FRESH_PROCESS(TickCount64, IsKernel32sWhereKernel32HasOneLookedUpOnce) {
    ASSERT_TRUE(patch_.ready());
    lookedUpTickCount = reinterpret_cast<FARPROC>(standInTickCount);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(GetTickCount64(), STAND_IN_TICKS);
    }
    EXPECT_EQ(tickCountLookups, 1);
}

// As on Windows XP x64 and Server 2003, whose kernel32 has no GetTickCount64: the performance
// counter's milliseconds, which never go back.
TEST_IN_FRESH_PROCESS(TickCount64, CountsThePerformanceCounterWhereKernel32HasNone) {
    ASSERT_TRUE(patch_.ready());
    lookedUpTickCount = nullptr;
    ULONGLONG last = 0;
    for (int i = 0; i < 100; ++i) {
        const ULONGLONG before = counterMilliseconds();
        const ULONGLONG ticks = GetTickCount64();
        const ULONGLONG after = counterMilliseconds();
        EXPECT_LE(before, ticks);
        EXPECT_LE(ticks, after);
        EXPECT_LE(last, ticks);
        last = ticks;
    }
    EXPECT_EQ(tickCountLookups, 1) << "looked up on more calls than the first";
}

} // namespace
