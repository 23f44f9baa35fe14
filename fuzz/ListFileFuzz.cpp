// Scrambled list files come with the installed data and the program folder: a damaged
// file is refused, and lookups in a loaded one stay inside its 64 entries.

#include "app/ScrambledListFile.h"
#include "fuzz/FuzzTarget.h"

#include <cstdint>
#include <cstdlib>

namespace list_file_target {

// Longest input: 64 entries of 136 bytes and the file's frame.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 16384);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    ScrambledListFile list;
    if (!list.LoadFromMemory(data, size)) {
        if (list.GetCount() != 0) {
            std::abort(); // a refused file leaves the list empty
        }
        return 0;
    }
    if (list.GetCount() < 0 || list.GetCount() > ScrambledListFile::kMaxEntries) {
        std::abort();
    }
    std::size_t total = 0;
    for (std::int32_t key = -2; key <= 65; ++key) {
        const std::int32_t value = list.GetValue(key);
        std::size_t offset = 0;
        const ScrambledListFile::Entry* entry = list.FindEntry(key, value, &offset);
        if (entry) {
            if (offset >= ScrambledListFile::kEntrySize * ScrambledListFile::kMaxEntries) {
                std::abort();
            }
            total += entry->GetText().size();
        }
    }
    total += static_cast<std::size_t>(list.CountKeyRuns());
    (void)list.ToBytes();
    (void)total;
    return 0;
}

} // namespace list_file_target
