# Compile options shared by every target of the project: C++17, strict warnings, the include root,
# and the sanitizers of the host and fuzz builds.
add_library(vantorel_options INTERFACE)
target_include_directories(vantorel_options INTERFACE ${PROJECT_SOURCE_DIR}/src)

# The warning options are the C and C++ compilers'; the resource compiler takes none of them.
if(MSVC)
    target_compile_options(vantorel_options INTERFACE "$<$<COMPILE_LANGUAGE:C,CXX>:/W4;/permissive-;/utf-8>")
    target_compile_definitions(vantorel_options INTERFACE _CRT_SECURE_NO_WARNINGS)
else()
    target_compile_options(vantorel_options INTERFACE "$<$<COMPILE_LANGUAGE:C,CXX>:-Wall;-Wextra;-pedantic>")
endif()

if(WIN32)
    # Keep <windows.h> lean and free of the min/max macros; the "A" functions are used throughout.
    target_compile_definitions(vantorel_options INTERFACE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
    if(MINGW)
        # A clean Windows has no MinGW runtime DLLs, so everything is linked in.
        add_link_options(-static -static-libgcc -static-libstdc++)
        # Windows XP x64 (5.2) is the oldest system the program starts on: the loader refuses an
        # image whose header asks for a later subsystem. GNU ld writes 5.2 by default, lld 6.0.
        add_link_options(-Wl,--major-subsystem-version,5,--minor-subsystem-version,2)
    endif()
endif()

if(VANTOREL_SANITIZE)
    set(VANTOREL_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
                                 -fno-omit-frame-pointer)
    target_compile_options(vantorel_options INTERFACE ${VANTOREL_SANITIZER_FLAGS})
    target_link_options(vantorel_options INTERFACE ${VANTOREL_SANITIZER_FLAGS})
endif()

if(VANTOREL_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "The fuzz targets need clang (libFuzzer); use the 'fuzz' preset.")
    endif()
    set(VANTOREL_FUZZ_FLAGS -fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all
                            -fno-omit-frame-pointer)
    target_compile_options(vantorel_options INTERFACE ${VANTOREL_FUZZ_FLAGS})
    target_link_options(vantorel_options INTERFACE -fsanitize=address,undefined)
endif()
