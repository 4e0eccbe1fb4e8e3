# The commit the sources are checked out at, for the zip's entry times. Its time counts only when
# the source folder is the top of a git work tree of its own: git finds any repository around a
# folder, and a copy of the sources unpacked inside another one (a home folder kept in git) must
# not take that repository's time.
#
# vantorel_source_commit(SOURCE_DIR COMMIT TIME REASON) sets COMMIT to the commit's hash and TIME
# to its commit time in seconds since 1970, or both to "" and REASON to why there is none.
function(vantorel_source_commit source_dir commit_var time_var reason_var)
    set(${commit_var} "" PARENT_SCOPE)
    set(${time_var} "" PARENT_SCOPE)
    find_program(VANTOREL_GIT git)
    if(NOT VANTOREL_GIT)
        set(${reason_var} "git is missing" PARENT_SCOPE)
        return()
    endif()
    execute_process(COMMAND ${VANTOREL_GIT} rev-parse --show-toplevel
                    WORKING_DIRECTORY ${source_dir}
                    OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE result ERROR_QUIET)
    if(NOT result EQUAL 0 OR top STREQUAL "")
        set(${reason_var} "${source_dir} is not in a git work tree" PARENT_SCOPE)
        return()
    endif()
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${source_dir}" source)
    if(NOT top STREQUAL source)
        set(${reason_var} "${source_dir} lies inside the git work tree ${top}, not at its top"
            PARENT_SCOPE)
        return()
    endif()
    execute_process(COMMAND ${VANTOREL_GIT} log -1 "--format=%H %ct"
                    WORKING_DIRECTORY ${source_dir}
                    OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE result ERROR_QUIET)
    if(NOT result EQUAL 0 OR NOT head MATCHES "^([0-9a-f]+) ([0-9]+)$")
        set(${reason_var} "the git work tree ${source_dir} has no commit" PARENT_SCOPE)
        return()
    endif()
    set(${commit_var} ${CMAKE_MATCH_1} PARENT_SCOPE)
    set(${time_var} ${CMAKE_MATCH_2} PARENT_SCOPE)
endfunction()
