# The same sources build the same program whatever folder they are built in and whenever: anyone
# can rebuild a shipped zip from its commit and compare the bytes.
#
# Paths: the compilers write the source and build folders into debug information (and into every
# __FILE__). They are written relative instead: the source folder as ".", the build folder as
# "build". The build folder is named last because it may lie inside the source folder, and the
# compilers try the last mapping first. gdb finds the sources when started from the source folder.
#
# Time: the MinGW linker writes the time of the link into the PE header unless told not to; the
# header then carries 0. The resource compiler writes no time of its own.
#
# Only the Windows builds, which make the zip: the host and fuzz builds keep whole paths in the
# sanitizers' reports.
if(NOT WIN32 OR MSVC)
    return()
endif()

set(VANTOREL_PREFIX_MAPS -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                         -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
target_compile_options(vantorel_options INTERFACE
                       "$<$<COMPILE_LANGUAGE:C,CXX>:${VANTOREL_PREFIX_MAPS}>")

if(MINGW)
    include(CheckLinkerFlag)
    check_linker_flag(CXX "LINKER:--no-insert-timestamp" VANTOREL_LINKER_NO_TIMESTAMP)
    if(VANTOREL_LINKER_NO_TIMESTAMP)
        add_link_options(LINKER:--no-insert-timestamp)
    else()
        message(WARNING "The linker cannot leave the time out of the PE header: the build tree's "
                        "programs from different times differ (the installed copy has none).")
    endif()
endif()
