# The two steps around the tests that keep the temporary folders clean (every test has
# its own, ROOT/<test>/tmp, given as TMPDIR):
#   cmake -DSTEP=empty -DROOT=<testenv> -P TestTempFolders.cmake   before the tests
#   cmake -DSTEP=check -DROOT=<testenv> -P TestTempFolders.cmake   after them
# "empty" clears what an interrupted run left; "check" lists every file or folder a test
# left behind, clears it and fails when there was any.

file(GLOB folders LIST_DIRECTORIES true ${ROOT}/*/tmp)
set(left_behind "")
foreach(folder IN LISTS folders)
    # "*" matches hidden names too, never "." or "..".
    file(GLOB entries LIST_DIRECTORIES true ${folder}/*)
    foreach(entry IN LISTS entries)
        if(STEP STREQUAL "check")
            file(RELATIVE_PATH shown ${ROOT} ${entry})
            list(APPEND left_behind ${shown})
        endif()
        file(REMOVE_RECURSE ${entry})
    endforeach()
endforeach()

if(left_behind)
    list(JOIN left_behind "\n  " listed)
    message(FATAL_ERROR "Tests left these in their temporary folders (<test>/tmp):\n  ${listed}")
endif()
