#pragma once
// The bodies the character select screen exchanges with the world manager: the requests
// it sends (game start, deletion, renames, the answer to a question) and the readers of
// the answers it receives (start refusal, zone address, deletion, renames, the return to
// the world selection, the character's stored option blocks, shortcuts and prison
// state). Every reader checks the payload's length and answers nothing for a short one.
// Multi-byte fields are little-endian.

#include "data/CharName.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace CharSelectMsg {

// Departments.
inline constexpr std::uint32_t kUser = 3;
inline constexpr std::uint32_t kChar = 4;
inline constexpr std::uint32_t kAvatar = 5;
inline constexpr std::uint32_t kAct = 8;
inline constexpr std::uint32_t kKq = 22;
inline constexpr std::uint32_t kCharOption = 28;
inline constexpr std::uint32_t kPrison = 31;
inline constexpr std::uint32_t kChargedItem = 36;
inline constexpr std::uint32_t kCharName = 45;

// Commands sent.
inline constexpr std::uint32_t kStartCommand = 1;          // 4/1
inline constexpr std::uint32_t kDeleteCommand = 7;         // 5/7
inline constexpr std::uint32_t kRenameCommand = 15;        // 5/15
inline constexpr std::uint32_t kForcedRenameCommand = 9;   // 45/9
inline constexpr std::uint32_t kQuestionAnswerCommand = 273; // 4/273
inline constexpr std::uint32_t kBackCommand = 51;          // 3/51
// Commands received.
inline constexpr std::uint32_t kSessionResultCommand = 23; // 3/23
inline constexpr std::uint32_t kBackAnswerCommand = 52;    // 3/52
inline constexpr std::uint32_t kStartRefusedCommand = 2;   // 4/2
inline constexpr std::uint32_t kZoneAddressCommand = 3;    // 4/3
inline constexpr std::uint32_t kQuestionCommand = 272;     // 4/272
inline constexpr std::uint32_t kNewCharGuideCommand = 285; // 4/285
inline constexpr std::uint32_t kDeleteRefusedCommand = 10; // 5/10
inline constexpr std::uint32_t kDeletedCommand = 12;       // 5/12
inline constexpr std::uint32_t kRenamedCommand = 16;       // 5/16
inline constexpr std::uint32_t kForcedRenamedCommand = 12; // 45/12
inline constexpr std::uint32_t kIgnoredActCommand = 17;    // 8/17
inline constexpr std::uint32_t kShortCutsCommand = 3;      // 28/3
inline constexpr std::uint32_t kBarLayoutCommand = 5;      // 28/5
inline constexpr std::uint32_t kIgnoredOption7Command = 7; // 28/7
inline constexpr std::uint32_t kIgnoredOption9Command = 9; // 28/9
inline constexpr std::uint32_t kGameOptionsCommand = 11;   // 28/11 and 22/11
inline constexpr std::uint32_t kWindowLayoutCommand = 13;  // 28/13
inline constexpr std::uint32_t kKeyMapCommand = 15;        // 28/15
inline constexpr std::uint32_t kShortCutListCommand = 50;  // 28/50
inline constexpr std::uint32_t kKeyListCommand = 51;       // 28/51
inline constexpr std::uint32_t kOptionValuesCommand = 52;  // 28/52
inline constexpr std::uint32_t kPrisonCommand = 7;         // 31/7
inline constexpr std::uint32_t kPrivateStoreCommand = 16;  // 36/16
// The requests the zone login sends the world manager for the stored options.
inline constexpr std::uint32_t kShortCutRequestCommand = 4;  // 28/4
inline constexpr std::uint32_t kLayoutRequestCommand = 12;   // 28/12
inline constexpr std::uint32_t kPrisonRequestCommand = 6;    // 31/6

inline constexpr std::size_t kAddressSize = 16;
inline constexpr std::size_t kZoneAddressSize = 18;
inline constexpr std::size_t kReloginKeySize = 32;
inline constexpr std::size_t kRenameSize = 21;
inline constexpr std::size_t kRenameAnswerSize = 23;
inline constexpr std::size_t kShortCutDataLimit = 1024;
inline constexpr std::size_t kShortCutEntrySize = 7;

// Results.
inline constexpr std::uint16_t kBackWithRelogin = 7768;
inline constexpr std::uint16_t kRenameDone = 208;
inline constexpr std::uint16_t kRenameTaken = 209;
inline constexpr std::uint16_t kForcedRenameDone = 8384;
inline constexpr std::uint16_t kForcedRenameTaken = 8391;
inline constexpr std::uint16_t kForcedRenameBadName = 8401;
inline constexpr std::uint16_t kDeleteRefusedGuild = 199;
inline constexpr std::uint16_t kImprisoned = 3504;
inline constexpr std::uint8_t kMaxPrivateStoreSlots = 20;

// The option blocks the world manager keeps per character, with their sizes.
enum class OptionBlock { BarLayout, WindowLayout, GameOptions, KeyMap };
inline constexpr std::size_t kBarLayoutSize = 23;
inline constexpr std::size_t kWindowLayoutSize = 258;
inline constexpr std::size_t kGameOptionsSize = 55;
inline constexpr std::size_t kKeyMapSize = 244;
inline constexpr std::size_t kBlockHeaderSize = 5;
std::size_t BlockSize(OptionBlock block);

// 5/15 and 45/9: the slot number, then the name in exactly 20 zero-padded bytes.
std::array<std::uint8_t, kRenameSize> MakeRename(std::uint8_t slot, const CharName& name);

// A u16 at the start of the payload (3/23, 4/2, 5/10).
std::optional<std::uint16_t> ReadCode(std::span<const std::uint8_t> payload);

// 4/3: the zone server's address (16 bytes, terminated here) and port.
struct ZoneAddress {
    char m_acAddress[kAddressSize + 1] = {};
    std::uint16_t m_usPort = 0;
};
std::optional<ZoneAddress> ReadZoneAddress(std::span<const std::uint8_t> payload);

// 3/52: the result; the re-login key only with result 7768 (a 7768 without its 34 bytes
// is refused).
struct BackAnswer {
    std::uint16_t m_usResult = 0;
    bool m_bHasKey = false;
    std::array<std::uint8_t, kReloginKeySize> m_aucKey{};
};
std::optional<BackAnswer> ReadBackAnswer(std::span<const std::uint8_t> payload);

// 5/12: the slot number.
std::optional<std::uint8_t> ReadSlot(std::span<const std::uint8_t> payload);

// 5/16 {slot, name, result} and 45/12 {result, slot, name}.
struct RenameAnswer {
    std::uint8_t m_ucSlot = 0;
    CharName m_kName{};
    std::uint16_t m_usResult = 0;
};
std::optional<RenameAnswer> ReadRenamed(std::span<const std::uint8_t> payload);
std::optional<RenameAnswer> ReadForcedRenamed(std::span<const std::uint8_t> payload);

// 28/5, 28/13, 28/15, 28/11, 22/11: the present byte and the block. A payload without
// the present byte is refused; a present block that the payload does not hold whole is
// read as absent.
struct OptionBlockBody {
    bool m_bPresent = false;
    std::span<const std::uint8_t> m_kBlock; // BlockSize bytes when present
};
std::optional<OptionBlockBody> ReadOptionBlock(std::span<const std::uint8_t> payload,
                                               OptionBlock block);

// 28/3: the present byte and at most 1024 bytes of shortcut data after it.
std::optional<OptionBlockBody> ReadShortCuts(std::span<const std::uint8_t> payload);

// 28/50: the count and the 7-byte entries; refused when the payload holds fewer.
std::optional<std::span<const std::uint8_t>> ReadShortCutList(std::span<const std::uint8_t> payload,
                                                               std::uint16_t& count);

// 31/7: the code; the value only for code 3504.
struct PrisonState {
    std::uint16_t m_usCode = 0;
    std::uint16_t m_usValue = 0;
};
std::optional<PrisonState> ReadPrison(std::span<const std::uint8_t> payload);

} // namespace CharSelectMsg
