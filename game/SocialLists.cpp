#include "game/SocialLists.h"

#include "data/ByteFields.h"

#include <algorithm>
#include <cstring>

// ---- FriendList ---------------------------------------------------------------------------------

FriendList::PutResult FriendList::Put(const std::uint8_t* pucRecord) {
    const CharName kName = CharNameAt(pucRecord + kNameAt);
    Record* pkRecord = Find(kName);
    if (!pkRecord) {
        if (m_kRecords.size() >= kMaxRecords) {
            return PutResult::Full;
        }
        pkRecord = &m_kRecords.emplace_back();
        std::memcpy(pkRecord->data(), pucRecord, kRecordSize);
        return PutResult::Added;
    }
    std::memcpy(pkRecord->data(), pucRecord, kRecordSize);
    return PutResult::Replaced;
}

bool FriendList::Remove(const CharName& kName) {
    const auto it = std::find_if(m_kRecords.begin(), m_kRecords.end(),
                                 [&](const Record& kRecord) { return NameOf(kRecord) == kName; });
    if (it == m_kRecords.end()) {
        return false;
    }
    m_kRecords.erase(it);
    return true;
}

FriendList::Record* FriendList::Find(const CharName& kName) {
    for (Record& kRecord : m_kRecords) {
        if (IsSameName(kRecord.data() + kNameAt, kName)) {
            return &kRecord;
        }
    }
    return nullptr;
}

const FriendList::Record* FriendList::Find(const CharName& kName) const {
    return const_cast<FriendList*>(this)->Find(kName);
}

bool FriendList::Rename(const CharName& kOld, const CharName& kNew) {
    Record* pkRecord = Find(kOld);
    if (!pkRecord) {
        return false;
    }
    std::memcpy(pkRecord->data() + kNameAt, kNew.data(), kNew.size());
    return true;
}

// ---- ChatBlockList ------------------------------------------------------------------------------

void ChatBlockList::Add(const std::uint8_t* pucEntry) {
    Entry kEntry;
    kEntry.m_kName = CharNameAt(pucEntry);
    kEntry.m_ucKind = pucEntry[20];
    kEntry.m_ucExtra = pucEntry[21];
    for (Entry& kListed : m_kEntries) {
        if (kListed.m_kName == kEntry.m_kName) {
            kListed = kEntry;
            return;
        }
    }
    m_kEntries.push_back(kEntry);
}

bool ChatBlockList::Remove(const CharName& kName) {
    const auto it = std::find_if(m_kEntries.begin(), m_kEntries.end(),
                                 [&](const Entry& kEntry) { return kEntry.m_kName == kName; });
    if (it == m_kEntries.end()) {
        return false;
    }
    m_kEntries.erase(it);
    return true;
}

const ChatBlockList::Entry* ChatBlockList::Find(const CharName& kName) const {
    for (const Entry& kEntry : m_kEntries) {
        if (kEntry.m_kName == kName) {
            return &kEntry;
        }
    }
    return nullptr;
}

bool ChatBlockList::Rename(const CharName& kOld, const CharName& kNew) {
    for (Entry& kEntry : m_kEntries) {
        if (kEntry.m_kName == kOld) {
            kEntry.m_kName = kNew;
            return true;
        }
    }
    return false;
}

// ---- HolyPromiseList ----------------------------------------------------------------------------

HolyPromiseList::Entry HolyPromiseList::Read(const std::uint8_t* pucEntry) {
    Entry kEntry;
    kEntry.m_kName = CharNameAt(pucEntry);
    kEntry.m_uiState = GetU32(pucEntry + 20);
    kEntry.m_ucValue = pucEntry[24];
    kEntry.m_ucExtra = pucEntry[25];
    return kEntry;
}

bool HolyPromiseList::PutLower(const Entry& kEntry) {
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

void HolyPromiseList::Put(const Entry& kEntry) {
    if (IsUpper(kEntry.m_kName)) {
        m_kUpper = kEntry;
    } else {
        PutLower(kEntry);
    }
}

HolyPromiseList::Entry* HolyPromiseList::Find(const CharName& kName) {
    if (IsUpper(kName)) {
        return &m_kUpper;
    }
    for (Entry& kListed : m_kLower) {
        if (kListed.m_kName == kName) {
            return &kListed;
        }
    }
    return nullptr;
}

bool HolyPromiseList::Remove(const CharName& kName) {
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

bool HolyPromiseList::Rename(const CharName& kOld, const CharName& kNew) {
    Entry* pkEntry = Find(kOld);
    if (!pkEntry) {
        return false;
    }
    pkEntry->m_kName = kNew;
    return true;
}
