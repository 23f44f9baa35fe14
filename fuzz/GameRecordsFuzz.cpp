// Two readers of the game screen's server messages: the party's member list and the
// placed effect object's record. Whatever the bytes, the party never holds more than its
// five records nor names a member past them, and a record is read only when whole.

#include "fuzz/FuzzTarget.h"
#include "game/EffectObjectMgr.h"
#include "game/Party.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace game_records_target {

// Longest input: a full member list (count byte and 255 entries) and a record.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 1 + 255 * Party::kListEntrySize + 48);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static Party party;
    const std::vector<std::uint8_t> copy(data, data + size);
    const std::uint8_t* bytes = copy.empty() ? nullptr : copy.data();
    party.SetMembers(bytes, copy.size());
    if (party.GetMemberCount() > Party::kMaxMembers) {
        std::abort();
    }
    for (std::uint32_t i = 0; i < party.GetMemberCount(); ++i) {
        const Party::Member* member = party.GetMember(i);
        if (!member || party.FindMember(member->m_kName) == nullptr) {
            std::abort();
        }
    }
    const auto record = EffectObjectRecord::Read(bytes, copy.size());
    if (record.has_value() != (copy.size() >= EffectObjectRecord::kSize) ||
        (record && record->m_kName.size() > 32)) {
        std::abort();
    }
    return 0;
}

} // namespace game_records_target
