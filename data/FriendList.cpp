#include "data/FriendList.h"

#include "data/ByteFields.h"
#include "data/LoginStamp.h"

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

int FriendList::AddOrUpdate(const FriendRecord& record) {
    if (m_uiCount > kCapacity) {
        return 0;
    }
    if (FriendRecord* existing = Find(record.GetName())) {
        CopyRecord(*existing, record);
        return 2;
    }
    if (m_uiCount == kCapacity) {
        return 0;
    }
    CopyRecord(m_akRecords[m_uiCount++], record);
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

FriendRecord* FriendList::Find(const CharName& name) {
    for (std::uint32_t i = 0; i < m_uiCount && i < kCapacity; ++i) {
        if (m_akRecords[i].HasName(name)) {
            return &m_akRecords[i];
        }
    }
    return nullptr;
}

int FriendList::Remove(const CharName& name) {
    for (std::uint32_t i = 0; i < m_uiCount && i < kCapacity; ++i) {
        if (m_akRecords[i].HasName(name)) {
            for (std::uint32_t j = i; j + 1 < m_uiCount; ++j) {
                CopyRecord(m_akRecords[j], m_akRecords[j + 1]);
            }
            --m_uiCount;
            return 1;
        }
    }
    return 0;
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
    return index < m_uiCount && index < kCapacity ? &m_akRecords[index] : nullptr;
}
