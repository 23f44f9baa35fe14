#pragma once
// A character name as records and messages carry it: 20 bytes, zero-padded. Names are
// compared as a whole (all 20 bytes), so "Ann\0x" and "Ann\0y" are different names.

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

using CharName = std::array<std::uint8_t, 20>;

// `text` cut to 20 bytes and zero-padded.
inline CharName MakeCharName(std::string_view text) {
    CharName name{};
    std::memcpy(name.data(), text.data(), text.size() < name.size() ? text.size() : name.size());
    return name;
}
// The 20 bytes at `bytes`.
inline CharName CharNameAt(const std::uint8_t* bytes) {
    CharName name;
    std::memcpy(name.data(), bytes, name.size());
    return name;
}
inline bool IsSameName(const std::uint8_t* bytes, const CharName& name) {
    return std::memcmp(bytes, name.data(), name.size()) == 0;
}
// The name up to its first zero (at most 20 bytes).
inline std::string_view CharNameText(const CharName& name) {
    const void* nul = std::memchr(name.data(), 0, name.size());
    return {reinterpret_cast<const char*>(name.data()),
            nul ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - name.data())
                : name.size()};
}
