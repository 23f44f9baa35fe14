// Paths come from data files: splitting, merging, search candidates and the path
// helpers must handle any text. Input: a file path, a NUL byte, a reference path.

#include "engine/core/NiPath.h"
#include "engine/core/NiSearchPath.h"
#include "engine/core/NiStringHelpers.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace search_path_target {

namespace {

using fuzzing::Check;

int Sign(int value) {
    return (value > 0) - (value < 0);
}

} // namespace

// Longest input: two data paths.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 1024);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t nul = input.find('\0');
    const std::string file = input.substr(0, nul);
    const std::string reference = nul == std::string::npos ? std::string() : input.substr(nul + 1);

    // Splitting then merging gives the path back, whatever it holds.
    NiPath parts;
    parts.Split(input);
    Check(parts.Merge() == input);
    Check(parts.m_kFileName.find_first_of("\\/") == std::string::npos);
    Check(parts.m_kExtension.empty() || parts.m_kExtension[0] == '.');

    NiSearchPath search;
    search.SetFilePath(file.c_str());
    search.SetReferencePath(reference.c_str());
    std::string candidate;
    int count = 0;
    while (search.GetNextSearchPath(candidate)) {
        Check(++count <= 4);
        if (count == 1) {
            Check(candidate == file);
        }
    }
    Check(count == 4);

    const std::string full = MakeFullPath(reference, file);
    Check(full.size() <= reference.size() + file.size());

    Check(StringCompareNoCase(file, file) == 0);
    Check(Sign(StringCompareNoCase(file, reference)) ==
          -Sign(StringCompareNoCase(reference, file)));
    Check(Sign(StringCompareNoCase(file.c_str(), reference.c_str())) ==
          -Sign(StringCompareNoCase(reference.c_str(), file.c_str())));

    char buffer[16];
    const int written =
        SafeSprintf(buffer, sizeof(buffer), "%s%s", file.c_str(), reference.c_str());
    Check(written >= -1 && written < static_cast<int>(sizeof(buffer)));
    return 0;
}

} // namespace search_path_target
