// Department 14: the party. Invitations, joining and leaving, the member list and the
// members' live values, the master, the loot rules and loot master, and the party-match
// board. Every body is checked against its layout before it is read: a body shorter than
// its fixed fields is dropped (and logged), and a list never reads past its body.

#include "game/GameFrameWork.h"

#include "app/GameFrameClock.h"
#include "data/ByteFields.h"
#include "data/CheckedFormat.h"
#include "data/ErrorCodeText.h"
#include "data/TextData.h"
#include "game/Party.h"
#include "game/SocialWinViews.h"
#include "game/SystemWinViews.h"
#include "platform/Log.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::uint32_t kPartyDept = 14;
// Width of a name field in the messages. Where a body starts with a name, the values that belong
// to it therefore begin at offset 20.
constexpr std::size_t kPartyNameSize = 20;

// 14/7.
constexpr std::uint16_t kPartyJoined = 1217;
// A failed join with this result puts the same line on the screen two times.
constexpr std::uint16_t kPartyJoinShownTwice = 1242;
constexpr std::uint32_t kPartyJoinedText = 0x9FA36BE3;
// 14/11 and 14/21.
constexpr std::uint32_t kPartyILeftText = 0xE35A3D30;
constexpr std::uint32_t kPartyMemberLeftText = 0x859AC5E9;
constexpr std::uint16_t kPartyKicked = 1345;
constexpr std::uint32_t kPartyIWasKickedText = 0xDFF6E9E5;
// 14/30.
constexpr std::uint32_t kPartyDismissedText = 0x404224AE;
// 14/41.
constexpr std::uint16_t kPartyMasterChanged = 1352;
constexpr std::uint32_t kPartyIAmMasterText = 0xDC092711;
constexpr std::uint32_t kPartyNewMasterText = 0x254E645F;
constexpr std::int32_t kPartyMasterGuideStep = 166;
// 14/83, 14/91.
constexpr std::uint16_t kPartyMatchUnregistered = 1365;
constexpr std::uint16_t kPartyLootMasterSet = 1368;
// RequestPartyMatchPage asks for this many rows. The list handler does not rely on it: it goes by
// the count in the answer and by the bytes that arrived.
constexpr std::uint8_t kPartyMatchRows = 20;
constexpr std::size_t kPartyMatchEntrySize = 154;
constexpr std::uint32_t kPartyMatchRegisterText = 0x8F8F799B;
constexpr std::uint32_t kPartyMatchUnregisterText = 0x818D7FA9;
// 14/92, 14/93 (TextData2).
constexpr std::uint32_t kPartyLootMasterResetText2 = 0x5F8E8EB2;
constexpr std::uint32_t kPartyLootMasterChangeText2 = 0x16322929;

// 14/21 and 14/41 results and their TextData2 texts.
struct PartyResultText {
    // Compared with the 16-bit result that follows the name in both bodies. A result with no entry
    // in the table shows no text from it.
    std::uint16_t m_usResult;
    std::uint32_t m_uiText2;
};
constexpr PartyResultText kPartyKickTexts[] = {
    {1346, 0x6CD9A8DB}, {1347, 0x3F654FCA}, {1350, 0x1E8367A3}};
// Results 1346 and 1353 share one text. The success result 1352 is left out, because the handler
// shows its own text for it.
constexpr PartyResultText kPartyMasterTexts[] = {
    {1346, 0xF914141C}, {1353, 0xF914141C}, {1347, 0xA3D3DCCE}};

// Member value lists: a count byte, then entries of a fixed size; at most the entries the
// body holds.
std::size_t PartyListCount(std::int32_t iLength, const std::uint8_t* pucPayload,
                           std::size_t uiEntrySize) {
    // An empty body has no count byte to read, so it counts as an empty list.
    if (iLength < 1) {
        return 0;
    }
    // One byte is taken off for the count, and the division drops a partial last entry. With
    // 32-byte entries a 100-byte body holds (100 - 1) / 32 = 3, so a count byte of 5 yields 3 and
    // a count byte of 2 yields 2.
    const std::size_t uiHeld = (static_cast<std::size_t>(iLength) - 1) / uiEntrySize;
    return std::min<std::size_t>(pucPayload[0], uiHeld);
}

// Each entry of a member value list whose name is a member of the party: `change` takes
// the member and the entry (the name first).
template <typename Change>
void ForEachListedMember(std::int32_t iLength, const std::uint8_t* pucPayload, std::size_t uiEntrySize,
                         Change&& change) {
    Party* pkParty = Party::GetInstance();
    const std::size_t uiCount = PartyListCount(iLength, pucPayload, uiEntrySize);
    // Without a party the loop does not run at all, and the list is ignored.
    for (std::size_t i = 0; pkParty && i < uiCount; ++i) {
        // The 1 skips the count byte: with 32-byte entries, entry 0 starts at offset 1 and entry 1
        // at offset 33.
        const std::uint8_t* pucEntry = pucPayload + 1 + i * uiEntrySize;
        // A name that is not in the party is passed over, so a list that arrives late cannot add a
        // member.
        if (Party::Member* pkMember = pkParty->FindMember(CharNameAt(pucEntry))) {
            change(*pkMember, pucEntry);
        }
    }
}

} // namespace

// ---- shared helpers of the social messages ------------------------------------------------------

bool GameFrameWork::SocialBodyHolds(const char* pcOperation, std::int32_t iLength, std::size_t uiSize) {
    // The sign is tested first, since a negative length cast to an unsigned size would pass any
    // comparison. The caller still returns the full length when this fails, so a dropped message
    // counts as taken.
    if (iLength >= 0 && static_cast<std::size_t>(iLength) >= uiSize) {
        return true;
    }
    platform::Log(platform::LogLevel::Debug, "%s: %d bytes do not hold its layout, dropped",
                  pcOperation, iLength);
    return false;
}

// The window is told to refresh and is given no data, so callers change the party model before
// they call this. Without the window nothing happens.
void GameFrameWork::RefreshPartyWins() const {
    if (IPartyView* pkParty = GetView<IPartyView>(GameWinSlot::PartyWin)) {
        pkParty->RefreshParty();
    }
}

// The result may be null, so callers test it before they touch the marks.
IMiniMapView* GameFrameWork::GetMiniMapView() const {
    return GetView<IMiniMapView>(GameWinSlot::MiniMapWin);
}

// The first rule is the gain method and the second the item grade. With 2 and 3, for example, the
// raid window shows method 2 and grade 3, and row 3 of the loot-option window shows method 2.
void GameFrameWork::ShowRaidLootRules(std::uint32_t uiFirst, std::uint32_t uiSecond) const {
    if (auto* pkRaid = GetView<IExpeditionView>(GameWinSlot::ExpeditionWin)) {
        pkRaid->ShowGainMethod(uiFirst);
        pkRaid->ShowItemGrade(uiSecond);
    }
    // The loot-option window's rows are the item grades: the grade's row shows the method.
    if (auto* pkOptions = GetView<IExpeditionLootOptionView>(GameWinSlot::ExpeditionLootOptionWin)) {
        pkOptions->SetRowGainMethod(static_cast<std::int32_t>(uiSecond), uiFirst);
    }
}

void GameFrameWork::ShowRaidLootMaster(const CharName& kName) const {
    if (auto* pkOptions = GetView<IExpeditionLootOptionView>(GameWinSlot::ExpeditionLootOptionWin)) {
        // The temporary string gives a terminated copy of the name and lives until the call has
        // returned.
        pkOptions->SetRootName(std::string(CharNameText(kName)).c_str());
    }
}

// Same meaning as in the raid version: the first rule is the gain method, the second the item
// grade. This changes the window alone; callers store the rules in the party themselves.
void GameFrameWork::ShowPartyLootRules(std::uint8_t ucFirst, std::uint8_t ucSecond) const {
    if (auto* pkLoot = GetView<IPartyLootSetupView>(GameWinSlot::PartyLootSetupWin)) {
        pkLoot->SetItemGrade(ucSecond);
        pkLoot->SetGainMethod(ucFirst);
    }
}

void GameFrameWork::CloseSocialWinIfShown(GameWinSlot eSlot, std::size_t uiIndex) const {
    RkWin* pkWin = GetWin(eSlot, uiIndex);
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    // A window that exists but is hidden is left alone, so callers may list windows without
    // knowing which are open.
    if (pkWin && pkManager && pkWin->IsShown()) {
        pkManager->Close(pkWin);
    }
}

void GameFrameWork::ShowNamedText(const char* pcFormat, const CharName& kName) {
    // The name is copied into a string that outlives the formatting, because the formatter is
    // handed a bare pointer. A null format is replaced by an empty one.
    const std::string kShown(CharNameText(kName));
    ShowSystemMessage(FormatChecked(pcFormat ? pcFormat : "", {kShown.c_str()}).c_str());
}

void GameFrameWork::ShowSocialResult(std::uint16_t usResult) {
    ShowSystemMessage(GetErrorCodeText(usResult));
}

// The second rule must be below 4: it indexes its table directly, so the caller checks it. The
// first rule is checked here and may be any value.
std::string GameFrameWork::LootRulesLine(std::uint8_t ucFirst, std::uint8_t ucSecond) {
    // The first rule's text is the format and the second rule's text its argument; a first
    // rule without a text gives an empty format (an empty line).
    static constexpr std::uint32_t kFirstRuleTexts2[] = {0xA17ED0D6, 0x2E192136, 0x32182919,
                                                         0xAAE9C321};
    static constexpr std::uint32_t kSecondRuleTexts3[] = {0x0D77667A, 0x0D78667A, 0x0D79667A,
                                                          0x0D7A667A};
    // Rules 1 and 3, for example, take the second entry of the first table as the format and the
    // last entry of the second table as its argument. A first rule of 4 or more gives the empty
    // format.
    const char* pcFormat = ucFirst < std::size(kFirstRuleTexts2)
                               ? TextData2::GetText(kFirstRuleTexts2[ucFirst])
                               : "";
    return FormatChecked(pcFormat ? pcFormat : "", {TextData3::GetText(kSecondRuleTexts3[ucSecond])});
}

// ---- requests -----------------------------------------------------------------------------------

void GameFrameWork::SendParty4(const CharName& kInviter) {
    // The whole 20-byte field is sent, whatever the length of the name in it.
    SendWorldMessage(kPartyDept, 4, kInviter.data(), kPartyNameSize);
}

// Also sent without asking the player, when an invitation arrives in a state that refuses it.
void GameFrameWork::SendParty5(const CharName& kInviter) {
    SendWorldMessage(kPartyDept, 5, kInviter.data(), kPartyNameSize);
}

void GameFrameWork::SendPartyLootSetupReq(std::uint8_t ucFirst, std::uint8_t ucSecond) {
    // The first rule comes first, in the order On_NC_PARTY_LOOTRULE_CMD reads them.
    // On_NC_PARTY_LOOTINFO_CMD reads the opposite order.
    const std::uint8_t aucBody[2] = {ucFirst, ucSecond};
    SendWorldMessage(kPartyDept, 75, aucBody, sizeof(aucBody));
}

void GameFrameWork::SendParty80(const char* pcText) {
    // The buffer starts zeroed and is sent at its full 128 bytes, so the space after the text goes
    // out as zeros.
    std::uint8_t aucBody[128] = {};
    const std::string_view kText(pcText ? pcText : "");
    // At most 127 bytes are copied, which leaves the last byte zero as a terminator: a 200-byte
    // text loses its last 73 bytes. A null text is sent as an empty one.
    std::copy_n(kText.begin(), std::min(kText.size(), sizeof(aucBody) - 1), aucBody);
    SendWorldMessage(kPartyDept, 80, aucBody, sizeof(aucBody));
}

void GameFrameWork::SendPartyMatchUnregisterReq() {
    SendWorldMessage(kPartyDept, 82, nullptr, 0);
}

void GameFrameWork::SendParty84(std::uint16_t usPage, std::uint8_t ucRows) {
    // The buffer is not initialised; the 16-bit page fills bytes 0 and 1 and the row count byte 2,
    // so all three are written before sending.
    std::uint8_t aucBody[3];
    PutU16(aucBody, usPage);
    aucBody[2] = ucRows;
    SendWorldMessage(kPartyDept, 84, aucBody, sizeof(aucBody));
}

void GameFrameWork::SendPartyLootMasterReq(const CharName& kName) {
    const Party* pkParty = Party::GetInstance();
    // Choosing the present loot master again is answered locally with a text and sends nothing.
    // Without a party there is no name to compare, and the request goes out.
    if (pkParty && pkParty->GetLootMasterName() == kName) {
        ShowSystemMessage(TextData2::GetText(0x92A35DB9));
        return;
    }
    SendWorldMessage(kPartyDept, 90, kName.data(), kPartyNameSize);
}

// ---- messages -----------------------------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_PARTY_INVITE_CMD(std::int32_t iLength,
                                                   const std::uint8_t* pucPayload) {
    Party* pkParty = Party::GetInstance();
    // The body is checked before the party pointer, so a short body is logged even when there is
    // no party object.
    if (!SocialBodyHolds(__func__, iLength, kPartyNameSize) || !pkParty) {
        return iLength;
    }
    // While another invitation waits, or once the party has members, the new one is ignored and
    // the inviter gets no answer from here. This keeps a second invitation from replacing the name
    // the player is being asked about.
    if (pkParty->IsInvitationPending() || pkParty->GetMemberCount() != 0) {
        return iLength;
    }
    const CharName kInviter = CharNameAt(pucPayload);
    // In these states the inviter is answered at once and no window opens.
    if (IsRefusingPartyInvites() || IsHideOthersActive() || IsInDiceGame()) {
        SendParty5(kInviter);
        return iLength;
    }
    // The inviter and the time are stored before the proposal window opens, so the invitation is
    // already in place when the window appears.
    pkParty->SetInvitation(kInviter, g_fAppTime);
    OpenPartyJoinPropose();
    return iLength;
}

// The body is a 20-byte name, one byte handed to AddMember, and a 16-bit result at offset 21,
// which makes 23 bytes.
std::int32_t GameFrameWork::On_NC_PARTY_JOIN_ACK(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (!SocialBodyHolds(__func__, iLength, 23)) {
        return iLength;
    }
    const CharName kName = CharNameAt(pucPayload);
    const std::uint16_t usResult = GetU16(pucPayload + 21);
    // A failed join shows its error text with the name and returns before the party, the map or
    // the windows are touched.
    if (usResult != kPartyJoined) {
        ShowNamedText(GetErrorCodeText(usResult), kName);
        if (usResult == kPartyJoinShownTwice) {
            ShowNamedText(GetErrorCodeText(usResult), kName);
        }
        return iLength;
    }
    // The map mark depends on AddMember succeeding, so a member that was not added gets no mark.
    // The joined text, the info request and the refresh follow in either case.
    if (Party* pkParty = Party::GetInstance(); pkParty && pkParty->AddMember(kName, pucPayload[20])) {
        if (IMiniMapView* pkMap = GetMiniMapView()) {
            pkMap->AddPartyMark(kName);
        }
    }
    ShowNamedText(TextData::GetText(kPartyJoinedText), kName);
    // This body carries no HP, class or level for the new member, so the member info is requested
    // separately.
    SendPartyMemberInfoReq();
    RefreshPartyWins();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_PARTY_MEMBERLIST_CMD(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    Party* pkParty = Party::GetInstance();
    if (!SocialBodyHolds(__func__, iLength, 1) || !pkParty) {
        return iLength;
    }
    // The raw body goes to the party together with its length. The map marks below are then taken
    // from the stored members and not from the message, so they match what the party accepted.
    pkParty->SetMembers(pucPayload, static_cast<std::size_t>(iLength));
    RefreshPartyWins();
    for (std::uint32_t i = 0; i < pkParty->GetMemberCount(); ++i) {
        if (IMiniMapView* pkMap = GetMiniMapView()) {
            pkMap->AddPartyMark(pkParty->GetMember(i)->m_kName);
        }
    }
    SendPartyMemberInfoReq();
    return iLength;
}

// Clears what the screen shows of a party without touching the party model or redrawing the party
// window; the caller does both.
void GameFrameWork::LeavePartyWindows() {
    if (IMiniMapView* pkMap = GetMiniMapView()) {
        pkMap->RemoveAllPartyMarks();
    }
    CloseSocialWinIfShown(GameWinSlot::PartyLootSetupWin);
    CloseSocialWinIfShown(GameWinSlot::RollingDiceWin);
    CloseSocialWinIfShown(GameWinSlot::RollingDiceMsgWin);
}

// The leaving text is shown even if the name is not in the party; the mark and the model change
// only when it is. There is no refresh here, so both callers refresh afterwards.
void GameFrameWork::RemovePartyMember(const CharName& kName) {
    Party* pkParty = Party::GetInstance();
    ShowNamedText(TextData::GetText(kPartyMemberLeftText), kName);
    if (pkParty && pkParty->FindMember(kName)) {
        if (IMiniMapView* pkMap = GetMiniMapView()) {
            pkMap->RemovePartyMark(kName);
        }
        pkParty->RemoveMember(kName);
    }
}

std::int32_t GameFrameWork::On_NC_PARTY_LEAVE_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    Party* pkParty = Party::GetInstance();
    if (!SocialBodyHolds(__func__, iLength, kPartyNameSize) || !pkParty) {
        return iLength;
    }
    const CharName kName = CharNameAt(pucPayload);
    // When the player's own character leaves, the whole member list goes, along with the marks and
    // the party's windows. Anyone else's leaving removes that one member.
    if (IsMainCharName(kName)) {
        ShowSystemMessage(TextData::GetText(kPartyILeftText));
        pkParty->ClearMembers();
        LeavePartyWindows();
    } else {
        RemovePartyMember(kName);
    }
    RefreshPartyWins();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_PARTY_KICKOUT_ACK(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    Party* pkParty = Party::GetInstance();
    if (!SocialBodyHolds(__func__, iLength, 22) || !pkParty) {
        return iLength;
    }
    const CharName kName = CharNameAt(pucPayload);
    const std::uint16_t usResult = GetU16(pucPayload + 20);
    // As with leaving, the player's own name empties the party and another name removes one
    // member. Here the party is reset with Clear, where the leave handler uses ClearMembers, and
    // the loot and dice windows are not closed.
    if (usResult == kPartyKicked) {
        if (IsMainCharName(kName)) {
            ShowSystemMessage(TextData::GetText(kPartyIWasKickedText));
            pkParty->Clear();
            if (IMiniMapView* pkMap = GetMiniMapView()) {
                pkMap->RemoveAllPartyMarks();
            }
        } else {
            RemovePartyMember(kName);
        }
    }
    // The table is searched for every result. Success, 1345, is not in it, so a kick that worked
    // shows no second text.
    for (const PartyResultText& kText : kPartyKickTexts) {
        if (kText.m_usResult == usResult) {
            ShowSystemMessage(TextData2::GetText(kText.m_uiText2));
        }
    }
    RefreshPartyWins();
    return iLength;
}

// The body is not read, so its length does not matter. The text is shown and the windows are
// closed even when there is no party object.
std::int32_t GameFrameWork::On_NC_PARTY_DISMISS_CMD(std::int32_t iLength, const std::uint8_t*) {
    if (Party* pkParty = Party::GetInstance()) {
        pkParty->Clear();
    }
    if (IMiniMapView* pkMap = GetMiniMapView()) {
        pkMap->RemoveAllPartyMarks();
    }
    ShowSystemMessage(TextData::GetText(kPartyDismissedText));
    CloseSocialWinIfShown(GameWinSlot::PartyLootSetupWin);
    CloseSocialWinIfShown(GameWinSlot::RollingDiceWin);
    CloseSocialWinIfShown(GameWinSlot::RollingDiceMsgWin);
    RefreshPartyWins();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_PARTY_CHANGEMASTER_ACK(std::int32_t iLength,
                                                         const std::uint8_t* pucPayload) {
    if (!SocialBodyHolds(__func__, iLength, 22)) {
        return iLength;
    }
    const CharName kName = CharNameAt(pucPayload);
    const std::uint16_t usResult = GetU16(pucPayload + 20);
    // The failure texts are looked up before the success test, because the return below leaves the
    // handler for every result but 1352.
    for (const PartyResultText& kText : kPartyMasterTexts) {
        if (kText.m_usResult == usResult) {
            ShowSystemMessage(TextData2::GetText(kText.m_uiText2));
        }
    }
    if (usResult != kPartyMasterChanged) {
        return iLength;
    }
    if (IsMainCharName(kName)) {
        ShowSystemMessage(TextData::GetText(kPartyIAmMasterText));
    } else {
        ShowNamedText(TextData::GetText(kPartyNewMasterText), kName);
    }
    if (Party* pkParty = Party::GetInstance()) {
        // The new master is stored before the refresh, so that the window redraws with the new
        // name.
        pkParty->SetMasterName(kName);
    }
    RefreshPartyWins();
    ShowPlayGuideStep(kPartyMasterGuideStep);
    return iLength;
}

std::int32_t GameFrameWork::On_NC_PARTY_MEMBERPOINT_CMD(std::int32_t iLength,
                                                        const std::uint8_t* pucPayload) {
    // An entry is the 20-byte name followed by three 4-byte values, 32 bytes in all.
    ForEachListedMember(iLength, pucPayload, 32, [this](Party::Member& kMember, const std::uint8_t* pucEntry) {
        kMember.m_iHP = GetI32(pucEntry + 20);
        kMember.m_iSP = GetI32(pucEntry + 24);
        kMember.m_iLP = GetI32(pucEntry + 28);
        // Marks the member's values as usable. The point, info and location messages set it, and
        // the away message clears it.
        kMember.m_ucInfoValid = 1;
        // The refresh runs once for each matched member, so a list with no known names causes no
        // redraw.
        RefreshPartyWins();
    });
    return iLength;
}

std::int32_t GameFrameWork::On_NC_PARTY_MEMBERINFO_CMD(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    // An entry is 35 bytes: the name, a class byte and a level byte, three 4-byte maxima at
    // offsets 22, 26 and 30, and a last byte at 34. The maxima do not fall on 4-byte boundaries,
    // so they are read through the byte helpers and not through a struct.
    ForEachListedMember(iLength, pucPayload, 35, [this](Party::Member& kMember, const std::uint8_t* pucEntry) {
        kMember.m_ucClass = pucEntry[20];
        kMember.m_uiLevel = pucEntry[21];
        kMember.m_iMaxHP = GetI32(pucEntry + 22);
        kMember.m_iMaxSP = GetI32(pucEntry + 26);
        kMember.m_iMaxLP = GetI32(pucEntry + 30);
        kMember.m_ucSecondInfo = pucEntry[34];
        kMember.m_ucInfoValid = 1;
        RefreshPartyWins();
    });
    return iLength;
}

std::int32_t GameFrameWork::On_NC_PARTY_LOGIN_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    // The party is tested first, so without one a short body is not even logged. The member's
    // state changes here without a call to refresh the window.
    if (Party* pkParty = Party::GetInstance(); pkParty && SocialBodyHolds(__func__, iLength, kPartyNameSize)) {
        pkParty->MarkMemberOnline(CharNameAt(pucPayload));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_PARTY_LOGOUT_CMD(std::int32_t iLength, const std::uint8_t* pucPayload) {
    if (Party* pkParty = Party::GetInstance(); pkParty && SocialBodyHolds(__func__, iLength, kPartyNameSize)) {
        pkParty->MarkMemberOffline(CharNameAt(pucPayload));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_PARTY_MEMBERLOCATION_CMD(std::int32_t iLength,
                                                           const std::uint8_t* pucPayload) {
    // The positions change without a redraw: the next refresh shows them.
    ForEachListedMember(iLength, pucPayload, 28, [](Party::Member& kMember, const std::uint8_t* pucEntry) {
        // Positions arrive as unsigned whole numbers. A float holds these exactly up to 16777216;
        // beyond that they are rounded, so 16777217 becomes 16777216.
        kMember.m_fX = static_cast<float>(GetU32(pucEntry + 20));
        kMember.m_fY = static_cast<float>(GetU32(pucEntry + 24));
        kMember.m_ucInfoValid = 1;
    });
    return iLength;
}

std::int32_t GameFrameWork::On_NC_PARTY_MEMBERAWAY_CMD(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    Party* pkParty = Party::GetInstance();
    if (pkParty && SocialBodyHolds(__func__, iLength, kPartyNameSize)) {
        if (Party::Member* pkMember = pkParty->FindMember(CharNameAt(pucPayload))) {
            // The member stays in the party with its last values; they are merely flagged as not
            // valid until the next point, info or location entry sets the flag again.
            pkMember->m_ucInfoValid = 0;
        }
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_PARTY_LOOTRULE_CMD(std::int32_t iLength,
                                                     const std::uint8_t* pucPayload) {
    if (!SocialBodyHolds(__func__, iLength, 2)) {
        return iLength;
    }
    const std::uint8_t ucFirst = pucPayload[0];
    const std::uint8_t ucSecond = pucPayload[1];
    if (Party* pkParty = Party::GetInstance()) {
        // The rules are stored and shown in the window whatever their values are; the range test
        // below concerns the chat line alone.
        pkParty->SetLootRules(ucFirst, ucSecond);
    }
    ShowPartyLootRules(ucFirst, ucSecond);
    // LootRulesLine indexes a table of four with the second rule, so larger values must not reach
    // it. The first rule needs no test here, because that function checks it itself.
    if (ucSecond < 4) {
        ShowSystemMessage(LootRulesLine(ucFirst, ucSecond).c_str());
    }
    return iLength;
}

void GameFrameWork::RequestPartyMatchPage() {
    RkWin* pkBoard = GetWin(GameWinSlot::CPartyMatchWin);
    // Nothing is requested unless the board and its parents are visible, which spares the server
    // requests for a page nobody sees.
    if (!pkBoard || !pkBoard->IsShownWithParents()) {
        return;
    }
    const IPartyMatchView* pkView = ViewOf<IPartyMatchView>(pkBoard);
    // If the window has no match view, page 0 is requested.
    const std::uint16_t usPage = pkView ? pkView->GetMatchPage() : 0;
    SendParty84(usPage, kPartyMatchRows);
}

// The body is not read, so the page is requested again whatever the answer says.
std::int32_t GameFrameWork::On_NC_PARTY_MATCH_REGISTER_ACK(std::int32_t iLength, const std::uint8_t*) {
    RequestPartyMatchPage();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_PARTY_MATCH_UNREGISTER_ACK(std::int32_t iLength,
                                                             const std::uint8_t* pucPayload) {
    // The result is read only after the length check has passed. Any other result leaves the board
    // as it is and shows no text.
    if (!SocialBodyHolds(__func__, iLength, 2) || GetU16(pucPayload) != kPartyMatchUnregistered) {
        return iLength;
    }
    const CharName kSelf = Party::MainCharName();
    if (auto* pkBoard = GetView<IPartyMatchView>(GameWinSlot::CPartyMatchWin)) {
        // The player's own entry is taken off the board at once, without waiting for the page
        // requested below.
        pkBoard->RemoveMatchEntry(kSelf);
    }
    RequestPartyMatchPage();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_PARTY_MATCH_LIST_ACK(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    // The header before the entries holds two 16-bit values at offsets 0 and 4, the registered
    // flag at 3 and the entry count at 6; byte 2 is not read.
    constexpr std::size_t kEntriesAt = 8;
    RkWin* pkBoard = GetWin(GameWinSlot::CPartyMatchWin);
    // A list that arrives after the board was hidden is dropped, and the old rows stay as they
    // were.
    if (!SocialBodyHolds(__func__, iLength, kEntriesAt) || !pkBoard || !pkBoard->IsShownWithParents()) {
        return iLength;
    }
    IPartyMatchView* pkView = ViewOf<IPartyMatchView>(pkBoard);
    if (!pkView) {
        return iLength;
    }
    // The order matters to the view: clear the old rows, set the pages and the register or
    // unregister text, add the entries, then finish.
    pkView->ClearMatchList();
    pkView->SetMatchPages(GetU16(pucPayload), GetU16(pucPayload + 4), pucPayload[3] != 0,
                          TextData::GetText(pucPayload[3] ? kPartyMatchUnregisterText : kPartyMatchRegisterText));
    // The header check above keeps this subtraction from going below zero. A 400-byte body holds
    // (400 - 8) / 154 = 2 whole entries, so a stated count of 5 adds 2 rows and the 84 bytes left
    // over are ignored.
    const std::size_t uiHeld = (static_cast<std::size_t>(iLength) - kEntriesAt) / kPartyMatchEntrySize;
    const std::size_t uiCount = std::min<std::size_t>(GetU16(pucPayload + 6), uiHeld);
    for (std::size_t i = 0; i < uiCount; ++i) {
        pkView->AddMatchEntry(pucPayload + kEntriesAt + i * kPartyMatchEntrySize, kPartyMatchEntrySize);
    }
    pkView->FinishMatchList();
    return iLength;
}

std::int32_t GameFrameWork::On_NC_PARTY_LOOTMASTER_ACK(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    if (!SocialBodyHolds(__func__, iLength, 22)) {
        return iLength;
    }
    const std::uint16_t usResult = GetU16(pucPayload + 20);
    if (usResult != kPartyLootMasterSet) {
        ShowSocialResult(usResult);
        return iLength;
    }
    // The window has to exist but need not be shown. Without it the name is not stored in the
    // party from this message either.
    if (GetWin(GameWinSlot::PartyLootSetupWin)) {
        SetPartyLootMaster(CharNameAt(pucPayload));
    }
    return iLength;
}

// Keeps the party model and the loot window on the same name. Each half is skipped on its own when
// its object is absent.
void GameFrameWork::SetPartyLootMaster(const CharName& kName) {
    if (Party* pkParty = Party::GetInstance()) {
        pkParty->SetLootMasterName(kName);
    }
    if (auto* pkLoot = GetView<IPartyLootSetupView>(GameWinSlot::PartyLootSetupWin)) {
        pkLoot->SetLootMasterText(kName.data());
    }
}

std::int32_t GameFrameWork::On_NC_PARTY_LOOTMASTER_RESET_CMD(std::int32_t iLength,
                                                             const std::uint8_t* pucPayload) {
    if (!SocialBodyHolds(__func__, iLength, kPartyNameSize)) {
        return iLength;
    }
    ShowNamedText(TextData2::GetText(kPartyLootMasterResetText2), CharNameAt(pucPayload));
    if (GetWin(GameWinSlot::PartyLootSetupWin)) {
        // The name in the body is used for the text; the loot master that gets set is the one
        // MainCharName returns.
        SetPartyLootMaster(Party::MainCharName());
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_PARTY_LOOTMASTER_CHANGE_CMD(std::int32_t iLength,
                                                              const std::uint8_t* pucPayload) {
    // Two name fields follow each other, the old loot master at offset 0 and the new one at 20, so
    // 40 bytes are needed.
    if (!SocialBodyHolds(__func__, iLength, 2 * kPartyNameSize)) {
        return iLength;
    }
    // Both names are kept in local strings, because the formatter is given bare pointers to them.
    // The text takes the old name first, then the new one.
    const std::string kOld(CharNameText(CharNameAt(pucPayload)));
    const CharName kNew = CharNameAt(pucPayload + kPartyNameSize);
    const std::string kNewText(CharNameText(kNew));
    ShowSystemMessage(FormatChecked(TextData2::GetText(kPartyLootMasterChangeText2),
                                    {kOld.c_str(), kNewText.c_str()})
                          .c_str());
    if (GetWin(GameWinSlot::PartyLootSetupWin)) {
        SetPartyLootMaster(kNew);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_PARTY_LOOTINFO_CMD(std::int32_t iLength,
                                                     const std::uint8_t* pucPayload) {
    if (!SocialBodyHolds(__func__, iLength, 2 + kPartyNameSize)) {
        return iLength;
    }
    // The rules come second first here: the model ends as 14/76 leaves it.
    const std::uint8_t ucSecond = pucPayload[0];
    // Bytes 3 and 1 here mean first rule 1 and second rule 3, the same pair that the loot rule
    // message sends as 1 and 3. Swapping these reads would exchange gain method and item grade.
    const std::uint8_t ucFirst = pucPayload[1];
    ShowPartyLootRules(ucFirst, ucSecond);
    if (Party* pkParty = Party::GetInstance()) {
        pkParty->SetLootRules(ucFirst, ucSecond);
    }
    // The name starts at offset 2, behind the two rules. Unlike the other loot master messages,
    // this one stores it whether or not the loot window exists, and it shows no chat line.
    SetPartyLootMaster(CharNameAt(pucPayload + 2));
    return iLength;
}
