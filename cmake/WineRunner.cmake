# Windows test programs run under Wine on Linux. The runner script generated here is CTest's
# emulator: it selects the build tree's private Wine prefix and, when no display is given, a
# virtual display of its own.
find_program(VANTOREL_WINE wine REQUIRED)
set(VANTOREL_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH "Private Wine prefix of this build tree")
set(VANTOREL_WINE_RUNNER ${CMAKE_BINARY_DIR}/wine-run)
# The runner learns a test program's exit code through this launcher (tools/wine-launch).
set(VANTOREL_WINE_LAUNCHER ${CMAKE_BINARY_DIR}/wine-launch.exe)
configure_file(${PROJECT_SOURCE_DIR}/tools/wine-run.in ${VANTOREL_WINE_RUNNER}
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE
               @ONLY)
# Test programs always write to standard output as they start, so the runner may tell a program that
# Wine failed to start from one that failed.
set(CMAKE_CROSSCOMPILING_EMULATOR ${VANTOREL_WINE_RUNNER} --again-if-unstarted)
