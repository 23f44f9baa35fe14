#pragma once
// The 7-byte shortcut slot record the world manager stores per character, and the two
// message bodies that carry lists of them. Little-endian, packed:
//
//   record   0 u8 slot (0-99), 1 u16 kind code, 3 u32 data
//   28/50    u16 count, count records (the stored slots, to the client)
//   28/55    u8 count, count records, 3 zero bytes (the changed slots, to the server)
//
// Kind codes: 0 empty slot, 1 item (item id), 2 inventory position, 3 skill (skill id),
// 4-6 action (4 + the action's type; action id). Header-only, so that the development
// server writes and reads the same bytes.

#include "app/LittleEndian.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct ShortCutRecord {
    static constexpr std::size_t kSize = 7;
    static constexpr std::uint16_t kCodeEmpty = 0;
    static constexpr std::uint16_t kCodeItem = 1;
    static constexpr std::uint16_t kCodeInvPos = 2;
    static constexpr std::uint16_t kCodeSkill = 3;
    static constexpr std::uint16_t kCodeAction = 4; // 4, 5, 6 by the action's type
    static constexpr std::uint16_t kCodeLastAction = 6;

    std::uint8_t m_ucSlot = 0;
    std::uint16_t m_usCode = 0;
    std::uint32_t m_uiData = 0;

    // `bytes` holds at least kSize bytes.
    static ShortCutRecord Read(const std::uint8_t* bytes) {
        ShortCutRecord record;
        record.m_ucSlot = bytes[0];
        record.m_usCode = LittleEndian::ReadU16(bytes + 1);
        record.m_uiData = LittleEndian::ReadU32(bytes + 3);
        return record;
    }
    void Write(std::uint8_t* bytes) const {
        bytes[0] = m_ucSlot;
        LittleEndian::WriteU16(bytes + 1, m_usCode);
        LittleEndian::WriteU32(bytes + 3, m_uiData);
    }
    bool operator==(const ShortCutRecord&) const = default;
};

namespace ShortCutWire {

// The most records one 28/55 body carries (4 + 7 x 36 = 256 bytes).
inline constexpr std::size_t kMaxChangeRecords = 36;
inline constexpr std::size_t kChangeTrailerSize = 3;

// `count` records from `bytes`; nullopt when `bytes` holds fewer (nothing is read then).
inline std::optional<std::vector<ShortCutRecord>> ReadRecords(std::span<const std::uint8_t> bytes,
                                                              std::size_t count) {
    if (bytes.size() / ShortCutRecord::kSize < count) {
        return std::nullopt;
    }
    std::vector<ShortCutRecord> records;
    records.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        records.push_back(ShortCutRecord::Read(bytes.data() + i * ShortCutRecord::kSize));
    }
    return records;
}

// 28/50: a count above the records the body holds refuses the body whole.
inline std::optional<std::vector<ShortCutRecord>> ReadListBody(std::span<const std::uint8_t> body) {
    if (body.size() < 2) {
        return std::nullopt;
    }
    return ReadRecords(body.subspan(2), LittleEndian::ReadU16(body.data()));
}

inline std::vector<std::uint8_t> WriteListBody(std::span<const ShortCutRecord> records) {
    const std::size_t count = records.size() > 0xFFFF ? 0xFFFF : records.size();
    std::vector<std::uint8_t> body(2 + count * ShortCutRecord::kSize, 0);
    LittleEndian::WriteU16(body.data(), static_cast<std::uint16_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        records[i].Write(body.data() + 2 + i * ShortCutRecord::kSize);
    }
    return body;
}

// 28/55: the count byte, the records and the three trailing bytes must all be there.
inline std::optional<std::vector<ShortCutRecord>> ReadChangeBody(std::span<const std::uint8_t> body) {
    if (body.empty()) {
        return std::nullopt;
    }
    const std::size_t count = body[0];
    if (body.size() < 1 + count * ShortCutRecord::kSize + kChangeTrailerSize) {
        return std::nullopt;
    }
    return ReadRecords(body.subspan(1), count);
}

// At most kMaxChangeRecords records; the caller sends the rest in a later body.
inline std::vector<std::uint8_t> WriteChangeBody(std::span<const ShortCutRecord> records) {
    const std::size_t count = records.size() > kMaxChangeRecords ? kMaxChangeRecords : records.size();
    std::vector<std::uint8_t> body(1 + count * ShortCutRecord::kSize + kChangeTrailerSize, 0);
    body[0] = static_cast<std::uint8_t>(count);
    for (std::size_t i = 0; i < count; ++i) {
        records[i].Write(body.data() + 1 + i * ShortCutRecord::kSize);
    }
    return body;
}

} // namespace ShortCutWire
