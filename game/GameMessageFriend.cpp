// Department 21: the friend list kept by the world manager. The friend window's list and
// the friend call window's copy take the same updates; the second list is the friend
// window's other page. Records are 72 bytes; lists never read past their body.

#include "game/GameFrameWork.h"

#include "data/AccountCharData.h"
#include "data/ByteFields.h"
#include "data/CheckedFormat.h"
#include "data/ItemInfoTab.h"
#include "data/LoginStamp.h"
#include "data/TextData.h"
#include "effects/SoundMgr.h"
#include "game/GameLookups.h"
#include "game/Party.h"
#include "game/SocialWinViews.h"
#include "ui/MsgBox.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Keeps the friend lists in step with the server and sends the player's friend requests and
// answers. A handler checks its body, changes the friend window's list and the call window's copy
// together through PutFriend, RemoveFriend or ChangeFriend, and has RefreshFriendWins rebuild the
// windows. An incoming request opens a box whose two buttons point to name copies held in
// m_kFriendAskNames; accepting or refusing sends the answer first and then frees both copies.
// Proposed characters go to a separate list, shown on the finder page.
constexpr std::uint32_t kFriendDept = 21;
constexpr std::size_t kFriendName = 20;
// Used both as the step between records and as the divisor that limits their count, so it must
// stay equal to what FriendRecord::FromBytes reads.
constexpr std::size_t kFriendRecord = FriendRecord::kSize;

// Ties a result code to a text id and the table that holds it. What happens to a code without a
// row is up to the handler: adding shows a general text, the points exchange shows nothing.
struct FriendResultText {
    std::uint16_t m_usResult;
    std::uint8_t m_ucTable; // 1, 2 or 3; 0: the literal
    std::uint32_t m_uiText;
};
// 21/2.
constexpr FriendResultText kFriendAddTexts[] = {
    {2370, 1, 0x67D7C9C6}, {2371, 1, 0xDCE7181D}, {2373, 1, 0x6D7D63B6}, {2374, 1, 0x789E827F},
    {2375, 1, 0x3193516A}, {2376, 1, 0x62A2B6B6}, {2377, 0, 0},          {2380, 2, 0xD9103335},
    {2381, 2, 0x2164D4D9}, {2382, 2, 0x98CAEA27}};
constexpr std::uint32_t kFriendAddOtherText = 0x70F1D7EE;
// 21/34.
constexpr FriendResultText kFriendExchangeTexts[] = {
    {14017, 3, 0x07543564}, {14018, 3, 0x1256312E}, {14019, 3, 0x063D3128}, {14020, 1, 0x20611375}};
// The success value of both the second list and the points exchange; adding and deleting have
// codes of their own.
constexpr std::uint16_t kFriendDone = 14016;
constexpr std::uint32_t kFriendAskText = 0xD2302531;
constexpr std::uint32_t kFriendDeletedText = 0x7D93A5B4;
constexpr std::uint32_t kFriendAddedText = 0xB5ECC6AC;
constexpr std::uint32_t kFriendAcceptedText = 0x3C4C2240;
constexpr std::uint32_t kFriendRefusedText = 0x1E211B32;
constexpr std::uint32_t kFriendRemovedText = 0x7F957CB5;
constexpr std::uint32_t kFriendExchangedText3 = 0xD8521327;
constexpr std::uint32_t kFriendAnnounceText3 = 0xB6E5B116;
constexpr std::uint32_t kFriendNoticeText3 = 0x77B1DDD6;
constexpr std::uint32_t kFriendDeleteQuestionText = 0x947EDDBC;
constexpr std::uint32_t kFriendAcceptedSound = 13;
constexpr std::uint32_t kFriendAnnounceColourRow = 50;
constexpr std::int32_t kFriendAskBoxStyle = 2;

// The table number chooses among the three text tables. Any other number gives the literal and
// ignores the id, as for result 2377 with its table 0.
const char* FriendText(std::uint8_t ucTable, std::uint32_t uiId) {
    switch (ucTable) {
    case 1: return TextData::GetText(uiId);
    case 2: return TextData2::GetText(uiId);
    case 3: return TextData3::GetText(uiId);
    default: return "DB Error";
    }
}

} // namespace

// ---- requests -----------------------------------------------------------------------------------

void GameFrameWork::SendFriendAddAnswerReq(const CharName& kAsking, std::uint8_t ucAnswer) {
    // Own name at 0, asking name at 20 and the answer at 40 make 41 bytes. Both names must fill
    // exactly 20 bytes, or the fields after them would be overwritten or left unset.
    std::uint8_t aucBody[2 * kFriendName + 1];
    const CharName kOwn = Party::MainCharName();
    std::copy(kOwn.begin(), kOwn.end(), aucBody);
    std::copy(kAsking.begin(), kAsking.end(), aucBody + kFriendName);
    aucBody[2 * kFriendName] = ucAnswer;
    SendWorldMessage(kFriendDept, 4, aucBody, sizeof(aucBody));
}

// Has no body. On_NC_FRIEND_ACCEPTED_CMD sends it as its last step, after both lists are changed.
void GameFrameWork::SendFriend29() {
    SendWorldMessage(kFriendDept, 29, nullptr, 0);
}

void GameFrameWork::SendFriend31() {
    SendWorldMessage(kFriendDept, 31, nullptr, 0);
    // The guide step is shown on sending and does not wait for an answer.
    ShowPlayGuideStep(81);
}

void GameFrameWork::SendFriendPointUseReq() {
    // Goes to the zone, while the other requests written here go to the world manager.
    SendZoneMessage(kFriendDept, 33, nullptr, 0);
}

// ---- the answers of the friend boxes ----------------------------------------------------------

void GameFrameWork::FreeFriendRecord(CharName* pkRecord) {
    // A request box's two buttons carry a copy each: the answer frees both.
    const auto it = std::find_if(m_kFriendAskNames.begin(), m_kFriendAskNames.end(),
                                 [pkRecord](const auto& spName) { return spName.get() == pkRecord; });
    // A name outside the list is a single copy made with new by AskFriendDelete. It has no twin
    // and is deleted directly.
    if (it == m_kFriendAskNames.end()) {
        delete pkRecord;
        return;
    }
    // Names are added two at a time, so a pair starts at an even index, and clearing the lowest
    // bit finds that start: index 5 gives 4, index 4 stays 4, and both times 4 and 5 are erased.
    // Adding or erasing a single name would break this for all pairs behind it.
    const std::size_t uiPair = static_cast<std::size_t>(it - m_kFriendAskNames.begin()) & ~std::size_t{1};
    m_kFriendAskNames.erase(m_kFriendAskNames.begin() + static_cast<std::ptrdiff_t>(uiPair),
                            m_kFriendAskNames.begin() + static_cast<std::ptrdiff_t>(uiPair + 2));
}

// Answers a request with 1. The send must come first, because it reads the name that
// FreeFriendRecord then destroys; pkRecord must not be used after this call.
void GameFrameWork::AcceptFriendRequest(CharName* pkRecord) {
    if (pkRecord) {
        SendFriendAddAnswerReq(*pkRecord, 1);
        FreeFriendRecord(pkRecord);
    }
}

// Same order as for accepting, with 0 as the answer.
void GameFrameWork::RefuseFriendRequest(CharName* pkRecord) {
    if (pkRecord) {
        SendFriendAddAnswerReq(*pkRecord, 0);
        FreeFriendRecord(pkRecord);
    }
}

// The yes of the delete question. The lists stay unchanged here; the friend leaves them when
// On_NC_FRIEND_DELETE_ACK brings result 2385.
void GameFrameWork::ConfirmFriendDelete(CharName* pkRecord) {
    if (pkRecord) {
        SendFriendDeleteReq(*pkRecord);
        FreeFriendRecord(pkRecord);
    }
}

void GameFrameWork::AskFriendDelete(const CharName& kName) {
    const std::string kShown(CharNameText(kName));
    MsgBox* pkBox = ShowMsgBox(2, "%s", {FormatChecked(TextData::GetText(kFriendDeleteQuestionText), {kShown.c_str()}).c_str()});
    // The box answers after this call has returned, so the name needs a copy on the heap. It is
    // made once the box exists, so a box that could not be shown leaves nothing to free.
    if (pkBox) {
        MsgBoxMessage kYes;
        kYes.m_iKind = kFriendDeleteMessage;
        kYes.m_a = reinterpret_cast<std::intptr_t>(new CharName(kName));
        pkBox->SetTargets(this, &kYes, nullptr);
    }
}

// ---- the lists ----------------------------------------------------------------------------------

void GameFrameWork::RefreshFriendWins(bool bProposed) const {
    // The proposed characters came: the friend window turns to its finder page; else it
    // rebuilds the page it shows.
    if (IFriendView* pkFriends = GetView<IFriendView>(GameWinSlot::FriendWin)) {
        if (bProposed) {
            pkFriends->ShowFinderPage();
        } else if (pkFriends->GetPage() == 0) {
            pkFriends->RebuildList();
        } else {
            pkFriends->RebuildFinder();
        }
    }
    // Proposed characters are not part of the call window's list, so that window needs no rebuild
    // for them.
    if (bProposed) {
        return;
    }
    if (IFriendCallView* pkCall = GetView<IFriendCallView>(GameWinSlot::FriendCallWin)) {
        pkCall->RebuildList();
    }
}

// Reads one whole record, so the caller must have checked that its bytes are there. The result is
// that of the friend window's list; On_NC_FRIEND_ADDED_CMD uses it to decide whether to show its
// text.
int GameFrameWork::PutFriend(const std::uint8_t* pucRecord) {
    const FriendRecord kRecord = FriendRecord::FromBytes(pucRecord);
    m_kSocial.m_kCallFriends.AddOrUpdate(kRecord);
    return m_kSocial.m_kFriends.AddOrUpdate(kRecord);
}

// The name must not be a reference into one of the lists: the first Remove could destroy it before
// the second one reads it.
void GameFrameWork::RemoveFriend(const CharName& kName) {
    m_kSocial.m_kFriends.Remove(kName);
    m_kSocial.m_kCallFriends.Remove(kName);
}

// The friend's record in both lists, changed by `change`.
template <typename Change>
void GameFrameWork::ChangeFriend(const CharName& kName, Change&& change) {
    // Each list holds its own copy of the record, so `change` runs once for each list that knows
    // the name: up to twice, and not at all for an unknown name. It must therefore leave its
    // captured values intact for a second run. The windows are refreshed in every case.
    for (FriendList* pkList : {&m_kSocial.m_kFriends, &m_kSocial.m_kCallFriends}) {
        if (FriendRecord* pkRecord = pkList->Find(kName)) {
            change(*pkRecord);
        }
    }
    RefreshFriendWins();
}

// ---- messages -----------------------------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_FRIEND_ADD_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // Two names of 20 bytes put the result at 40 and the size at 42. The first name must be the
    // player's own, otherwise the answer is ignored.
    if (!SocialBodyHolds(__func__, iLength, 42) || !IsMainCharName(CharNameAt(pucPayload))) {
        return iLength;
    }
    const std::uint16_t usResult = GetU16(pucPayload + 40);
    // These three results pass in silence. They have no row in kFriendAddTexts, so without this
    // return they would show the general text.
    if (usResult == 2369 || usResult == 2378 || usResult == 2379) {
        return iLength;
    }
    // The general text is the default, and a matching row replaces it. Each code has one row, so
    // running on after a match changes nothing.
    const char* pcText = TextData::GetText(kFriendAddOtherText);
    for (const FriendResultText& kText : kFriendAddTexts) {
        if (kText.m_usResult == usResult) {
            pcText = FriendText(kText.m_ucTable, kText.m_uiText);
        }
    }
    // A null text becomes an empty one, since "%s" must not be given null.
    PrintSystemMessage("%s", pcText ? pcText : "");
    return iLength;
}

std::int32_t GameFrameWork::On_NC_FRIEND_ADD_ASK_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!SocialBodyHolds(__func__, iLength, 2 * kFriendName)) {
        return iLength;
    }
    // The asking character is the second name; the first one is not read.
    const CharName kAsking = CharNameAt(pucPayload + kFriendName);
    // Without the window (or its setting) requests are taken to the player.
    IFriendView* pkFriends = GetView<IFriendView>(GameWinSlot::FriendWin);
    const bool bAccepts = !pkFriends || pkFriends->IsAcceptingRequests();
    if (!bAccepts) {
        // With requests switched off in the friend window the refusal goes out at once, and the
        // player sees no box.
        SendFriendAddAnswerReq(kAsking, 0);
        return iLength;
    }
    const std::string kShown(CharNameText(kAsking));
    MsgBox* pkBox = ShowMsgBox(kFriendAskBoxStyle, "%s",
                               {FormatChecked(TextData::GetText(kFriendAskText), {kShown.c_str()}).c_str()});
    if (!pkBox) {
        return iLength;
    }
    // Each button carries its own copy of the name; the answer frees the one it gets and
    // the box frees nothing, so the other copy goes with the box (kept until the answer).
    auto pkYes = std::make_unique<CharName>(kAsking);
    auto pkNo = std::make_unique<CharName>(kAsking);
    MsgBoxMessage kYes;
    kYes.m_iKind = kFriendAcceptMessage;
    kYes.m_a = reinterpret_cast<std::intptr_t>(pkYes.get());
    MsgBoxMessage kNo;
    kNo.m_iKind = kFriendRefuseMessage;
    kNo.m_a = reinterpret_cast<std::intptr_t>(pkNo.get());
    pkBox->SetTargets(this, &kYes, &kNo);
    // The two copies must be pushed one right after the other, as FreeFriendRecord finds the pair
    // by its even index. Moving a unique_ptr does not move the name it owns, so the addresses
    // already given to the box stay valid.
    m_kFriendAskNames.push_back(std::move(pkYes));
    m_kFriendAskNames.push_back(std::move(pkNo));
    return iLength;
}

std::int32_t GameFrameWork::On_NC_FRIEND_DELETE_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!SocialBodyHolds(__func__, iLength, 42)) {
        return iLength;
    }
    // The deleted friend is the second name; the result follows at 40.
    const CharName kName = CharNameAt(pucPayload + kFriendName);
    switch (GetU16(pucPayload + 40)) {
    case 2385:
        // Result 2385 is the one case that changes the lists. The windows are refreshed after the
        // removal, or they would rebuild with the friend still in them.
        RemoveFriend(kName);
        RefreshFriendWins();
        PrintSystemMessage("%s", TextData::GetText(kFriendDeletedText));
        break;
    case 2386:
        PrintSystemMessage("%s", " DB Error");
        break;
    case 2387:
        PrintSystemMessage("%s", TextData::GetText(0x789E827F));
        break;
    // Without this case 2388 would fall to the default and show its text.
    case 2388:
        break;
    default:
        PrintSystemMessage("%s", TextData::GetText(0x8A91E3C9));
        break;
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_FRIEND_LIST_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!SocialBodyHolds(__func__, iLength, 1)) {
        return iLength;
    }
    // The message carries the whole list, so old records are dropped first. A count of 0 therefore
    // leaves both lists empty.
    m_kSocial.m_kFriends.Clear();
    m_kSocial.m_kCallFriends.Clear();
    // The check above guarantees at least 1 byte, so the subtraction cannot wrap. Example: 150
    // bytes hold (150 - 1) / 72 = 2 whole records, and a count byte of 5 is cut to 2.
    const std::size_t uiHeld = (static_cast<std::size_t>(iLength) - 1) / kFriendRecord;
    const std::size_t uiCount = std::min<std::size_t>(pucPayload[0], uiHeld);
    for (std::size_t i = 0; i < uiCount; ++i) {
        PutFriend(pucPayload + 1 + i * kFriendRecord);
    }
    RefreshFriendWins();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_FRIEND_ADDED_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!SocialBodyHolds(__func__, iLength, kFriendRecord)) {
        return iLength;
    }
    // The text is shown when the friend window's list returns 1; with any other result the record
    // is stored without a word.
    if (PutFriend(pucPayload) == 1) {
        ShowNamedText(TextData::GetText(kFriendAddedText), CharNameAt(pucPayload + FriendRecord::kNameOffset));
    }
    RefreshFriendWins();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_FRIEND_ACCEPTED_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!SocialBodyHolds(__func__, iLength, kFriendName)) {
        return iLength;
    }
    const CharName kName = CharNameAt(pucPayload);
    // The friend logged in: shown online in both windows.
    ChangeFriend(kName, [](FriendRecord& kRecord) {
        // The OR sets the mark and keeps the other bits of the stamp.
        kRecord.SetLoginStamp(kRecord.GetLoginStamp() | kLoginStampMark);
    });
    ShowNamedText(TextData::GetText(kFriendAcceptedText), kName);
    if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
        pkSound->PlayInterfaceSound(kFriendAcceptedSound);
    }
    SendFriend29();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_FRIEND_SEEN_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (SocialBodyHolds(__func__, iLength, kFriendName)) {
        // The friend logged out: the local date and hour of the logout, no longer online.
        ChangeFriend(CharNameAt(pucPayload), [](FriendRecord& kRecord) {
            kRecord.SetLoginStamp(StampLoginNow(kRecord.GetLoginStamp()));
        });
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_FRIEND_REFUSED_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // Tells the player and leaves both lists alone.
    if (SocialBodyHolds(__func__, iLength, kFriendName)) {
        ShowNamedText(TextData::GetText(kFriendRefusedText), CharNameAt(pucPayload));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_FRIEND_REMOVED_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!SocialBodyHolds(__func__, iLength, kFriendName)) {
        return iLength;
    }
    const CharName kName = CharNameAt(pucPayload);
    ShowNamedText(TextData::GetText(kFriendRemovedText), kName);
    // The text above is shown for any name, but the player's own name is not removed from the
    // lists.
    if (!IsMainCharName(kName)) {
        RemoveFriend(kName);
        RefreshFriendWins();
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_FRIEND_LOCATION_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (SocialBodyHolds(__func__, iLength, kFriendName + FriendRecord::kLocationSize)) {
        ChangeFriend(CharNameAt(pucPayload), [pucPayload](FriendRecord& kRecord) {
            // The same size constant stands in the length check and in the copy, so the read ends
            // within the checked bytes.
            std::copy_n(pucPayload + kFriendName, FriendRecord::kLocationSize,
                        kRecord.Bytes() + FriendRecord::kLocationOffset);
        });
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_FRIEND_PRESENCE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (SocialBodyHolds(__func__, iLength, kFriendName + 1)) {
        // Any value but 0 is stored as 1, so a byte of 7 marks the friend just as 1 does.
        const std::uint8_t ucPresence = pucPayload[kFriendName] != 0 ? 1 : 0;
        ChangeFriend(CharNameAt(pucPayload), [ucPresence](FriendRecord& kRecord) {
            kRecord.Bytes()[FriendRecord::kPresenceOffset] = ucPresence;
        });
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_FRIEND_LEVEL_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (SocialBodyHolds(__func__, iLength, kFriendName + 4)) {
        // The level comes as 4 bytes and is stored in one: 120 stays 120, and values above 255 do
        // not fit the field.
        const auto ucLevel = static_cast<std::uint8_t>(GetU32(pucPayload + kFriendName));
        ChangeFriend(CharNameAt(pucPayload), [ucLevel](FriendRecord& kRecord) {
            kRecord.Bytes()[FriendRecord::kLevelOffset] = ucLevel;
        });
    }
    return iLength;
}

// The points go straight to the friend window and are not stored here, so without that window the
// number is dropped. Both the points message and the exchange answer come through here.
void GameFrameWork::ShowFriendPoints(std::uint16_t usPoints) {
    if (!GetWin(GameWinSlot::FriendWin)) {
        return;
    }
    if (IFriendView* pkFriends = GetView<IFriendView>(GameWinSlot::FriendWin)) {
        pkFriends->SetPoints(usPoints);
    }
}

std::int32_t GameFrameWork::On_NC_FRIEND_POINT_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (SocialBodyHolds(__func__, iLength, 2)) {
        ShowFriendPoints(GetU16(pucPayload));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_FRIEND_SECONDLIST_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // Result at 0, count at 2, records from 4. Answers that report a failure need these 4 bytes
    // too.
    if (!SocialBodyHolds(__func__, iLength, 4)) {
        return iLength;
    }
    switch (GetU16(pucPayload)) {
    case kFriendDone: {
        FriendList& kSecond = m_kSocial.m_kSecondFriends;
        // Cleared in the success case alone, so a failed answer keeps the characters proposed
        // before.
        kSecond.Clear();
        // Example: 148 bytes hold (148 - 4) / 72 = 2 records, so a count of 10 is cut to 2.
        const std::size_t uiHeld = (static_cast<std::size_t>(iLength) - 4) / kFriendRecord;
        const std::size_t uiCount = std::min<std::size_t>(GetU16(pucPayload + 2), uiHeld);
        for (std::size_t i = 0; i < uiCount; ++i) {
            kSecond.AddOrUpdate(FriendRecord::FromBytes(pucPayload + 4 + i * kFriendRecord));
        }
        // The true turns the friend window to its finder page and leaves the call window alone.
        RefreshFriendWins(true);
        break;
    }
    // Uses the same text id as the 14017 row of kFriendExchangeTexts; a change to one belongs in
    // the other as well.
    case 14017:
        ShowSystemMessage(TextData3::GetText(0x07543564));
        break;
    case 14021:
        ShowSystemMessage(TextData::GetText(0x533C1A49));
        break;
    default:
        break;
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_FRIEND_POINT_EXCHANGE_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // Result at 0, points at 2, item id at 4 and a one-byte number at 6 make 7 bytes. A failure
    // must have the full length too, or it is dropped without its text.
    if (!SocialBodyHolds(__func__, iLength, 7)) {
        return iLength;
    }
    const std::uint16_t usResult = GetU16(pucPayload);
    if (usResult == kFriendDone) {
        ShowFriendPoints(GetU16(pucPayload + 2));
        const ItemInfo kItem = GetItemInfo(GetU16(pucPayload + 4));
        // An unknown item gives an empty name, and the message is still printed. The string also
        // keeps the name alive until the formatting below is done.
        const std::string kItemName = kItem ? std::string(kItem.GetName()) : std::string();
        // The byte is widened to int so that it is formatted as a number and not as a character.
        PrintSystemMessage("%s", FormatChecked(TextData3::GetText(kFriendExchangedText3),
                                               {kItemName.c_str(), static_cast<int>(pucPayload[6])}).c_str());
        return iLength;
    }
    // A code without a row shows nothing, as there is no general text for the exchange.
    for (const FriendResultText& kText : kFriendExchangeTexts) {
        if (kText.m_usResult == usResult) {
            ShowSystemMessage(FriendText(kText.m_ucTable, kText.m_uiText));
        }
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_FRIEND_ANNOUNCE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!SocialBodyHolds(__func__, iLength, kFriendName)) {
        return iLength;
    }
    const std::string kShown(CharNameText(CharNameAt(pucPayload)));
    // Shown as an announcement in the colour of row 50 instead of a system message; the friend
    // lists play no part in it.
    ShowAnnounce(FormatChecked(TextData3::GetText(kFriendAnnounceText3), {kShown.c_str()}).c_str(),
                 GetColorInfo(kFriendAnnounceColourRow));
    return iLength;
}

std::int32_t GameFrameWork::On_NC_FRIEND_NOTICE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (SocialBodyHolds(__func__, iLength, 2)) {
        // The u16 is widened to int to match the number the text takes.
        PrintSystemMessage("%s", FormatChecked(TextData3::GetText(kFriendNoticeText3),
                                               {static_cast<int>(GetU16(pucPayload))}).c_str());
    }
    return iLength;
}
