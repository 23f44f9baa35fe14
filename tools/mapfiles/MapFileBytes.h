#pragma once
// Little-endian fields of the map files the writers here make.

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace map_file_bytes {

inline void PutU32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}
inline void PutI32(std::vector<std::uint8_t>& bytes, std::int32_t value) {
    PutU32(bytes, static_cast<std::uint32_t>(value));
}
inline void PutF32(std::vector<std::uint8_t>& bytes, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    PutU32(bytes, bits);
}
// A text in a NUL-padded field of `size` bytes (cut when longer).
inline void PutName(std::vector<std::uint8_t>& bytes, std::string_view name, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        bytes.push_back(i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0);
    }
}

} // namespace map_file_bytes
