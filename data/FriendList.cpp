/*
 * Keeps friend records packed at the front of one array, in the order they were added, and finds
 * them through a hash index of record numbers. Name lookups go through FindSlot, which gives
 * either the slot that holds the name or the free slot where it belongs, so AddOrUpdate can insert
 * without a second search. Remove and Rename change positions or keys and therefore rebuild the
 * index; updates of other fields leave it alone.
 */
#include "data/FriendList.h"

#include "data/ByteFields.h"
#include "data/LoginStamp.h"

#include <cstring>

FriendRecord FriendRecord::FromBytes(const std::uint8_t* bytes) {
    FriendRecord record;
    std::memcpy(record.m_aucBytes.data(), bytes, kSize);
    return record;
}

std::uint32_t FriendRecord::GetLoginStamp() const {
    return GetU32(m_aucBytes.data());
}

void FriendRecord::SetLoginStamp(std::uint32_t stamp) {
    PutU32(m_aucBytes.data(), stamp);
}

std::uint32_t FriendRecord::GetWord(std::size_t index) const {
    return index < 3 ? GetU32(m_aucBytes.data() + 28 + 4 * index) : 0;
}

// FNV-1a over the full name field. Bytes after a terminator count as well, here and in FindSlot's
// comparison, so equal names need equal padding.
std::size_t FriendList::HashName(const std::uint8_t* name) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < sizeof(CharName); ++i) {
        hash = (hash ^ name[i]) * 16777619u;
    }
    return hash;
}

std::size_t FriendList::FindSlot(const std::uint8_t* name) const {
    // The index has room for more than twice the records, so a free slot always ends a probe.
    std::size_t slot = HashName(name) % kIndexSize;
    while (m_asIndex[slot] != kNoSlot &&
           std::memcmp(m_akRecords[static_cast<std::size_t>(m_asIndex[slot])].Bytes() +
                           FriendRecord::kNameOffset,
                       name, sizeof(CharName)) != 0) {
        // Linear probing: a slot taken by another name moves the search on by one, and 255 wraps
        // to 0.
        slot = (slot + 1) % kIndexSize;
    }
    return slot;
}

// Refills the whole index, since freeing a single slot could break a probe chain and hide names
// stored beyond it.
void FriendList::RebuildIndex() {
    m_asIndex.fill(kNoSlot);
    for (std::uint32_t i = 0; i < m_uiCount; ++i) {
        m_asIndex[FindSlot(m_akRecords[i].Bytes() + FriendRecord::kNameOffset)] =
            static_cast<std::int16_t>(i);
    }
}

int FriendList::AddOrUpdate(const FriendRecord& record) {
    const std::size_t slot = FindSlot(record.Bytes() + FriendRecord::kNameOffset);
    if (m_asIndex[slot] != kNoSlot) {
        // The names are equal here, so overwriting the whole record keeps the index valid.
        CopyRecord(m_akRecords[static_cast<std::size_t>(m_asIndex[slot])], record);
        return 2;
    }
    if (m_uiCount >= kCapacity) {
        return 0;
    }
    CopyRecord(m_akRecords[m_uiCount], record);
    // Stores the old count as the record number, then raises it: with 5 records the new one is
    // number 5 and the count becomes 6.
    m_asIndex[slot] = static_cast<std::int16_t>(m_uiCount++);
    return 1;
}

int FriendList::StampLogin(const CharName& name) {
    FriendRecord* record = Find(name);
    if (!record) {
        return 0;
    }
    record->SetLoginStamp(StampLoginNow(record->GetLoginStamp()));
    return 1;
}

// The pointer leads into the record array, so after a Remove it may refer to a different friend.
FriendRecord* FriendList::Find(const CharName& name) {
    const std::size_t slot = FindSlot(name.data());
    return m_asIndex[slot] == kNoSlot ? nullptr
                                      : &m_akRecords[static_cast<std::size_t>(m_asIndex[slot])];
}

const FriendRecord* FriendList::Find(const CharName& name) const {
    return const_cast<FriendList*>(this)->Find(name);
}

int FriendList::Remove(const CharName& name) {
    const std::size_t slot = FindSlot(name.data());
    if (m_asIndex[slot] == kNoSlot) {
        return 0;
    }
    // With 5 records, removing number 2 copies 3 to 2 and 4 to 3; removing the last copies
    // nothing.
    for (std::uint32_t j = static_cast<std::uint32_t>(m_asIndex[slot]); j + 1 < m_uiCount; ++j) {
        CopyRecord(m_akRecords[j], m_akRecords[j + 1]);
    }
    --m_uiCount;
    RebuildIndex();
    return 1;
}

int FriendList::Rename(const CharName& from, const CharName& to) {
    FriendRecord* record = Find(from);
    // Renaming to the same name is let through; otherwise Find(to) would find the record itself
    // and refuse.
    if (!record || (from != to && Find(to))) {
        return 0;
    }
    std::memcpy(record->Bytes() + FriendRecord::kNameOffset, to.data(), to.size());
    RebuildIndex();
    return 1;
}

int FriendList::SetMark(const CharName& name) {
    FriendRecord* record = Find(name);
    if (!record) {
        return 0;
    }
    record->SetLoginStamp(record->GetLoginStamp() | kLoginStampMark);
    return 1;
}

int FriendList::SetWords(const CharName& name, std::uint32_t first, std::uint32_t second,
                         std::uint32_t third) {
    FriendRecord* record = Find(name);
    if (!record) {
        return 0;
    }
    PutU32(record->Bytes() + 28, first);
    PutU32(record->Bytes() + 32, second);
    PutU32(record->Bytes() + 36, third);
    return 1;
}

int FriendList::SetByte25(const CharName& name, std::uint8_t value) {
    FriendRecord* record = Find(name);
    if (!record) {
        return 0;
    }
    record->Bytes()[25] = value;
    return 1;
}

int FriendList::SetByte26(const CharName& name, std::uint8_t value) {
    FriendRecord* record = Find(name);
    if (!record) {
        return 0;
    }
    record->Bytes()[26] = value;
    return 1;
}

void FriendList::CopyRecord(FriendRecord& destination, const FriendRecord& source) {
    std::memcpy(destination.Bytes(), source.Bytes(), FriendRecord::kSize);
}

const FriendRecord* FriendList::GetRecord(std::uint32_t index) const {
    return index < m_uiCount ? &m_akRecords[index] : nullptr;
}
