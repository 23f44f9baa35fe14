// The framework's operations of the community windows (the friend window and the five
// windows sharing its place), the answers of the party, trade and friend boxes, the party
// invitation window and two mini-house item requests.

#include "game/GameFrameWork.h"

#include "actors/MainChar.h"
#include "app/OptionFiles.h"
#include "app/ServerOptions.h"
#include "data/ByteFields.h"
#include "data/TextData.h"
#include "game/CharacterWinViews.h"
#include "game/GameServices.h"
#include "game/GuildWinViews.h"
#include "game/NameMenu.h"
#include "game/Party.h"
#include "game/SocialWinViews.h"
#include "platform/KeyboardFocus.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"
#include "world/FieldScene.h"

#include <array>

namespace {

constexpr float kPartyProposeSeconds = 15.0f;
constexpr std::uint32_t kNoPartyMemberText = 0x1622809D;
constexpr std::uint32_t kNoMasterCandidateText = 0x472CFCAB;
constexpr std::uint32_t kCommunityNoPartyText = 0x7D9CEEE9;

// The play-guide entry shown when a tab opens (0: none).
constexpr std::array<std::int32_t, 6> kCommunityGuideEntries = {0, 91, 0, 109, 85, 93};

GameWinSlot CommunitySlot(std::int32_t iKind) {
    switch (iKind) {
    case GameFrameWork::kTabFriends: return GameWinSlot::FriendWin;
    case GameFrameWork::kTabGuild: return GameWinSlot::GuildWin;
    case GameFrameWork::kTabPartyMatch: return GameWinSlot::CPartyMatchWin;
    case GameFrameWork::kTabWedding: return GameWinSlot::WeddingInfoWin;
    case GameFrameWork::kTabHolyPromise: return GameWinSlot::HolyPromiseWin;
    case GameFrameWork::kTabAcademy: return GameWinSlot::GuildAcademyWin;
    // Count stands for no window. OpenCommunityTab tests for it before it looks for a window.
    default: return GameWinSlot::Count;
    }
}

bool PartyHasMember(const CharName& kName) {
    const Party* pkParty = Party::GetInstance();
    // An empty name is never a member, and without a party nobody is. The name test comes first,
    // so an empty name is not searched for.
    return kName[0] != 0 && pkParty && pkParty->FindMember(kName);
}

} // namespace

// ---- state the social messages ask ------------------------------------------------------------

bool GameFrameWork::IsRefusingPartyInvites() const {
    const std::uint8_t* pucFlag = GetGameOptions().FlagAt(GetServerGameOptionOffset(kRefusePartyInviteOption));
    // An option with no flag byte behind it counts as not refusing.
    return pucFlag && *pucFlag != 0;
}

bool GameFrameWork::IsInDiceGame() const {
    // The mini-house dice task (MHDiceGameTask) answers through the name menu's facts.
    const auto& fill = GetGameServices().m_kFillNameMenuFacts;
    // Without the service that fills in the facts, the player counts as not being in a dice game.
    if (!fill) {
        return false;
    }
    NameMenuFacts kFacts;
    fill("", kFacts);
    return kFacts.m_bInDiceGame;
}

void GameFrameWork::OpenPartyJoinPropose() {
    const auto& make = GetGameServices().m_kMakeWindow;
    GameWinRequest kRequest;
    kRequest.m_eClass = GameWinClass::PartyJoinProposeWin;
    kRequest.m_pkOwner = this;
    // This window is made on request by the window service and not taken from a slot. An empty
    // service gives null, and then nothing is shown.
    RkWin* pkWin = make ? make(kRequest) : nullptr;
    if (!pkWin) {
        return;
    }
    ShowOnScreen(pkWin);
    if (IPartyJoinProposeView* pkPropose = ViewOf<IPartyJoinProposeView>(pkWin)) {
        // The 15 seconds are started after the window has been shown, so none of the time passes
        // before the player can see it.
        pkPropose->Start(kPartyProposeSeconds);
    }
}

// ---- guarded requests -----------------------------------------------------------------------------

void GameFrameWork::SendPartyKickOutReq(const CharName& kName) {
    // Checked against the local party list first, so a name that is not in it gets a message here
    // and no request is sent.
    if (!PartyHasMember(kName)) {
        ShowSystemMessage(TextData::GetText(kNoPartyMemberText));
        return;
    }
    SendWorldMessage(14, 20, kName.data(), static_cast<std::uint32_t>(kName.size()));
}

void GameFrameWork::SendPartyChangeMasterReq(const CharName& kName) {
    const Party* pkParty = Party::GetInstance();
    // Asked before the member test, so that a player without a party is told so, and not that the
    // named candidate is missing.
    if (!pkParty || pkParty->GetMemberCount() == 0) {
        ShowSystemMessage(TextData::GetText(kCommunityNoPartyText));
        return;
    }
    if (!PartyHasMember(kName)) {
        ShowSystemMessage(TextData::GetText(kNoMasterCandidateText));
        return;
    }
    // The whole name field is sent, kName.size() bytes, and not just the characters in use.
    SendWorldMessage(14, 40, kName.data(), static_cast<std::uint32_t>(kName.size()));
}

// ---- the answers of the boxes ----------------------------------------------------------------------

void GameFrameWork::AcceptPartyInvite() {
    if (Party* pkParty = Party::GetInstance()) {
        // The inviter's name is read from the invitation, so the answer must go out before
        // ClearInvitation. RefusePartyInvite keeps the same order.
        SendParty4(pkParty->GetInviterName());
        pkParty->ClearInvitation();
    }
}

void GameFrameWork::RefusePartyInvite() {
    if (Party* pkParty = Party::GetInstance()) {
        SendParty5(pkParty->GetInviterName());
        pkParty->ClearInvitation();
    }
}

// Returns true when the kind belongs to this method, even if it did nothing, and false for unknown
// kinds so that the caller can go on looking. What a stands for depends on the kind; the second
// value is not used.
bool GameFrameWork::HandleSocialMessage(std::int32_t iKind, std::intptr_t a, std::intptr_t) {
    const bool bEditFocus = platform::GetKeyboardFocus() != nullptr;
    switch (iKind) {
    case 18:
        ToggleFriendTab();
        return true;
    case 109:
        // 109 is 18 with a focus test: the friend tab does not toggle while something holds the
        // keyboard focus. The message still counts as handled. 156 and 19 are paired in the same
        // way.
        if (!bEditFocus) {
            ToggleFriendTab();
        }
        return true;
    case 19:
        ToggleMiniHouseMenuWin();
        return true;
    case 156:
        if (!bEditFocus) {
            ToggleMiniHouseMenuWin();
        }
        return true;
    case 178:
        ToggleMiniHouseInventoryWin();
        return true;
    case 186:
    case 208:
        ShowMHJoinWin();
        return true;
    case 189:
        SendMHInfoSelect(static_cast<std::uint16_t>(a));
        return true;
    case kMHLeaveAnswerMessage:
        LeaveMiniHouse();
        return true;
    case 210:
        ToggleMHInputPassWordWin();
        return true;
    case 211:
        CloseMHInputPassWordWin();
        return true;
    case 213:
        SelectMHPanel(kMHEditPanel);
        return true;
    case 218:
        MinimizeMH(static_cast<std::int32_t>(a));
        return true;
    case 219:
        RestoreMH(static_cast<std::int32_t>(a));
        return true;
    case 221:
        SendMHMsg86();
        return true;
    case 191:
    case 222:
        // Both kinds share one call and differ in its argument: 191 passes true and 222 passes
        // false.
        ShowMHObjectInfo(iKind == 191);
        return true;
    case 192:
        PlaceEditItem();
        return true;
    case 193:
        DropEditItem();
        return true;
    case 209:
        ResetMHJoinWin();
        return true;
    case 214:
        UseMHFurniture();
        return true;
    case 217:
        RefillMHSettingsPassword();
        return true;
    case 216:
        // Only the low 16 bits of a are used, as the id of the object to look up in the field
        // scene.
        EditMHObject(FieldScene::Instance().FindMiniHouseObject(static_cast<std::uint16_t>(a)));
        return true;
    case 220:
        FieldScene::Instance().ClearMiniHouseSelection();
        return true;
    case 224:
        ShowMHDiceReward();
        return true;
    case 225:
        RequestMHDiceRewardInfo();
        return true;
    case 229:
        SendMHRepair();
        return true;
    case 226:
        SendConfirmedFurnitureEffect();
        return true;
    case 223:
        JoinDiceGame();
        return true;
    case 239:
        ToggleGuildTab();
        return true;
    case 240:
        ToggleHolyPromiseTab();
        return true;
    case 241:
        ToggleAcademyTab();
        return true;
    case 242:
        TogglePartyMatchTab();
        return true;
    case 243:
        ToggleWeddingTab();
        return true;
    case kPartyAcceptMessage:
        AcceptPartyInvite();
        return true;
    case kPartyRefuseMessage:
        RefusePartyInvite();
        return true;
    case kTradeAcceptMessage:
        AcceptTradeProposal();
        return true;
    case kTradeRefuseMessage:
        RefuseTradeProposal();
        return true;
    case kFriendAcceptMessage:
        // For the three friend kinds a is a pointer to a CharName, cast to an integer. Whoever
        // queues the message must pass one that is still valid when it is handled here.
        AcceptFriendRequest(reinterpret_cast<CharName*>(a));
        return true;
    case kFriendRefuseMessage:
        RefuseFriendRequest(reinterpret_cast<CharName*>(a));
        return true;
    case kFriendDeleteMessage:
        ConfirmFriendDelete(reinterpret_cast<CharName*>(a));
        return true;
    case kRaidInviteAnswerMessage:
        // Zero in a is passed on as true and anything else as false, so the sense is turned round
        // here.
        AnswerRaidInvite(a == 0);
        return true;
    default:
        return false;
    }
}

// ---- community tabs ----------------------------------------------------------------------------------

void GameFrameWork::OpenCommunityWin(std::int32_t iKind, RkWin* pkWin) {
    RkWin* pkFriend = GetWin(GameWinSlot::FriendWin);
    // The friend window holds the shared place of the community windows, so another window is
    // moved there before it is shown. pkWin must not be null; both callers test it.
    if (pkFriend && pkWin != pkFriend) {
        pkWin->SetPos(pkFriend->GetX(), pkFriend->GetY());
    }
    m_pkCommunityTabWin = pkWin;
    ShowOnScreen(pkWin);
    // The table is indexed by the tab number, and a number outside 0 to 5 is kept from reaching
    // it. Index 1 shows step 91, while indices 0 and 2 hold 0 and show none.
    if (iKind >= 0 && static_cast<std::size_t>(iKind) < kCommunityGuideEntries.size() &&
        kCommunityGuideEntries[static_cast<std::size_t>(iKind)] != 0) {
        ShowPlayGuideStep(kCommunityGuideEntries[static_cast<std::size_t>(iKind)]);
    }
}

void GameFrameWork::OpenCommunityTab(std::int32_t iKind) {
    // Recorded before the slot is looked up. ToggleCommunity relies on this when it passes
    // kTabNone just to note that no tab is open.
    m_iCommunityTab = iKind;
    const GameWinSlot eSlot = CommunitySlot(iKind);
    if (eSlot == GameWinSlot::Count) {
        return;
    }
    if (iKind == kTabGuild) {
        // Every opening asks again: the guild's lists, its own details for a member, the
        // academy and the guild's notice.
        SendWorldMessage(29, 190, nullptr, 0);
        // The request for the guild's own details is sent for a member only. The other three go
        // out for everybody, before it is known whether the guild window exists.
        if (m_bInGuild) {
            SendWorldMessage(29, 195, nullptr, 0);
        }
        SendWorldMessage(38, 7, nullptr, 0);
        SendWorldMessage(29, 24, nullptr, 0);
        if (IGuildListView* pkGuild = GetView<IGuildListView>(GameWinSlot::GuildWin)) {
            // The refresh follows the requests without waiting, so the list shows what is known at
            // this moment.
            pkGuild->Refresh();
        }
    } else if (iKind == kTabAcademy) {
        SendWorldMessage(38, 7, nullptr, 0);
        if (IGuildListView* pkAcademy = GetView<IGuildListView>(GameWinSlot::GuildAcademyWin)) {
            pkAcademy->Refresh();
        }
    }
    if (RkWin* pkWin = GetWin(eSlot)) {
        OpenCommunityWin(iKind, pkWin);
    }
}

void GameFrameWork::CloseCommunityTab() {
    if (!m_pkCommunityTabWin) {
        return;
    }
    // The place follows the window shown last.
    if (RkWin* pkFriend = GetWin(GameWinSlot::FriendWin); pkFriend && pkFriend != m_pkCommunityTabWin) {
        pkFriend->SetPos(m_pkCommunityTabWin->GetX(), m_pkCommunityTabWin->GetY());
    }
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->Close(m_pkCommunityTabWin);
    }
    // Cleared even when there is no window manager, so a second call ends at the first test.
    m_pkCommunityTabWin = nullptr;
}

void GameFrameWork::ToggleFriendTab() {
    // The tab number alone is not enough: if the window has been hidden in some other way, the
    // same command opens it again instead of closing it.
    if (m_pkCommunityTabWin && m_pkCommunityTabWin->IsShown() && m_iCommunityTab == kTabFriends) {
        CloseCommunityTab();
        m_iCommunityTab = kTabNone;
        return;
    }
    // Closing first hands the old tab's place to the friend window, which is the window about to
    // be shown.
    CloseCommunityTab();
    m_iCommunityTab = kTabFriends;
    if (RkWin* pkFriend = GetWin(GameWinSlot::FriendWin)) {
        OpenCommunityWin(kTabFriends, pkFriend);
    }
}

namespace {

void ToggleCommunity(GameFrameWork& kGame, std::int32_t iKind) {
    RkWin* pkCurrent = kGame.GetCommunityTabWin();
    // The same test as in ToggleFriendTab, for the other five tabs: the current window must be
    // shown and the tab number must match for the command to close it.
    if (pkCurrent && pkCurrent->IsShown() && kGame.GetCommunityTab() == iKind) {
        kGame.CloseCommunityTab();
        kGame.OpenCommunityTab(GameFrameWork::kTabNone);
        return;
    }
    // The order matters. Closing stores the current place in the friend window, and opening reads
    // it from there; the other way round, the new window would be the one closed.
    kGame.CloseCommunityTab();
    kGame.OpenCommunityTab(iKind);
}

} // namespace

void GameFrameWork::ToggleGuildTab() {
    ToggleCommunity(*this, kTabGuild);
}

void GameFrameWork::TogglePartyMatchTab() {
    ToggleCommunity(*this, kTabPartyMatch);
}

void GameFrameWork::ToggleWeddingTab() {
    ToggleCommunity(*this, kTabWedding);
}

void GameFrameWork::ToggleHolyPromiseTab() {
    ToggleCommunity(*this, kTabHolyPromise);
}

void GameFrameWork::ToggleAcademyTab() {
    ToggleCommunity(*this, kTabAcademy);
}

void GameFrameWork::OpenPartyMatchTab() {
    RkWin* pkBoard = GetWin(GameWinSlot::CPartyMatchWin);
    // Compares the window itself and does not ask whether it is shown, unlike TogglePartyMatchTab,
    // which also looks at the tab number.
    if (pkBoard && m_pkCommunityTabWin == pkBoard) {
        CloseCommunityTab();
        return;
    }
    CloseCommunityTab();
    OpenCommunityTab(kTabPartyMatch);
}

void GameFrameWork::ToggleChatBlockListWin() {
    RkWin* pkList = GetWin(GameWinSlot::ChatBlockListWin);
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    if (!pkList || !pkManager) {
        return;
    }
    if (pkList->IsShownWithParents()) {
        pkManager->Close(pkList);
        return;
    }
    // A disabled list is enabled before it is shown, so it takes input when it appears.
    if (!pkList->IsEnabled()) {
        pkList->Enable(true);
    }
    ShowOnScreen(pkList);
}

// ---- mini-house item requests ------------------------------------------------------------------------

void GameFrameWork::DropEditItem(std::uint16_t usSlot) {
    // One message: the opcode and its 14-byte body go out together.
    std::uint8_t aucBody[14];
    NiPoint3 kPosition{0.0f, 0.0f, 0.0f};
    // Without a main character the position stays at 0, 0 and the request is still sent.
    if (g_pkMainChar) {
        g_pkMainChar->GetPosition(kPosition);
    }
    // The body is the slot in 2 bytes, the number 1 in 4, then x and y in 4 each: 2 + 4 + 4 + 4 =
    // 14. The offsets 0, 2, 6 and 10 follow from this, and the array size must change with them.
    PutU16(aucBody, usSlot);
    PutU32(aucBody + 2, 1);
    // The cast drops the fraction towards zero, so 1234.9 is sent as 1234 and -7.6 as -7. The
    // height is not sent.
    PutI32(aucBody + 6, static_cast<std::int32_t>(kPosition.x));
    PutI32(aucBody + 10, static_cast<std::int32_t>(kPosition.y));
    SendZoneMessage(12, 7, aucBody, sizeof(aucBody));
}

void GameFrameWork::SendMHRepair(std::uint8_t ucValue, std::uint16_t usObject) {
    // One byte for the value and two for the object number, which therefore starts at offset 1.
    std::uint8_t aucBody[3];
    aucBody[0] = ucValue;
    PutU16(aucBody + 1, usObject);
    SendZoneMessage(12, 51, aucBody, sizeof(aucBody));
}

// ---- the riding-pet window -----------------------------------------------------------------------

void GameFrameWork::ShowRidePetWin(std::uint16_t usValue) {
    RkWin* pkWin = GetWin(GameWinSlot::RidePetWin);
    if (!pkWin) {
        return;
    }
    if (IRidePetView* pkRide = GetView<IRidePetView>(GameWinSlot::RidePetWin)) {
        // The value is set before the window is shown, so it does not open with the one from the
        // last ride.
        pkRide->SetRideValue(usValue);
    }
    ShowOnScreen(pkWin);
    // Once in the HUD list however often it is shown.
    m_kHudWins.RemoveValue(pkWin);
    // Adding at the tail also means that showing the window again moves it to the end of the HUD
    // list.
    m_kHudWins.AddTail(pkWin);
}

void GameFrameWork::HideRidePetWin() {
    RkWin* pkWin = GetWin(GameWinSlot::RidePetWin);
    if (!pkWin) {
        return;
    }
    // The window is closed once the character no longer rides, or when there is no character.
    // While it still rides, the window stays open.
    if (!g_pkMainChar || !g_pkMainChar->IsRiding()) {
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            pkManager->Close(pkWin);
        }
    }
    // Leaves the HUD list in either case, whether or not the window was closed above.
    m_kHudWins.RemoveValue(pkWin);
}
