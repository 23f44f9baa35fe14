// The requests that typed chat lines and debug commands send: the chat channels, the
// party and expedition commands, friends, votes, prison orders, the latency probe and the
// movers.

#include "game/GameFrameWork.h"

#include "data/AccountCharData.h"
#include "data/ByteFields.h"
#include "data/CharName.h"
#include "data/TextData.h"
#include "game/ChatCommandText.h"
#include "game/Party.h"
#include "platform/Clock.h"

#include <array>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// Chat texts go with a length byte and at most this many bytes.
constexpr std::size_t kChatRequestBytes = 128;
constexpr std::uint32_t kChatActDepartment = 8;
constexpr std::uint32_t kPartyDepartment = 14;
constexpr std::uint32_t kRaidDepartment = 44;
// The party leave needs a party (TextData).
constexpr std::uint32_t kNoPartyText = 0x7D9CEEE9;
// The prison order's reason and remark fields (each ends with a zero byte).
constexpr std::size_t kPrisonReasonSize = 16;
constexpr std::size_t kPrisonRemarkSize = 64;
constexpr std::size_t kPingSize = 90;
constexpr std::size_t kPingClockOffset = 4;

// A length byte and the text cut between characters; empty for an empty text.
std::vector<std::uint8_t> ChatBody(const char* pcText) {
    const std::string_view kText(pcText ? pcText : "");
    const std::size_t uiLength = ChatTextBytes(kText, kChatRequestBytes);
    if (uiLength == 0) {
        return {};
    }
    std::vector<std::uint8_t> kBody(1, static_cast<std::uint8_t>(uiLength));
    kBody.insert(kBody.end(), kText.begin(), kText.begin() + static_cast<std::ptrdiff_t>(uiLength));
    return kBody;
}

void AppendName(std::vector<std::uint8_t>& kBody, const CharName& kName) {
    kBody.insert(kBody.end(), kName.begin(), kName.end());
}

// A zero-filled field of `uiSize` bytes that keeps its last byte zero.
void AppendTextField(std::vector<std::uint8_t>& kBody, const char* pcText, std::size_t uiSize) {
    const std::string_view kText(pcText ? pcText : "");
    const std::size_t uiLength = ChatTextBytes(kText, uiSize - 1);
    kBody.insert(kBody.end(), kText.begin(), kText.begin() + static_cast<std::ptrdiff_t>(uiLength));
    kBody.insert(kBody.end(), uiSize - uiLength, 0);
}

std::uint32_t BodySize(const std::vector<std::uint8_t>& kBody) {
    return static_cast<std::uint32_t>(kBody.size());
}

std::vector<std::uint8_t> PrisonBody(const CharName& kName, std::uint16_t usMinutes,
                                     const char* pcReason, const char* pcRemark) {
    std::vector<std::uint8_t> kBody;
    AppendName(kBody, kName);
    kBody.push_back(static_cast<std::uint8_t>(usMinutes));
    kBody.push_back(static_cast<std::uint8_t>(usMinutes >> 8));
    AppendTextField(kBody, pcReason, kPrisonReasonSize);
    AppendTextField(kBody, pcRemark, kPrisonRemarkSize);
    return kBody;
}

// A chat text with its length byte to the world manager (or the zone); nothing for an
// empty text.
void SendChatText(GameFrameWork& kGame, bool bWorld, std::uint32_t uiDepartment,
                  std::uint32_t uiCommand, const char* pcText) {
    const std::vector<std::uint8_t> kBody = ChatBody(pcText);
    if (kBody.empty()) {
        return;
    }
    if (bWorld) {
        kGame.SendWorldMessage(uiDepartment, uiCommand, kBody.data(), BodySize(kBody));
    } else {
        kGame.SendZoneMessage(uiDepartment, uiCommand, kBody.data(), BodySize(kBody));
    }
}

bool HasPartyMembers() {
    const Party* pkParty = Party::GetInstance();
    return pkParty && pkParty->GetMemberCount() > 0;
}

} // namespace

// ---- department 8 ---------------------------------------------------------------------------

void GameFrameWork::SendWhisperReq(const CharName& kName, const char* pcText) {
    const std::vector<std::uint8_t> kText = ChatBody(pcText);
    if (kText.empty()) {
        return;
    }
    std::vector<std::uint8_t> kBody;
    AppendName(kBody, kName);
    kBody.insert(kBody.end(), kText.begin(), kText.end());
    SendWorldMessage(kChatActDepartment, 12, kBody.data(), BodySize(kBody));
}

void GameFrameWork::SendCommandTextReq(const char* pcText) {
    SendChatText(*this, true, kChatActDepartment, 16, pcText);
}

void GameFrameWork::SendPartyChatReq(const char* pcText) {
    SendChatText(*this, true, kChatActDepartment, 20, pcText);
}

void GameFrameWork::SendShoutReq(const char* pcText) {
    SendChatText(*this, false, kChatActDepartment, 30, pcText);
}

void GameFrameWork::SendRoarReq(std::uint8_t ucSlot, const char* pcText) {
    // Only the megaphone window sends; without it there is no item slot to speak of.
    if (!GetWin(GameWinSlot::RoarWin)) {
        return;
    }
    // The text goes with its zero byte, counted in the length byte.
    const std::string_view kText(pcText ? pcText : "");
    const std::size_t uiLength = ChatTextBytes(kText, kChatRequestBytes - 1);
    std::vector<std::uint8_t> kBody = {ucSlot, static_cast<std::uint8_t>(uiLength + 1)};
    kBody.insert(kBody.end(), kText.begin(), kText.begin() + static_cast<std::ptrdiff_t>(uiLength));
    kBody.push_back(0);
    SendZoneMessage(kChatActDepartment, 75, kBody.data(), BodySize(kBody));
}

// ---- the other channels -----------------------------------------------------------------------

void GameFrameWork::SendGuildChat(const char* pcText) {
    SendChatText(*this, true, 29, 115, pcText);
}

void GameFrameWork::SendAcademyChat(const char* pcText) {
    SendChatText(*this, true, 38, 104, pcText);
}

void GameFrameWork::SendRaidChatReq(const char* pcText) {
    SendChatText(*this, true, kRaidDepartment, 63, pcText);
}

void GameFrameWork::SendRaidNoticeReq(const char* pcText) {
    if (!MayPostRaidNotice()) {
        return;
    }
    SendChatText(*this, true, kRaidDepartment, 66, pcText);
}

// ---- party and expedition ------------------------------------------------------------------------

void GameFrameWork::SendPartyLeaveReq() {
    if (!HasPartyMembers()) {
        ShowSystemMessage(TextData::GetText(kNoPartyText));
        return;
    }
    SendWorldMessage(kPartyDepartment, 10, nullptr, 0);
}

void GameFrameWork::SendRaidCreateReq() {
    const std::uint8_t ucUnused = 0;
    SendWorldMessage(kRaidDepartment, 1, &ucUnused, 1);
}

void GameFrameWork::SendRaidLeaveReq() {
    const std::uint8_t ucUnused = 0;
    SendWorldMessage(kRaidDepartment, 20, &ucUnused, 1);
}

void GameFrameWork::SendRaidKickOutReq(const CharName& kName) {
    SendWorldMessage(kRaidDepartment, 24, kName.data(), static_cast<std::uint32_t>(kName.size()));
}

// ---- friends, votes, prison ---------------------------------------------------------------------

void GameFrameWork::SendFriendDeleteReq(const CharName& kName) {
    std::vector<std::uint8_t> kBody;
    AppendName(kBody, MakeCharName(AccountCharData::Instance().GetCharName()));
    AppendName(kBody, kName);
    SendWorldMessage(21, 5, kBody.data(), BodySize(kBody));
}

void GameFrameWork::SendVoteOpenReq() {
    const std::uint8_t ucUnused = 0;
    SendWorldMessage(22, 52, &ucUnused, 1);
}

void GameFrameWork::SendPrisonReq(const CharName& kName, std::uint16_t usMinutes,
                                  const char* pcReason, const char* pcRemark) {
    const std::vector<std::uint8_t> kBody = PrisonBody(kName, usMinutes, pcReason, pcRemark);
    SendWorldMessage(31, 1, kBody.data(), BodySize(kBody));
}

void GameFrameWork::SendPrisonAltReq(const CharName& kName, std::uint16_t usMinutes,
                                     const char* pcReason, const char* pcRemark) {
    const std::vector<std::uint8_t> kBody = PrisonBody(kName, usMinutes, pcReason, pcRemark);
    SendWorldMessage(31, 9, kBody.data(), BodySize(kBody));
}

// ---- probes and movers --------------------------------------------------------------------------

void GameFrameWork::SendPingReq() {
    std::array<std::uint8_t, kPingSize> aucBody{};
    PutU32(aucBody.data() + kPingClockOffset, platform::TickMs());
    SendZoneMessage(2, 18, aucBody.data(), static_cast<std::uint32_t>(aucBody.size()));
}

void GameFrameWork::SendSummonBoardReq(std::uint16_t usHandle, std::uint8_t ucSeat) {
    std::uint8_t aucBody[3];
    PutU16(aucBody, usHandle);
    aucBody[2] = ucSeat;
    SendZoneMessage(51, 1, aucBody, sizeof(aucBody));
}

void GameFrameWork::SendSummonLeaveReq() {
    const std::uint8_t ucUnused = 0;
    SendZoneMessage(51, 5, &ucUnused, 1);
}
