// Departments 41 (instance level choice), 42 (the chat block list) and 45 (renamed and
// deleted characters, the rename item). Bodies are checked against their layouts; lists
// never read past their body.

#include "game/GameFrameWork.h"

#include "data/AccountCharData.h"
#include "data/ByteFields.h"
#include "data/CheckedFormat.h"
#include "data/ErrorCodeText.h"
#include "data/ItemInfoTab.h"
#include "data/TextData.h"
#include "game/Party.h"
#include "game/IndunLevelView.h"
#include "game/RaidInfo.h"
#include "game/SocialWinViews.h"
#include "ui/MsgBox.h"
#include "ui/RkWinMgr.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Takes in offers of instance levels, keeps the chat block list in m_kSocial in step with the
// answers received, and carries a character's rename or deletion through the places that store
// names. The block list requests change nothing locally; the list changes once the matching answer
// reports success. Data is altered first and the windows are refreshed afterwards, because the
// refresh calls carry no data of their own. Handlers test the body with SocialBodyHolds before
// reading from it, and return iLength in every case.
constexpr std::size_t kBlockEntry = ChatBlockEntry::kSize;
constexpr std::size_t kIndunMapName = 12;
// TextData3: the names of levels 0, 1 and 2.
constexpr std::uint32_t kIndunLevelTexts3[kIndunLevelCount] = {0xA7E9DC3F, 0xA7432633, 0xA8E9DF2A};
// The rename item's kind in its ItemInfo row.
constexpr std::size_t kRenameKindAt = 374;
constexpr std::size_t kRenameFlagAt = 119;

} // namespace

// ---- department 41 ------------------------------------------------------------------------------

const char* GetIndunLevelName(std::uint32_t uiLevel) {
    // The range test guards the array index, and a missing text falls back to an empty one, so
    // callers never get null.
    const char* pcName = uiLevel < kIndunLevelCount ? TextData3::GetText(kIndunLevelTexts3[uiLevel]) : nullptr;
    return pcName ? pcName : "";
}

void GameFrameWork::SendIndunLevelReq(std::uint16_t usDungeon, std::uint32_t uiLevel) {
    // Two bytes of dungeon id, then four of level, without padding.
    std::uint8_t aucBody[6];
    PutU16(aucBody, usDungeon);
    PutU32(aucBody + 2, uiLevel);
    SendZoneMessage(41, 13, aucBody, sizeof(aucBody));
}

std::int32_t GameFrameWork::On_NC_INDUN_LEVEL_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    constexpr std::size_t kLevelsAt = 15;
    // Checked in two steps: the fixed 15 bytes make the count at 14 readable, then the count sets
    // the full size. Three offers need 15 + 3 * 4 = 27 bytes.
    if (!SocialBodyHolds(__func__, iLength, kLevelsAt)) {
        return iLength;
    }
    const std::uint8_t ucCount = pucPayload[14];
    if (!SocialBodyHolds(__func__, iLength, kLevelsAt + 4u * ucCount)) {
        return iLength;
    }
    // Every offer reaches its window: none (the choice shows only its quit button), one
    // (the confirmation) or more (the choice shows the first three). A level outside 0..2
    // shows an empty name; the window sends back what was offered.
    std::vector<std::uint32_t> kLevels(ucCount);
    for (std::uint8_t i = 0; i < ucCount; ++i) {
        kLevels[i] = GetU32(pucPayload + kLevelsAt + 4 * i);
    }
    // One byte longer than the field and zero-filled, so a name that uses all 12 bytes still ends
    // in a terminator.
    char acMap[kIndunMapName + 1] = {};
    std::memcpy(acMap, pucPayload + 2, kIndunMapName);
    const GameWinSlot eSlot = ucCount == 1 ? GameWinSlot::IndunLevelMsgWin : GameWinSlot::IndunLevelSelectWin;
    RkWin* pkWin = GetWin(eSlot);
    if (IIndunLevelView* pkLevels = ViewOf<IIndunLevelView>(pkWin)) {
        // The map name and the levels are locals that end with this call, so the view must not
        // hold on to the pointers.
        pkLevels->SetIndunLevels(GetU16(pucPayload), acMap, kLevels.data(), kLevels.size());
    }
    // Opened only after the offer is set, so that the window comes up with these levels.
    if (pkWin && RkWinMgr::GetInstance()) {
        RkWinMgr::GetInstance()->Open(pkWin);
    }
    return iLength;
}

// ---- department 42 ------------------------------------------------------------------------------

void GameFrameWork::SendChatBlockDeleteReq(const CharName& kName) {
    // Sends the whole fixed-size name field, not just the part up to a terminator.
    SendWorldMessage(42, 7, kName.data(), static_cast<std::uint32_t>(kName.size()));
}

void GameFrameWork::SendChatBlockClearReq() {
    SendWorldMessage(42, 11, nullptr, 0);
}

void GameFrameWork::RefreshChatBlockListWin() {
    // For changes to single entries: the view is not sent back to the first row.
    RefreshChatBlockList(false);
}

std::int32_t GameFrameWork::On_NC_CHATBLOCK_LIST_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!SocialBodyHolds(__func__, iLength, 2)) {
        return iLength;
    }
    ChatBlockList& kList = m_kSocial.m_kChatBlocks;
    kList.Clear();
    // Counts the whole entries behind the two count bytes. If the message announces 10 but holds
    // 7, the loop stops at 7; a partial entry at the end is not read.
    const std::size_t uiHeld = (static_cast<std::size_t>(iLength) - 2) / kBlockEntry;
    const std::size_t uiCount = std::min<std::size_t>(GetU16(pucPayload), uiHeld);
    for (std::size_t i = 0; i < uiCount; ++i) {
        kList.AddOrUpdate(pucPayload + 2 + i * kBlockEntry);
    }
    // A new list shows from its first row.
    RefreshChatBlockList(true);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_CHATBLOCK_ADD_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!SocialBodyHolds(__func__, iLength, 2)) {
        return iLength;
    }
    const std::uint16_t usResult = GetU16(pucPayload);
    switch (usResult) {
    case 7168:
        // A second length test, because only the success answer must carry an entry; a refusal is
        // complete with its two result bytes.
        if (SocialBodyHolds(__func__, iLength, 2 + kBlockEntry)) {
            ShowNamedText(TextData::GetText(0x3E738588), CharNameAt(pucPayload + 2));
            m_kSocial.m_kChatBlocks.AddOrUpdate(pucPayload + 2);
            RefreshChatBlockListWin();
        }
        break;
    case 7171:
    case 7172:
    case 7175:
    case 7176:
        // These four results are reported to the player; results not listed here pass silently.
        ShowSocialResult(usResult);
        break;
    default:
        break;
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_CHATBLOCK_DELETE_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // The length test stands first so that the result can be read at all. A result other than 7184
    // leaves the entry in the list.
    if (SocialBodyHolds(__func__, iLength, 2 + kBlockEntry) && GetU16(pucPayload) == 7184) {
        m_kSocial.m_kChatBlocks.Remove(CharNameAt(pucPayload + 2));
        RefreshChatBlockListWin();
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_CHATBLOCK_CLEAR_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (SocialBodyHolds(__func__, iLength, 2) && GetU16(pucPayload) == 7200) {
        m_kSocial.m_kChatBlocks.Clear();
        // Nothing is left to keep the scroll position for, so the view goes back to the top.
        RefreshChatBlockList(true);
    }
    return iLength;
}

// ---- department 45 ------------------------------------------------------------------------------

void GameFrameWork::RenameEverywhere(const CharName& kOld, const CharName& kNew) {
    m_kSocial.m_kFriends.Rename(kOld, kNew);
    m_kSocial.m_kCallFriends.Rename(kOld, kNew);
    m_kSocial.m_kSecondFriends.Rename(kOld, kNew);
    m_kSocial.m_kHolyPromise.Rename(kOld, kNew);
    m_kSocial.m_kChatBlocks.Rename(kOld, kNew);
    if (RaidInfo* pkRaid = RaidInfo::GetInstance()) {
        pkRaid->RenameMember(kOld, kNew);
    }
    if (Party* pkParty = Party::GetInstance()) {
        pkParty->RenameMember(kOld, kNew);
    }
    // These windows keep names of their own, outside m_kSocial, and so have to be told one by one.
    // A slot without such a view is skipped.
    for (GameWinSlot eSlot : {GameWinSlot::GuildWin, GameWinSlot::GuildAcademyWin, GameWinSlot::WeddingInfoWin}) {
        if (INameListView* pkList = GetView<INameListView>(eSlot)) {
            pkList->RenameName(kOld, kNew);
        }
    }
    // Comes last so that the windows redraw with the new name in all the lists above. The block
    // list window is left to the caller.
    RefreshFriendWins();
    RefreshHolyPromiseWin();
    RefreshPartyWins();
}

void GameFrameWork::DeleteEverywhere(const CharName& kName) {
    // The friend list goes through RemoveFriend, while the lists below are changed directly.
    RemoveFriend(kName);
    m_kSocial.m_kSecondFriends.Remove(kName);
    m_kSocial.m_kHolyPromise.Remove(kName);
    m_kSocial.m_kChatBlocks.Remove(kName);
    if (Party* pkParty = Party::GetInstance()) {
        pkParty->RemoveMember(kName);
    }
    if (RaidInfo* pkRaid = RaidInfo::GetInstance()) {
        pkRaid->DeleteMember(kName);
    }
    for (GameWinSlot eSlot : {GameWinSlot::WeddingInfoWin, GameWinSlot::GuildWin, GameWinSlot::GuildAcademyWin}) {
        if (INameListView* pkList = GetView<INameListView>(eSlot)) {
            pkList->RemoveName(kName);
        }
    }
    RefreshFriendWins();
    RefreshHolyPromiseWin();
    RefreshPartyWins();
}

std::int32_t GameFrameWork::On_NC_CHARNAME_CHANGED_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // One byte of kind and two names of 20 bytes, at 1 and 21, make 41. A deletion must have the
    // full length too, though its second name is not read.
    if (!SocialBodyHolds(__func__, iLength, 41)) {
        return iLength;
    }
    const CharName kOld = CharNameAt(pucPayload + 1);
    // 0 means renamed; any other value means deleted.
    if (pucPayload[0] == 0) {
        RenameEverywhere(kOld, CharNameAt(pucPayload + 21));
    } else {
        DeleteEverywhere(kOld);
    }
    // Needed on both paths, since neither of the two methods refreshes this window.
    RefreshChatBlockListWin();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_CHARNAME_ITEM_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!SocialBodyHolds(__func__, iLength, 4)) {
        return iLength;
    }
    switch (GetU16(pucPayload)) {
    case 8368: {
        // Shown before the item is looked up, so the player hears of the success even if the item
        // is unknown here.
        ShowMsgBox(1, "%s", {TextData2::GetText(0x2E90813D)});
        const ItemInfo kItem = GetItemInfo(GetU16(pucPayload + 2));
        // The row must reach past offset 374, so at least 375 bytes, before the kind can be read.
        if (!kItem || kItem.Size() < kRenameKindAt + 1) {
            break;
        }
        const std::uint8_t ucKind = kItem.U8(kRenameKindAt);
        AccountCharData& kData = AccountCharData::Instance();
        const std::string kOwn(kData.GetCharName());
        CharSlotInfo* pkSlot = kData.FindCharSlot(kData.GetSelectedSlot());
        // The selected slot counts only if it bears the own name; otherwise the slot is searched
        // by that name. This keeps the flags off another character's slot.
        if (!pkSlot || pkSlot->GetName() != kOwn) {
            pkSlot = kData.FindCharSlotByName(kOwn);
        }
        // Kind 4 sets the byte at 119, kind 5 sets those at 119 and 120, and other kinds leave the
        // slot untouched.
        if (pkSlot && (ucKind == 4 || ucKind == 5)) {
            pkSlot->SetU8(kRenameFlagAt, 1);
            if (ucKind == 5) {
                pkSlot->SetU8(kRenameFlagAt + 1, 1);
            }
        }
        break;
    }
    case 8377:
        ShowSystemMessage(TextData2::GetText(0x8AEE8F92));
        break;
    case 8378:
        ShowSystemMessage(TextData2::GetText(0x0A25201D));
        break;
    default:
        // All remaining results share one general line, so no answer that passes the length test
        // goes unreported.
        ShowSystemMessage(TextData::GetText(0x226625A6));
        break;
    }
    return iLength;
}

void GameFrameWork::RefreshChatBlockList(bool bFromTop) const {
    // Does nothing if the slot offers no such view; the list data is kept in m_kSocial regardless.
    if (IChatBlockListView* pkBlocks = GetView<IChatBlockListView>(GameWinSlot::ChatBlockListWin)) {
        pkBlocks->Refresh(bFromTop);
    }
}
