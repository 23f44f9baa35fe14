// Departments 23, 24 and 25: weapon titles (their results and kill counters), character
// titles (the owned list, the worn title, the titles others show) and the server's texts
// (chat lines of the form name:text, and announcements).

#include "game/GameFrameWork.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/AppServices.h"
#include "data/ByteFields.h"
#include "data/CharacterTitleTable.h"
#include "data/CheckedFormat.h"
#include "data/ItemClasses.h"
#include "data/ItemContainer.h"
#include "data/ItemLocation.h"
#include "data/TextData.h"
#include "data/WeaponTitleTable.h"
#include "effects/SoundMgr.h"
#include "game/CharacterWinViews.h"
#include "game/GameLookups.h"
#include "game/GameMessageBody.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::uint32_t kTitleDept = 24;
// Id 10 is sent with level 0, and the handlers below skip the name lookup for it. Id 0 is a
// separate case: it clears the has-title flag.
constexpr std::uint8_t kNoTitle = 10;
constexpr std::uint32_t kTitleSound = 3;
constexpr std::uint32_t kAnnounceColourRow = 50;
// A server message whose first byte has this value is a chat line; any other value is shown as an
// announcement.
constexpr std::uint8_t kServerChatLine = 11;

std::string TitleName(std::uint8_t ucId, std::uint8_t ucLevel) {
    // Only the low six bits of the level byte count, so 0x45 looks up level 5. The name is copied
    // into a string of its own, which the caller can keep.
    return std::string(CharacterTitleTable::Instance().GetTitleName(ucId, ucLevel & 0x3F));
}

// The weapon at a location: a bag slot (0-143) or an equipment slot; none elsewhere.
Item* WeaponAt(std::uint16_t usLocation) {
    const ItemContainer& kItems = ItemContainer::Instance();
    const std::uint16_t usSlot = ItemLocation::GetSlot(usLocation);
    switch (ItemLocation::GetKind(usLocation)) {
    case ItemLocation::kBag:
        // The bag index is checked against kBagSlots before the lookup, so a bag location past the
        // last slot gives null.
        return usSlot < ItemContainer::kBagSlots ? kItems.GetBagItem(usSlot) : nullptr;
    case ItemLocation::kEquipment:
        return kItems.GetEquipItem(usSlot);
    default:
        return nullptr;
    }
}

// Turns a missing text into an empty string, so the result can go on to formatting or display
// without a null check.
const char* Text(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

} // namespace

void GameFrameWork::SendCharTitleSelectReq(std::uint8_t ucTitleId, std::uint8_t ucLevel) {
    // The body is four bytes whatever the title, with the last two zero. A level byte of 0x45 is
    // sent as 5, and with kNoTitle the level is sent as 0 whatever was passed.
    std::uint8_t aucBody[4] = {ucTitleId, static_cast<std::uint8_t>(ucTitleId == kNoTitle ? 0 : ucLevel & 0x3F), 0, 0};
    SendZoneMessage(kTitleDept, 1, aucBody, sizeof(aucBody));
}

// ---- department 23 -------------------------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_WEAPONTITLE_RESULT_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // Seven bytes are needed: the licence in 0-1, the weapon's location in 2-3, the window choice
    // in 4 and the result in 5-6. The reads below rely on this check.
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 7)) {
        return iLength;
    }
    const std::uint16_t usLicence = GetU16(pucPayload);
    const std::uint16_t usResult = GetU16(pucPayload + 5);
    // These two results share the path that shows the weapon again. Every other result falls
    // through to the error text and the clearing of the licence slots.
    if (usResult == 2489 || usResult == 2529) {
        const GameWinSlot eSlot = pucPayload[4] == 1 ? GameWinSlot::WeaponTitleWin : GameWinSlot::WeaponTitleDeleteWin;
        Item* pkWeapon = WeaponAt(GetU16(pucPayload + 2));
        // Without the weapon or the window only the redraw and its sound are skipped; the system
        // message below is still shown.
        if (pkWeapon && GetWin(eSlot)) {
            if (IWeaponTitleView* pkTitles = GetView<IWeaponTitleView>(eSlot)) {
                pkTitles->ShowWeapon(pkWeapon);
            }
            if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
                pkSound->PlayInterfaceSound(kTitleSound);
            }
        }
        ShowSystemMessage(Text(0x746C6EE7));
        if (const auto& play = GetAppServices().m_kPlayStaticSound) {
            play(static_cast<int>(kTitleSound), 0);
        }
        return iLength;
    }
    // Result 2491 has a text of its own and all remaining results share the other one. The licence
    // from bytes 0-1 then tells the window which slots to clear.
    ShowSystemMessage(Text(usResult == 2491 ? 0xF03E111C : 0xE90C344B));
    if (IWeaponTitleView* pkTitles = GetView<IWeaponTitleView>(GameWinSlot::WeaponTitleWin)) {
        pkTitles->ClearLicenceSlots(usLicence);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_WEAPONTITLE_KILL_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 2)) {
        return iLength;
    }
    // The cast gives null both when nothing is equipped and when the equipped item is not an
    // ItemWeapon, so one test covers the two cases.
    auto* pkWeapon = dynamic_cast<ItemWeapon*>(ItemContainer::Instance().GetEquippedWeapon());
    if (!pkWeapon) {
        return iLength;
    }
    const std::uint16_t usTitle = GetU16(pucPayload);
    // The loop does not stop at the first match: each licence slot that carries this id counts the
    // kill.
    for (int i = 0; i < ItemWeapon::kLicenceCount; ++i) {
        if (pkWeapon->GetLicenceMobId(i) != usTitle) {
            continue;
        }
        const std::uint32_t uiCount = pkWeapon->GetLicenceKillCount(i);
        int iLevel = -1;
        const DataRow kRow = WeaponTitleTable::Instance().FindLevelRow(usTitle, uiCount, iLevel);
        // Without a row there is no limit to count towards: the counter stays.
        if (kRow && uiCount < WeaponTitleTable::GetThreshold(kRow) && uiCount < ItemWeapon::kLicenceCountMask) {
            pkWeapon->SetLicenceKillCount(i, uiCount + 1);
        }
    }
    return iLength;
}

// ---- department 24 -------------------------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_CHARTITLE_SELECT_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 6)) {
        return iLength;
    }
    const std::uint8_t ucId = pucPayload[0];
    const std::uint8_t ucLevel = pucPayload[1];
    // The result code sits in bytes 4-5, behind the id, the level and the two-byte value that is
    // handed to the character window.
    switch (GetU16(pucPayload + 4)) {
    case 2561: {
        if (g_pkMainChar) {
            g_pkMainChar->WearTitle(ucId, ucLevel);
            g_pkMainChar->SetTitleKind(ucId);
        }
        ICharInfoView* pkInfo = GetView<ICharInfoView>(GameWinSlot::CharInfoWin);
        if (pkInfo) {
            pkInfo->SetCurrentTitle(ucId, ucLevel, GetU16(pucPayload + 2));
        }
        // For id 10 the name, the has-title flag and the label keep their values; only the worn
        // title, its kind and the window's current title change.
        if (ucId != kNoTitle) {
            const std::string kName = TitleName(ucId, ucLevel);
            if (g_pkMainChar) {
                g_pkMainChar->SetHasTitle(ucId == 0 ? 0 : 1);
                // Id 0 gives the character an empty title and a cleared flag, while the window's
                // label below still gets the table's name for id 0.
                g_pkMainChar->SetTitle(ucId == 0 ? std::string() : kName);
            }
            if (pkInfo) {
                pkInfo->SetTitleLabel(kName.c_str());
            }
        }
        if (pkInfo) {
            // The refresh comes last, once the current title and the label are set.
            pkInfo->RefreshTitles();
        }
        return iLength;
    }
    case 2563:
        // The same refusal is explained by the character's state: riding is tested first, then
        // mode byte 4 or 5. Without a main character, or in another state, the general text of the
        // default case is shown.
        if (g_pkMainChar && g_pkMainChar->IsRiding()) {
            ShowSystemMessage(Text(0x35592775));
        } else if (g_pkMainChar && (g_pkMainChar->GetModeByte() == 4 || g_pkMainChar->GetModeByte() == 5)) {
            ShowSystemMessage(Text(0x40501919));
        } else {
            ShowSystemMessage(Text(0xE60FBF0F));
        }
        return iLength;
    case 2564:
        ShowSystemMessage(TextData2::GetText(0xBD31174E));
        return iLength;
    default:
        ShowSystemMessage(Text(0xE60FBF0F));
        return iLength;
    }
}

std::int32_t GameFrameWork::On_NC_CHARTITLE_SOMEONE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 4)) {
        return iLength;
    }
    CharacterManager* pkChars = CharacterManager::GetInstance();
    // A missing manager and an unknown handle both end as a null actor, and the message is then
    // dropped.
    Char* pkActor = pkChars ? pkChars->FindByHandle(GetU16(pucPayload)) : nullptr;
    if (!pkActor) {
        return iLength;
    }
    const std::uint8_t ucId = pucPayload[2];
    // The kind is stored before the test for id 10, so that id is recorded too, while the flag and
    // the title text keep their earlier values.
    pkActor->SetTitleKind(ucId);
    if (ucId == kNoTitle) {
        return iLength;
    }
    if (ucId == 0) {
        pkActor->SetHasTitle(0);
        // For id 0 the text is the table's entry for id 0 at level 0; the level byte of the
        // payload is not used.
        pkActor->SetTitle(TitleName(0, 0));
        return iLength;
    }
    pkActor->SetHasTitle(1);
    pkActor->SetTitle(TitleName(ucId, pucPayload[3]));
    return iLength;
}

std::int32_t GameFrameWork::On_NC_CHARTITLE_GAIN_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 2)) {
        return iLength;
    }
    if (g_pkMainChar) {
        g_pkMainChar->AppendTitle(pucPayload[0], pucPayload[1]);
    }
    const std::string kName = TitleName(pucPayload[0], pucPayload[1]);
    // The name fills the placeholder of the text first. The finished line is printed through "%s",
    // so a percent sign in it is not read as a format a second time.
    PrintSystemMessage("%s", FormatChecked(Text(0x3564277A), {kName.c_str()}).c_str());
    ShowPlayGuideStep(44);
    if (ICharInfoView* pkInfo = GetView<ICharInfoView>(GameWinSlot::CharInfoWin)) {
        pkInfo->RefreshTitles();
    }
    return iLength;
}

// ---- department 25 -------------------------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_SERVERMSG_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!MessageBodyHolds(__func__, iLength, pucPayload, 1)) {
        return iLength;
    }
    const auto* pcBody = reinterpret_cast<const char*>(pucPayload + 1);
    // The text ends at the first zero byte or at the end of the payload, so it needs no
    // terminator. With a length of 12 at most 11 characters are taken, and with a length of 1 the
    // text is empty.
    const std::string kText(pcBody, std::find(pcBody, pcBody + (iLength - 1), '\0'));
    if (pucPayload[0] != kServerChatLine) {
        ShowAnnounce(kText.c_str(), GetColorInfo(kAnnounceColourRow));
        return iLength;
    }
    // The line will be formatted again on its way to the chat display: its percent signs
    // are doubled first, so the name is looked up (and shown) in its doubled form.
    std::string kSafe;
    // "50%" becomes "50%%", which a later formatting step turns back into "50%".
    for (const char c : kText) {
        kSafe += c;
        if (c == '%') {
            kSafe += '%';
        }
    }
    // The first colon splits the line and later ones stay in the message: "abc:hi:x" is shown as
    // "[abc] : hi:x". A line without a colon has no name and is dropped.
    const std::size_t uiColon = kSafe.find(':');
    if (uiColon == std::string::npos) {
        return iLength;
    }
    const std::string kName = kSafe.substr(0, uiColon);
    const std::string kMessage = kSafe.substr(uiColon + 1);
    if (IsChatNameBlocked(MakeCharName(kName))) {
        return iLength;
    }
    const std::string kLine = "[" + kName + "] : " + kMessage;
    AddChatWinLine(kLine.c_str());
    return iLength;
}
