// The zone login's readers: whatever the bytes, each reader takes a payload exactly when
// it is long enough for what it reads, the charged-effect list exactly when it holds the
// records its count names, and the character data messages are applied without reading
// past the payload.
//
// Input: one selector byte, then the payload.

#include "data/CQuest.h"
#include "data/ChargedEffectTable.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "login/ZoneCharMessages.h"
#include "login/ZoneLoginMessages.h"

#include <cstdint>
#include <span>

namespace zone_login_target {

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 8192);
}

namespace {

// The character data messages a selector above the readers' picks, by command.
constexpr std::uint32_t kZoneFuzzCommands[] = {56, 57, 58, 59, 60, 61, 62, 71, 72, 73, 74, 206,
                                               215, 222};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // The quest lists go to a quest object of their own, made once.
    static CQuest* s_pkQuest = [] {
        auto* pkQuest = new CQuest(nullptr);
        pkQuest->ReserveRecords(64);
        ZoneCharMessages::SetQuestManager(pkQuest);
        return pkQuest;
    }();
    (void)s_pkQuest;
    const std::uint8_t selector = data[0];
    const std::span<const std::uint8_t> payload(data + 1, size - 1);
    const std::size_t n = payload.size();
    switch (selector % 24) {
    case 0: {
        const auto refusal = ZoneLogin::ReadRefusal(payload);
        fuzzing::Check(refusal.has_value() == (n >= 2));
        if (refusal) {
            fuzzing::Check(refusal->m_kFileIndex.has_value() ==
                           (refusal->m_usCode == ZoneLogin::kDataFileRefused && n >= 3));
        }
        break;
    }
    case 1:
        fuzzing::Check(ZoneLogin::ReadCoins(payload).has_value() == (n >= 16));
        break;
    case 2: {
        const auto effects = ZoneLogin::ReadChargedEffects(payload);
        const bool whole = n >= 2 && (n - 2) / 14 >= std::size_t(payload[0] | payload[1] << 8);
        fuzzing::Check(effects.has_value() == whole);
        if (effects) {
            fuzzing::Check(effects->size() == std::size_t(payload[0] | payload[1] << 8));
        }
        break;
    }
    case 3:
        fuzzing::Check(ZoneLogin::ReadStoreSlots(payload).has_value() == (n >= 1));
        break;
    case 4:
        fuzzing::Check(ZoneLogin::ReadQuestReset(payload).has_value() == (n >= 16));
        break;
    case 5:
        fuzzing::Check(ZoneLogin::ReadSameZoneTarget(payload).has_value() == (n >= 10));
        break;
    case 6: {
        const auto target = ZoneLogin::ReadOtherZoneTarget(payload);
        fuzzing::Check(target.has_value() == (n >= 30));
        if (target) {
            fuzzing::Check(target->m_kAddress.size() <= 16);
            const auto bytes = ZoneLogin::MakeOtherZoneTarget(*target);
            const auto again = ZoneLogin::ReadOtherZoneTarget(bytes);
            fuzzing::Check(again && again->m_kAddress == target->m_kAddress &&
                           again->m_usKey == target->m_usKey && again->m_uiX == target->m_uiX);
        }
        break;
    }
    case 7: {
        const std::string text = ZoneLogin::FormatUserInfo("a", 1, payload, "");
        for (const char c : text) {
            fuzzing::Check(c == '\n' || static_cast<unsigned char>(c) >= 0x20);
        }
        break;
    }
    case 8:
        if (const auto count = ZoneLogin::ReadStoreSlots(payload)) {
            const std::uint8_t before = ZoneCharMessages::GetPrivateStoreSlotCount();
            ZoneCharMessages::SetPrivateStoreSlotCount(*count);
            fuzzing::Check(ZoneCharMessages::GetPrivateStoreSlotCount() ==
                           (*count <= 20 ? *count : before));
        }
        break;
    default: {
        const std::uint32_t command = kZoneFuzzCommands[(selector % 24 - 9) % 14];
        fuzzing::Check(ZoneCharMessages::Apply(4, command, payload));
        if (command == 74 && ZoneLogin::ReadChargedEffects(payload)) {
            fuzzing::Check(GetChargedEffectList().size() ==
                           std::size_t(payload[0] | payload[1] << 8));
        }
        break;
    }
    }
    return 0;
}

} // namespace zone_login_target
