# cpack runs this after its ZIP generator, before it copies the zip out. The zip it made is
# replaced by one that takes nothing from the machine, the build folder or the time of the build
# (tools/package-zip.py: sorted entries, fixed times and permissions, a SHA256SUMS inside), and
# the zip's own checksum is written beside it, as "NAME.zip.sha256", for `sha256sum -c`.
#
# The entries' time is SOURCE_DATE_EPOCH when set, otherwise the time of the commit the sources
# are checked out at, when the source folder is the top of a git work tree of its own
# (cmake/SourceCommit.cmake); otherwise SOURCE_DATE_EPOCH is needed. The output says which.

list(LENGTH CPACK_PACKAGE_FILES package_count)
if(NOT package_count EQUAL 1)
    message(FATAL_ERROR "Expected one zip from cpack, got: ${CPACK_PACKAGE_FILES}")
endif()
set(zip ${CPACK_PACKAGE_FILES})
get_filename_component(zip_name ${zip} NAME)
set(zip_sum_file ${CPACK_PACKAGE_DIRECTORY}/${zip_name}.sha256)

# cpack reports a failed script but still copies out the zip it made: without it, and without an
# older checksum, nothing is left that looks like the package.
file(REMOVE ${zip_sum_file})
function(fail)
    file(REMOVE ${zip})
    message(FATAL_ERROR ${ARGV})
endfunction()

if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
    if(NOT epoch MATCHES "^[0-9]+$")
        fail("SOURCE_DATE_EPOCH is not a number of seconds: \"${epoch}\"")
    endif()
    set(time_source "SOURCE_DATE_EPOCH")
else()
    include(${CPACK_VANTOREL_SOURCE_DIR}/cmake/SourceCommit.cmake)
    vantorel_source_commit(${CPACK_VANTOREL_SOURCE_DIR} commit epoch reason)
    if(commit STREQUAL "")
        fail("No commit time for the zip's entries (${reason}): the zip needs SOURCE_DATE_EPOCH, "
             "in seconds since 1970.")
    endif()
    set(time_source "the time of commit ${commit}")
endif()
message(STATUS "Zip entries dated ${epoch} (seconds since 1970): ${time_source}")

execute_process(COMMAND ${CPACK_VANTOREL_PYTHON} ${CPACK_VANTOREL_SOURCE_DIR}/tools/package-zip.py
                        --time ${epoch} ${CPACK_TEMPORARY_DIRECTORY} ${zip}
                RESULT_VARIABLE zip_result)
if(NOT zip_result EQUAL 0)
    fail("tools/package-zip.py failed (${zip_result})")
endif()

file(SHA256 ${zip} zip_sum)
file(WRITE ${zip_sum_file} "${zip_sum}  ${zip_name}\n")
