#pragma once
// What the guild member table and the guild academy member table share: a fixed array of
// packed member records as the server sends them, a 16-bit count, and lookups by the
// 20-byte member name at the start of every record. Message operations read their fields
// at fixed offsets and check that they lie inside the message.

#include "data/ByteFields.h"
#include "data/CharName.h"
#include "data/LoginStamp.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

template <std::size_t RecordSize, std::uint16_t Capacity> class GuildMemberTable {
public:
    static constexpr std::size_t kRecordSize = RecordSize;
    static constexpr std::uint16_t kCapacity = Capacity;
    // List message: u16 start index at 2, u16 entry count at 4, records from 6.
    static constexpr std::size_t kRangeStartOffset = 2;
    static constexpr std::size_t kRangeCountOffset = 4;
    static constexpr std::size_t kRangeRecordsOffset = 6;
    // Single-member messages: the name at 0, a value at 20, a text at 22.
    static constexpr std::size_t kValueOffset = 20;
    static constexpr std::size_t kTextOffset = 22;

    GuildMemberTable() {
        for (auto& record : m_akRecords) {
            record.fill(0);
        }
    }

    std::uint16_t GetCount() const { return m_usCount; }
    // Record `index`; null at or past the count.
    const std::uint8_t* GetRecord(std::uint32_t index) const {
        return index < m_usCount ? m_akRecords[index].data() : nullptr;
    }
    // The index of the first record with the name (all 20 bytes compared), or -1.
    std::int32_t FindIndex(const CharName& name) const {
        for (std::uint16_t i = 0; i < m_usCount; ++i) {
            if (IsSameName(m_akRecords[i].data(), name)) {
                return i;
            }
        }
        return -1;
    }
    // The record with the name, or null.
    const std::uint8_t* FindMember(const CharName& name) const {
        const std::int32_t index = FindIndex(name);
        return index >= 0 ? m_akRecords[index].data() : nullptr;
    }
    // Removes the record with the name; the later ones move down. 1, or 0 when absent.
    int RemoveMember(const CharName& name) {
        const std::int32_t index = FindIndex(name);
        if (index < 0) {
            return 0;
        }
        for (std::uint16_t i = static_cast<std::uint16_t>(index); i + 1 < m_usCount; ++i) {
            m_akRecords[i] = m_akRecords[i + 1];
        }
        --m_usCount;
        return 1;
    }
    // The record with the old name takes the new one. 1, or 0 when absent.
    int RenameMember(const CharName& oldName, const CharName& newName) {
        const std::int32_t index = FindIndex(oldName);
        if (index < 0) {
            return 0;
        }
        std::memcpy(m_akRecords[index].data(), newName.data(), newName.size());
        return 1;
    }
    // Count 0 (the records stay as they were).
    void ClearCount() { m_usCount = 0; }

protected:
    // Copies the list message's records to positions start..start+count-1 and raises the
    // count to start + count. 0 when they would pass the capacity or the message.
    int CopyRange(const std::uint8_t* message, std::size_t size) {
        const MessageReader reader(message, size);
        std::uint16_t start = 0;
        std::uint16_t count = 0;
        if (!reader.U16(kRangeStartOffset, start) || !reader.U16(kRangeCountOffset, count) ||
            static_cast<std::uint32_t>(start) + count > kCapacity ||
            !reader.HasEntries(kRangeRecordsOffset, count, kRecordSize)) {
            return 0;
        }
        for (std::uint16_t i = 0; i < count; ++i) {
            std::memcpy(m_akRecords[start + i].data(),
                        reader.At(kRangeRecordsOffset + i * kRecordSize, kRecordSize), kRecordSize);
        }
        if (start + count > m_usCount) {
            m_usCount = static_cast<std::uint16_t>(start + count);
        }
        return 1;
    }
    // Appends the record at `offset` of the message; 0 when full or short.
    int AppendAt(const std::uint8_t* message, std::size_t size, std::size_t offset) {
        const std::uint8_t* record = MessageReader(message, size).At(offset, kRecordSize);
        if (!record || m_usCount >= kCapacity) {
            return 0;
        }
        std::memcpy(m_akRecords[m_usCount++].data(), record, kRecordSize);
        return 1;
    }
    // Removes the member named at `offset` of the message.
    int RemoveNamedAt(const std::uint8_t* message, std::size_t size, std::size_t offset) {
        const std::uint8_t* name = MessageReader(message, size).At(offset, 20);
        return name ? RemoveMember(CharNameAt(name)) : 0;
    }
    // The record named by the message's first 20 bytes, when `valueSize` bytes of value
    // follow at 20; null otherwise.
    std::uint8_t* NamedRecord(const std::uint8_t* message, std::size_t size,
                              std::size_t valueSize) {
        const MessageReader reader(message, size);
        const std::uint8_t* name = reader.At(0, 20);
        if (!name || !reader.Has(kValueOffset, valueSize)) {
            return nullptr;
        }
        const std::int32_t index = FindIndex(CharNameAt(name));
        return index >= 0 ? m_akRecords[index].data() : nullptr;
    }
    // Stores `valueSize` bytes of the message's value at `field` of the named record.
    int StoreValue(const std::uint8_t* message, std::size_t size, std::size_t valueSize,
                   std::size_t field) {
        std::uint8_t* record = NamedRecord(message, size, valueSize);
        if (!record) {
            return 0;
        }
        std::memcpy(record + field, message + kValueOffset, valueSize);
        return 1;
    }
    // Copies the message's text (at 22, up to its zero or the message's end) into the
    // 64-byte text field at `field`, cut to 63 bytes and terminated.
    int StoreText(const std::uint8_t* message, std::size_t size, std::size_t field) {
        constexpr std::size_t kTextSize = 64;
        std::uint8_t* record = NamedRecord(message, size, 0);
        if (!record || size < kTextOffset) {
            return 0;
        }
        const std::size_t available = size - kTextOffset;
        const std::uint8_t* text = message + kTextOffset;
        std::size_t length = 0;
        while (length < available && length < kTextSize - 1 && text[length] != 0) {
            ++length;
        }
        std::memset(record + field, 0, kTextSize);
        std::memcpy(record + field, text, length);
        return 1;
    }
    // Sets bit 0 of the packed state at `field` of the named record.
    int MarkLoggedIn(const std::uint8_t* message, std::size_t size, std::size_t field) {
        std::uint8_t* record = NamedRecord(message, size, 0);
        if (!record) {
            return 0;
        }
        PutU32(record + field, GetU32(record + field) | kLoginStampMark);
        return 1;
    }
    // Clears bit 0 of the packed state and stores the local date and hour.
    int MarkLoggedOut(const std::uint8_t* message, std::size_t size, std::size_t field) {
        std::uint8_t* record = NamedRecord(message, size, 0);
        if (!record) {
            return 0;
        }
        PutU32(record + field, StampLoginNow(GetU32(record + field)));
        return 1;
    }

    std::uint16_t m_usCount = 0;
    std::array<std::array<std::uint8_t, RecordSize>, Capacity> m_akRecords;
};
