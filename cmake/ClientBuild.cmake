# Shared build rules: warnings, sanitizers and the helpers every folder uses.

# The compiler cache sees paths relative to the checkout (base directory) and does not
# hash the working folder, so a clone in another folder reuses what any clone compiled.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(launcher ${CMAKE_COMMAND} -E env
        CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

# Each target compiles its sources in batches (unity build): the headers every file of a
# folder shares are parsed once a batch instead of once a file, which halves the build.
# Names with internal linkage are therefore unique within a folder. The batches are our
# own (cmake/ClientUnity.cmake), made once every target exists.
option(CLIENT_UNITY "Compile each target's sources in batches (unity build)" ON)
include(${CMAKE_CURRENT_LIST_DIR}/ClientUnity.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ClientRuntime.cmake)

# mold links the large instrumented test programs several times faster than ld.bfd.
find_program(CLIENT_MOLD mold)
if(CLIENT_MOLD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_link_options(-fuse-ld=mold)
endif()

# client_pack_relocations(<target>)
# A program's relative relocations (one per pointer in its tables: vtables, type
# information, function tables; about 24,000 in the client) go into a packed table
# (DT_RELR, which the C library's loader reads since 2.36): before main the loader reads
# about 10 KB instead of 1.1 MB. mold 1.10 writes the packed table without the C library
# version the loader asks for beside it, so such a program is linked with ld.bfd, which
# writes both; a tool chain that cannot keeps the plain table.
include(CheckLinkerFlag)
function(client_pack_relocations target)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        return()
    endif()
    set(CMAKE_REQUIRED_LINK_OPTIONS -fuse-ld=bfd)
    check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" CLIENT_PACK_RELATIVE_RELOCS)
    if(CLIENT_PACK_RELATIVE_RELOCS)
        target_link_options(${target} PRIVATE -fuse-ld=bfd LINKER:-z,pack-relative-relocs)
    endif()
endfunction()

set(CLIENT_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers)
if(CLIENT_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A unity source includes the .cpp files, so g++ takes a test fixture in an anonymous
    # namespace for a type shared through a header; it is still one translation unit.
    list(APPEND CLIENT_WARNINGS -Wno-subobject-linkage)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Every window gives Create the parameters of its own kind, hiding the base's forms on
    # purpose; overrides are marked `override`, which catches a signature that was meant
    # to replace the base's.
    list(APPEND CLIENT_WARNINGS -Wno-overloaded-virtual)
    # Classes keep the fields their records carry before any code reads them; g++ has no
    # such warning, so only the clang (fuzz) build would stop on them.
    list(APPEND CLIENT_WARNINGS -Wno-unused-private-field)
endif()

# Fuzz builds instrument every library for coverage, not only the fuzz entry points.
if(CLIENT_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(CLIENT_SANITIZE)
    # g++ 12 reports false bounds in instrumented code (vector growth after a size
    # computed from data); the uninstrumented builds keep these warnings.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        list(APPEND CLIENT_WARNINGS -Wno-stringop-overflow -Wno-array-bounds)
    endif()
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# g++ 12's optimiser reports out-of-bounds, overlapping and null copies inside inlined
# standard-library code that cannot happen (vector and string growth from the small
# constant-size byte fixtures the tests build; copies guarded by their size). Which test
# file a report lands in follows the inliner, not the code: it moves with unity batches
# and with every shared fixture helper, so per-file switches do not hold. The libraries
# and the program build clean with these warnings on; only the test programs of an
# optimised, uninstrumented g++ 12 build drop them (the instrumented build already drops
# the two bounds warnings everywhere, above).
set(CLIENT_TEST_FALSE_POSITIVES)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13
   AND NOT CLIENT_SANITIZE AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    set(CLIENT_TEST_FALSE_POSITIVES -Wno-array-bounds -Wno-stringop-overflow
        -Wno-stringop-overread -Wno-restrict -Wno-nonnull)
endif()

# Extra compiler flags for the test programs' own code (not the libraries they test).
# `make test` gives -O0: the instrumented test files, each a long list of expanded test
# macros, compile well over twice as fast unoptimised, while the code under test keeps
# the build's optimisation and so its speed.
set(CLIENT_TEST_CODE_FLAGS "" CACHE STRING "Extra compiler flags for test programs' own code")
separate_arguments(CLIENT_TEST_CODE_OPTIONS UNIX_COMMAND "${CLIENT_TEST_CODE_FLAGS}")

# The environment every test runs in: headless drivers, sanitizer options and private
# folders for everything the program may write (nothing lands in the real home), with a
# temporary folder of its own (TMPDIR). Called after add_test(${name}): the test joins
# the fixture that empties every test's temporary folder before the tests and fails when
# a test left anything in it after them (cmake/TestTempFolders.cmake).
function(client_test_env out name)
    set(root ${PROJECT_BINARY_DIR}/testenv/${name})
    foreach(dir home data cache docs runtime tmp)
        file(MAKE_DIRECTORY ${root}/${dir})
    endforeach()
    file(CHMOD ${root}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    get_property(tmp_checks GLOBAL PROPERTY CLIENT_TEST_TMP_CHECKS)
    if(NOT tmp_checks)
        set_property(GLOBAL PROPERTY CLIENT_TEST_TMP_CHECKS ON)
        foreach(step empty check)
            add_test(NAME test_tmp_${step} COMMAND ${CMAKE_COMMAND} -DSTEP=${step}
                     -DROOT=${PROJECT_BINARY_DIR}/testenv
                     -P ${PROJECT_SOURCE_DIR}/cmake/TestTempFolders.cmake)
        endforeach()
        set_tests_properties(test_tmp_empty PROPERTIES FIXTURES_SETUP client_test_tmp)
        set_tests_properties(test_tmp_check PROPERTIES FIXTURES_CLEANUP client_test_tmp)
    endif()
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED client_test_tmp)
    set(${out}
        SDL_VIDEODRIVER=offscreen
        SDL_AUDIODRIVER=dummy
        ALSOFT_DRIVERS=null
        TMPDIR=${root}/tmp
        HOME=${root}/home
        XDG_DATA_HOME=${root}/data
        XDG_CACHE_HOME=${root}/cache
        XDG_DOCUMENTS_DIR=${root}/docs
        XDG_RUNTIME_DIR=${root}/runtime
        CLIENT_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data
        CLIENT_FUZZ_CORPUS=${PROJECT_SOURCE_DIR}/fuzz/corpus
        # Allocation stacks are taken with the frame-pointer unwinder (our code keeps frame
        # pointers): the full unwinder made the tests several times slower. A program whose
        # leak suppressions need frames inside system libraries asks for it in its ENV.
        ASAN_OPTIONS=detect_leaks=1
        LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
        PARENT_SCOPE)
endfunction()

# Every .cpp file of the calling folder (not of its sub-folders), so that adding a class
# needs no build-file edit.
function(client_folder_sources out)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(SORT sources)
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# client_library(<name> DEPS <targets...>)
# One static library per source folder (in the test build linked into one shared library
# for the programs, cmake/ClientRuntime.cmake), made of every .cpp file in it; includes are
# written from the repository root ("engine/core/NiNode.h").
function(client_library name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    client_folder_sources(sources)
    add_library(${name} STATIC ${sources})
    client_runtime_register(${name})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${CLIENT_WARNINGS})
    if(ARG_DEPS)
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    endif()
endfunction()

# client_test_support(<name> SOURCES <files...> DEPS <targets...>)
# Test helpers that several test programs share, compiled once into a static library.
function(client_test_support name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${CLIENT_WARNINGS} ${CLIENT_TEST_FALSE_POSITIVES}
        ${CLIENT_TEST_CODE_OPTIONS})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} GTest::gtest GTest::gmock)
endfunction()

# client_test(<name> DEPS <targets...> [ENV <VAR=value...>] [EXCLUDE <files...>])
# One GoogleTest executable per tested folder (every .cpp file in it but those excluded,
# which a support library holds), run by CTest.
function(client_test name)
    cmake_parse_arguments(ARG "" "" "DEPS;ENV;EXCLUDE" ${ARGN})
    client_folder_sources(sources)
    foreach(file ${ARG_EXCLUDE})
        list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endforeach()
    add_executable(${name} ${sources})
    target_compile_options(${name} PRIVATE ${CLIENT_WARNINGS} ${CLIENT_TEST_FALSE_POSITIVES}
        ${CLIENT_TEST_CODE_OPTIONS})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
    add_test(NAME ${name} COMMAND ${name})
    client_test_env(env ${name})
    list(APPEND env ${ARG_ENV})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
endfunction()

# client_fuzz(<name> SOURCES <files...> DEPS <targets...>)
# A libFuzzer entry point. With CLIENT_FUZZ it links libFuzzer; otherwise a small driver
# replays every file of fuzz/corpus/<name> through it, and CTest runs that replay.
function(client_fuzz name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    set(target fuzz_${name})
    if(CLIENT_FUZZ)
        add_executable(${target} ${ARG_SOURCES})
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
        target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    else()
        # The replay driver is compiled once, in fuzz/CMakeLists.txt.
        add_executable(${target} ${ARG_SOURCES})
        target_link_libraries(${target} PRIVATE fuzz_replay)
        add_test(NAME ${target} COMMAND ${target} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
        client_test_env(env ${target})
        set_tests_properties(${target} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
    endif()
    target_compile_options(${target} PRIVATE ${CLIENT_WARNINGS})
    target_link_libraries(${target} PRIVATE ${ARG_DEPS})
endfunction()

# client_bench(<name> DEPS <targets...> [ENV <VAR=value...>])
# One Google Benchmark executable per folder of bench/ (every .cpp file in it).
function(client_bench name)
    cmake_parse_arguments(ARG "" "" "DEPS;ENV" ${ARGN})
    client_folder_sources(sources)
    add_executable(bench_${name} ${sources})
    target_compile_options(bench_${name} PRIVATE ${CLIENT_WARNINGS})
    target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
    # In the test configuration every benchmark also runs once, briefly, as a test: what it
    # measures is not judged there (the instrumented build is slow), but it must run clean
    # under the sanitizers. CLIENT_BENCH_BRIEF shortens the few fixed-length measurements.
    if(CLIENT_TESTS)
        add_test(NAME bench_${name} COMMAND bench_${name} --benchmark_min_time=0.01)
        client_test_env(env bench_${name})
        list(APPEND env CLIENT_BENCH_BRIEF=1 ${ARG_ENV})
        set_tests_properties(bench_${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600 LABELS bench)
    endif()
endfunction()
