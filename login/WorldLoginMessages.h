#pragma once
// The bodies the world-manager login exchanges: the login it sends (account name and the
// session key the login server handed over) and the reader of the accepted login's
// character list. The reader checks the payload's length and answers nothing for a short
// one. Multi-byte fields are little-endian.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace WorldLogin {

// Commands (department 3 unless named).
inline constexpr std::uint32_t kLoginCommand = 15;     // 3/15, sent
inline constexpr std::uint32_t kAcceptedCommand = 20;  // 3/20, the character list
inline constexpr std::uint32_t kRefusedCommand = 21;   // 3/21, u16 result code
inline constexpr std::uint32_t kIgnoredActCommand = 17; // 8/17, consumed

inline constexpr std::size_t kLoginSize = 320;
inline constexpr std::size_t kNameSize = 256;
inline constexpr std::size_t kKeyOffset = 256;
inline constexpr std::size_t kKeySize = 64;
inline constexpr std::size_t kCharRecordSize = 130;
inline constexpr std::size_t kCharListHeaderSize = 3;

// 3/15: the account name zero-padded in its 256 bytes (a name of 256 characters fills the
// field with no terminator; a longer one is cut), then the 64-byte session key.
std::array<std::uint8_t, kLoginSize> MakeLogin(std::string_view name,
                                               std::span<const std::uint8_t, kKeySize> key);

// 3/20: the world-manager session number, the character count and the slot records.
struct CharList {
    std::uint16_t m_usSession = 0;
    std::uint8_t m_ucCount = 0;
    // count records of 130 bytes, in the payload's storage.
    std::span<const std::uint8_t> m_kRecords;
};
// Nothing for a payload shorter than its header or than its count of records says.
std::optional<CharList> ReadCharList(std::span<const std::uint8_t> payload);

} // namespace WorldLogin
