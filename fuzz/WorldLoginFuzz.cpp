// The world manager's accepted login (3/20) carries the session number and the account's
// character slot records: whatever the bytes, the reader takes exactly the records its
// count names when the payload holds them, refuses it otherwise, and at most six records
// are stored, each read back within its 130 bytes.
//
// Input: the payload.

#include "data/AccountCharData.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "login/WorldLoginMessages.h"

#include <cstdint>
#include <span>

namespace world_login_target {

// Longest input: the header and 255 records of 130 bytes, with room to spare.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 40000);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static AccountCharData s_kChars;
    const std::span<const std::uint8_t> payload(data, size);
    const auto list = WorldLogin::ReadCharList(payload);
    const bool whole = size >= WorldLogin::kCharListHeaderSize &&
                       size - WorldLogin::kCharListHeaderSize >=
                           std::size_t{data[2]} * WorldLogin::kCharRecordSize;
    fuzzing::Check(list.has_value() == whole);
    if (!list) {
        return 0;
    }
    fuzzing::Check(list->m_kRecords.size() == list->m_ucCount * WorldLogin::kCharRecordSize);
    s_kChars.SetCharSlots(list->m_kRecords.data(), list->m_kRecords.size(), list->m_ucCount);
    const int stored = s_kChars.GetCharSlotCount();
    fuzzing::Check(stored == (list->m_ucCount < 6 ? list->m_ucCount : 6));
    for (int i = 0; i < stored; ++i) {
        const CharSlotInfo* slot = s_kChars.GetCharSlotByIndex(i);
        fuzzing::Check(slot && slot->GetName().size() <= 20 && slot->GetMapName().size() <= 12);
    }
    return 0;
}

} // namespace world_login_target
