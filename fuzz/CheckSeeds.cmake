# The seeds fuzz_seed_writer makes must be the ones in the corpus: a change to a writer or
# to the demo data that changes their bytes has to bring the corpus along (fuzz/README.md).
#   cmake -DWRITER=<fuzz_seed_writer> -DCORPUS=<fuzz/corpus> -DOUT=<scratch folder> -P CheckSeeds.cmake
# The writer writes into an empty scratch folder; every file it made is compared with the
# corpus file of the same name.

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${WRITER} ${OUT} RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    file(REMOVE_RECURSE ${OUT})
    message(FATAL_ERROR "${WRITER} failed: ${result}")
endif()
file(GLOB_RECURSE written RELATIVE ${OUT} ${OUT}/*)
set(stale "")
foreach(name IN LISTS written)
    if(NOT EXISTS ${CORPUS}/${name})
        list(APPEND stale "${name} (missing)")
        continue()
    endif()
    # Compared here, not by a `cmake -E compare_files` process a seed (hundreds of starts).
    file(SHA256 ${OUT}/${name} made)
    file(SHA256 ${CORPUS}/${name} kept)
    if(NOT made STREQUAL kept)
        list(APPEND stale ${name})
    endif()
endforeach()
file(REMOVE_RECURSE ${OUT})
list(LENGTH written count)
if(count EQUAL 0)
    message(FATAL_ERROR "${WRITER} wrote no seeds")
endif()
if(stale)
    list(JOIN stale "\n  " listed)
    message(FATAL_ERROR "Stale seeds; run `fuzz_seed_writer fuzz/corpus` and commit:\n  ${listed}")
endif()
