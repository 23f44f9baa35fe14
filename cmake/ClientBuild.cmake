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
# Names with internal linkage (anonymous namespaces, static functions, constants) must
# therefore be unique within a folder: two files' constants of one name compile apart but
# clash once a batch holds both, which a file added before them can bring about. The
# batches are our own (cmake/ClientUnity.cmake), made once every target exists.
option(CLIENT_UNITY "Compile each target's sources in batches (unity build)" ON)
include(${CMAKE_CURRENT_LIST_DIR}/ClientUnity.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ClientRuntime.cmake)

# mold links the large instrumented test programs several times faster than ld.bfd.
find_program(CLIENT_MOLD mold)
if(CLIENT_MOLD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_link_options(-fuse-ld=mold)
endif()

# Static libraries are thin archives: they list their objects instead of holding copies
# (the sanitizer build's objects come to about 350 MB, written a second time into the
# archives at every build). Every linker of the tool chain reads them; the archives are
# only the build's own link inputs, never installed. ar writes the symbol index itself,
# so the separate ranlib pass, which read every object again, is left out: together the
# archive steps of the test build take about half the time (81 to 45 CPU-s).
foreach(language C CXX)
    set(CMAKE_${language}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${language}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${language}_ARCHIVE_FINISH "")
endforeach()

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

# Warnings stop the build only in the configuration CI builds (`make test` turns this on):
# the optimiser's and other compilers' warnings differ from build to build, and an
# optimised, benchmark or fuzz build that CI never sees must not fail on one of them.
option(CLIENT_WERROR "Treat warnings as errors (the test configuration)" OFF)
if(CLIENT_WERROR)
    set(CLIENT_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers)
else()
    set(CLIENT_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)
endif()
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
    # The tests silence g++ 12's false bounds reports line by line with warning names only
    # g++ knows; clang ignores those names.
    list(APPEND CLIENT_WARNINGS -Wno-unknown-warning-option)
endif()

# Fuzz builds instrument every library for coverage, not only the fuzz entry points.
if(CLIENT_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Checks of -fsanitize=undefined the build leaves out (a comma-separated list). The test
# build (`make test`) leaves out the three that test every memory access, which cost the
# instrumented libraries over a quarter of their compile time (and the tests a twentieth
# of their run time), where AddressSanitizer or the machine already stops the fault:
#   null              a null pointer dereferenced: the access faults, and AddressSanitizer's
#                     handler reports it with its stack;
#   pointer-overflow  pointer arithmetic that wraps: the access through the wrapped pointer
#                     is what AddressSanitizer reports;
#   alignment         a load or store at an address its type does not align: x86-64 makes
#                     it, and the readers of outside bytes take fields byte by byte
#                     (data/ByteFields.h).
# Every other check stays (signed overflow, shifts, bounds, bool and enum values, missing
# returns, null arguments to the C library, dynamic types through vptr). The fuzz build
# keeps them all.
set(CLIENT_SANITIZE_OMIT "" CACHE STRING "Checks of -fsanitize=undefined left out (comma-separated)")
if(CLIENT_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    if(CLIENT_SANITIZE_OMIT)
        add_compile_options(-fno-sanitize=${CLIENT_SANITIZE_OMIT})
    endif()
    add_link_options(-fsanitize=address,undefined)
endif()

# Extra compiler flags for the test programs' own code (not the libraries they test): the
# tests, the corpus replays' entry points and, in the test build, the benchmarks run as
# tests. `make test` gives -O0 (the instrumented test files, each a long list of expanded
# test macros, compile well over twice as fast unoptimised, while the code under test
# keeps the build's optimisation and so its speed) and keeps AddressSanitizer's heap
# checks there but not the undefined-behaviour checks nor the checks of variables used
# past their scope, which together cost that code half its compile time. The libraries
# keep every check.
set(CLIENT_TEST_CODE_FLAGS "" CACHE STRING "Extra compiler flags for test programs' own code")
separate_arguments(CLIENT_TEST_CODE_OPTIONS UNIX_COMMAND "${CLIENT_TEST_CODE_FLAGS}")

# The test programs' own code (tests, corpus replays and, in the test build, benchmarks)
# parses one precompiled header: GoogleTest and the standard headers most files use, which
# are most of what an unoptimised test unit parses (about a fifth of its compile time).
# One header serves every such target (they share their compile flags); g++ refuses a
# header made with other flags (-Winvalid-pch, an error where warnings are). The list
# names system headers only, so the header the build writes holds no path of the checkout
# and the compiler cache shares it, and what uses it, between clones. The libraries do
# not use it: at -O1 with every check their time goes to code generation, and their
# missing includes must show (the clang pass of .ci/check-configs compiles them without).
# clang builds (make fuzz) keep plain units: clang refuses a header made without the
# fuzzer's instrumentation.
option(CLIENT_PCH "Precompiled header for the test programs' own code (g++ only)" ON)
set(CLIENT_TEST_PCH_HEADERS <gtest/gtest.h> <algorithm> <array> <atomic> <chrono> <cmath>
    <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <deque> <filesystem> <fstream>
    <functional> <list> <map> <memory> <mutex> <optional> <set> <span> <string>
    <string_view> <utility> <vector>)
function(client_test_pch target)
    if(NOT CLIENT_PCH OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR NOT CLIENT_TEST_CODE_FLAGS)
        return()
    endif()
    if(NOT TARGET client_test_pch)
        set(source ${PROJECT_BINARY_DIR}/client_test_pch.cpp)
        file(CONFIGURE OUTPUT ${source} CONTENT "// Makes the test code's precompiled header (cmake/ClientBuild.cmake).\n")
        add_library(client_test_pch OBJECT ${source})
        target_compile_options(client_test_pch PRIVATE ${CLIENT_WARNINGS} ${CLIENT_TEST_CODE_OPTIONS})
        # GoogleTest's configuration macros (the first user is a test, whose folder finds
        # GoogleTest): every user of the header is compiled with them, programs that do not
        # link GoogleTest too, since the header includes it.
        if(NOT TARGET GTest::gtest)
            message(FATAL_ERROR "client_test_pch: GoogleTest is not found where the header is made")
        endif()
        set(options "")
        foreach(property INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_OPTIONS)
            get_target_property(values GTest::gtest ${property})
            if(values AND property STREQUAL "INTERFACE_COMPILE_DEFINITIONS")
                list(TRANSFORM values PREPEND "-D")
            endif()
            if(values)
                list(APPEND options ${values})
            endif()
        endforeach()
        set_property(GLOBAL PROPERTY CLIENT_TEST_PCH_OPTIONS "${options}")
        target_compile_options(client_test_pch PRIVATE ${options})
        target_include_directories(client_test_pch PRIVATE
            $<TARGET_PROPERTY:GTest::gtest,INTERFACE_INCLUDE_DIRECTORIES>)
        target_precompile_headers(client_test_pch PRIVATE ${CLIENT_TEST_PCH_HEADERS})
    endif()
    target_precompile_headers(${target} REUSE_FROM client_test_pch)
    get_property(options GLOBAL PROPERTY CLIENT_TEST_PCH_OPTIONS)
    target_compile_options(${target} PRIVATE ${options})
    # The written environment tables include nothing.
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
        if(source MATCHES "_environment\\.cpp$")
            set_source_files_properties(${source} TARGET_DIRECTORY ${target}
                PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
    endforeach()
endfunction()

# The environment every test, benchmark and corpus replay runs in: headless drivers, the
# sanitizers' options, the checkout's folders the tests read, and the folder below which
# each run of the program makes its own (tests/support/TestRun.h: HOME, the XDG user
# folders and TMPDIR point into it, and its temporary folder must be empty again at the
# end). CTest gives these to the program, and the program has them built in
# (client_test_builtin_env), so it runs the same when started by hand.
function(client_test_env out name)
    set(${out}
        SDL_VIDEODRIVER=offscreen
        SDL_AUDIODRIVER=dummy
        ALSOFT_DRIVERS=null
        CLIENT_TEST_ROOT=${PROJECT_BINARY_DIR}/testenv/${name}
        # The OpenGL driver's compiled programs are kept across runs and programs (the
        # driver's cache is made for processes side by side), not in each run's own
        # cache folder: every CTest entry would compile them again.
        MESA_SHADER_CACHE_DIR=${PROJECT_BINARY_DIR}/testenv/mesa-shader-cache
        CLIENT_FUZZ_CORPUS=${PROJECT_SOURCE_DIR}/fuzz/corpus
        # The demo data tree as the build wrote it (client_demo_tree below).
        CLIENT_DEMO_TREE=${PROJECT_BINARY_DIR}/testenv/demodata
        # Allocation stacks are taken with the frame-pointer unwinder (our code keeps frame
        # pointers): the full unwinder made the tests several times slower. A program whose
        # leak suppressions need frames inside system libraries asks for it in its ENV.
        # Freed memory is kept by the allocator, not handed back to the system every few
        # seconds (handing back and touching it again cost the longer tests a sixth of
        # their time in page faults; what the checks find is the same).
        ASAN_OPTIONS=detect_leaks=1:allocator_release_to_os_interval_ms=-1
        LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
        PARENT_SCOPE)
endfunction()

# The demo data tree, written into the build folder by the demodata program whenever that
# program was linked again (any library it uses changed), and its completion mark beside
# it. Building the tree costs several seconds of an instrumented program: the tests and
# benchmarks that start from it read it (tests/support/DemoDataCopy.h) instead of building
# it in every process. Every test and benchmark program depends on it.
function(client_demo_tree target)
    if(NOT TARGET client_demo_tree)
        set(tree ${PROJECT_BINARY_DIR}/testenv/demodata)
        add_custom_command(OUTPUT ${tree}.complete
            COMMAND ${CMAKE_COMMAND} -E rm -rf ${tree} ${tree}.complete
            COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:demodata> ${tree}
            COMMAND ${CMAKE_COMMAND} -E touch ${tree}.complete
            DEPENDS demodata
            COMMENT "Writing the demo data tree for the tests"
            VERBATIM)
        add_custom_target(client_demo_tree DEPENDS ${tree}.complete)
    endif()
    add_dependencies(${target} client_demo_tree)
endfunction()

# The private run (tests/support/TestRun.cpp) and the mains of the test and benchmark
# programs, each compiled once, where first needed (GoogleTest and Google Benchmark are
# found in the folders of their programs).
function(client_test_run_library kind)
    set(support ${PROJECT_SOURCE_DIR}/tests/support)
    if(NOT TARGET client_test_run)
        add_library(client_test_run STATIC ${support}/TestRun.cpp)
        target_include_directories(client_test_run PUBLIC ${PROJECT_SOURCE_DIR})
        target_compile_options(client_test_run PRIVATE ${CLIENT_WARNINGS})
        # Process ids come through the platform layer, as everywhere above it.
        target_link_libraries(client_test_run PUBLIC platform)
    endif()
    if(kind STREQUAL "test" AND NOT TARGET client_test_main)
        add_library(client_test_main STATIC ${support}/TestMain.cpp ${support}/EachTestForked.cpp)
        target_compile_options(client_test_main PRIVATE ${CLIENT_WARNINGS})
        target_link_libraries(client_test_main PUBLIC client_test_run GTest::gtest)
    elseif(kind STREQUAL "bench" AND NOT TARGET client_bench_main)
        add_library(client_bench_main STATIC ${support}/BenchMain.cpp)
        target_compile_options(client_bench_main PRIVATE ${CLIENT_WARNINGS})
        target_link_libraries(client_bench_main PUBLIC client_test_run benchmark::benchmark)
    endif()
endfunction()

# client_test_builtin_env(<target> <VAR=value...>)
# Builds the variables into the program: tests/support/TestRun.cpp gives each its value
# where the caller has not set it (the programs it starts inherit them), and the
# sanitizers take their options' values (the environment's still win), so a program
# started by hand, from any folder, runs as CTest runs it. Of a variable given twice the
# last value holds, as in CTest. Values may use generator expressions ($<TARGET_FILE:...>).
function(client_test_builtin_env target)
    set(names)
    foreach(entry IN LISTS ARGN)
        string(FIND "${entry}" "=" equals)
        if(equals LESS 1)
            message(FATAL_ERROR "${target}: \"${entry}\" is not VAR=value")
        endif()
        string(SUBSTRING "${entry}" 0 ${equals} name)
        math(EXPR start "${equals} + 1")
        string(SUBSTRING "${entry}" ${start} -1 value)
        string(REPLACE "\\" "\\\\" value "${value}")
        string(REPLACE "\"" "\\\"" value "${value}")
        list(REMOVE_ITEM names ${name})
        list(APPEND names ${name})
        set(value_${name} "${value}")
    endforeach()
    set(table "")
    set(hooks "")
    foreach(name IN LISTS names)
        # The sanitizers read their options before the program runs: the program names
        # them in their hooks, and also in the environment, for the programs it starts.
        if(name MATCHES "^(ASAN|LSAN|UBSAN)_OPTIONS$")
            string(TOLOWER ${CMAKE_MATCH_1} sanitizer)
            string(APPEND hooks "extern \"C\" __attribute__((visibility(\"default\"), used)) const char* "
                "__${sanitizer}_default_options() {\n    return \"${value_${name}}\";\n}\n")
        endif()
        string(APPEND table "    {\"${name}\", \"${value_${name}}\"},\n")
    endforeach()
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cpp)
    file(GENERATE OUTPUT ${file} CONTENT
"// The test environment of ${target}, written by the build (client_test_builtin_env).
#include \"tests/support/TestRun.h\"

namespace client_test {
const EnvironmentDefault kEnvironmentDefaults[] = {
${table}    {nullptr, nullptr},
};
} // namespace client_test

${hooks}")
    target_sources(${target} PRIVATE ${file})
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
    target_compile_options(${name} PRIVATE ${CLIENT_WARNINGS} ${CLIENT_TEST_CODE_OPTIONS})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} GTest::gtest GTest::gmock)
    client_test_pch(${name})
endfunction()

# client_test(<name> DEPS <targets...> [ENV <VAR=value...>] [EXCLUDE <files...>]
#             [TESTS_PER_ENTRY <count>] [EACH_FORKED] [KEEP_GL_DRIVER] [FAMILIES <suites...>])
# One GoogleTest executable per tested folder (every .cpp file in it but those excluded,
# which a support library holds), run by CTest. Its own variables go in ENV (they are
# built into the program too, see client_test_builtin_env), not in a later
# set_property(TEST ...): a program may be run as several CTest entries.
#
# So that no CTest entry runs long, a program is split into entries by GoogleTest's
# sharding: entry i of n (named <name>/<i>) runs every n-th test. n follows the number of
# test cases in its sources, one entry for every TESTS_PER_ENTRY of them (default 200;
# programs whose cases each start a device, a server or the whole client take fewer), so
# a program that grows gains entries by itself. A program of one entry keeps its name.
#
# EACH_FORKED runs each test of an entry in a process forked from the started program
# (tests/support/EachTestForked.h): for tests that each start the whole client, which
# leaves process-wide state behind, several share an entry and one start of the program.
# Such an entry may run longer than one of plain tests (its limit grows with its tests).
#
# FAMILIES names test suites whose tests share what the first of them starts (the game
# screen's captures share one started game, tests/client/gl/GameScreenCapture.h): each
# such suite is one entry <name>/<suite> that runs all its tests in one process, the
# other tests are split into entries as above.
set(CLIENT_TESTS_PER_ENTRY 200)
function(client_test name)
    cmake_parse_arguments(ARG "KEEP_GL_DRIVER;EACH_FORKED" "TESTS_PER_ENTRY" "DEPS;ENV;EXCLUDE;FAMILIES" ${ARGN})
    client_folder_sources(sources)
    foreach(file ${ARG_EXCLUDE})
        list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endforeach()
    add_executable(${name} ${sources})
    # Programs whose tests open and close windows keep the OpenGL driver loaded from start
    # to end, as the program does (tests/support/KeepOpenGlDriverLoaded.cpp).
    if(ARG_KEEP_GL_DRIVER)
        target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/KeepOpenGlDriverLoaded.cpp)
    endif()
    target_compile_options(${name} PRIVATE ${CLIENT_WARNINGS} ${CLIENT_TEST_CODE_OPTIONS})
    client_test_env(env ${name})
    # The software OpenGL driver draws on the thread that asks (it starts a drawing thread
    # per processor otherwise): the tests run side by side as many as there are processors,
    # and handing each frame's tiles to other threads and waiting for them cost the capture
    # tests a sixth more processor time for the same pictures. The benchmarks keep the
    # driver's threads, whose frame times they measure.
    list(APPEND env LP_NUM_THREADS=0)
    list(APPEND env ${ARG_ENV})
    set(timeout 600)
    if(ARG_EACH_FORKED)
        list(APPEND env CLIENT_TEST_EACH_FORKED=1)
        if(ARG_TESTS_PER_ENTRY GREATER 3)
            math(EXPR timeout "${ARG_TESTS_PER_ENTRY} * 200")
        endif()
    endif()
    client_test_builtin_env(${name} ${env})
    client_test_run_library(test)
    client_demo_tree(${name})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} client_test_main GTest::gtest GTest::gmock)
    client_test_pch(${name})

    # The test cases written in the program's sources (parameterised ones count once), but
    # those of the families, which have entries of their own.
    set(cases 0)
    set(familyCases 0)
    foreach(source IN LISTS sources)
        file(STRINGS ${source} found REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST)\\(")
        list(LENGTH found count)
        math(EXPR cases "${cases} + ${count}")
        foreach(family IN LISTS ARG_FAMILIES)
            set(inFamily ${found})
            list(FILTER inFamily INCLUDE REGEX "\\([ \t]*${family}[ \t]*,")
            list(LENGTH inFamily count)
            math(EXPR familyCases "${familyCases} + ${count}")
        endforeach()
    endforeach()
    math(EXPR cases "${cases} - ${familyCases}")
    set(others "")
    # One process for the whole family, not one forked for each of its tests.
    set(familyEnv ${env})
    list(FILTER familyEnv EXCLUDE REGEX "^CLIENT_TEST_EACH_FORKED=")
    foreach(family IN LISTS ARG_FAMILIES)
        add_test(NAME ${name}/${family} COMMAND ${name} --gtest_filter=${family}.*)
        set_tests_properties(${name}/${family} PROPERTIES TIMEOUT 1800 ENVIRONMENT
            "${familyEnv};CLIENT_TEST_EACH_FORKED=0")
        list(APPEND others "${family}.*")
    endforeach()
    set(filter "")
    if(others)
        list(JOIN others ":" others)
        set(filter "--gtest_filter=-${others}")
    endif()
    set(perEntry ${CLIENT_TESTS_PER_ENTRY})
    if(ARG_TESTS_PER_ENTRY)
        set(perEntry ${ARG_TESTS_PER_ENTRY})
    endif()
    math(EXPR entries "(${cases} + ${perEntry} - 1) / ${perEntry}")
    if(entries LESS 2)
        add_test(NAME ${name} COMMAND ${name} ${filter})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${timeout})
        return()
    endif()
    foreach(index RANGE 1 ${entries})
        math(EXPR shard "${index} - 1")
        add_test(NAME ${name}/${index} COMMAND ${name} ${filter})
        set_tests_properties(${name}/${index} PROPERTIES TIMEOUT ${timeout} ENVIRONMENT
            "${env};GTEST_TOTAL_SHARDS=${entries};GTEST_SHARD_INDEX=${shard}")
    endforeach()
endfunction()

# client_fuzz(<name> SOURCES <files...> DEPS <targets...>)
# A libFuzzer entry point. With CLIENT_FUZZ it is a program of its own, linked with
# libFuzzer. Otherwise it joins the one corpus replay program, fuzz_replay (made in
# fuzz/CMakeLists.txt, which batches the targets' sources with client_fuzz_replay_batches
# once every target is named): one program instead of a program per target saves a link
# and a parse of the shared headers per target. CTest replays the corpora in groups of
# targets (see client_fuzz_replay_batches); `fuzz_replay <name>` replays one.
function(client_fuzz name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    set(target fuzz_${name})
    if(CLIENT_FUZZ)
        add_executable(${target} ${ARG_SOURCES})
        target_compile_options(${target} PRIVATE ${CLIENT_WARNINGS} -fsanitize=fuzzer)
        target_link_options(${target} PRIVATE -fsanitize=fuzzer)
        target_link_libraries(${target} PRIVATE ${ARG_DEPS})
        add_dependencies(fuzz_targets ${target})
        return()
    endif()
    set(sources)
    foreach(source IN LISTS ARG_SOURCES)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
        list(APPEND sources ${source})
    endforeach()
    set_property(GLOBAL APPEND PROPERTY CLIENT_FUZZ_REPLAY_TARGETS ${name})
    set_property(GLOBAL PROPERTY CLIENT_FUZZ_REPLAY_SOURCES_${name} ${sources})
    target_link_libraries(fuzz_replay PRIVATE ${ARG_DEPS})
endfunction()

# client_fuzz_replay_batches()
# The sources of every target named so far, compiled into fuzz_replay in batches of
# CLIENT_UNITY_BATCH_SIZE: each source is included with its entry points renamed after its
# target (fuzz/ReplayTargets.h), and a table of the entry points is written beside them.
#
# CTest replays the corpora in entries fuzz_replay/<i> of CLIENT_FUZZ_REPLAY_PER_ENTRY
# targets each, `fuzz_replay --each <names...>`: every target replays in a process forked
# from one start, the same as `fuzz_replay <name>` alone, since starting the instrumented
# program (its shared libraries' relocations, the sanitizers' set-up) cost more than most
# replays themselves (one entry a target: 125 starts of about 1.2-2 CPU-s each).
set(CLIENT_FUZZ_REPLAY_PER_ENTRY 16)
function(client_fuzz_replay_batches)
    get_property(names GLOBAL PROPERTY CLIENT_FUZZ_REPLAY_TARGETS)
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/replay)
    set(batches)
    set(text "")
    set(inBatch 0)
    set(declarations "")
    set(rows "")
    foreach(name IN LISTS names)
        get_property(sources GLOBAL PROPERTY CLIENT_FUZZ_REPLAY_SOURCES_${name})
        string(APPEND text "#define LLVMFuzzerInitialize ${name}_Initialize\n"
            "#define LLVMFuzzerTestOneInput ${name}_TestOneInput\n")
        foreach(source IN LISTS sources)
            file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
            string(APPEND text "#include \"${relative}\"\n")
        endforeach()
        string(APPEND text "#undef LLVMFuzzerInitialize\n#undef LLVMFuzzerTestOneInput\n")
        string(APPEND declarations
            "extern \"C\" int ${name}_Initialize(int* argc, char*** argv);\n"
            "extern \"C\" int ${name}_TestOneInput(const std::uint8_t* data, std::size_t size);\n")
        string(APPEND rows "    {\"${name}\", ${name}_Initialize, ${name}_TestOneInput},\n")
        math(EXPR inBatch "${inBatch} + 1")
        if(inBatch EQUAL CLIENT_UNITY_BATCH_SIZE)
            list(LENGTH batches index)
            file(CONFIGURE OUTPUT ${folder}/fuzz_replay_${index}.cpp CONTENT "${text}" @ONLY)
            list(APPEND batches ${folder}/fuzz_replay_${index}.cpp)
            set(text "")
            set(inBatch 0)
        endif()
    endforeach()
    if(inBatch GREATER 0)
        list(LENGTH batches index)
        file(CONFIGURE OUTPUT ${folder}/fuzz_replay_${index}.cpp CONTENT "${text}" @ONLY)
        list(APPEND batches ${folder}/fuzz_replay_${index}.cpp)
    endif()
    file(CONFIGURE OUTPUT ${folder}/fuzz_replay_targets.cpp CONTENT
"// The fuzz targets of the replay program, written by the build (client_fuzz_replay_batches).
#include \"fuzz/ReplayTargets.h\"

${declarations}
namespace fuzzing {
const ReplayTarget kReplayTargets[] = {
${rows}    {nullptr, nullptr, nullptr},
};
} // namespace fuzzing
" @ONLY)
    target_sources(fuzz_replay PRIVATE ${batches} ${folder}/fuzz_replay_targets.cpp)

    list(LENGTH names count)
    set(index 0)
    set(start 0)
    while(start LESS count)
        math(EXPR index "${index} + 1")
        list(SUBLIST names ${start} ${CLIENT_FUZZ_REPLAY_PER_ENTRY} group)
        math(EXPR start "${start} + ${CLIENT_FUZZ_REPLAY_PER_ENTRY}")
        client_test_env(env fuzz_replay_${index})
        add_test(NAME fuzz_replay/${index} COMMAND fuzz_replay --each ${group})
        set_tests_properties(fuzz_replay/${index} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
    endwhile()
endfunction()

# client_bench(<name> DEPS <targets...> [ENV <VAR=value...>] [ENTRIES <regex...>])
# One Google Benchmark executable per folder of bench/ (every .cpp file in it). A program
# whose brief run takes long is run as several CTest entries: <name>/1 ... runs the
# benchmarks each ENTRIES regular expression selects, the last entry every other one (so
# a benchmark added later runs without being named here). An entry that selects no
# benchmark fails.
function(client_bench name)
    cmake_parse_arguments(ARG "" "" "DEPS;ENV;ENTRIES" ${ARGN})
    client_folder_sources(sources)
    add_executable(bench_${name} ${sources})
    target_compile_options(bench_${name} PRIVATE ${CLIENT_WARNINGS})
    if(CLIENT_TESTS)
        # Run once, briefly, as tests: their own code compiles as the tests' does.
        target_compile_options(bench_${name} PRIVATE ${CLIENT_TEST_CODE_OPTIONS})
    endif()
    client_test_env(env bench_${name})
    list(APPEND env ${ARG_ENV})
    client_test_builtin_env(bench_${name} ${env})
    client_test_run_library(bench)
    # Their set-ups copy the build's demo data tree (tests/support/DemoDataCopy.h) rather
    # than build it under the sanitizers in every set-up, which a brief run repeats.
    client_demo_tree(bench_${name})
    target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} client_bench_main benchmark::benchmark)
    if(CLIENT_TESTS)
        client_test_pch(bench_${name})
    endif()
    # In the test configuration every benchmark also runs once, briefly, as a test: what it
    # measures is not judged there (the instrumented build is slow), but it must run clean
    # under the sanitizers. CLIENT_BENCH_BRIEF shortens the few fixed-length measurements
    # (only there: a benchmark started by hand measures in full).
    if(NOT CLIENT_TESTS)
        return()
    endif()
    list(APPEND env CLIENT_BENCH_BRIEF=1)
    if(NOT ARG_ENTRIES)
        add_test(NAME bench_${name} COMMAND bench_${name} --benchmark_min_time=0.01)
        set_tests_properties(bench_${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600 LABELS bench)
        return()
    endif()
    set(index 0)
    foreach(filter IN LISTS ARG_ENTRIES)
        math(EXPR index "${index} + 1")
        add_test(NAME bench_${name}/${index} COMMAND bench_${name} --benchmark_min_time=0.01
                 --benchmark_filter=${filter})
        set_tests_properties(bench_${name}/${index} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600
                             LABELS bench)
    endforeach()
    # The rest: a leading "-" makes the filter select what the expression does not match.
    math(EXPR index "${index} + 1")
    list(JOIN ARG_ENTRIES "|" named)
    add_test(NAME bench_${name}/${index} COMMAND bench_${name} --benchmark_min_time=0.01
             "--benchmark_filter=-(${named})")
    set_tests_properties(bench_${name}/${index} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600
                         LABELS bench)
endfunction()
