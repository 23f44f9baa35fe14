/*
 * Keeps player records in a preallocated array whose first m_iCount slots are in use, found by a
 * linear scan for the key in their first four bytes. Merge adds or overwrites records,
 * UpdateEntries changes three bytes of records already held, and Remove closes the gap it makes.
 * Both message functions check the declared entry count against the message before they touch a
 * record.
 */
#include "data/KingdomQuestPlayerList.h"

#include "data/ByteFields.h"
#include "data/WallClock.h"

// The array gets its full size here and is not resized later, so a record pointer keeps pointing
// at its slot, though Remove or Merge may put another player there.
KingdomQuestPlayerList::KingdomQuestPlayerList() : m_akRecords(kCapacity) {
    for (auto& record : m_akRecords) {
        record.fill(0);
    }
    Reset();
}

KingdomQuestPlayerList::~KingdomQuestPlayerList() {
    Reset();
}

void KingdomQuestPlayerList::Reset() {
    // Only the count drops; the old bytes stay in the slots, which is why Merge clears a slot
    // before it reuses it.
    m_iCount = 0;
    m_iResetTime = WallClockNow();
}

std::uint32_t KingdomQuestPlayerList::GetKey(const std::uint8_t* record) {
    return GetU32(record);
}

std::int32_t KingdomQuestPlayerList::FindIndex(std::uint32_t key) const {
    for (std::int32_t i = 0; i < m_iCount; ++i) {
        if (GetKey(m_akRecords[i].data()) == key) {
            return i;
        }
    }
    return -1;
}

const std::uint8_t* KingdomQuestPlayerList::Find(std::uint32_t key) const {
    const std::int32_t index = FindIndex(key);
    return index >= 0 ? m_akRecords[index].data() : nullptr;
}

std::int32_t KingdomQuestPlayerList::Remove(std::uint32_t key) {
    const std::int32_t index = FindIndex(key);
    if (index < 0) {
        return -1;
    }
    // With 5 records, removing index 2 copies 3 to 2 and 4 to 3; slot 4 then lies outside the
    // count.
    for (std::int32_t i = index; i + 1 < m_iCount; ++i) {
        m_akRecords[i] = m_akRecords[i + 1];
    }
    --m_iCount;
    return index;
}

bool KingdomQuestPlayerList::Merge(const std::uint8_t* message, std::size_t size) {
    const MessageReader reader(message, size);
    std::uint16_t count = 0;
    if (!reader.U16(0, count) || !reader.HasEntries(2, count, kMergeEntrySize)) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = reader.At(2 + i * kMergeEntrySize, kMergeEntrySize);
        // Looked up anew for each entry, so a key that comes twice in one message is appended once
        // and then overwritten.
        std::int32_t index = FindIndex(GetKey(entry));
        if (index < 0) {
            // A full table takes no new key, but what it holds stays current.
            if (m_iCount >= static_cast<std::int32_t>(kCapacity)) {
                continue;
            }
            // A new player: nothing of the slot's previous occupant stays behind.
            index = m_iCount++;
            m_akRecords[index].fill(0);
        }
        std::memcpy(m_akRecords[index].data(), entry, kMergeEntrySize);
    }
    return true;
}

bool KingdomQuestPlayerList::UpdateEntries(const std::uint8_t* message, std::size_t size) {
    const MessageReader reader(message, size);
    std::uint16_t count = 0;
    if (!reader.U16(0, count) || !reader.HasEntries(2, count, kUpdateEntrySize)) {
        return false;
    }
    bool all = true;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = reader.At(2 + i * kUpdateEntrySize, kUpdateEntrySize);
        const std::int32_t index = FindIndex(GetU32(entry));
        if (index < 0) {
            // An unknown key only changes the result; the remaining entries are still applied.
            all = false;
            continue;
        }
        // Skips the key and copies the byte at 4 and the two bytes at 5.
        std::memcpy(m_akRecords[index].data() + 4, entry + 4, 3);
    }
    return all;
}

const std::uint8_t* KingdomQuestPlayerList::GetRecord(std::int32_t index) const {
    return index >= 0 && index < m_iCount ? m_akRecords[index].data() : nullptr;
}
