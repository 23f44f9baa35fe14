#pragma once
// Little-endian fields of records held byte for byte (message records, quest rows): every
// read and write goes through these, at fixed offsets, never through a struct overlay.
// The caller guarantees that the field lies inside its record.

#include <cstdint>
#include <cstring>

inline std::uint16_t GetU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
inline std::uint32_t GetU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
inline std::int32_t GetI32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(GetU32(p));
}
inline std::uint64_t GetU64(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(GetU32(p)) | static_cast<std::uint64_t>(GetU32(p + 4)) << 32;
}
inline std::int64_t GetI64(const std::uint8_t* p) {
    return static_cast<std::int64_t>(GetU64(p));
}

inline void PutU16(std::uint8_t* p, std::uint16_t value) {
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}
inline void PutU32(std::uint8_t* p, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}
inline void PutI32(std::uint8_t* p, std::int32_t value) {
    PutU32(p, static_cast<std::uint32_t>(value));
}
inline void PutU64(std::uint8_t* p, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        p[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}
inline void PutI64(std::uint8_t* p, std::int64_t value) {
    PutU64(p, static_cast<std::uint64_t>(value));
}

// A message body of `size` bytes read field by field: every read names its offset and
// answers false when the field does not lie inside the body.
class MessageReader {
public:
    MessageReader(const std::uint8_t* data, std::size_t size)
        : m_pucData(size ? data : nullptr), m_uiSize(data ? size : 0) {}

    std::size_t Size() const { return m_uiSize; }
    bool Has(std::size_t offset, std::size_t length) const {
        return offset <= m_uiSize && length <= m_uiSize - offset;
    }
    // `count` entries of `entrySize` bytes from `offset` lie inside the body.
    bool HasEntries(std::size_t offset, std::size_t count, std::size_t entrySize) const {
        return Has(offset, 0) && (entrySize == 0 || count <= (m_uiSize - offset) / entrySize);
    }
    // The bytes at `offset`, or null when `length` bytes do not fit.
    const std::uint8_t* At(std::size_t offset, std::size_t length) const {
        return Has(offset, length) && length ? m_pucData + offset : nullptr;
    }
    bool U8(std::size_t offset, std::uint8_t& value) const {
        const std::uint8_t* p = At(offset, 1);
        return p && (value = *p, true);
    }
    bool U16(std::size_t offset, std::uint16_t& value) const {
        const std::uint8_t* p = At(offset, 2);
        return p && (value = GetU16(p), true);
    }
    bool U32(std::size_t offset, std::uint32_t& value) const {
        const std::uint8_t* p = At(offset, 4);
        return p && (value = GetU32(p), true);
    }
    bool I64(std::size_t offset, std::int64_t& value) const {
        const std::uint8_t* p = At(offset, 8);
        return p && (value = GetI64(p), true);
    }

private:
    const std::uint8_t* m_pucData;
    std::size_t m_uiSize;
};
