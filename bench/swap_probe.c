// The benchmark's probe of every frame: loaded into a Wine process with LD_PRELOAD, it stamps each
// glXSwapBuffers call on entry and on return with CLOCK_MONOTONIC, the clock the benchmark's own
// time.monotonic() reads, into a file mapped into memory.
//
// Wine's X11 driver does not link libGL: it opens it at run time, takes glXGetProcAddressARB with
// dlsym on that library's handle and asks that for glXSwapBuffers, none of which a preloaded
// definition of glXSwapBuffers would replace. So the probe stands in for dlsym and passes every
// look-up on, but answers "glXGetProcAddressARB" and "glXGetProcAddress" with a function of its
// own that does the same for "glXSwapBuffers", and "glXSwapBuffers" itself with its own function,
// which calls the real one between the two stamps. (A dlsym(RTLD_NEXT, ...) passed on finds what
// follows the probe, not what follows its caller: nothing the benchmark's programs load asks so.)
//
// The record is the file VANTOREL_SWAP_PROBE.PID: a 64-bit count of swaps, then for each swap its
// entry and its return in nanoseconds, all in the machine's byte order. It is made, at its full
// size, when the driver looks the function up, so a frame costs two clock reads (no system call
// on x86-64 Linux, where the clock is read in user space) and three stores; since the stores land
// in a shared mapping, the record is whole however the process ends. Swaps past its capacity are
// not recorded. Without VANTOREL_SWAP_PROBE nothing is recorded and the real function is handed
// out unchanged.

#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

// A frame every 0.1 ms for almost two minutes: more than any run of the benchmark swaps.
#define CAPACITY (1u << 20)

typedef void (*SwapBuffers)(void* display, unsigned long drawable);
typedef void* (*Lookup)(void* handle, const char* name);
typedef void* (*ProcAddress)(const unsigned char* name);

static SwapBuffers realSwapBuffers;
static ProcAddress realProcAddress;
static volatile uint64_t* record;

static uint64_t now(void) {
    struct timespec time;
    clock_gettime(CLOCK_MONOTONIC, &time);
    return (uint64_t)time.tv_sec * 1000000000u + (uint64_t)time.tv_nsec;
}

static void probedSwapBuffers(void* display, unsigned long drawable) {
    const uint64_t entered = now();
    realSwapBuffers(display, drawable);
    const uint64_t returned = now();
    volatile uint64_t* const out = record;
    const uint64_t count = out[0];
    if (count < CAPACITY) {
        out[1 + 2 * count] = entered;
        out[2 + 2 * count] = returned;
        out[0] = count + 1;
    }
}

// Maps the record file at its full size; null when there is none to make.
static volatile uint64_t* openRecord(void) {
    const char* base = getenv("VANTOREL_SWAP_PROBE");
    if (base == NULL || *base == '\0') {
        return NULL;
    }
    char path[4096];
    if (snprintf(path, sizeof path, "%s.%ld", base, (long)getpid()) >= (int)sizeof path) {
        return NULL;
    }
    const size_t size = (1 + 2 * (size_t)CAPACITY) * sizeof(uint64_t);
    const int file = open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) {
        return NULL;
    }
    void* mapped = MAP_FAILED;
    if (ftruncate(file, (off_t)size) == 0) {
        mapped = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
    }
    close(file);
    return mapped == MAP_FAILED ? NULL : (volatile uint64_t*)mapped;
}

static Lookup realLookup(void) {
    static Lookup real;
    if (real == NULL) {
        // dlsym's own versions: glibc 2.34 moved it into libc under a new one.
        real = (Lookup)dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.34");
        if (real == NULL) {
            real = (Lookup)dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.2.5");
        }
    }
    return real;
}

// The probe in place of the real glXSwapBuffers `found`, once its record is made; `found` as it is
// when there is no record to keep.
static void* probed(void* found) {
    if (record == NULL) {
        record = openRecord();
        if (record == NULL) {
            return found;
        }
    }
    realSwapBuffers = (SwapBuffers)found;
    return (void*)probedSwapBuffers;
}

static void* probedProcAddress(const unsigned char* name) {
    void* const found = realProcAddress(name);
    if (found == NULL || strcmp((const char*)name, "glXSwapBuffers") != 0) {
        return found;
    }
    return probed(found);
}

void* dlsym(void* handle, const char* name) {
    void* const found = realLookup()(handle, name);
    if (found == NULL) {
        return NULL;
    }
    if (strcmp(name, "glXGetProcAddressARB") == 0 || strcmp(name, "glXGetProcAddress") == 0) {
        realProcAddress = (ProcAddress)found;
        return (void*)probedProcAddress;
    }
    if (strcmp(name, "glXSwapBuffers") == 0) {
        return probed(found);
    }
    return found;
}
