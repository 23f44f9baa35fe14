#pragma once
// The party-match window's list (the guild task uses the same list type): 154-byte
// records as the server sends them, in arrival order, found by the 20-byte name at
// offset 6 of the record.
//
// Record: 0 u16 value, 2 four bytes, 6 name (20 bytes), 26 128 further bytes.

#include "data/CharName.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>

class PartyMatchRecord {
public:
    static constexpr std::size_t kSize = 154;
    static constexpr std::size_t kNameOffset = 6;

    PartyMatchRecord() { m_aucBytes.fill(0); }
    static PartyMatchRecord FromBytes(const std::uint8_t* bytes);

    const std::uint8_t* Bytes() const { return m_aucBytes.data(); }
    CharName GetName() const { return CharNameAt(m_aucBytes.data() + kNameOffset); }
    bool HasName(const CharName& name) const {
        return IsSameName(m_aucBytes.data() + kNameOffset, name);
    }
    // The window renames an entry by overwriting its 20 name bytes.
    void SetName(const CharName& name);
    std::uint16_t GetValue() const;

private:
    std::array<std::uint8_t, kSize> m_aucBytes;
};

class PartyMatchList {
public:
    // Count 0, no records. Both forms free the records.
    void Clear() { m_kRecords.clear(); }
    void DeleteAll() { m_kRecords.clear(); }
    // The first record with the name; null when none.
    PartyMatchRecord* Find(const CharName& name);
    // Overwrites the record with the record's name, else appends. Always 1.
    int AddOrUpdate(const PartyMatchRecord& record);
    // Removes the record with the name (1), or 0.
    int Remove(const CharName& name);

    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(m_kRecords.size()); }
    const std::list<PartyMatchRecord>& GetRecords() const { return m_kRecords; }

private:
    std::list<PartyMatchRecord> m_kRecords;
};
