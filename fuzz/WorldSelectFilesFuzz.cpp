// The world selection's two files lie in the player's folder, where anything may be put:
// the world order ("SOrder.sdf") yields no more entries than its count and its bytes
// allow, the last choice ("WCInfo.hsb") is read only whole, and each reads back what its
// writer makes of it.
//
// Input: one byte choosing the reader, then the file's bytes.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "login/WorldSelectFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace world_select_files_target {

// Longest input: an order file as large as the window reads, with room to spare.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 8192);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        const std::vector<std::int32_t> order = WorldSelectFiles::ParseOrder(bytes);
        fuzzing::Check(bytes.size() >= 4 || order.empty());
        if (bytes.size() >= 4) {
            std::int32_t count = 0;
            std::memcpy(&count, bytes.data(), 4); // little-endian host
            const std::size_t whole = (bytes.size() - 4) / 4;
            const std::size_t want =
                count <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(count), whole);
            fuzzing::Check(order.size() == want);
        }
        const std::vector<std::uint8_t> again = WorldSelectFiles::MakeOrder(order);
        fuzzing::Check(WorldSelectFiles::ParseOrder(again) == order);
    } else {
        const auto choice = WorldSelectFiles::ParseLastChoice(bytes);
        fuzzing::Check(choice.has_value() == (bytes.size() >= WorldSelectFiles::kLastChoiceSize));
        if (choice) {
            const auto again = WorldSelectFiles::MakeLastChoice(*choice);
            fuzzing::Check(std::memcmp(again.data(), bytes.data(), again.size()) == 0);
        }
    }
    return 0;
}

} // namespace world_select_files_target
