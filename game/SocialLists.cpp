/*
 * Keeps the community lists in memory, each keyed by the full name field. The friend list pairs a
 * vector of raw records, kept in arrival order, with a hash index of positions in that vector, so
 * any change to a position or a name must be followed by an index rebuild. The block list and the
 * holy promise relation are short enough to be searched linearly. The holy promise methods test
 * the upper member before the lower list, so the upper entry wins when a name matches both.
 */
#include "game/SocialLists.h"

#include "data/ByteFields.h"

#include <algorithm>
#include <cstring>

// ---- GameFriendList ---------------------------------------------------------------------------------

std::size_t GameFriendList::HashName(const std::uint8_t* pucName) {
    // 32-bit FNV-1a over all 20 bytes. Bytes after a terminating zero count too, which agrees with
    // the memcmp in FindSlot.
    std::uint32_t uiHash = 2166136261u;
    for (std::size_t i = 0; i < sizeof(CharName); ++i) {
        uiHash = (uiHash ^ pucName[i]) * 16777619u;
    }
    return uiHash;
}

// Returns either the slot that holds the name or the free slot where it belongs, so callers must
// test for kNoSlot. Linear probing wraps: after slot 255 comes slot 0.
std::size_t GameFriendList::FindSlot(const std::uint8_t* pucName) const {
    // The index has room for more than twice the records, so a free slot always ends a probe.
    std::size_t uiSlot = HashName(pucName) % kIndexSize;
    while (m_asIndex[uiSlot] != kNoSlot &&
           std::memcmp(m_kRecords[static_cast<std::size_t>(m_asIndex[uiSlot])].data() + kNameAt, pucName,
                       sizeof(CharName)) != 0) {
        uiSlot = (uiSlot + 1) % kIndexSize;
    }
    return uiSlot;
}

// Expects the names in the records to be distinct, since a second record of the same name would
// take over the first one's slot.
void GameFriendList::RebuildIndex() {
    m_asIndex.fill(kNoSlot);
    for (std::size_t i = 0; i < m_kRecords.size(); ++i) {
        m_asIndex[FindSlot(m_kRecords[i].data() + kNameAt)] = static_cast<std::int16_t>(i);
    }
}

GameFriendList::PutResult GameFriendList::Put(const std::uint8_t* pucRecord) {
    // The slot stays valid down to the insertion below, because nothing changes the index in
    // between. Replacing keeps both the record's position and its name, so the index needs no
    // update there.
    const std::size_t uiSlot = FindSlot(pucRecord + kNameAt);
    if (m_asIndex[uiSlot] != kNoSlot) {
        std::memcpy(m_kRecords[static_cast<std::size_t>(m_asIndex[uiSlot])].data(), pucRecord, kRecordSize);
        return PutResult::Replaced;
    }
    if (m_kRecords.size() >= kMaxRecords) {
        return PutResult::Full;
    }
    Record& kRecord = m_kRecords.emplace_back();
    std::memcpy(kRecord.data(), pucRecord, kRecordSize);
    m_asIndex[uiSlot] = static_cast<std::int16_t>(m_kRecords.size() - 1);
    return PutResult::Added;
}

bool GameFriendList::Remove(const CharName& kName) {
    const std::size_t uiSlot = FindSlot(kName.data());
    if (m_asIndex[uiSlot] == kNoSlot) {
        return false;
    }
    m_kRecords.erase(m_kRecords.begin() + m_asIndex[uiSlot]);
    // Erasing moves every later record down by one, so their stored numbers are stale. Emptying
    // just the one slot would also cut probe chains that run through it.
    RebuildIndex();
    return true;
}

GameFriendList::Record* GameFriendList::Find(const CharName& kName) {
    const std::size_t uiSlot = FindSlot(kName.data());
    return m_asIndex[uiSlot] == kNoSlot ? nullptr : &m_kRecords[static_cast<std::size_t>(m_asIndex[uiSlot])];
}

const GameFriendList::Record* GameFriendList::Find(const CharName& kName) const {
    // The cast only reuses the other overload, which changes nothing itself.
    return const_cast<GameFriendList*>(this)->Find(kName);
}

bool GameFriendList::Rename(const CharName& kOld, const CharName& kNew) {
    Record* pkRecord = Find(kOld);
    // A new name held by another record is refused, as names are the keys. Renaming to the same
    // name passes and leaves the list as it was.
    if (!pkRecord || (kOld != kNew && Find(kNew))) {
        return false;
    }
    std::memcpy(pkRecord->data() + kNameAt, kNew.data(), kNew.size());
    // The new name hashes to a different place, so the old slot would no longer lead to this
    // record.
    RebuildIndex();
    return true;
}

// ---- GameChatBlockList ------------------------------------------------------------------------------

void GameChatBlockList::Add(const std::uint8_t* pucEntry) {
    Entry kEntry;
    kEntry.m_kName = CharNameAt(pucEntry);
    kEntry.m_ucKind = pucEntry[20];
    kEntry.m_ucExtra = pucEntry[21];
    // A listed name keeps its position and takes the new kind and extra byte.
    for (Entry& kListed : m_kEntries) {
        if (kListed.m_kName == kEntry.m_kName) {
            kListed = kEntry;
            return;
        }
    }
    m_kEntries.push_back(kEntry);
}

bool GameChatBlockList::Remove(const CharName& kName) {
    const auto it = std::find_if(m_kEntries.begin(), m_kEntries.end(),
                                 [&](const Entry& kEntry) { return kEntry.m_kName == kName; });
    if (it == m_kEntries.end()) {
        return false;
    }
    m_kEntries.erase(it);
    return true;
}

const GameChatBlockList::Entry* GameChatBlockList::Find(const CharName& kName) const {
    for (const Entry& kEntry : m_kEntries) {
        if (kEntry.m_kName == kName) {
            return &kEntry;
        }
    }
    return nullptr;
}

bool GameChatBlockList::Rename(const CharName& kOld, const CharName& kNew) {
    for (Entry& kEntry : m_kEntries) {
        if (kEntry.m_kName == kOld) {
            kEntry.m_kName = kNew;
            return true;
        }
    }
    return false;
}

// ---- GameHolyPromiseList ----------------------------------------------------------------------------

GameHolyPromiseList::Entry GameHolyPromiseList::Read(const std::uint8_t* pucEntry) {
    Entry kEntry;
    kEntry.m_kName = CharNameAt(pucEntry);
    kEntry.m_uiState = GetU32(pucEntry + 20);
    kEntry.m_ucValue = pucEntry[24];
    kEntry.m_ucExtra = pucEntry[25];
    return kEntry;
}

// The size limit is checked after the search, so a listed name can still be updated when all 20
// places are taken.
bool GameHolyPromiseList::PutLower(const Entry& kEntry) {
    for (Entry& kListed : m_kLower) {
        if (kListed.m_kName == kEntry.m_kName) {
            kListed = kEntry;
            return true;
        }
    }
    if (m_kLower.size() >= kMaxLower) {
        return false;
    }
    m_kLower.push_back(kEntry);
    return true;
}

void GameHolyPromiseList::Put(const Entry& kEntry) {
    // An empty name never counts as the upper's, so a cleared upper entry does not catch it. A new
    // lower name is dropped when the list is full.
    if (IsUpper(kEntry.m_kName)) {
        m_kUpper = kEntry;
    } else {
        PutLower(kEntry);
    }
}

GameHolyPromiseList::Entry* GameHolyPromiseList::Find(const CharName& kName) {
    if (IsUpper(kName)) {
        // Points into the object itself; the pointers below go into the vector and do not survive
        // a removal before them.
        return &m_kUpper;
    }
    for (Entry& kListed : m_kLower) {
        if (kListed.m_kName == kName) {
            return &kListed;
        }
    }
    return nullptr;
}

bool GameHolyPromiseList::Remove(const CharName& kName) {
    if (IsUpper(kName)) {
        ClearUpper();
        return true;
    }
    const auto it = std::find_if(m_kLower.begin(), m_kLower.end(),
                                 [&](const Entry& kEntry) { return kEntry.m_kName == kName; });
    if (it == m_kLower.end()) {
        return false;
    }
    m_kLower.erase(it);
    return true;
}

bool GameHolyPromiseList::Rename(const CharName& kOld, const CharName& kNew) {
    Entry* pkEntry = Find(kOld);
    if (!pkEntry) {
        return false;
    }
    pkEntry->m_kName = kNew;
    return true;
}
