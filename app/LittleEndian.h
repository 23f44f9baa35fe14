#pragma once
// Fixed-width little-endian fields of the records the program keeps in files and
// messages. Records are always read and written field by field through these, never by
// copying a structure, so their layout does not depend on the compiler.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace LittleEndian {

inline std::uint16_t ReadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
inline std::uint32_t ReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
inline std::int32_t ReadI32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(ReadU32(p));
}
inline float ReadF32(const std::uint8_t* p) {
    const std::uint32_t bits = ReadU32(p);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

inline void WriteU16(std::uint8_t* p, std::uint16_t value) {
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}
inline void WriteU32(std::uint8_t* p, std::uint32_t value) {
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
    p[2] = static_cast<std::uint8_t>(value >> 16);
    p[3] = static_cast<std::uint8_t>(value >> 24);
}
inline void WriteI32(std::uint8_t* p, std::int32_t value) {
    WriteU32(p, static_cast<std::uint32_t>(value));
}
inline void WriteF32(std::uint8_t* p, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    WriteU32(p, bits);
}

// Reads fields one after another from a buffer of known size; a read that does not fit
// fails (false) and leaves the position where it was.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_pucData(data), m_uiSize(size) {}

    std::size_t GetPosition() const { return m_uiPosition; }
    std::size_t GetRemaining() const { return m_uiSize - m_uiPosition; }
    bool Has(std::size_t count) const { return count <= GetRemaining(); }

    bool U8(std::uint8_t& value) {
        if (!Has(1)) {
            return false;
        }
        value = m_pucData[m_uiPosition++];
        return true;
    }
    bool U16(std::uint16_t& value) {
        if (!Has(2)) {
            return false;
        }
        value = ReadU16(m_pucData + m_uiPosition);
        m_uiPosition += 2;
        return true;
    }
    bool U32(std::uint32_t& value) {
        if (!Has(4)) {
            return false;
        }
        value = ReadU32(m_pucData + m_uiPosition);
        m_uiPosition += 4;
        return true;
    }
    bool F32(float& value) {
        if (!Has(4)) {
            return false;
        }
        value = ReadF32(m_pucData + m_uiPosition);
        m_uiPosition += 4;
        return true;
    }
    // `count` bytes in place; null (position unchanged) when they do not fit.
    const std::uint8_t* Bytes(std::size_t count) {
        if (!Has(count)) {
            return nullptr;
        }
        const std::uint8_t* start = m_pucData + m_uiPosition;
        m_uiPosition += count;
        return start;
    }

private:
    const std::uint8_t* m_pucData;
    std::size_t m_uiSize;
    std::size_t m_uiPosition = 0;
};

} // namespace LittleEndian
