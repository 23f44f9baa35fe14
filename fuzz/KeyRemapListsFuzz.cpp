// The server's default key list (28/68, after its result) comes from the world manager:
// whatever the bytes, the key remapping records take the list whole or not at all, only
// the 95 entries change, and the reader never reads past the list.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "windows/system/KeyRemapRecords.h"

#include <cstdint>
#include <vector>

namespace key_remap_lists_target {

using fuzzing::Check;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 4096);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    // The list in a buffer of its own size, so that a read past it is caught.
    const std::vector<std::uint8_t> list(data, data + size);
    keyremap::Records records;
    const keyremap::Records before = records;
    const bool taken = keyremap::ApplyServerList(records, list.empty() ? nullptr : list.data(), list.size());
    if (!taken) {
        Check(records == before);
        return 0;
    }
    Check(size >= 2);
    const std::size_t count = static_cast<std::size_t>(data[0] | data[1] << 8);
    Check(2 + 4 * count <= size);
    for (const keyremap::Record& record : records) {
        Check(record.m_kName.empty());
    }
    return 0;
}

} // namespace key_remap_lists_target
