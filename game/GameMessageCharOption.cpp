// Departments 28, 29, 31 and 32: the key bindings and game options the server keeps for
// the character, the guild messages the framework itself handles (guild chat, a result
// text, the guild storage and the character-to-guild map), the prison and the player's
// report to the game masters. Every body is checked against its layout before it is read.

#include "game/GameFrameWork.h"

#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "app/ServerOptions.h"
#include "data/ByteFields.h"
#include "data/CharName.h"
#include "data/TextData.h"
#include "game/CharacterWinViews.h"
#include "game/GameMessageBody.h"
#include "game/GameServices.h"
#include "game/GuildWinViews.h"
#include "game/SystemWinViews.h"
#include "game/GuildIdMap.h"
#include "game/GuildTournamentStorage.h"
#include "game/Party.h"
#include "ui/MsgBox.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr std::uint16_t kKeyMapDone = 8464;
constexpr std::uint16_t kOptionsDone = 8480;
// A guild chat body holds the guild id at 0, the sender's name at 4, the length byte at 24 and the
// text from 25. The offsets depend on one another, so a change to one has to be carried through
// On_NC_GUILD_CHAT_CMD.
constexpr std::size_t kGuildChatTextAt = 25;
constexpr std::size_t kGuildChatMax = 128;
constexpr std::size_t kGuildChatNameAt = 4;
constexpr std::uint16_t kGuildStorageRefused = 4674;
// Three report handlers test this code, and in each it comes with a report number, which sits at a
// different offset in each body: 20, 0 and 2.
constexpr std::uint16_t kReportExists = 3904;
constexpr std::uint16_t kReportNone = 3936;
constexpr std::uint16_t kReportRefused = 3928;
constexpr std::size_t kReportTextSize = 128;
// Both prison answers carry their result word here, behind 20 bytes that the handlers skip, so
// they need at least 22 bytes.
constexpr std::size_t kPrisonResultAt = 20;
// The prison clock counts whole seconds.
constexpr float kPrisonSecond = 1.0f;

struct ResultCodeText {
    std::uint16_t m_usCode;
    std::uint32_t m_uiText;
};

constexpr ResultCodeText kPrisonResults[] = {{3457, 0x807A9C6A}, {3458, 0x00179876}, {3459, 0x4D889772},
                                       {3460, 0x52889565}, {3461, 0xC4E701DE}, {3462, 0xC0512F1E},
                                       {3463, 0x6AE8F4CF}, {3464, 0x7A97A2DC}};
// Code 3463 stands in both prison tables with the same text. The tables stay separate because the
// two answers have otherwise different code ranges.
constexpr ResultCodeText kPrisonAltResults[] = {{3463, 0x6AE8F4CF}, {3489, 0x8984E0C2}, {3490, 0xE4E4AFAD},
                                          {3491, 0x848CADD0}, {3492, 0x827FB2D0}, {3493, 0xEEF8242F},
                                          {3494, 0xC0512F1E}};
// 3904 has no row, since On_NC_REPORT_ACK handles it before it turns to the table. 3928 has one,
// although On_NC_REPORT_STATE_ACK shows a different text for the same code.
constexpr ResultCodeText kReportResults[] = {{3905, 0xED241873}, {3906, 0x0E1E96A5}, {3907, 0x685FEBD3},
                                       {3908, 0x6773E6DA}, {3909, 0xB2D1E7DA}, {3910, 0xB6BFE821},
                                       {3928, 0xD4D93C40}};

// The TextData box of the code's row; codes without a row show nothing.
template <std::size_t N>
void ShowCodeBox(const ResultCodeText (&akTable)[N], std::uint16_t usCode) {
    // The first matching row wins and ends the search, so a second row with the same code would
    // not be reached.
    for (const ResultCodeText& kRow : akTable) {
        if (kRow.m_usCode == usCode) {
            // The text goes in as an argument of "%s" and not as the format itself, so a percent
            // sign in it is printed as it stands.
            ShowMsgBox(1, "%s", {TextData::GetText(kRow.m_uiText)});
            return;
        }
    }
}

void ShowTextBox(std::uint32_t uiText) {
    ShowMsgBox(1, "%s", {TextData::GetText(uiText)});
}

bool OptionWinShown(const RkWin* pkWin) {
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    // Being open in the manager is not enough: a window that is open but hidden counts as not
    // shown, and OptionWinOpen then calls Open for it again.
    return pkWin && pkManager && pkManager->IsOpen(pkWin) && pkWin->IsShown();
}

void OptionWinOpen(RkWin* pkWin) {
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance(); pkManager && pkWin && !OptionWinShown(pkWin)) {
        pkManager->Open(pkWin);
    }
}

} // namespace

GuildIdMap& GetGuildIdMap() {
    return GuildIdMap::Create();
}

// ---- 28: key bindings and options ------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_CHAROPTION_KEYMAP_ACK(std::int32_t iLength,
                                                        const std::uint8_t* pucPayload) {
    // The length test has to stay first in this chain, because BodyU16 reads the body right after
    // it. A body too short, another result code or a missing window all leave the bindings alone.
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 4) || BodyU16(pucPayload) != kKeyMapDone ||
        !GetWin(GameWinSlot::KeyRemappingWin)) {
        return iLength;
    }
    // The server's defaults go into the key remapping window's edits, not into the live
    // bindings: the player applies or cancels them as any edit.
    if (auto* pkKeys = GetView<IKeyRemappingView>(GameWinSlot::KeyRemappingWin)) {
        // The window gets what follows the result word. At least 4 bytes were checked above, so
        // taking 2 off the length cannot wrap.
        pkKeys->TakeServerDefaults(pucPayload + 2, static_cast<std::size_t>(iLength) - 2);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_CHAROPTION_OPTION_ACK(std::int32_t iLength,
                                                        const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 4) || BodyU16(pucPayload) != kOptionsDone) {
        return iLength;
    }
    // An empty list, or one of more than 28 entries, leaves the options alone.
    const std::uint16_t usCount = BodyU16(pucPayload + 2);
    if (usCount == 0 || usCount > kMaxServerGameOptions) {
        return iLength;
    }
    // The block handed over starts at the count, not at the first entry, so the callee reads the
    // count again for itself. A return of 0 means there is nothing to refresh, and neither the
    // option window nor the board style is touched.
    if (ApplyServerGameOptions(pucPayload + 2, static_cast<std::size_t>(iLength) - 2) != 0) {
        if (auto* pkOptions = GetView<IOptionSystemView>(GameWinSlot::OptionSystemWin)) {
            pkOptions->ServerDefaultsArrived();
        }
        // The service is an optional callback and may be unset, so it is tested before the call.
        if (const auto& kApplyBoardStyle = GetGameServices().m_kApplyBoardStyle) {
            kApplyBoardStyle();
        }
    }
    return iLength;
}

// ---- 29: guild ---------------------------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_GUILD_CHAT_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // A line for another guild is dropped, and so is one that arrives while there is no main
    // character to compare with. The null test must come before GetGuildId.
    if (!MessageBodyHolds(__func__, iLength, pucPayload, kGuildChatTextAt) || !g_pkMainChar ||
        BodyU32(pucPayload) != g_pkMainChar->GetGuildId()) {
        return iLength;
    }
    // A longer length is read as 128; the text never reaches past the body.
    const std::size_t uiBody = static_cast<std::size_t>(iLength) - kGuildChatTextAt;
    // The smallest of three limits wins. With a length byte of 200 and a body of 65 bytes, 65 - 25
    // leaves 40, so min(200, 128, 40) reads 40 bytes.
    const std::size_t uiCount = std::min({std::size_t{pucPayload[24]}, kGuildChatMax, uiBody});
    const auto* pcText = reinterpret_cast<const char*>(pucPayload + kGuildChatTextAt);
    // strnlen ends the text at a zero byte inside the counted range and does not need one to be
    // there.
    const std::string kText(pcText, strnlen(pcText, uiCount));
    CharName kName{};
    // The name is a fixed field and is copied whole, without looking for a terminator.
    std::memcpy(kName.data(), pucPayload + kGuildChatNameAt, kName.size());
    if (IsChatNameBlocked(kName)) {
        return iLength;
    }
    // The player's own lines come back from the server as well, and the name is what tells them
    // apart from those of other members.
    if (IsMainCharName(kName)) {
        ShowOwnGuildChatLine(kName, kText.c_str());
    } else {
        ShowGuildChatLine(kName, kText.c_str());
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_GUILD_RESULT_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 2)) {
        return iLength;
    }
    switch (BodyU16(pucPayload)) {
    // This code is accepted without a message. The default branch shows a text for every code not
    // named here, so a new silent code needs its own case.
    case 3371:
        break;
    case 3372:
        ShowSystemMessage(TextData::GetText(0x76816B99));
        break;
    default:
        ShowSystemMessage(TextData::GetText(0xD2DF1F23));
        break;
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_GUILD_CHARGUILD_CMD(std::int32_t iLength,
                                                      const std::uint8_t* pucPayload) {
    if (MessageBodyHolds(__func__, iLength, pucPayload, 6)) {
        // The body is a 16-bit key followed directly by the 32-bit guild id, 6 bytes in all. A
        // body that is too short leaves the map unchanged.
        GetGuildIdMap().Set(BodyU16(pucPayload), BodyU32(pucPayload + 2));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_GUILD_STORAGE_CMD(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    // Even a refusal must be as long as the fixed part in front of the records, because the length
    // is checked before the result is read.
    if (!MessageBodyHolds(__func__, iLength, pucPayload, GuildTournamentStorage::kRecordsAt)) {
        return iLength;
    }
    const std::uint16_t usResult = BodyU16(pucPayload);
    if (usResult == kGuildStorageRefused) {
        ShowSystemMessage(TextData::GetText(0x76816B99));
        return iLength;
    }
    if (usResult != GuildTournamentStorage::kContentsResult) {
        return iLength;
    }
    // The store takes the contents whole; the window shows the second amount's halves
    // (the own guild's two storage values) and opens.
    GuildTournamentStorage& kStore = GuildTournamentStorage::Instance();
    kStore.Load(pucPayload, static_cast<std::size_t>(iLength));
    // The amount is made unsigned before it is split, so the shift brings in zeros and no sign
    // bits. An amount of 0x0000000200000005 gives the window 5 and then 2.
    const auto ullSecond = static_cast<std::uint64_t>(kStore.GetSecondAmount());
    if (auto* pkStorage = ViewOf<IGuildTournamentStorageView>(GetTaskWin(TaskWin::TournamentStorage))) {
        pkStorage->TakeStorageValues(static_cast<std::int32_t>(ullSecond & 0xFFFFFFFFu),
                                     static_cast<std::int32_t>(ullSecond >> 32));
    }
    // The window is opened after the store is loaded and the values are handed over, so it does
    // not come up with the previous contents. It is opened even if the view was not found.
    OpenGTStorageWin();
    return iLength;
}

// ---- 31: prison --------------------------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_PRISON_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (MessageBodyHolds(__func__, iLength, pucPayload, kPrisonResultAt + 2)) {
        ShowCodeBox(kPrisonResults, BodyU16(pucPayload + kPrisonResultAt));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_PRISON_IMPRISONED_CMD(std::int32_t iLength,
                                                        const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 18)) {
        return iLength;
    }
    const std::uint16_t usMinutes = BodyU16(pucPayload);
    const auto* pcReason = reinterpret_cast<const char*>(pucPayload + 2);
    // The reason is a 16-byte field at 2 that may fill its space without a zero byte. The remark
    // has no length of its own and takes what is left from 18 on, which may be nothing.
    const std::string kReason(pcReason, strnlen(pcReason, 16));
    const auto* pcRemark = reinterpret_cast<const char*>(pucPayload + 18);
    const std::string kRemark(pcRemark, strnlen(pcRemark, static_cast<std::size_t>(iLength) - 18));
    ShowMsgBox(1, TextData::GetText(0x3A5A878D),
               {FormatArg(static_cast<std::int64_t>(usMinutes)), FormatArg(std::string_view(kReason)),
                FormatArg(std::string_view(kRemark))});
    // The message counts in minutes and the clock in seconds: 5 minutes become 300. The largest
    // count, 65535, gives 3932100 and fits easily.
    SetPrisonSeconds(static_cast<std::uint32_t>(usMinutes) * 60);
    // With zero minutes the box has been shown and the clock set to 0, but the party step below is
    // left out.
    if (usMinutes == 0) {
        return iLength;
    }
    const Party* pkParty = Party::GetInstance();
    // Message 14/10 goes out only when there is a party with members; otherwise the player gets a
    // system text instead.
    if (pkParty && pkParty->GetMemberCount() > 0) {
        SendWorldMessage(14, 10, nullptr, 0);
    } else {
        ShowSystemMessage(TextData::GetText(0x7D9CEEE9));
    }
    return iLength;
}

void GameFrameWork::SetPrisonSeconds(std::uint32_t uiSeconds) {
    m_uiPrisonSeconds = uiSeconds;
    m_kPrisonSecond.m_fInterval = kPrisonSecond;
    // The second timer starts afresh with each new sentence, so a part of a second left over from
    // an earlier count is not charged to this one. This method does not open or close the clock
    // window; FollowPrisonTime does that from the seconds stored here.
    m_kPrisonSecond.Restart(g_fAppTime);
    if (IPrisonTimeView* pkClock = GetView<IPrisonTimeView>(GameWinSlot::PrisonTimeWin)) {
        pkClock->SetPrisonTime(uiSeconds);
    }
}

void GameFrameWork::FollowPrisonTime(float fTime) {
    RkWin* pkClock = GetWin(GameWinSlot::PrisonTimeWin);
    RkWinMgr* pkWindows = RkWinMgr::GetInstance();
    if (!pkClock || !pkWindows) {
        return;
    }
    // Seconds are taken off only while the clock window is open. A call that finds it closed with
    // time left opens it further down and takes nothing off.
    if (pkWindows->IsOpen(pkClock) && m_uiPrisonSeconds > 0) {
        // The count is unsigned, so the elapsed seconds are capped at what is left. With 2 seconds
        // left and 3 elapsed, 2 are taken and the count stops at 0 instead of wrapping.
        m_uiPrisonSeconds -= std::min(m_kPrisonSecond.Update(fTime), m_uiPrisonSeconds);
    }
    if (m_uiPrisonSeconds > 0) {
        if (!pkWindows->IsOpen(pkClock)) {
            pkWindows->Open(pkClock);
        }
        return;
    }
    // Reached with no time left, whether it ran out here or the server set it to 0. The open
    // window is the condition for sending 31/4, so a call that finds the clock already closed
    // sends nothing.
    if (pkWindows->IsOpen(pkClock)) {
        pkWindows->Close(pkClock);
        const std::uint8_t ucNone = 0;
        SendWorldMessage(31, 4, &ucNone, 1);
    }
}

std::int32_t GameFrameWork::On_NC_PRISON_TIME_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 6)) {
        return iLength;
    }
    // Two codes clear the time and 3497 sets it. Its value is already in seconds, unlike the
    // minutes of the imprisonment message. Other codes leave a running clock as it is.
    switch (BodyU16(pucPayload)) {
    case 3496:
    case 3498:
        SetPrisonSeconds(0);
        break;
    case 3497:
        SetPrisonSeconds(BodyU32(pucPayload + 2));
        break;
    default:
        break;
    }
    return iLength;
}

// Nothing is read from the body, so this handler needs no length check.
std::int32_t GameFrameWork::On_NC_PRISON_NOTICE_CMD(std::int32_t iLength, const std::uint8_t*) {
    ShowTextBox(0x88939FC3);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_PRISON_ALT_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (MessageBodyHolds(__func__, iLength, pucPayload, kPrisonResultAt + 2)) {
        ShowCodeBox(kPrisonAltResults, BodyU16(pucPayload + kPrisonResultAt));
    }
    return iLength;
}

// ---- 32: reports -------------------------------------------------------------------------------

void GameFrameWork::RequestReportStatus() {
    // Without a report window there is nowhere to show the answer, and the question is not sent.
    if (GetWin(GameWinSlot::ReportWin)) {
        const std::uint8_t ucNone = 0;
        SendWorldMessage(32, 5, &ucNone, 1);
    }
}

void GameFrameWork::SendReportCancel(std::uint32_t uiNumber) {
    if (GetWin(GameWinSlot::ReportWin)) {
        std::uint8_t aucBody[4];
        PutU32(aucBody, uiNumber);
        SendWorldMessage(32, 3, aucBody, sizeof(aucBody));
    }
}

std::int32_t GameFrameWork::On_NC_REPORT_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 26)) {
        return iLength;
    }
    // The report number at 20 comes before the result at 24, but it is read only when the result
    // says that a report exists.
    const std::uint16_t usResult = BodyU16(pucPayload + 24);
    IReportView* pkReport = GetView<IReportView>(GameWinSlot::ReportWin);
    if (usResult == kReportExists) {
        m_uiReportNumber = BodyU32(pucPayload + 20);
        if (pkReport) {
            pkReport->ShowReportNumber(m_uiReportNumber);
        }
    } else {
        // The window is reset before the box appears. A result without a row in the table still
        // resets it, but shows no text.
        if (pkReport) {
            pkReport->ResetReport();
        }
        ShowCodeBox(kReportResults, usResult);
    }
    // Whatever the result, the report's state is asked for again.
    RequestReportStatus();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_REPORT_CANCEL_ACK(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 6)) {
        return iLength;
    }
    // Here the number comes first and the result follows at 4, the reverse of the state answer.
    // The state is asked for again only after a successful withdrawal.
    if (BodyU16(pucPayload + 4) == kReportExists) {
        m_uiReportNumber = BodyU32(pucPayload);
        if (auto* pkReport = GetView<IReportView>(GameWinSlot::ReportWin)) {
            pkReport->ShowReportWithdrawn(m_uiReportNumber);
        }
        ShowTextBox(0x023C3216);
        RequestReportStatus();
    } else {
        ShowTextBox(0xC3E8E91A);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_REPORT_STATE_ACK(std::int32_t iLength,
                                                   const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 2)) {
        return iLength;
    }
    RkWin* pkWin = GetWin(GameWinSlot::ReportWin);
    IReportView* pkReport = ViewOf<IReportView>(pkWin);
    switch (BodyU16(pucPayload)) {
    case kReportExists:
        // Two bytes are enough for the other results, so the larger layout is checked only here: 2
        // for the result, 4 for the number, 1 more byte and 128 of text, 135 in all. A shorter
        // body changes nothing and opens nothing.
        if (pkWin && MessageBodyHolds(__func__, iLength, pucPayload, 7 + kReportTextSize)) {
            m_uiReportNumber = BodyU32(pucPayload + 2);
            if (pkReport) {
                pkReport->ShowReportNumber(m_uiReportNumber);
                pkReport->ShowReportRegistered(pucPayload[6], pucPayload + 7, kReportTextSize);
            }
            OptionWinOpen(pkWin);
        }
        break;
    case kReportNone:
        // The view is filled before the window opens. A window that does not offer the report view
        // is still opened.
        if (pkWin) {
            if (pkReport) {
                pkReport->ShowReportWriting();
            }
            OptionWinOpen(pkWin);
        }
        break;
    case kReportRefused:
        ShowTextBox(0x38443D4C);
        break;
    default:
        break;
    }
    return iLength;
}
