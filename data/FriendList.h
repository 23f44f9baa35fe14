#pragma once
// The friend window's list: up to 100 friend records of 72 bytes as the server sends them,
// found by their 20-byte name. The game keeps three of them (the friend list, its second
// page and the friend call window's copy) whole whether or not a window is open.
//
// Friend record: 0 u32 login stamp (data/LoginStamp.h; bit 0 the mark), 4 name (20 bytes),
// 24 byte class, 25 byte level, 26 byte presence, 27 byte, 28 twelve bytes of location (three
// u32 values), 40 32 further bytes.

#include "data/CharName.h"

#include <array>
#include <cstddef>
#include <cstdint>

class FriendRecord {
public:
    static constexpr std::size_t kSize = 72;
    static constexpr std::size_t kNameOffset = 4;
    static constexpr std::size_t kClassOffset = 24;
    static constexpr std::size_t kLevelOffset = 25;
    static constexpr std::size_t kPresenceOffset = 26;
    static constexpr std::size_t kLocationOffset = 28;
    static constexpr std::size_t kLocationSize = 12;
    static constexpr std::size_t kNoteOffset = 40;
    static constexpr std::size_t kNoteSize = 32;

    // An empty record: zero name and zero values.
    FriendRecord() { m_aucBytes.fill(0); }
    // The 72 bytes at `bytes`.
    static FriendRecord FromBytes(const std::uint8_t* bytes);

    const std::uint8_t* Bytes() const { return m_aucBytes.data(); }
    // The bytes to change; the name is the list's key and changes only through
    // FriendList::Rename.
    std::uint8_t* Bytes() { return m_aucBytes.data(); }
    std::uint32_t GetLoginStamp() const;
    void SetLoginStamp(std::uint32_t stamp);
    CharName GetName() const { return CharNameAt(m_aucBytes.data() + kNameOffset); }
    bool HasName(const CharName& name) const {
        return IsSameName(m_aucBytes.data() + kNameOffset, name);
    }
    std::uint8_t GetByte(std::size_t offset) const { return m_aucBytes[offset]; }
    std::uint32_t GetWord(std::size_t index) const; // the u32 at 28 + 4 * index (0-2)

private:
    std::array<std::uint8_t, kSize> m_aucBytes;
};

class FriendList {
public:
    static constexpr std::uint32_t kCapacity = 100;

    FriendList() { m_asIndex.fill(kNoSlot); }

    // Count 0.
    void Clear() {
        m_uiCount = 0;
        m_asIndex.fill(kNoSlot);
    }
    // Overwrites the record with the same name (2), or appends (1); 0 and no change when the
    // list is full and the name is new.
    int AddOrUpdate(const FriendRecord& record);
    // Stamps the current local date and hour into the login stamp (bits 26-31 kept):
    // 1 when found, else 0.
    int StampLogin(const CharName& name);

    // The record with the name; null when none.
    FriendRecord* Find(const CharName& name);
    const FriendRecord* Find(const CharName& name) const;
    // Removes the record; the later ones move down. 1 when found, else 0.
    int Remove(const CharName& name);
    // The record of `from` takes the name `to`: 1 when renamed; 0 when `from` is absent or
    // another record already has `to` (two records never share a name).
    int Rename(const CharName& from, const CharName& to);
    // Sets bit 0 of the login stamp. 1 when found, else 0.
    int SetMark(const CharName& name);
    // Stores the three values at offsets 28, 32 and 36. 1 when found, else 0.
    int SetWords(const CharName& name, std::uint32_t first, std::uint32_t second,
                 std::uint32_t third);
    // Store the byte at offset 25 or 26. 1 when found, else 0.
    int SetByte25(const CharName& name, std::uint8_t value);
    int SetByte26(const CharName& name, std::uint8_t value);
    // Copies the 72 bytes of a friend record.
    static void CopyRecord(FriendRecord& destination, const FriendRecord& source);

    std::uint32_t GetCount() const { return m_uiCount; }
    // Record `index`; null at or past the count.
    const FriendRecord* GetRecord(std::uint32_t index) const;

private:
    // Names are found through an open-addressed index of record numbers: a whole list of a
    // hundred records arrives in one message and each record is looked up as it is stored.
    static constexpr std::size_t kIndexSize = 256;
    static constexpr std::int16_t kNoSlot = -1;
    static std::size_t HashName(const std::uint8_t* name);
    // The index slot holding the name, or the free slot that ends its probe.
    std::size_t FindSlot(const std::uint8_t* name) const;
    void RebuildIndex();

    std::uint32_t m_uiCount = 0;
    std::array<FriendRecord, kCapacity> m_akRecords;
    std::array<std::int16_t, kIndexSize> m_asIndex{};
};
