#pragma once
// The players taking part in a kingdom quest: up to 300 records of 377 bytes in insertion
// order, fed from the kingdom-quest list messages and found by their 32-bit key.
//
// Record: 0 u32 key, 4 state byte, 5 u16 value (both also set by UpdateEntries),
// 7 133 bytes of player data, 140 a byte of the message entry, 141 51 bytes,
// 192 four sub-records of 26 bytes, 296 81 bytes. Bytes from 141 on are not filled here.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class KingdomQuestPlayerList {
public:
    static constexpr std::size_t kCapacity = 300;
    static constexpr std::size_t kRecordSize = 377;
    // Merge entries: 140 bytes of record data starting with the key, then one byte.
    static constexpr std::size_t kMergeEntrySize = 141;
    // UpdateEntries entries: u32 key, byte, u16.
    static constexpr std::size_t kUpdateEntrySize = 7;

    // Every record cleared, count 0, reset time now.
    KingdomQuestPlayerList();
    ~KingdomQuestPlayerList();

    // Count 0, reset time now.
    void Reset();
    // The first record with the key; null when none.
    const std::uint8_t* Find(std::uint32_t key) const;
    // Removes the record with the key; the later ones move down. Its former index, or -1.
    std::int32_t Remove(std::uint32_t key);
    // u16 count, then entries of 141 bytes: the record of the entry's key gets the entry's
    // 141 bytes (also when 300 are held); a new key is appended (its record's other bytes
    // cleared) while fewer than 300 are held, else skipped. False (nothing changed) when
    // the entries do not fit in the message.
    bool Merge(const std::uint8_t* message, std::size_t size);
    // u16 count, then entries {u32 key, byte, u16}: each found record gets the byte at 4
    // and the u16 at 5. True when every key was found (also for no entries); false, and
    // nothing changed, when the entries do not fit in the message.
    bool UpdateEntries(const std::uint8_t* message, std::size_t size);

    std::int32_t GetCount() const { return m_iCount; }
    // Record `index`; null at or past the count.
    const std::uint8_t* GetRecord(std::int32_t index) const;
    std::int64_t GetResetTime() const { return m_iResetTime; }

    static std::uint32_t GetKey(const std::uint8_t* record);

private:
    std::int32_t FindIndex(std::uint32_t key) const;

    std::int32_t m_iCount = 0;
    std::vector<std::array<std::uint8_t, kRecordSize>> m_akRecords;
    std::int64_t m_iResetTime = 0;
};
