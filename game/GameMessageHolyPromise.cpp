// Departments 36 (charged items), 37 (holy promise) and 38 (guild academy chat and
// storage). Bodies are checked against their layouts; lists never read past their body.

#include "game/GameFrameWork.h"

#include "data/AccountCharData.h"
#include "data/ByteFields.h"
#include "data/ChargedEffectTable.h"
#include "data/CheckedFormat.h"
#include "data/ErrorCodeText.h"
#include "data/GuildAcademyStorage.h"
#include "data/Item.h"
#include "data/ItemFactory.h"
#include "data/ItemInfoTab.h"
#include "data/Money.h"
#include "data/SkillCooldown.h"
#include "data/TextData.h"
#include "game/CharacterWinViews.h"
#include "game/GameServices.h"
#include "game/GuildWinViews.h"
#include "game/Party.h"
#include "game/QuestWinViews.h"
#include "game/SocialWinViews.h"
#include "login/ZoneCharMessages.h"
#include "script/TimeUtil.h"
#include "ui/MsgBox.h"
#include "ui/RkWinMgr.h"
#include "ui/SkillIcon.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

namespace {

constexpr std::size_t kHolyName = 20;
constexpr std::size_t kHolyEntry = HolyPromiseRecord::kSize;
// The set and add replies take this result and kHolyDoneToo as success, while the cut and remove
// replies accept this one alone.
constexpr std::uint16_t kHolyDone = 5952;
constexpr std::uint16_t kHolyDoneToo = 5969;
constexpr std::uint16_t kHolyTooSoon = 5962;
constexpr std::size_t kChargedRecordSize = 14;
constexpr std::size_t kChargedBuffWin = 2;
constexpr std::uint16_t kHolyRewardFaceNpc = 89;
constexpr std::uint32_t kChargedKindWithText = 33;
constexpr std::uint32_t kChargedKindText2 = 0x214C2F82;
constexpr std::int32_t kHolyInviteBoxStyle = 6;
constexpr std::size_t kAcademyTextMax = 128;

// "<n><unit>" for each part of the money that is not 0, biggest first.
std::string HolyMoneyText(std::uint64_t ulMoney) {
    // The order of this table is the order of the printed text. With 2 gold and 5 copper the loop
    // skips gem and silver and yields "2", the gold unit, "5", the copper unit. An amount of 0
    // yields an empty string, so callers leave out their line before coming here.
    const std::pair<std::uint64_t, std::uint32_t> akParts[] = {
        {GetMoneyGem(ulMoney), 0x475F9699},
        {GetMoneyGold(ulMoney), 0x47A395A3},
        {GetMoneySilver(ulMoney), 0x98B595EF},
        {GetMoneyCopper(ulMoney), 0x88AF99F5}};
    std::string kText;
    for (const auto& [ulPart, uiUnit] : akParts) {
        if (ulPart != 0) {
            kText += std::to_string(ulPart);
            const char* pcUnit = TextData::GetText(uiUnit);
            // A missing unit text must become "" because appending a null char pointer to a
            // std::string is undefined; the number is still shown.
            kText += pcUnit ? pcUnit : "";
        }
    }
    return kText;
}

} // namespace

// ---- department 36 ------------------------------------------------------------------------------

void GameFrameWork::RestartChargedBuffTimer() {
    // The third buff window lists the charged effects: it redraws at its next frame.
    if (auto* pkBuffs = GetView<IStatusBuffView>(GameWinSlot::StatusBuffWin, kChargedBuffWin)) {
        pkBuffs->ClearTimer();
    }
}

// Like the other handlers here, this returns iLength on every path, also when the body is too
// short and nothing was done. The body is one charged effect record.
std::int32_t GameFrameWork::On_NC_CHARGEDITEM_EFFECT_ADD_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!SocialBodyHolds(__func__, iLength, kChargedRecordSize)) {
        return iLength;
    }
    // The effect is stored first so that the list refresh and the buff window's next redraw find
    // it.
    AddChargedEffect(pucPayload, kChargedRecordSize);
    RefreshChargedItemList();
    if (RkWin* pkList = GetWin(GameWinSlot::ChargedItemListWin); pkList && RkWinMgr::GetInstance()) {
        RkWinMgr::GetInstance()->Open(pkList);
    }
    RestartChargedBuffTimer();
    // Bytes 4 and 5 of the record hold the id used for the table lookup. An id without a row gives
    // an empty kRow, which is tested before its kind is read; kinds other than 33 add no chat
    // line.
    const ChargedEffectInfo kRow = FindChargedEffect(GetU16(pucPayload + 4));
    if (kRow && kRow.GetEffectKind() == kChargedKindWithText) {
        ShowSystemMessage(TextData2::GetText(kChargedKindText2));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_CHARGEDITEM_EFFECT_REMOVE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!SocialBodyHolds(__func__, iLength, 4)) {
        return iLength;
    }
    const std::uint32_t uiKey = GetU32(pucPayload);
    // The removal comes before both refreshes, otherwise they would draw the effect once more.
    // Unlike the add handler, this one does not open the list window.
    RemoveChargedEffect(uiKey);
    RefreshChargedItemList();
    RestartChargedBuffTimer();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_CHARGEDITEM_TITLEDELETE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!SocialBodyHolds(__func__, iLength, 2)) {
        return iLength;
    }
    if (IWeaponTitleView* pkDelete = GetView<IWeaponTitleView>(GameWinSlot::WeaponTitleDeleteWin)) {
        // The value is handed over before the window is opened below, so the window already has it
        // when it appears.
        pkDelete->SetDeleteValue(GetU16(pucPayload));
    }
    if (RkWin* pkWin = GetWin(GameWinSlot::WeaponTitleDeleteWin); pkWin && RkWinMgr::GetInstance()) {
        RkWinMgr::GetInstance()->Open(pkWin);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_CHARGEDITEM_STATRESET_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (SocialBodyHolds(__func__, iLength, 1)) {
        AccountCharData::Instance().ClearSpentStatPoints();
        // The free points are set outright from one byte, 0 to 255, and not added to the old
        // number. The spent points are cleared in the same step so that the two stay in agreement.
        AccountCharData::Instance().SetFreeStatPoints(pucPayload[0]);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_CHARGEDITEM_COOLTIME_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (SocialBodyHolds(__func__, iLength, 1)) {
        // The running cooldowns end before the icons are refreshed, so the icons are redrawn from
        // the new state.
        EndSkillCooldowns();
        m_ucChargedCoolTimeByte = pucPayload[0];
        SkillIcon::RefreshAll();
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_CHARGEDITEM_STORESLOT_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (SocialBodyHolds(__func__, iLength, 1)) {
        // The store window is redrawn only when the setter returns true.
        if (ZoneCharMessages::SetPrivateStoreSlotCount(pucPayload[0])) {
            RedrawPrivateStoreWin();
        }
    }
    return iLength;
}

// ---- department 37 ------------------------------------------------------------------------------

void GameFrameWork::RefreshHolyPromiseWin() const {
    if (IHolyPromiseView* pkHoly = GetView<IHolyPromiseView>(GameWinSlot::HolyPromiseWin)) {
        pkHoly->RebuildLists();
    }
}

// Reads 36 bytes, nine 32-bit integers, and has no length of its own to check: the caller must
// have made sure that they are there. An invalid date or an empty format gives an empty string.
std::string GameFrameWork::HolyDateText(const std::uint8_t* pucTime) {
    CalendarTime kTime{};
    // The pointers stand in the order of the fields in the body, which is also the field order of
    // std::tm. Field i is read from offset 4 * i, so the year, at index 5, comes from bytes 20 to
    // 23. Reordering the list changes what is read.
    std::int32_t* apiFields[] = {&kTime.m_iSecond, &kTime.m_iMinute, &kTime.m_iHour,
                                 &kTime.m_iDay,    &kTime.m_iMonth,  &kTime.m_iYear,
                                 &kTime.m_iWeekDay, &kTime.m_iYearDay, &kTime.m_iDaylight};
    for (std::size_t i = 0; i < std::size(apiFields); ++i) {
        *apiFields[i] = GetI32(pucTime + 4 * i);
    }
    // A date out of range is not formatted (strftime's fields would index past its tables).
    if (!IsValidDateTime(&kTime)) {
        return {};
    }
    std::tm kTm{};
    kTm.tm_sec = kTime.m_iSecond;
    kTm.tm_min = kTime.m_iMinute;
    kTm.tm_hour = kTime.m_iHour;
    kTm.tm_mday = kTime.m_iDay;
    // Month and year are copied without an offset. strftime takes months from 0, so 0 is January,
    // and years as counted from 1900, so the body has to carry them in that form.
    kTm.tm_mon = kTime.m_iMonth;
    kTm.tm_year = kTime.m_iYear;
    kTm.tm_wday = kTime.m_iWeekDay;
    kTm.tm_yday = kTime.m_iYearDay;
    kTm.tm_isdst = kTime.m_iDaylight;
    const char* pcFormat = TextData2::GetText(0xD8DB2709);
    // There is room for 31 characters and the closing zero; a longer date is dropped whole, not
    // cut.
    char acDate[32] = {};
    // The format comes from data: only the date conversions it asks for are filled in.
    if (std::strftime(acDate, sizeof(acDate), pcFormat ? pcFormat : "", &kTm) == 0) {
        // After strftime returns 0 the contents of the buffer are unspecified, so it is made an
        // empty string again before it is returned.
        acDate[0] = 0;
    }
    return acDate;
}

// The result code decides the layout of the rest: a success is followed by a partner record at
// offset 2, a "too soon" by a date at offset 32, and other results need only the two bytes. The
// length is therefore checked a second time inside the branches that read further.
std::int32_t GameFrameWork::On_NC_HOLYPROMISE_SET_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!SocialBodyHolds(__func__, iLength, 2)) {
        return iLength;
    }
    const std::uint16_t usResult = GetU16(pucPayload);
    if (usResult == kHolyDone || usResult == kHolyDoneToo) {
        if (!SocialBodyHolds(__func__, iLength, 2 + kHolyEntry)) {
            return iLength;
        }
        const HolyPromiseRecord kEntry = HolyPromiseRecord::FromBytes(pucPayload + 2);
        m_kSocial.m_kHolyPromise.SetPartner(kEntry);
        RefreshHolyPromiseWin();
        ShowNamedText(TextData::GetText(0x7BCDBCD7), kEntry.GetName());
    } else if (usResult == kHolyTooSoon) {
        // 32 bytes stand before the date and HolyDateText reads 36, so 68 are needed.
        if (!SocialBodyHolds(__func__, iLength, 32 + 36)) {
            return iLength;
        }
        const std::string kDate = HolyDateText(pucPayload + 32);
        ShowSystemMessage(FormatChecked(TextData::GetText(0x62F2AFB0), {kDate.c_str()}).c_str());
    } else {
        ShowSocialResult(usResult);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_HOLYPROMISE_NOTICE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (SocialBodyHolds(__func__, iLength, kHolyName)) {
        ShowNamedText(TextData::GetText(0xEAF2BFE1), CharNameAt(pucPayload));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_HOLYPROMISE_INVITE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // The body is two 20-byte names, the requester and then the target. During a dice game the
    // invitation is dropped here without a box, a stored request or an answer.
    if (!SocialBodyHolds(__func__, iLength, 40) || IsInDiceGame()) {
        return iLength;
    }
    HolyInvitation kInvitation{};
    // The number of bytes copied comes from the type, while the check above covers 40.
    // HolyInvitation must not grow beyond that, or the copy would read past the checked body.
    std::memcpy(kInvitation.data(), pucPayload, kInvitation.size());
    m_kHolyInvitations.push_back(kInvitation);
    const std::string kShown(CharNameText(CharNameAt(pucPayload)));
    // The window keeps the request under the box's number; the box's answer names it
    // (b: 0 yes, 1 no).
    const CharName kRequester = CharNameAt(pucPayload);
    const CharName kTarget = CharNameAt(pucPayload + kHolyName);
    if (IHolyPromiseView* pkHoly = GetView<IHolyPromiseView>(GameWinSlot::HolyPromiseWin)) {
        // The request is filed under the current box number, and both answers below carry the same
        // number. With the counter at 7, the request and the yes and no events all hold 7, so the
        // counter must not move between these uses.
        pkHoly->AddRequest(kRequester, kTarget, m_uiMsgBoxCounter);
    }
    // The finished sentence goes in as the argument of "%s", so a percent sign in it is shown as
    // text and not read as a format.
    if (MsgBox* pkBox = ShowMsgBox(kHolyInviteBoxStyle, "%s",
                                   {FormatChecked(TextData::GetText(0x37490F2E), {kShown.c_str()}).c_str()})) {
        const MsgBoxEvent kYes{kHolyInviteAnswerMessage, static_cast<std::int32_t>(m_uiMsgBoxCounter), 0};
        const MsgBoxEvent kNo{kHolyInviteAnswerMessage, static_cast<std::int32_t>(m_uiMsgBoxCounter), 1};
        // The answers are routed to the holy promise window, which holds the request. Without that
        // window the box still appears, but no target is set for its buttons.
        if (RkWin* pkWin = GetWin(GameWinSlot::HolyPromiseWin)) {
            pkBox->SetTargetWindow(pkWin, kYes, kNo);
        }
    }
    // The number goes up even when no box could be shown, so the next invitation gets a new one
    // and cannot be mixed up with this request.
    ++m_uiMsgBoxCounter;
    return iLength;
}

std::int32_t GameFrameWork::On_NC_HOLYPROMISE_CUT_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!SocialBodyHolds(__func__, iLength, 3)) {
        return iLength;
    }
    // Here the result follows a leading kind byte, so it sits at offset 1 and not at 0 as in the
    // set and add replies.
    const std::uint16_t usResult = GetU16(pucPayload + 1);
    if (usResult != kHolyDone) {
        ShowSocialResult(usResult);
        return iLength;
    }
    // The kind byte selects only the message. An unknown kind prints nothing, yet the partner is
    // still cleared below.
    switch (pucPayload[0]) {
    case 0:
        ShowSystemMessage(TextData::GetText(0xF3FCC131));
        break;
    case 1:
        // The name is taken from the stored partner because the reply carries none. This has to
        // happen before ClearPartner below.
        ShowNamedText(TextData::GetText(0x4E3E375C), m_kSocial.m_kHolyPromise.GetPartner().GetName());
        break;
    case 2:
        ShowSystemMessage(TextData::GetText(0x1931172D));
        break;
    default:
        break;
    }
    m_kSocial.m_kHolyPromise.ClearPartner();
    RefreshHolyPromiseWin();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_HOLYPROMISE_REMOVE_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!SocialBodyHolds(__func__, iLength, kHolyName + 2)) {
        return iLength;
    }
    // The name comes first in this body and the result after it, at offset 20. On a failure the
    // list is left as it was.
    const std::uint16_t usResult = GetU16(pucPayload + kHolyName);
    if (usResult != kHolyDone) {
        ShowSocialResult(usResult);
        return iLength;
    }
    const CharName kName = CharNameAt(pucPayload);
    ShowNamedText(TextData::GetText(0xDC481E32), kName);
    m_kSocial.m_kHolyPromise.Remove(kName);
    RefreshHolyPromiseWin();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_HOLYPROMISE_LIST_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // The partner record starts at offset 0, the flag byte is at 26, the entry count at 27 and 28,
    // and the entries follow from 29.
    constexpr std::size_t kEntriesAt = 29;
    if (!SocialBodyHolds(__func__, iLength, kEntriesAt)) {
        return iLength;
    }
    HolyPromiseList& kList = m_kSocial.m_kHolyPromise;
    kList.SetPartner(HolyPromiseRecord::FromBytes(pucPayload));
    // Bit 0 tells that a new list starts, so the old members go first. With the bit clear, the
    // entries are merged into those already held, which lets a long list arrive in several
    // messages.
    if (pucPayload[26] & 1) {
        kList.ClearMembers();
    }
    // The subtraction is unsigned and would wrap for a short body; the check at the top rules that
    // out. The division counts only whole records, so a trailing piece is ignored. If the count
    // says 10 but three records fit, three are read.
    const std::size_t uiHeld = (static_cast<std::size_t>(iLength) - kEntriesAt) / kHolyEntry;
    const std::size_t uiCount = std::min<std::size_t>(GetU16(pucPayload + 27), uiHeld);
    for (std::size_t i = 0; i < uiCount; ++i) {
        // The first entry that the list refuses ends the loop. Those added before it stay, and the
        // window is still rebuilt below.
        if (!kList.AddOrUpdateMember(HolyPromiseRecord::FromBytes(pucPayload + kEntriesAt + i * kHolyEntry))) {
            break;
        }
    }
    RefreshHolyPromiseWin();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_HOLYPROMISE_ADD_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!SocialBodyHolds(__func__, iLength, 2)) {
        return iLength;
    }
    // The result is judged before the longer length is asked for, since a refusal need not carry a
    // record.
    const std::uint16_t usResult = GetU16(pucPayload);
    if (usResult != kHolyDone && usResult != kHolyDoneToo) {
        ShowSocialResult(usResult);
        return iLength;
    }
    if (!SocialBodyHolds(__func__, iLength, 2 + kHolyEntry)) {
        return iLength;
    }
    const HolyPromiseRecord kEntry = HolyPromiseRecord::FromBytes(pucPayload + 2);
    m_kSocial.m_kHolyPromise.Update(kEntry);
    RefreshHolyPromiseWin();
    ShowNamedText(TextData::GetText(0x48497076), kEntry.GetName());
    return iLength;
}

std::int32_t GameFrameWork::On_NC_HOLYPROMISE_LOGIN_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (SocialBodyHolds(__func__, iLength, kHolyName)) {
        // The window is rebuilt only when SetMark returns true, so a name that changes nothing
        // costs no redraw.
        if (m_kSocial.m_kHolyPromise.SetMark(CharNameAt(pucPayload))) {
            RefreshHolyPromiseWin();
        }
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_HOLYPROMISE_LOGOUT_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (SocialBodyHolds(__func__, iLength, kHolyName)) {
        // Offline: the local date and hour with bit 0 clear; bits 26-31 are kept.
        if (m_kSocial.m_kHolyPromise.StampLogin(CharNameAt(pucPayload))) {
            RefreshHolyPromiseWin();
        }
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_HOLYPROMISE_REMOVE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!SocialBodyHolds(__func__, iLength, kHolyName + 1)) {
        return iLength;
    }
    const CharName kName = CharNameAt(pucPayload);
    // The byte after the name gives the reason and affects only the message. The name is removed
    // for every value, including ones that print nothing.
    switch (pucPayload[kHolyName]) {
    case 1:
        ShowNamedText(TextData::GetText(0x8CA78BD0), kName);
        break;
    case 2:
        ShowNamedText(TextData::GetText(0xA4D5C7CF), kName);
        break;
    case 0:
        // The partner question must be asked while the name is still on record, so Remove comes
        // after the switch.
        if (m_kSocial.m_kHolyPromise.IsPartner(kName)) {
            ShowSystemMessage(TextData::GetText(0xF3FCC131));
        } else {
            ShowNamedText(TextData::GetText(0xDC481E32), kName);
        }
        break;
    default:
        break;
    }
    m_kSocial.m_kHolyPromise.Remove(kName);
    RefreshHolyPromiseWin();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_HOLYPROMISE_VALUE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (SocialBodyHolds(__func__, iLength, kHolyName + 1)) {
        // The byte after the name is passed on as the new status without a range check here.
        if (m_kSocial.m_kHolyPromise.SetStatus(CharNameAt(pucPayload), pucPayload[kHolyName])) {
            RefreshHolyPromiseWin();
        }
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_HOLYPROMISE_REWARDITEM_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!SocialBodyHolds(__func__, iLength, 1)) {
        return iLength;
    }
    // Each entry takes 4 bytes, an item id and a count of 16 bits each. A body of 10 bytes holds
    // (10 - 1) / 4 = 2 entries, so a leading count of 5 is cut to 2.
    const std::size_t uiHeld = (static_cast<std::size_t>(iLength) - 1) / 4;
    const std::size_t uiCount = std::min<std::size_t>(pucPayload[0], uiHeld);
    for (std::size_t i = 0; i < uiCount; ++i) {
        const std::uint8_t* pucEntry = pucPayload + 1 + 4 * i;
        const ItemInfo kItem = GetItemInfo(GetU16(pucEntry));
        // An item that is not in the table is skipped, and the entries after it are still shown.
        if (!kItem) {
            continue;
        }
        const std::string kName(kItem.GetName());
        const std::uint16_t usCount = GetU16(pucEntry + 2);
        // A count of 0 selects the text that names the item without a number.
        if (usCount != 0) {
            ShowSystemMessage(FormatChecked(TextData::GetText(0x900FB2E7), {kName.c_str(), static_cast<int>(usCount)}).c_str());
        } else {
            ShowSystemMessage(FormatChecked(TextData::GetText(0x31BB639B), {kName.c_str()}).c_str());
        }
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_HOLYPROMISE_REWARDMONEY_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!SocialBodyHolds(__func__, iLength, kHolyName + 8)) {
        return iLength;
    }
    const std::uint64_t ulMoney = GetU64(pucPayload + kHolyName);
    // For an amount of 0 HolyMoneyText would return nothing, and the line would name a character
    // but no sum, so it is left out.
    if (ulMoney != 0) {
        const std::string kShown(CharNameText(CharNameAt(pucPayload)));
        const std::string kMoney = HolyMoneyText(ulMoney);
        ShowSystemMessage(FormatChecked(TextData::GetText(0x8EB36C96), {kShown.c_str(), kMoney.c_str()}).c_str());
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_HOLYPROMISE_REWARDINFO_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // All 10 bytes, a result and a 64-bit amount, are required for a refusal too, although only
    // the success branch reads the amount.
    if (!SocialBodyHolds(__func__, iLength, 10)) {
        return iLength;
    }
    if (GetU16(pucPayload) == 7264) {
        OpenHolyRewardMoneyWin(0, 0, TextData2::GetText(0x598881B7), TextData2::GetText(0xD60A0715));
        SetHolyRewardAmount(GetU64(pucPayload + 2));
    } else if (RkWin* pkDialog = GetWin(GameWinSlot::NpcDialogWin); pkDialog && RkWinMgr::GetInstance()) {
        // No reward: the reward keeper's face says so.
        if (INpcDialogView* pkView = ViewOf<INpcDialogView>(pkDialog)) {
            pkView->ShowFaceCut(kHolyRewardFaceNpc);
        }
        RkWinMgr::GetInstance()->Open(pkDialog);
    }
    return iLength;
}

void GameFrameWork::SendHolyPromiseAskReq(const CharName& kName) {
    // The own name goes first and the asked character second, the same order in which the
    // invitation handler reads requester and target. Both copies rely on CharName holding at most
    // 20 bytes; a longer one would run over the second name or past the end.
    std::array<std::uint8_t, 2 * kHolyName> aucBody{};
    const CharName kOwn = MakeCharName(AccountCharData::Instance().GetCharName());
    std::copy(kOwn.begin(), kOwn.end(), aucBody.begin());
    std::copy(kName.begin(), kName.end(), aucBody.begin() + kHolyName);
    SendWorldMessage(37, 1, aucBody.data(), static_cast<std::uint32_t>(aucBody.size()));
}

// The two names must be passed in the order of the invitation, requester first. The answer byte
// goes to offset 40 unchanged, so the caller has to supply the value the message expects.
void GameFrameWork::SendHolyPromiseAnswerReq(const CharName& kRequester, const CharName& kTarget,
                                             std::uint8_t ucAnswer) {
    std::array<std::uint8_t, 2 * kHolyName + 1> aucBody{};
    std::copy(kRequester.begin(), kRequester.end(), aucBody.begin());
    std::copy(kTarget.begin(), kTarget.end(), aucBody.begin() + kHolyName);
    aucBody[2 * kHolyName] = ucAnswer;
    SendWorldMessage(37, 5, aucBody.data(), static_cast<std::uint32_t>(aucBody.size()));
}

void GameFrameWork::SendHolyPromiseLeaveReq() {
    SendWorldMessage(37, 6, nullptr, 0);
}

void GameFrameWork::SendHolyPromiseRemoveReq(const CharName& kName) {
    SendWorldMessage(37, 10, kName.data(), static_cast<std::uint32_t>(kName.size()));
}

void GameFrameWork::SendHolyRewardMoney() {
    const std::uint8_t ucZero = 0;
    SendWorldMessage(37, 64, &ucZero, 1);
}

std::int32_t GameFrameWork::On_NC_HOLYPROMISE_REWARDMONEY_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // The length test stands first so that the result is read only when its two bytes exist.
    // Results other than 7272 are passed over without a message.
    if (SocialBodyHolds(__func__, iLength, 2) && GetU16(pucPayload) == 7272) {
        ShowSystemMessage(TextData2::GetText(0x163D3E3C));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_HOLYPROMISE_GIFTMONEY_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!SocialBodyHolds(__func__, iLength, 8)) {
        return iLength;
    }
    const std::uint64_t ulMoney = GetU64(pucPayload);
    // Without money none of the three lines appears; otherwise they come in a fixed order, with
    // the main character's name before the sum.
    if (ulMoney == 0) {
        return iLength;
    }
    ShowNamedText(TextData2::GetText(0xA5E72706), Party::MainCharName());
    const std::string kMoney = HolyMoneyText(ulMoney);
    ShowSystemMessage(FormatChecked(TextData2::GetText(0x6E819FB1), {kMoney.c_str()}).c_str());
    ShowSystemMessage(TextData2::GetText(0x850799A6));
    return iLength;
}

// ---- department 38 ------------------------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_GUILDACADEMY_CHAT_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // Before the text come the academy number (4 bytes), the speaker's name (20 bytes) and a
    // length byte at offset 24.
    constexpr std::size_t kTextAt = 25;
    if (!SocialBodyHolds(__func__, iLength, kTextAt)) {
        return iLength;
    }
    // Lines for an academy other than the one held in m_uiAcademyNumber are dropped before the
    // name is looked at.
    if (GetU32(pucPayload) != m_uiAcademyNumber) {
        return iLength;
    }
    const CharName kName = CharNameAt(pucPayload + 4);
    if (m_kSocial.m_kChatBlocks.HidesLinesOf(kName)) {
        return iLength;
    }
    // The stated length is limited twice, to 128 and then to what the body holds. A length of 200
    // in a body of 60 bytes becomes 128 and then 60 - 25 = 35.
    std::size_t uiCount = std::min<std::size_t>(pucPayload[24], kAcademyTextMax);
    uiCount = std::min(uiCount, static_cast<std::size_t>(iLength) - kTextAt);
    const auto* pcText = reinterpret_cast<const char*>(pucPayload + kTextAt);
    // The text in the body need not end in a zero. strnlen stops at the first zero or at the
    // limit, and the std::string copy supplies the terminator that c_str() needs below.
    const std::string kText(pcText, strnlen(pcText, uiCount));
    // The player's own lines arrive through this message too, and are told apart by name so that
    // they are shown in their own way.
    if (IsMainCharName(kName)) {
        ShowOwnAcademyChatLine(kName, kText.c_str());
    } else {
        ShowAcademyChatLine(kName, kText.c_str());
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_GUILDACADEMY_CHAT_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!SocialBodyHolds(__func__, iLength, 2)) {
        return iLength;
    }
    // The reply reports problems only: codes not listed here print nothing.
    switch (GetU16(pucPayload)) {
    case 6137:
    case 6138:
        ShowSystemMessage(TextData::GetText(0xB2EBE824));
        break;
    case 6139:
        ShowSystemMessage(TextData::GetText(0xCEF8D8D4));
        break;
    case 6140:
        ShowSystemMessage(TextData::GetText(0x38664AF3));
        break;
    default:
        break;
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_GUILDACADEMY_STORAGE_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    constexpr std::size_t kRecordsAt = 11;
    // Two bytes are enough for the refusals below. Only the list result, 6104, needs the 11 bytes
    // that come before the records.
    if (!SocialBodyHolds(__func__, iLength, 2)) {
        return iLength;
    }
    switch (GetU16(pucPayload)) {
    case 6104:
        if (SocialBodyHolds(__func__, iLength, kRecordsAt)) {
            LoadAcademyStorage(pucPayload, static_cast<std::size_t>(iLength));
        }
        break;
    case 6105:
        ShowSystemMessage(TextData::GetText(0x55985497));
        break;
    case 6106:
        ShowSystemMessage(TextData::GetText(0x7290F5A0));
        break;
    default:
        break;
    }
    return iLength;
}

void GameFrameWork::LoadAcademyStorage(const std::uint8_t* pucBody, std::size_t uiSize) {
    // The money, a count, then the item records in storage form; only cells of the 72
    // storage slots (location kind 0) are kept.
    GuildAcademyStorage::Instance().LoadList(pucBody, uiSize);
    if (IGuildListView* pkAcademy = GetView<IGuildListView>(GameWinSlot::GuildAcademyWin)) {
        pkAcademy->Refresh();
    }
    // A reward window that asked for the list takes it; otherwise the storage opens beside
    // the inventory.
    const auto& arrived = GetGameServices().m_kAcademyStorageArrived;
    // The hook may be unset, and it may return null when there is no window to open; in both cases
    // the list stays loaded and nothing is opened here.
    if (RkWin* pkStorage = arrived ? arrived() : nullptr; pkStorage && RkWinMgr::GetInstance()) {
        // The inventory is optional: the storage window opens after it, or alone when there is
        // none.
        if (RkWin* pkInventory = GetWin(GameWinSlot::InventoryWin)) {
            RkWinMgr::GetInstance()->Open(pkInventory);
        }
        RkWinMgr::GetInstance()->Open(pkStorage);
    }
}
