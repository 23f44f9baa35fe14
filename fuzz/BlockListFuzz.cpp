// The chat filters' block list ("blist.zrd") is read from the user's data folder, where
// anything may have been written: whatever the file holds, a load keeps at most 100
// names, none empty, none repeated and each short enough for its field, and what it kept
// is saved and read back as the same list.
//
// Input: the file's bytes.

#include "data/LocalBlockList.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace block_list_target {

namespace {

using fuzzing::Check;

} // namespace

// Longest input: the count and 100 names of 32 bytes, with room to spare.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 8192);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const std::string path = (fuzzing::PrivateFolder() / LocalBlockList::kFileName).string();
    fuzzing::WriteFile(path, data, size);
    LocalBlockList list;
    const bool loaded = list.Load(path);
    const std::vector<std::string> names = list.GetNames();
    Check(loaded == !names.empty());
    Check(names.size() <= LocalBlockList::kMaxNames);
    for (std::size_t i = 0; i < names.size(); ++i) {
        Check(!names[i].empty() && names[i].size() < LocalBlockList::kNameSize);
        Check(names[i].find('\0') == std::string::npos);
        Check(std::count(names.begin(), names.end(), names[i]) == 1);
        Check(list.IsBlocked(names[i]));
    }
    Check(list.Save(path));
    Check(list.GetNames().empty());
    Check(list.Load(path) == loaded);
    Check(list.GetNames() == names);
    return 0;
}

} // namespace block_list_target
