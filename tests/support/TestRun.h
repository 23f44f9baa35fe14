#pragma once
// The surroundings of one run of a test, benchmark or corpus-replay program, the same
// whether CTest starts it or a developer starts it by hand from any folder:
// - every variable of the program's test environment gets its built-in value where the
//   caller has not set it (the build writes the list into each program: see
//   client_test_env in cmake/ClientBuild.cmake);
// - the run gets a fresh folder of its own below CLIENT_TEST_ROOT, and HOME, the XDG user
//   folders and TMPDIR point into it, so runs side by side (two CTest runs in one build
//   folder, the CTest entries of one program) never share a file;
// - a program whose runs all start the OpenGL device may share the translated shader
//   programs of its user cache between runs (CLIENT_TEST_SHARED_SHADER_CACHE names the
//   folder);
// - at its end the run's temporary folder must be empty again: what the tests left there
//   is listed and the run fails. The run's folder is removed.
// A run that crashed leaves its folder for a look; the next run of the program removes it.

#include <functional>
#include <string>
#include <vector>

namespace client_test {

struct EnvironmentDefault {
    const char* m_pcName;
    const char* m_pcValue;
};

// The program's test environment, ended by a null name; written by the build.
extern const EnvironmentDefault kEnvironmentDefaults[];

// Sets the run up and arranges its end when the program exits, after the objects the
// tests kept until then are gone (a process-wide demo tree, say): what is left in the
// temporary folder is listed and the program ends with status 1; the run's folder is
// removed. False, with the reason on the error stream, when the run cannot be set up.
bool BeginPrivateRun(const char* program);

// In a process forked from a begun run: gives it a fresh run folder of its own (the
// variables point there, and its end checks and removes that folder, not the parent's).
bool BeginForkedRun();

// Runs `run` for each name, one after the other, each in a process forked from this one
// (with a run folder of its own when this process began a run; else `run` begins one);
// the process ends as after main with what `run` returned. The names whose process failed, each followed by why (its exit status, or
// that it did not end normally: a crash, a sanitizer's report, a signal).
std::vector<std::string> RunEachForked(const std::vector<std::string>& names,
                                       const std::function<int(const std::string& name)>& run);

} // namespace client_test
