// The guild-name answers (29/119) come from the world manager: whatever the bytes, the
// cache fills only a guild it asked for and has not heard of yet, keeps names within 16
// bytes, and never reads past an answer. The first byte says how many guilds (0-15) are
// asked first; the rest is a run of answers, each a length byte and that many bytes.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "windows/guild/GuildTask.h"

#include <cstdint>
#include <vector>

namespace guild_names_target {

using fuzzing::Check;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 4096);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    GuildNameCache cache;
    const std::uint32_t asked = data[0] % 16;
    for (std::uint32_t guild = 0; guild < asked; ++guild) {
        Check(!cache.GetName(guild).has_value());
    }
    std::size_t at = 1;
    while (at < size) {
        const std::size_t length = data[at++];
        const std::size_t available = size - at < length ? size - at : length;
        // The answer in a buffer of its own size, so that a read past it is caught.
        const std::vector<std::uint8_t> answer(data + at, data + at + available);
        Check(cache.OnPacket(29, 119, answer.empty() ? nullptr : answer.data(), answer.size()));
        at += available;
    }
    Check(cache.GetCount() == asked);
    for (std::uint32_t guild = 0; guild < asked; ++guild) {
        if (const auto name = cache.GetName(guild)) {
            Check(name->size() <= GuildNameCache::kNameSize);
            Check(cache.GetEmblem(guild) != nullptr);
        }
    }
    return 0;
}

} // namespace guild_names_target
