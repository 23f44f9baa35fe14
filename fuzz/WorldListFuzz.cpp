// The world-list message comes from the login server: whatever it holds, it is either
// taken whole (every entry inside the payload) or refused with the earlier list kept,
// and every world's name reads back as a terminated text of at most 16 characters.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "login/LoginInfo.h"

#include <cstdint>
#include <cstring>
#include <span>

namespace world_list_target {

// Longest input: a count byte and 255 worlds of 18 bytes, with room to spare.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 8192);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const std::uint8_t kEarlier[] = {1, 42, 'E', 'a', 'r', 'l', 'i', 'e', 'r', 0, 0,
                                            0, 0,  0,   0,   0,   0,   0,   0,   3};
    LoginInfo info;
    fuzzing::Check(info.ReadWorldList(kEarlier));
    const std::span<const std::uint8_t> payload(data, size);
    if (!info.ReadWorldList(payload)) {
        fuzzing::Check(info.GetWorldCount() == 1 && info.GetWorlds()[0].m_ucNumber == 42);
        return 0;
    }
    fuzzing::Check(size >= 1 && info.GetWorldCount() == data[0]);
    fuzzing::Check(static_cast<std::size_t>(info.GetWorldCount()) *
                       LoginInfo::kWorldListEntrySize <
                   size);
    for (const WorldEntry& world : info.GetWorlds()) {
        char name[17];
        fuzzing::Check(info.GetWorldName(world.m_ucNumber, name));
        fuzzing::Check(std::memchr(name, 0, sizeof(name)) != nullptr);
    }
    for (std::int32_t i = -1; i <= info.GetWorldCount(); ++i) {
        info.GetWorldStatusText(i);
    }
    return 0;
}

} // namespace world_list_target
