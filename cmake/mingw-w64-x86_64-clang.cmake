# Cross toolchain: Windows x86-64 programs built on Linux by Clang, LLVM's linker (lld) and LLVM's
# resource compiler, against the MinGW-w64 headers, import libraries, GCC runtime and libstdc++ of
# the GCC cross toolchain (posix threads model), so that only the compiler, linker and resource
# compiler differ from the GCC build.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VANTOREL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${VANTOREL_MINGW_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${VANTOREL_MINGW_TRIPLE})
# Without a sysroot Clang derives one from the GCC driver's folder (/usr) and searches the host's
# /usr/include as well.
set(CMAKE_SYSROOT /usr/${VANTOREL_MINGW_TRIPLE})

# Clang does not take Debian's GCC folder name ("12-posix") for a version, so it finds neither
# libstdc++'s headers nor the GCC runtime by itself: the GCC cross compiler says where they are.
execute_process(COMMAND ${VANTOREL_MINGW_TRIPLE}-g++-posix -print-libgcc-file-name
                OUTPUT_VARIABLE VANTOREL_MINGW_LIBGCC
                OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE VANTOREL_MINGW_GCC_RESULT)
if(NOT VANTOREL_MINGW_GCC_RESULT EQUAL 0 OR NOT EXISTS "${VANTOREL_MINGW_LIBGCC}")
    message(FATAL_ERROR "The Clang cross build takes libstdc++ and the GCC runtime from "
                        "${VANTOREL_MINGW_TRIPLE}-g++-posix (g++-mingw-w64-x86-64-posix), which "
                        "did not name its libgcc.a.")
endif()
get_filename_component(VANTOREL_MINGW_GCC_DIR ${VANTOREL_MINGW_LIBGCC} DIRECTORY)
set(VANTOREL_MINGW_CXX_HEADERS ${VANTOREL_MINGW_GCC_DIR}/include/c++)
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES
    ${VANTOREL_MINGW_CXX_HEADERS} ${VANTOREL_MINGW_CXX_HEADERS}/${VANTOREL_MINGW_TRIPLE}
    ${VANTOREL_MINGW_CXX_HEADERS}/backward)
# -pthread: libstdc++ of the posix threads model runs on winpthreads, which GCC's driver links
# by itself and Clang's only when asked.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -L${VANTOREL_MINGW_GCC_DIR} -pthread")

# LLVM's windres-compatible front end of llvm-rc; Debian ships it beside clang, not on the PATH.
get_filename_component(VANTOREL_CLANG_PATH ${CMAKE_CXX_COMPILER} PROGRAM)
get_filename_component(VANTOREL_CLANG_DIR ${VANTOREL_CLANG_PATH} REALPATH)
get_filename_component(VANTOREL_CLANG_DIR ${VANTOREL_CLANG_DIR} DIRECTORY)
find_program(CMAKE_RC_COMPILER NAMES llvm-windres HINTS ${VANTOREL_CLANG_DIR} REQUIRED)
set(CMAKE_RC_FLAGS_INIT "--target=${VANTOREL_MINGW_TRIPLE}")

set(CMAKE_FIND_ROOT_PATH /usr/${VANTOREL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
