#pragma once
// What the character creation screen exchanges with the world manager: the creation
// request it sends (slot, name, looks), the readers of the two answers, and the name
// check that decides whether a request goes at all. Readers check the payload's length
// and answer nothing for a short one. Multi-byte fields are little-endian.

#include "data/CharName.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace CharCreate {

// Department 5 commands.
inline constexpr std::uint32_t kCharDepartment = 5;
inline constexpr std::uint32_t kCreateCommand = 1;  // 5/1, sent
inline constexpr std::uint32_t kRefusedCommand = 4; // 5/4, u16 result code
inline constexpr std::uint32_t kCreatedCommand = 6; // 5/6, one byte and the slot record
// Also handled by the screen: 3/23 session result, 8/17 consumed.
inline constexpr std::uint32_t kSessionDepartment = 3;
inline constexpr std::uint32_t kSessionResultCommand = 23;
inline constexpr std::uint16_t kSessionResultOther = 1667;
inline constexpr std::uint32_t kActDepartment = 8;
inline constexpr std::uint32_t kIgnoredActCommand = 17;

inline constexpr std::size_t kShapeSize = 4;
inline constexpr std::size_t kCreateSize = 25;
inline constexpr std::size_t kCreateNameOffset = 1;
inline constexpr std::size_t kCreateShapeOffset = 21;
inline constexpr std::size_t kSlotRecordSize = 130;
inline constexpr std::size_t kCreatedSize = 1 + kSlotRecordSize;

// The four looks bytes: class in bits 2-6 and gender in bit 7 of the first, then hair,
// hair colour and face.
using ShapeBytes = std::array<std::uint8_t, kShapeSize>;

// 5/1: the slot's low byte, the 20-byte name field, the looks.
std::array<std::uint8_t, kCreateSize> MakeCreateRequest(std::int32_t slot, const CharName& name,
                                                        const ShapeBytes& shape);

// 5/6: the new character's slot record (after one byte the client does not read).
std::optional<std::span<const std::uint8_t, kSlotRecordSize>>
ReadCreated(std::span<const std::uint8_t> payload);
// 5/4 and 3/23: the 16-bit code at the start.
std::optional<std::uint16_t> ReadCode(std::span<const std::uint8_t> payload);

// Texts (main text table) of the name checks and of the refusals.
inline constexpr std::uint32_t kNoNameText = 0xEAF5E746;
inline constexpr std::uint32_t kShortNameText = 0xFAC40730;
inline constexpr std::uint32_t kBadNameText = 0x329D7E83;
inline constexpr std::size_t kMinNameBytes = 4;

// The text a refused name shows, 0 for a name that may be sent: empty, shorter than four
// bytes, or with a foreign double-byte character, a symbol, a word of the bad-name
// filter or any byte outside A-Z, a-z, 0-9 and "_".
std::uint32_t CheckName(std::string_view name);

// The refusal text of a 5/4 code (130-133, 385), 0 for a code that shows nothing.
std::uint32_t RefusalText(std::uint16_t code);

} // namespace CharCreate
