#pragma once
// The bodies of the zone login: the zone entry message the client sends (key, character
// name, the digests of its data tables) and the readers of the zone server's answers that
// carry more than a record handed on as it is. Every reader checks the payload's length
// and answers nothing for a short one. Multi-byte fields are little-endian.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class DataFileCheckList;
struct ChargedEffectRecord;

namespace ZoneLogin {

// Departments.
inline constexpr std::uint32_t kMisc = 2;
inline constexpr std::uint32_t kUser = 3;
inline constexpr std::uint32_t kChar = 4;
inline constexpr std::uint32_t kMap = 6;
inline constexpr std::uint32_t kAct = 8;
inline constexpr std::uint32_t kQuest = 17;
inline constexpr std::uint32_t kCharOption = 28;
inline constexpr std::uint32_t kPrison = 31;
inline constexpr std::uint32_t kChargedItem = 36;

// Commands.
inline constexpr std::uint32_t kSeedCommand = 7;          // 2/7
inline constexpr std::uint32_t kTimerCommand = 16;        // 2/16
inline constexpr std::uint32_t kLoginCommand = 1;         // 6/1, sent
inline constexpr std::uint32_t kStatBlockCommand = 2;     // 6/2, the login is accepted
inline constexpr std::uint32_t kRefusedCommand = 4;       // 6/4
inline constexpr std::uint32_t kBaseCommand = 56;         // 4/56
inline constexpr std::uint32_t kShapeCommand = 57;        // 4/57
inline constexpr std::uint32_t kDoingQuestsCommand = 58;  // 4/58
inline constexpr std::uint32_t kDoneQuestsCommand = 59;   // 4/59
inline constexpr std::uint32_t kExtraRecordsCommand = 60; // 4/60
inline constexpr std::uint32_t kSkillListCommand = 61;    // 4/61
inline constexpr std::uint32_t kSkillIdsCommand = 62;     // 4/62
inline constexpr std::uint32_t kItemListCommand = 71;     // 4/71
inline constexpr std::uint32_t kIgnoredCharCommand = 72;  // 4/72, consumed
inline constexpr std::uint32_t kTitlesCommand = 73;       // 4/73
inline constexpr std::uint32_t kChargedCommand = 74;      // 4/74
inline constexpr std::uint32_t kQuestIdsCommand = 206;    // 4/206
inline constexpr std::uint32_t kQuestRecordsCommand = 215; // 4/215
inline constexpr std::uint32_t kCoinsCommand = 222;       // 4/222
inline constexpr std::uint32_t kIgnoredActCommand = 17;   // 8/17, consumed
inline constexpr std::uint32_t kQuestResetCommand = 30;   // 17/30
inline constexpr std::uint32_t kStoreSlotsCommand = 16;   // 36/16
inline constexpr std::uint32_t kBackToSelectCommand = 113; // 4/113, sent in the game
inline constexpr std::uint32_t kWorldSessionCommand = 20;  // 3/20
// Sent on the world-manager connection once the zone accepted the login.
inline constexpr std::uint32_t kShortCutsRequest = 4;     // 28/4
inline constexpr std::uint32_t kOptionsRequest = 12;      // 28/12
inline constexpr std::uint32_t kPrisonRequest = 6;        // 31/6

inline constexpr std::uint16_t Opcode(std::uint32_t uiDepartment, std::uint32_t uiCommand) {
    return static_cast<std::uint16_t>(uiDepartment << 10 | uiCommand);
}

inline constexpr std::size_t kNameOffset = 2;
inline constexpr std::size_t kNameSize = 20;
inline constexpr std::size_t kDigestOffset = 22;
inline constexpr std::size_t kDigestCount = 49;
inline constexpr std::size_t kDigestSize = 32;
inline constexpr std::size_t kLoginSize = kDigestOffset + kDigestCount * kDigestSize; // 1590
// The refusal code of a data table whose digest the server does not accept.
inline constexpr std::uint16_t kDataFileRefused = 327;
// The largest number of usable private-store slots.
inline constexpr std::uint8_t kMaxStoreSlots = 20;
inline constexpr std::size_t kQuestResetSize = 16;
inline constexpr std::size_t kChargedRecordSize = 14;

using LoginBody = std::array<std::uint8_t, kLoginSize>;

// 6/1: the key (the world-manager session number, or the zone key of a zone change), the
// 20 name bytes as they stand (zero-filled first; null: all zero), then the 49 digests
// of the check list in entry order, 32 bytes each without terminator.
LoginBody MakeLogin(std::uint16_t usKey, const std::uint8_t* pucName20,
                    const DataFileCheckList& kList);

// 6/4: the result code; the data-table index byte that follows code 327 (absent when the
// payload ends before it or for other codes).
struct Refusal {
    std::uint16_t m_usCode = 0;
    std::optional<std::uint8_t> m_kFileIndex;
};
std::optional<Refusal> ReadRefusal(std::span<const std::uint8_t> payload);

// 4/222: the coin balance and the gamble-house coin balance.
struct Coins {
    std::uint64_t m_ulCoin = 0;
    std::uint64_t m_ulGBCoin = 0;
};
std::optional<Coins> ReadCoins(std::span<const std::uint8_t> payload);

// 4/74: u16 count, then that many 14-byte records. Nothing when the payload holds fewer
// records than its count says.
std::optional<std::vector<ChargedEffectRecord>>
ReadChargedEffects(std::span<const std::uint8_t> payload);

// 36/16: the slot count byte.
std::optional<std::uint8_t> ReadStoreSlots(std::span<const std::uint8_t> payload);

// 17/30: the four 32-bit reset times of the quest record.
std::optional<std::array<std::int32_t, 4>> ReadQuestReset(std::span<const std::uint8_t> payload);

// The destination of a map change inside the game (the link screen's start record).
struct SameZoneTarget { // 10 bytes
    std::uint16_t m_usMap = 0;
    std::uint32_t m_uiX = 0;
    std::uint32_t m_uiY = 0;
};
struct OtherZoneTarget { // 30 bytes
    std::uint16_t m_usMap = 0;
    std::uint32_t m_uiX = 0;
    std::uint32_t m_uiY = 0;
    std::string m_kAddress; // up to its first zero, at most 16 characters
    std::uint16_t m_usPort = 0;
    std::uint16_t m_usKey = 0;
};
inline constexpr std::size_t kSameZoneTargetSize = 10;
inline constexpr std::size_t kOtherZoneTargetSize = 30;
std::optional<SameZoneTarget> ReadSameZoneTarget(std::span<const std::uint8_t> bytes);
std::optional<OtherZoneTarget> ReadOtherZoneTarget(std::span<const std::uint8_t> bytes);
// The 30 bytes of a zone-change record (the development server and tests build them).
std::array<std::uint8_t, kOtherZoneTargetSize> MakeOtherZoneTarget(const OtherZoneTarget& kTarget);

} // namespace ZoneLogin

namespace ZoneLogin {

// The user information log's four lines: "UserAccount [ %s ]", "CharID [ %d ]",
// "CharName [ %s ]", "CharClass [ %s ]". The name is cut at its first zero or 20 bytes;
// control characters of the texts are shown as "?".
std::string FormatUserInfo(std::string_view account, std::int32_t iCharId,
                           std::span<const std::uint8_t> name20, std::string_view className);

} // namespace ZoneLogin
