#pragma once
// The bodies the account screen exchanges with the login server: the payloads it sends
// (build stamp, account login, re-login, client version, world choice) and the readers of
// the ones it receives (seed, result codes, the world's address). Every reader checks
// the payload's length and answers nothing for a short one. Multi-byte fields are
// little-endian.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace AccountLogin {

// Departments and commands.
inline constexpr std::uint32_t kMisc = 2;
inline constexpr std::uint32_t kUser = 3;
inline constexpr std::uint32_t kAct = 8;
inline constexpr std::uint32_t kSeedCommand = 7;            // 2/7
inline constexpr std::uint32_t kVersionCommand = 4;         // 3/4, sent
inline constexpr std::uint32_t kIgnoredUserCommand = 5;     // 3/5, consumed
inline constexpr std::uint32_t kRefusedCommand = 9;         // 3/9
inline constexpr std::uint32_t kAcceptedCommand = 10;       // 3/10, the world list
inline constexpr std::uint32_t kWorldChoiceCommand = 11;    // 3/11, sent
inline constexpr std::uint32_t kWorldAddressCommand = 12;   // 3/12
inline constexpr std::uint32_t kSessionResultCommand = 23;  // 3/23
inline constexpr std::uint32_t kWorldListRequestCommand = 27; // 3/27, sent
inline constexpr std::uint32_t kWorldListCommand = 28;      // 3/28
inline constexpr std::uint32_t kReloginCommand = 55;        // 3/55, sent
inline constexpr std::uint32_t kLoginCommand = 90;          // 3/90, sent
inline constexpr std::uint32_t kBuildStampCommand = 101;    // 3/101, sent
inline constexpr std::uint32_t kForcedExitCommand = 102;    // 3/102
inline constexpr std::uint32_t kLoginPromptCommand = 103;   // 3/103
inline constexpr std::uint32_t kIgnoredActCommand = 17;     // 8/17, consumed

inline constexpr std::size_t kBuildStampSize = 64;
inline constexpr std::size_t kLoginSize = 316;
inline constexpr std::size_t kNameSize = 260;
inline constexpr std::size_t kDigestOffset = 260;
inline constexpr std::size_t kDigestSize = 36;
inline constexpr std::size_t kChannelOffset = 296;
inline constexpr std::size_t kChannelSize = 20;
inline constexpr std::size_t kReloginKeySize = 32;
inline constexpr std::size_t kVersionTextSize = 29; // 28 digits and the terminator
inline constexpr std::size_t kVersionSize = 1 + kVersionTextSize;
inline constexpr std::size_t kWorldAddressSize = 83;
inline constexpr std::size_t kWorldKeySize = 64;
// A session-result code that makes the next lost-connection box show its other text.
inline constexpr std::uint16_t kSessionResultOtherText = 1667;
// World-address results: 0 to 5 are refusals with their own texts, 6 to 10 success,
// anything above 10 a refusal too.
inline constexpr std::uint8_t kFirstWorldSuccess = 6;
inline constexpr std::uint8_t kLastWorldSuccess = 10;

// 3/101: the stamp, zero-terminated and zero-padded to 64 bytes (cut to 63 characters).
std::array<std::uint8_t, kBuildStampSize> MakeBuildStamp(std::string_view stamp);
// 3/90: the name (cut to 260 bytes, no terminator), the password digest (cut to 36) and
// the channel (cut to 20), each zero-padded in its field.
std::array<std::uint8_t, kLoginSize> MakeLogin(std::string_view name, std::string_view digest,
                                               std::string_view channel);
// 3/90 from a launcher token: the text up to the first ";" is the name and the text after
// it up to the next "," the digest.
std::array<std::uint8_t, kLoginSize> MakeLauncherLogin(std::string_view token,
                                                       std::string_view channel);
// 3/4: the length byte 29, then the version text (cut to 28 characters) zero-padded to 29
// bytes.
std::array<std::uint8_t, kVersionSize> MakeVersion(std::string_view version);

// 2/7, 3/9, 3/23: the first 16-bit field.
std::optional<std::uint16_t> ReadCode(std::span<const std::uint8_t> payload);

// 3/12.
struct WorldAddress {
    std::uint8_t m_ucResult = 0;
    std::string m_kAddress; // up to its first zero, at most 16 characters
    std::uint16_t m_usPort = 0;
    std::array<std::uint8_t, kWorldKeySize> m_aucKey{};
};
std::optional<WorldAddress> ReadWorldAddress(std::span<const std::uint8_t> payload);

// The one entry of "ConnectWorldInfo.txt": "WorldName [ <name> ]", the name shown up to
// its first zero and at most 16 bytes, with bytes below 0x20 shown as '?', so a name from
// the server cannot start a new line of the log.
std::string FormatConnectWorldInfo(std::span<const char> name);

} // namespace AccountLogin
