// GetTickCount64 for the statically linked winpthreads of the posix threads model, which times its
// waits with it. kernel32 exports that function from Vista on; imported, it would keep the loader
// of Windows XP x64 and Server 2003 from starting the program at all, before any box could say
// why. So the program defines the import's pointer itself: the linker then never takes the
// function from kernel32's import library, and the pointer leads here, where the system's own
// function is used when there is one.
#include <windows.h>

#include <atomic>

namespace {

using TickCount64 = ULONGLONG(WINAPI*)();

// Milliseconds from the performance counter, which every Windows from XP on has and which never
// wraps in practice; a timeout needs only differences, so the start of the count does not matter.
ULONGLONG WINAPI performanceCounterMilliseconds() {
    LARGE_INTEGER frequency;
    LARGE_INTEGER counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    const ULONGLONG perSecond = static_cast<ULONGLONG>(frequency.QuadPart);
    const ULONGLONG counted = static_cast<ULONGLONG>(counter.QuadPart);
    // In two parts, so that the product cannot overflow.
    return counted / perSecond * 1000 + counted % perSecond * 1000 / perSecond;
}

// kernel32's GetTickCount64, or the stand-in where kernel32 has none.
TickCount64 lookUpTickCount64() {
    const HMODULE kernel32 = GetModuleHandleA("kernel32.dll");
    const FARPROC system =
        kernel32 != nullptr ? GetProcAddress(kernel32, "GetTickCount64") : nullptr;
    if (system == nullptr)
        return performanceCounterMilliseconds;
    return reinterpret_cast<TickCount64>(reinterpret_cast<void (*)()>(system));
}

// NOTE: looked up at the first call and kept: GetModuleHandleA and GetProcAddress take the
// loader's lock, and winpthreads calls this inside its timed waits, on any thread. The pointer is
// atomic and lock-free, so no wait here can call back into the runtime's locks; threads that make
// the first call at the same moment each look up the same function, and whichever stores last
// stores what the others did.
std::atomic<TickCount64> chosenTickCount64{nullptr};
static_assert(ATOMIC_POINTER_LOCK_FREE == 2, "a plain load, with no lock to wait for");

ULONGLONG WINAPI tickCount64() {
    TickCount64 function = chosenTickCount64.load(std::memory_order_acquire);
    if (function == nullptr) {
        function = lookUpTickCount64();
        chosenTickCount64.store(function, std::memory_order_release);
    }
    return function();
}

} // namespace

// NOTE: the name is the one a dllimport call through <windows.h> refers to; defining it here, in
// an object of the program rather than a library, makes it win over kernel32's import library.
extern "C" {
TickCount64 __imp_GetTickCount64 = tickCount64;
}
