// Department 2 (connection upkeep and general notices) and department 3 (the account
// session during play) of the game screen's messages. A body shorter than its layout is
// logged and dropped; the message is still taken.

#include "game/GameFrameWork.h"

#include "app/GameFrameClock.h"
#include "app/Net.h"
#include "app/NetMgr.h"
#include "app/OneFrameTimers.h"
#include "app/RkFrameMgr.h"
#include "data/AccountCharData.h"
#include "data/ByteFields.h"
#include "data/ActorTables.h"
#include "data/CheckedFormat.h"
#include "data/ErrorCodeText.h"
#include "data/TextData.h"
#include "game/GameLookups.h"
#include "game/GameServices.h"
#include "game/ServerCalendar.h"
#include "login/AccountFrameWork.h"
#include "login/LoginInfo.h"
#include "login/WorldLoginMessages.h"
#include "platform/Clock.h"
#include "platform/Log.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <string>

namespace {

// Both the round-trip replies and the ready message that answers a character list go out under
// this department.
constexpr std::uint32_t kMiscDepartment = 2;
constexpr std::uint32_t kMiscReadyCommand = 13;
constexpr std::uint32_t kMiscLatencyCommand = 19;

constexpr std::uint8_t kMiscKingdomQuestTimerKind = 1;
constexpr std::uint16_t kMiscNoticeCode = 4052;
constexpr std::uint32_t kMiscNoticeText = 0x0B4B3476;       // TextData2
constexpr std::uint32_t kMiscMinutesText = 0x255F559D;      // TextData2
constexpr std::uint32_t kMiscSecondsText = 0x1A5A5597;      // TextData2
constexpr std::uint16_t kMiscChatMenuDone = 8544;
constexpr std::uint16_t kMiscConfirmDone = 8552;
constexpr std::uint32_t kMiscConfirmText = 0x21A39D6D;      // TextData2
constexpr std::uint16_t kMiscResultDone = 8560;
constexpr std::uint32_t kMiscResultText = 0x72A18F74;       // TextData2
// The three codes after this one, 12353 to 12355, select the closed text in the item mall handler.
constexpr std::uint16_t kMiscItemMallOpen = 12352;
constexpr std::uint32_t kMiscItemMallClosedText = 0x265A978F; // TextData2
constexpr std::uint16_t kUserSessionNoticeCode = 1667;
constexpr std::uint16_t kUserBackToLoginDone = 7768;

// The round-trip record and its two stamps.
constexpr std::size_t kLatencyRecordSize = 130;
// Byte offsets into the record. Each stamp is four bytes wide, so the zone stamp fills bytes 44 to
// 47 and the world stamp follows directly in 48 to 51.
constexpr std::size_t kLatencyZoneStamp = 44;
constexpr std::size_t kLatencyWorldStamp = 48;

bool MiscBodyHolds(const char* pcOperation, std::int32_t iLength, std::size_t uiSize) {
    // The sign is tested before the cast, because -1 cast to an unsigned size would be huge and
    // pass as long enough. A body longer than the layout is accepted.
    if (iLength >= 0 && static_cast<std::size_t>(iLength) >= uiSize) {
        return true;
    }
    platform::Log(platform::LogLevel::Debug, "%s: %d bytes do not hold its layout, dropped",
                  pcOperation, iLength);
    return false;
}

// A result code's text, or the success text when the code is the success value.
void ShowResultText(GameFrameWork& kGame, std::uint16_t usCode, std::uint16_t usSuccess,
                    const char* pcSuccessText) {
    // The caller has already fetched or formatted the success text, even when the code turns out
    // to be a failure, and the text must stay valid until this call returns.
    kGame.ShowSystemMessage(usCode == usSuccess ? pcSuccessText : GetErrorCodeText(usCode));
}

} // namespace

// The body is a kind byte followed by a 16-bit value. Every kind goes to OneFrameTimers; kind 1
// additionally restarts the kingdom quest timer with the same value.
std::int32_t GameFrameWork::On_NC_MISC_KQ_TIMER_CMD(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    if (!MiscBodyHolds(__func__, iLength, 3)) {
        return iLength;
    }
    // The timer windows read the value in this frame's window step.
    OneFrameTimers::ApplyTimerMessage(pucPayload, static_cast<std::size_t>(iLength));
    if (pucPayload[0] == kMiscKingdomQuestTimerKind) {
        // The service may not be installed, so it is tested before the call. Without it the
        // message has still reached OneFrameTimers.
        if (const auto& restart = GetGameServices().m_kRestartKingdomQuestTimer) {
            restart(GetU16(pucPayload + 1));
        }
    }
    return iLength;
}

// Neither the body nor its length is checked, because nothing is read and no reply is sent.
std::int32_t GameFrameWork::On_NC_MISC_PING_ACK(std::int32_t iLength, const std::uint8_t*) {
    return iLength;
}

// No round-trip state is kept here: the record itself tells which round it is in. If it arrives
// with a zero zone stamp at tick 5000, 5000 goes into bytes 44 to 47 and the record returns to the
// zone server. When a record with that stamp filled arrives at tick 5040, 5040 goes into bytes 48
// to 51 and the record goes to the world server.
std::int32_t GameFrameWork::On_NC_MISC_LATENCY_CMD(std::int32_t iLength,
                                                   const std::uint8_t* pucPayload) {
    if (!MiscBodyHolds(__func__, iLength, kLatencyRecordSize)) {
        return iLength;
    }
    // The record goes back unchanged but for one stamp: the zone server's round first, the
    // world manager's once the zone stamp is there.
    std::array<std::uint8_t, kLatencyRecordSize> aucRecord;
    // The payload is const, so the stamp is written into a copy. The length check above guarantees
    // the 130 bytes read here; bytes beyond them are not sent back.
    std::memcpy(aucRecord.data(), pucPayload, aucRecord.size());
    const std::uint32_t uiNow = platform::TickMs();
    if (GetU32(aucRecord.data() + kLatencyZoneStamp) == 0) {
        PutU32(aucRecord.data() + kLatencyZoneStamp, uiNow);
        SendZoneMessage(kMiscDepartment, kMiscLatencyCommand, aucRecord.data(), kLatencyRecordSize);
    } else {
        PutU32(aucRecord.data() + kLatencyWorldStamp, uiNow);
        SendWorldMessage(kMiscDepartment, kMiscLatencyCommand, aucRecord.data(), kLatencyRecordSize);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MISC_NOTICE_CMD(std::int32_t iLength,
                                                  const std::uint8_t* pucPayload) {
    // The length test must stay on the left: it keeps the code from being read out of a body
    // shorter than two bytes. Other codes are ignored without a message.
    if (MiscBodyHolds(__func__, iLength, 2) && GetU16(pucPayload) == kMiscNoticeCode) {
        ShowSystemMessage(TextData2::GetText(kMiscNoticeText));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MISC_CHATWIN_OPTION_CMD(std::int32_t iLength,
                                                          const std::uint8_t* pucPayload) {
    if (!MiscBodyHolds(__func__, iLength, 3)) {
        return iLength;
    }
    if (const auto& apply = GetGameServices().m_kApplyChatSettings) {
        // The three setting bytes are passed on uninterpreted, and a longer body is cut to those
        // three.
        apply(pucPayload, 3);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MISC_COUNTDOWN_CMD(std::int32_t iLength,
                                                     const std::uint8_t* pucPayload) {
    if (!MiscBodyHolds(__func__, iLength, 4)) {
        return iLength;
    }
    const std::uint32_t uiSeconds = GetU32(pucPayload);
    // The minutes format is used from 60 seconds up and takes minutes, then the remaining seconds:
    // 125 gives 2 and 5, and 60 gives 1 and 0. Below that the seconds format takes the whole
    // value, so 45 gives 45 and 0 gives 0.
    const std::string kText =
        uiSeconds / 60 > 0
            ? FormatChecked(TextData2::GetText(kMiscMinutesText), {uiSeconds / 60, uiSeconds % 60})
            : FormatChecked(TextData2::GetText(kMiscSecondsText), {uiSeconds});
    ShowSystemMessage(kText.c_str());
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MISC_SERVERDATE_CMD(std::int32_t iLength,
                                                      const std::uint8_t* pucPayload) {
    if (!MiscBodyHolds(__func__, iLength, ServerCalendar::kBodySize)) {
        return iLength;
    }
    // Read is given no length, so the check against kBodySize above is what keeps it inside the
    // body. It receives the frame time and the monotonic time of the same moment.
    ServerCalendar::Instance().Read(pucPayload, g_fAppTime, platform::MonotonicSeconds());
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MISC_CHATMENU_ACK(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    if (MiscBodyHolds(__func__, iLength, 2)) {
        const std::uint16_t usCode = GetU16(pucPayload);
        // Success is silent here, unlike the confirm and result answers below, which show a text
        // for it.
        if (usCode != kMiscChatMenuDone) {
            ShowSystemMessage(GetErrorCodeText(usCode));
        }
    }
    return iLength;
}

// The body is a 20-byte name followed by a 16-bit result at offset 20, which makes the 22 bytes
// required.
std::int32_t GameFrameWork::On_NC_MISC_CONFIRM_ACK(std::int32_t iLength,
                                                   const std::uint8_t* pucPayload) {
    if (!MiscBodyHolds(__func__, iLength, 22)) {
        return iLength;
    }
    // A name that fills all 20 bytes has no terminator, so strnlen stops at the field's end and
    // does not run on into the result code.
    const std::string kName(reinterpret_cast<const char*>(pucPayload),
                            strnlen(reinterpret_cast<const char*>(pucPayload), 20));
    // The text is held in a local string so that the pointer given to ShowResultText stays valid
    // during the call. It is built for failing codes too, where it goes unused.
    const std::string kDone = FormatChecked(TextData2::GetText(kMiscConfirmText), {std::string_view(kName)});
    ShowResultText(*this, GetU16(pucPayload + 20), kMiscConfirmDone, kDone.c_str());
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MISC_RESULT_ACK(std::int32_t iLength,
                                                  const std::uint8_t* pucPayload) {
    if (MiscBodyHolds(__func__, iLength, 2)) {
        ShowResultText(*this, GetU16(pucPayload), kMiscResultDone,
                       TextData2::GetText(kMiscResultText));
    }
    return iLength;
}

namespace {

constexpr std::uint32_t kMiscMobAnnounceText = 0x335F5E77;  // TextData2
constexpr std::uint32_t kMiscMobAnnounce2Text = 0x335FA46F; // TextData2
constexpr std::uint32_t kMiscMobAnnounceColour = 50;

// The monster named by the body's 32-byte index name is announced in its colour; a name
// that no MobInfo row holds shows nothing.
void AnnounceMob(GameFrameWork& kGame, const char* pcOperation, std::int32_t iLength,
                 const std::uint8_t* pucPayload, std::uint32_t uiText) {
    if (!MiscBodyHolds(pcOperation, iLength, MobInfo::kIdNameSize)) {
        return;
    }
    // The view points into the payload and copies nothing, so it is good only while this message
    // is handled. An index name that fills its field is cut at the field's size.
    const std::string_view kName(reinterpret_cast<const char*>(pucPayload),
                                 strnlen(reinterpret_cast<const char*>(pucPayload),
                                         MobInfo::kIdNameSize));
    const MobInfoTab* pkTable = MobInfoTab::GetInstance();
    // The scan is linear and stops at the first matching row. Without a table the condition fails
    // at once and nothing is announced.
    for (std::uint32_t i = 0; pkTable && i < pkTable->GetRowCount(); ++i) {
        const MobInfo kRow(pkTable->GetRow(i).Data(), pkTable->GetRow(i).Size());
        // The size is tested before the name, so a row too short for this layout is skipped before
        // its fields are read.
        if (kRow.Size() >= 34 + MobInfo::kNameSize && kRow.GetIdName() == kName) {
            const std::string kText =
                FormatChecked(TextData2::GetText(uiText), {kRow.GetDisplayName()});
            kGame.ShowAnnounce(kText.c_str(), GetColorInfo(kMiscMobAnnounceColour));
            return;
        }
    }
}

} // namespace

std::int32_t GameFrameWork::On_NC_MISC_MOB_ANNOUNCE_CMD(std::int32_t iLength,
                                                        const std::uint8_t* pucPayload) {
    // __func__ is passed on so that a dropped body is logged under this handler's name and not the
    // helper's. The two announcements differ in their text alone.
    AnnounceMob(*this, __func__, iLength, pucPayload, kMiscMobAnnounceText);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MISC_MOB_ANNOUNCE2_CMD(std::int32_t iLength,
                                                         const std::uint8_t* pucPayload) {
    AnnounceMob(*this, __func__, iLength, pucPayload, kMiscMobAnnounce2Text);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_MISC_ITEMMALL_OPEN_ACK(std::int32_t iLength,
                                                         const std::uint8_t* pucPayload) {
    if (!MiscBodyHolds(__func__, iLength, 4)) {
        return iLength;
    }
    const std::uint16_t usCode = GetU16(pucPayload);
    // The body is a 16-bit code, a 16-bit text length and then the text from offset 4. The stated
    // length is capped by what arrived: a 104-byte body that claims 500 passes on 100. The check
    // for four bytes above keeps the subtraction from going below zero.
    if (usCode == kMiscItemMallOpen) {
        // The page text is at most what the body holds.
        const std::size_t uiLength =
            std::min<std::size_t>(GetU16(pucPayload + 2), static_cast<std::size_t>(iLength) - 4);
        if (const auto& open = GetGameServices().m_kOpenItemMall) {
            open(reinterpret_cast<const char*>(pucPayload + 4), uiLength);
        }
    } else if (usCode >= kMiscItemMallOpen + 1 && usCode <= kMiscItemMallOpen + 3) {
        // Codes 12353 to 12355 share this one text; any other code that is not the opening one
        // shows nothing.
        ShowSystemMessage(TextData2::GetText(kMiscItemMallClosedText));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_USER_CHARLIST_CMD(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    // A negative length is raised to zero before the cast, so the reader sees an empty span
    // instead of an enormous one.
    const std::optional<WorldLogin::CharList> kList = WorldLogin::ReadCharList(
        std::span<const std::uint8_t>(pucPayload, static_cast<std::size_t>(std::max(iLength, 0))));
    if (!kList) {
        platform::Log(platform::LogLevel::Debug,
                      "%s: %d bytes, the character list is shorter than its count", __func__,
                      iLength);
        return iLength;
    }
    // Nothing is changed until the whole list has been read. The session and the slots are then
    // stored before the world server is told that the client is ready and before the game screen
    // is left.
    LoginInfo::Instance().m_usWorldSession = kList->m_usSession;
    AccountCharData::Instance().SetCharSlots(kList->m_kRecords.data(), kList->m_kRecords.size(),
                                             kList->m_ucCount);
    NetMgr::Instance().SendToWorld(kMiscDepartment, kMiscReadyCommand, nullptr, 0);
    ReturnToCharSelect();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_USER_SESSION_NOTICE_CMD(std::int32_t iLength,
                                                          const std::uint8_t* pucPayload) {
    // The shop browser is closed before the body is looked at, so a short body or an unknown code
    // closes it as well.
    if (const auto& close = GetGameServices().m_kCloseShopBrowser) {
        close();
    }
    if (MiscBodyHolds(__func__, iLength, 2) && GetU16(pucPayload) == kUserSessionNoticeCode) {
        // The next lost-connection box names this reason.
        LoginInfo::Instance().m_bSessionResult = true;
    }
    return iLength;
}

// The account screen is looked up first, because it is the target of the switch: without it the
// connections stay up and the game screen remains. Otherwise both outcomes disconnect and switch,
// and differ only in whether a relogin is armed.
std::int32_t GameFrameWork::On_NC_USER_BACKTOLOGIN_ACK(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    auto* pkAccount = static_cast<AccountFrameWork*>(
        RkFrameMgr::Instance().GetFrameWork(&AccountFrameWork::ms_RTTI));
    if (!pkAccount) {
        return iLength;
    }
    // The length is tested here without logging. A truncated message is logged only when its code
    // reports success but the relogin key behind it is incomplete, and that case is then treated
    // as a failure.
    const bool bDone = iLength >= 2 && GetU16(pucPayload) == kUserBackToLoginDone;
    if (bDone && MiscBodyHolds(__func__, iLength, 2 + AccountLogin::kReloginKeySize)) {
        ArmRelogin(pucPayload + 2, AccountLogin::kReloginKeySize);
    } else {
        pkAccount->DisarmRelogin();
    }
    // The relogin is armed or disarmed before the connections are dropped and the screen changes.
    NetMgr::Instance().DisconnectAll();
    SwitchTo(&AccountFrameWork::ms_RTTI);
    return iLength;
}
