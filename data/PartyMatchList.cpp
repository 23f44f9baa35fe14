/*
 * Keeps raw records in a linked list and finds them by a front-to-back scan on the name bytes, the
 * key for updates and removals.
 */
#include "data/PartyMatchList.h"

#include "data/ByteFields.h"

PartyMatchRecord PartyMatchRecord::FromBytes(const std::uint8_t* bytes) {
    PartyMatchRecord record;
    // Reads a full 154 bytes, so the caller must supply at least that many.
    std::memcpy(record.m_aucBytes.data(), bytes, kSize);
    return record;
}

void PartyMatchRecord::SetName(const CharName& name) {
    std::memcpy(m_aucBytes.data() + kNameOffset, name.data(), name.size());
}

std::uint16_t PartyMatchRecord::GetValue() const {
    return GetU16(m_aucBytes.data());
}

PartyMatchRecord* PartyMatchList::Find(const CharName& name) {
    for (PartyMatchRecord& record : m_kRecords) {
        if (record.HasName(name)) {
            return &record;
        }
    }
    return nullptr;
}

int PartyMatchList::AddOrUpdate(const PartyMatchRecord& record) {
    // An update overwrites the record where it stands, so it keeps its place in the list.
    if (PartyMatchRecord* existing = Find(record.GetName())) {
        *existing = record;
    } else {
        m_kRecords.push_back(record);
    }
    return 1;
}

int PartyMatchList::Remove(const CharName& name) {
    for (auto it = m_kRecords.begin(); it != m_kRecords.end(); ++it) {
        if (it->HasName(name)) {
            // erase invalidates `it`, so the loop must end here.
            m_kRecords.erase(it);
            return 1;
        }
    }
    return 0;
}
