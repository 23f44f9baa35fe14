#pragma once
// A fixed-size record kept byte for byte as a message carries it, with little-endian
// field access at fixed offsets. Offsets are the record layout's constants; a field that
// would pass the end of the record reads as 0 and is never written.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace byte_record {

// Little-endian value of `size` bytes.
inline std::uint64_t ReadLittleEndian(const std::uint8_t* bytes, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        value |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    }
    return value;
}

inline void WriteLittleEndian(std::uint8_t* bytes, std::size_t size, std::uint64_t value) {
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

} // namespace byte_record

template <std::size_t N> class ByteRecord {
public:
    static constexpr std::size_t kSize = N;

    // Copies N bytes; false (record unchanged) when fewer are given.
    bool Assign(const std::uint8_t* bytes, std::size_t size) {
        if (!bytes || size < N) {
            return false;
        }
        std::memcpy(m_aucBytes, bytes, N);
        return true;
    }
    void Clear() { std::memset(m_aucBytes, 0, N); }

    const std::uint8_t* Bytes() const { return m_aucBytes; }
    std::uint8_t* Bytes() { return m_aucBytes; }

    std::uint8_t U8(std::size_t offset) const { return Fits(offset, 1) ? m_aucBytes[offset] : 0; }
    std::uint16_t U16(std::size_t offset) const {
        return static_cast<std::uint16_t>(Read(offset, 2));
    }
    std::uint32_t U32(std::size_t offset) const {
        return static_cast<std::uint32_t>(Read(offset, 4));
    }
    std::uint64_t U64(std::size_t offset) const { return Read(offset, 8); }
    void SetU8(std::size_t offset, std::uint8_t value) { Write(offset, 1, value); }
    void SetU16(std::size_t offset, std::uint16_t value) { Write(offset, 2, value); }
    void SetU32(std::size_t offset, std::uint32_t value) { Write(offset, 4, value); }
    void SetU64(std::size_t offset, std::uint64_t value) { Write(offset, 8, value); }

    // The text of a field of `size` bytes: up to its first NUL.
    std::string_view Text(std::size_t offset, std::size_t size) const {
        if (!Fits(offset, size)) {
            return {};
        }
        const char* start = reinterpret_cast<const char*>(m_aucBytes + offset);
        const void* nul = std::memchr(start, 0, size);
        return {start,
                nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - start) : size};
    }
    // Writes the text cut to the field, zero-padded.
    void SetText(std::size_t offset, std::size_t size, std::string_view text) {
        if (!Fits(offset, size)) {
            return;
        }
        std::memset(m_aucBytes + offset, 0, size);
        std::memcpy(m_aucBytes + offset, text.data(), text.size() < size ? text.size() : size);
    }

private:
    static constexpr bool Fits(std::size_t offset, std::size_t size) {
        return offset <= N && size <= N - offset;
    }
    std::uint64_t Read(std::size_t offset, std::size_t size) const {
        return Fits(offset, size) ? byte_record::ReadLittleEndian(m_aucBytes + offset, size) : 0;
    }
    void Write(std::size_t offset, std::size_t size, std::uint64_t value) {
        if (Fits(offset, size)) {
            byte_record::WriteLittleEndian(m_aucBytes + offset, size, value);
        }
    }

    std::uint8_t m_aucBytes[N] = {};
};
