// The steps after a map has been entered, the play guide's seen entries, and the player's
// sit and hide-others commands.

#include "game/GameFrameWork.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/FriendPartyList.h"
#include "app/GameFrameClock.h"
#include "app/NetMgr.h"
#include "data/AccountCharData.h"
#include "data/GameInfoTables.h"
#include "data/TextData.h"
#include "data/RowScanTables.h"
#include "game/CharacterWinViews.h"
#include "game/GameLookups.h"
#include "game/GameServices.h"
#include "game/ItemWinViews.h"
#include "game/Party.h"
#include "game/QuestWinViews.h"
#include "game/QuestUiTriggers.h"
#include "game/SystemWinViews.h"
#include "platform/Clock.h"
#include "platform/KeyboardFocus.h"
#include "script/Tutorial.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"
#include "world/FieldScene.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kEntryKingdomQuestDepartment = 22;
constexpr std::uint32_t kEntryWelcomeText = 0xB8E6E207; // TextData2
constexpr std::uint32_t kEntryWelcomeColourRow = 50;
constexpr float kEntryWelcomeSeconds = 10.0f;
constexpr std::uint32_t kEntryKingdomQuestListCommand = 27;
constexpr std::uint32_t kEntryMapDepartment = 6;
constexpr std::uint32_t kEntryMapReadyCommand = 3;
constexpr std::uint32_t kEntryMiniHouseDepartment = 35;
constexpr std::uint32_t kEntryMiniHouseReadyCommand = 10;
constexpr std::uint32_t kEntryCharDepartment = 4;
constexpr std::uint32_t kEntryPlayGuideSeenCommand = 218;
constexpr std::uint32_t kEntryPartyDepartment = 14;
constexpr std::uint32_t kEntryPartyInfoCommand = 72;
constexpr std::uint32_t kEntryActDepartment = 8;
constexpr std::uint32_t kEntrySitCommand = 39;
constexpr std::uint32_t kEntryStandCommand = 42;
constexpr std::size_t kEntryMapKindOffset = 58;
constexpr std::uint8_t kEntryGambleMapKind = 7;
// The quest interface steps of the soul-stone keys.
// BasicInfoFindUI rows: the window topic's text, and the play-guide entry it shows.
constexpr std::size_t kEntryFindUINameSize = 64;
constexpr std::size_t kEntryFindUIEntryOffset = 68;
constexpr std::size_t kEntryWindowNameTail = 3;
// The link kind of the guide pages keyed to a map name.
constexpr std::uint32_t kEntryMapGuideKind = 3;

// The chat line that asks the server for the debug permission at every entry.
constexpr const char* kEntryAdminLevelLine = "&adminlevel";

// Texts of the sit and hide-others commands.
constexpr std::uint32_t kEntryMetamorphosedText = 0x3AB2967C; // TextData2
constexpr std::uint32_t kEntryRidingText = 0xBDDEF0E7;        // TextData3
constexpr std::uint32_t kHideOthersOffText = 0x4241667A;      // TextData
constexpr std::uint32_t kHideOthersWaitText = 0x533C1A49;     // TextData
constexpr std::uint32_t kHideOthersDisabledText = 0x416E3648; // TextData2
constexpr std::uint32_t kHideOthersRefusedText = 0x304D8A79;  // TextData
constexpr std::uint32_t kHideOthersOnText = 0xFFF32441;       // TextData

constexpr std::uint8_t kEntrySeatedState = 4;
constexpr std::int32_t kEntrySitPlayGuide = 48;

// Play-guide steps by the map's kind (its MapInfo byte 58).
std::int32_t EntryMapPlayGuideStep(std::uint8_t ucMapKind) {
    switch (ucMapKind) {
    case 0:
        return 188;
    case 3:
        return 190;
    case 4:
        return 192;
    default:
        return 1;
    }
}

bool EntryEditHasFocus() {
    return platform::GetKeyboardFocus() != nullptr;
}

bool EntryInParty() {
    const Party* pkParty = Party::GetInstance();
    return pkParty && pkParty->GetMemberCount() > 0;
}

} // namespace

// ---- play guide ----------------------------------------------------------------------------

void GameFrameWork::ResetPlayGuide() {
    m_aiPlayGuideSeen.fill(-1);
    m_bPlayGuideListReceived = false;
}

void GameFrameWork::SetPlayGuideSeenList(const std::uint8_t* pucIds, std::size_t uiCount) {
    m_aiPlayGuideSeen.fill(-1);
    for (std::size_t i = 0; pucIds && i < uiCount; ++i) {
        if (pucIds[i] < kPlayGuideEntryCount) {
            m_aiPlayGuideSeen[pucIds[i]] = pucIds[i];
        }
    }
    m_bPlayGuideListReceived = true;
}

bool GameFrameWork::IsPlayGuideStepDue(std::int32_t iStep) const {
    return m_bPlayGuideEnabled && m_bPlayGuideListReceived && iStep >= 0 &&
           iStep < kPlayGuideEntryCount && m_aiPlayGuideSeen[static_cast<std::size_t>(iStep)] < 0;
}

void GameFrameWork::MarkAllPlayGuidesSeen() {
    if (!m_bPlayGuideListReceived) {
        return;
    }
    for (std::int32_t iEntry : CollectBasicInfoLinks()) {
        if (iEntry < 0 || iEntry >= kPlayGuideEntryCount ||
            m_aiPlayGuideSeen[static_cast<std::size_t>(iEntry)] >= 0) {
            continue;
        }
        const std::uint8_t ucEntry = static_cast<std::uint8_t>(iEntry);
        SendWorldMessage(kEntryCharDepartment, kEntryPlayGuideSeenCommand, &ucEntry, 1);
        m_aiPlayGuideSeen[ucEntry] = iEntry;
    }
}

void GameFrameWork::RunPlayGuideStep(std::int32_t iStep) {
    if (!IsPlayGuideStepDue(iStep)) {
        return;
    }
    const std::uint8_t ucEntry = static_cast<std::uint8_t>(iStep);
    SendWorldMessage(kEntryCharDepartment, kEntryPlayGuideSeenCommand, &ucEntry, 1);
    m_aiPlayGuideSeen[ucEntry] = iStep;
    if (const auto& open = GetGameServices().m_kOpenPlayGuideEntry) {
        open(iStep);
    }
}

void GameFrameWork::ShowOpenWindowPlayGuides() {
    // Nothing can be due before the list of seen entries is there.
    const BasicInfoFindUITab* pkTable = BasicInfoFindUITab::GetInstance();
    RkWinMgr* pkWindows = RkWinMgr::GetInstance();
    if (!pkTable || !pkWindows || !m_bPlayGuideListReceived || !m_bPlayGuideEnabled) {
        return;
    }
    for (RkWin* pkWin : pkWindows->GetOpenWindows()) {
        const char* pcName = pkWin ? pkWin->GetName() : nullptr;
        const std::string_view kName = pcName ? pcName : "";
        if (kName.size() <= kEntryWindowNameTail) {
            continue;
        }
        // The window's name less its three-character tail names its topic.
        const std::string_view kTopic = kName.substr(0, kName.size() - kEntryWindowNameTail);
        for (std::uint32_t i = 0; i < pkTable->GetRowCount(); ++i) {
            const DataRow kRow = pkTable->GetRow(i);
            if (kRow.Size() >= kEntryFindUIEntryOffset + 4 &&
                kRow.Text(0, kEntryFindUINameSize) == kTopic) {
                ShowPlayGuideStep(kRow.I32(kEntryFindUIEntryOffset));
                break;
            }
        }
    }
}

std::int32_t GameFrameWork::On_NC_CHAR_PLAYGUIDE_LIST_CMD(std::int32_t iLength,
                                                          const std::uint8_t* pucPayload) {
    // A count beyond the body takes only the ids the body holds.
    const std::size_t uiCount =
        iLength < 1 ? 0 : std::min<std::size_t>(pucPayload[0], static_cast<std::size_t>(iLength) - 1);
    SetPlayGuideSeenList(iLength < 1 ? nullptr : pucPayload + 1, uiCount);
    // A player in the tutorial has no use for the guide's pages.
    if (Tutorial::GetInstance()->m_bEnabled) {
        MarkAllPlayGuidesSeen();
    }
    return iLength;
}

// ---- map entry -----------------------------------------------------------------------------

void GameFrameWork::OnMapReady() {
    if (!m_spZoneNet) {
        return;
    }
    SendZoneMessage(kEntryMapDepartment, kEntryMapReadyCommand, nullptr, 0);
    // A puzzle's stop-watch belongs to the map left.
    CloseOnScreen(GetWin(GameWinSlot::PuzzleTimeWin));
    // The side tabs count as unseen again, and their first pages are asked for.
    if (IInventoryView* pkInventory = GetInventoryView()) {
        pkInventory->AskSidePages();
    }
    // The house's windows tell inside from outside and the owner from a guest by this.
    SetMiniHouseState(!RequestFrame::IsInMiniHouse() ? 0
                      : FieldScene::Instance().IsHouseOwner() ? kMiniHouseEditing
                                                              : 1);
    if (RequestFrame::IsInMiniHouse()) {
        SendZoneMessage(kEntryMiniHouseDepartment, kEntryMiniHouseReadyCommand, nullptr, 0);
        // The house's pages start with the info page.
        SelectMHPanel(kMHInfoPanel);
    } else if (RkWin* pkPage = GetWin(GameWinSlot::MHCurrentWin); pkPage && IsOnScreen(pkPage)) {
        // Out of the house its pages are gone, folded or not.
        RestoreMHInfoPanel(true);
        SetMHCurrentWin(GetWin(GameWinSlot::MHInfoWin));
        CloseOnScreen(GetWin(GameWinSlot::MHMinimizeWin));
    }
    std::uint8_t ucKind = 0;
    if (const DataRow kRow = FindMapInfoRow(FieldScene::Instance().GetMapName())) {
        if (kRow.Size() > kEntryMapKindOffset) {
            ucKind = kRow.U8(kEntryMapKindOffset);
        }
    }
    // The gamble house's money window belongs to the gamble-house maps.
    SwapGambleWin(ucKind != kEntryGambleMapKind);
    ShowPlayGuideStep(EntryMapPlayGuideStep(ucKind));
    // A page of the guide that belongs to this map.
    if (const std::int32_t iMapGuide =
            FindPlayGuideByKey(kEntryMapGuideKind, FieldScene::Instance().GetMapName())) {
        ShowPlayGuideStep(iMapGuide);
    }
}

void GameFrameWork::OnMapEntered() {
    if (IMiniMapView* pkMap = GetMiniMapView()) {
        pkMap->EnterMap();
    }
    LoadFriendPartyList(AccountCharData::Instance().GetCharName());
    SendWorldMessage(kEntryKingdomQuestDepartment, kEntryKingdomQuestListCommand, nullptr, 0);
    OnMapReady();
    // The debug permission is asked for at every entry; the server's notice sets it again.
    m_bDebugPermission = false;
    SendChatReq(kEntryAdminLevelLine);
    if (EntryInParty()) {
        SendPartyMemberInfoReq();
    }
    if (const auto& show = GetGameServices().m_kShowServerTime) {
        show();
    }
    // The welcome line once per game, clearing the welcome window's older lines.
    if (IAnnounceView* pkWelcome = GetView<IAnnounceView>(GameWinSlot::WelcomeMsgWin); pkWelcome && m_bWelcomePending) {
        pkWelcome->ShowAnnouncement(TextData2::GetText(kEntryWelcomeText), GetColorInfo(kEntryWelcomeColourRow),
                                    true, kEntryWelcomeSeconds);
        m_bWelcomePending = false;
    }
}

void GameFrameWork::SendPartyMemberInfoReq() {
    SendZoneMessage(kEntryPartyDepartment, kEntryPartyInfoCommand, nullptr, 0);
}

// ---- sit and hide-others -------------------------------------------------------------------

void GameFrameWork::SendSitReq() {
    if (g_pkMainChar) {
        NiPoint3 kPosition;
        g_pkMainChar->GetPosition(kPosition);
        SendPositionReq(kPosition.x, kPosition.y);
    }
    SendZoneMessage(kEntryActDepartment, kEntrySitCommand, nullptr, 0);
}

void GameFrameWork::SendStandReq() {
    // Only a seated character stands up.
    if (!g_pkMainChar || g_pkMainChar->GetState() != kEntrySeatedState) {
        return;
    }
    SendZoneMessage(kEntryActDepartment, kEntryStandCommand, nullptr, 0);
}

void GameFrameWork::ToggleSit() {
    MainChar* pkMain = g_pkMainChar;
    if (!pkMain) {
        return;
    }
    if (pkMain->IsMetamorphosed()) {
        ShowSystemMessage(TextData2::GetText(kEntryMetamorphosedText));
        return;
    }
    if (EntryEditHasFocus()) {
        return;
    }
    // The pace is taken here, before the checks below: a refused toggle also waits.
    const std::uint32_t uiNow = platform::TickMs();
    if (m_bSitToggled && uiNow - m_uiLastSitToggleMs < kSitToggleMs) {
        return;
    }
    m_bSitToggled = true;
    m_uiLastSitToggleMs = uiNow;
    if (pkMain->GetHP() <= 0) {
        return;
    }
    if (pkMain->IsRiding()) {
        ShowSystemMessage(TextData3::GetText(kEntryRidingText));
        return;
    }
    if (pkMain->GetState() == kEntrySeatedState) {
        SendStandReq();
        return;
    }
    pkMain->StopMoving(0);
    pkMain->SetState(kEntrySeatedState);
    ShowPlayGuideStep(kEntrySitPlayGuide);
    SendSitReq();
}

void GameFrameWork::UseHPSoulStone() {
    GetQuestUiTriggers().Fire(QuestUiTriggers::kStatusPagesKind, QuestUiTriggers::kHPStoneOpener);
    if (IStatusView* pkStatus = GetView<IStatusView>(GameWinSlot::StatusWin)) {
        pkStatus->UseHPStone();
    }
}

void GameFrameWork::UseSPSoulStone() {
    GetQuestUiTriggers().Fire(QuestUiTriggers::kStatusPagesKind, QuestUiTriggers::kSPStoneOpener);
    if (IStatusView* pkStatus = GetView<IStatusView>(GameWinSlot::StatusWin)) {
        pkStatus->UseSPStone();
    }
}

void GameFrameWork::ToggleHideOthers() {
    if (EntryEditHasFocus()) {
        return;
    }
    const float fNow = g_fAppTime;
    // The first switch is never held back; after it, one switch per interval.
    if (!m_bHideOthersTimerStarted) {
        m_kHideOthersTimer.Restart(fNow - kHideOthersSeconds);
        m_kHideOthersTimer.m_fInterval = kHideOthersSeconds;
        m_bHideOthersTimerStarted = true;
    }
    if (m_bHideOthersActive) {
        if (m_bHideOthersEnabled && m_kHideOthersTimer.Update(fNow) > 0) {
            m_kHideOthersTimer.Restart(fNow);
            m_bHideOthersActive = false;
            ShowSystemMessage(TextData::GetText(kHideOthersOffText));
            SendScenarioModeAck(false);
        } else {
            ShowSystemMessage(TextData::GetText(kHideOthersWaitText));
        }
        return;
    }
    if (!m_bHideOthersEnabled) {
        ShowSystemMessage(TextData2::GetText(kHideOthersDisabledText));
        return;
    }
    if (RequestFrame::IsInMiniHouse() || EntryInParty() || (g_pkMainChar && g_pkMainChar->IsRiding()) ||
        IsStoreQuestionPending()) {
        ShowSystemMessage(TextData::GetText(kHideOthersRefusedText));
        return;
    }
    if (m_kHideOthersTimer.Update(fNow) == 0) {
        ShowSystemMessage(TextData::GetText(kHideOthersWaitText));
        return;
    }
    m_kHideOthersTimer.Restart(fNow);
    if (CharacterManager* pkManager = CharacterManager::GetInstance()) {
        pkManager->RemoveNonNpcs(); // the other players go; NPCs stay
    }
    m_bHideOthersActive = true;
    ShowSystemMessage(TextData::GetText(kHideOthersOnText));
    SendScenarioModeAck(true);
}
