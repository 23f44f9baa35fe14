// The window operations of the common, item and NPC windows: opening, closing and toggling
// them by their rules. Windows that exclude one another close each other here: the item
// shop against the upgrade, mover upgrade and mix windows; the player's store against
// the NPC trade windows; the six gem windows among themselves. A window opened by talking
// to an NPC tells the zone server when the client closes it (8/11). The Escape key closes
// the front-most window it may close, by that window's own rule.

#include "game/GameFrameWork.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "data/ActorTables.h"
#include "data/ErrorCodeText.h"
#include "data/TextData.h"
#include "game/GameServices.h"
#include "game/GuildWinViews.h"
#include "game/ItemWinViews.h"
#include "game/QuestUiTriggers.h"
#include "game/QuestWinViews.h"
#include "game/RequestFrame.h"
#include "game/SystemWinViews.h"
#include "platform/KeyboardFocus.h"
#include "script/Tutorial.h"
#include "ui/DialogLayout.h"
#include "ui/MsgBox.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"
#include "world/FieldScene.h"

#include <algorithm>
#include <string_view>

namespace {

std::int32_t g_iInventoryMode = 0;

constexpr std::int32_t kModeNormal = 0;
constexpr std::int32_t kModeNpcTrade = 1;
constexpr std::int32_t kModeStorage = 2;
constexpr std::int32_t kModeGuildStorage = 4;
constexpr std::int32_t kModeAcademyStorage = 5;
constexpr std::int32_t kModeToolItem = 8;
// The NPC whose goods open beside the guild tournament storage.
constexpr std::int32_t kTournamentStorageRole = 14;
constexpr std::uint32_t kOptionRollRunningText3 = 0x217D8867;
constexpr std::int32_t kStoreWinX = 30;
constexpr std::uint32_t kUpgradeRunningText = 0xC7E4E718;       // TextData
constexpr std::uint32_t kMoverUpgradeRunningText3 = 0x1D6C8675; // TextData3
constexpr std::uint32_t kMarketShownText3 = 0xAFA677E0;
constexpr std::uint32_t kMarketDeadText3 = 0xFEFFE637;
constexpr std::size_t kGemSlotAt = 59;
constexpr std::size_t kGemBaseAt = 60;
constexpr std::size_t kGemWinCount = 3;
// The pick states of the repair window and the inventory while the player picks an item.
constexpr std::int64_t kPicking = 2;
constexpr std::string_view kMsgBoxPrefix = "MsgBox";

bool WinShown(const RkWin* pkWin) {
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    return pkWin && pkManager && pkManager->IsOpen(pkWin) && pkWin->IsShown();
}

void WinOpen(RkWin* pkWin) {
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance(); pkManager && pkWin) {
        pkManager->Open(pkWin);
    }
}

void WinClose(RkWin* pkWin) {
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance(); pkManager && pkWin) {
        pkManager->Close(pkWin);
    }
}

} // namespace

std::int32_t GameFrameWork::GetInventoryMode() {
    return g_iInventoryMode;
}

void GameFrameWork::SetInventoryMode(std::int32_t iMode) {
    g_iInventoryMode = iMode;
}

// ---- common windows ------------------------------------------------------------------------

void GameFrameWork::OpenInventoryWin() {
    RkWin* pkWin = GetWin(GameWinSlot::InventoryWin);
    if (!pkWin) {
        return;
    }
    GetQuestUiTriggers().Fire(QuestUiTriggers::kInventoryKind);
    WinOpen(pkWin);
    Tutorial::GetInstance()->m_bInvenWinOpened = true;
    ShowNewItemMark(false);
}

void GameFrameWork::CloseInventoryWin() {
    WinClose(GetWin(GameWinSlot::InventoryWin));
}

// A shown window closes; otherwise its open operation runs.
void GameFrameWork::ToggleWin(GameWinSlot eSlot, void (GameFrameWork::*pfnOpen)()) {
    RkWin* pkWin = GetWin(eSlot);
    if (WinShown(pkWin)) {
        WinClose(pkWin);
    } else {
        (this->*pfnOpen)();
    }
}

void GameFrameWork::ToggleInventoryWin() {
    ToggleWin(GameWinSlot::InventoryWin, &GameFrameWork::OpenInventoryWin);
}

void GameFrameWork::ToggleInventoryWinKey() {
    if (!EditHasFocus()) {
        ToggleInventoryWin();
    }
}

void GameFrameWork::OpenCharInfoWin() {
    if (RkWin* pkWin = GetWin(GameWinSlot::CharInfoWin)) {
        WinOpen(pkWin);
        Tutorial::GetInstance()->m_bCharWinOpened = true;
    }
}

void GameFrameWork::ToggleCharInfoWin() {
    ToggleWin(GameWinSlot::CharInfoWin, &GameFrameWork::OpenCharInfoWin);
}

void GameFrameWork::ToggleCharInfoWinKey() {
    if (!EditHasFocus()) {
        ToggleCharInfoWin();
    }
}

void GameFrameWork::ToggleSystemWin() {
    RkWin* pkWin = GetWin(GameWinSlot::SystemWin);
    if (!pkWin) {
        return;
    }
    pkWin->AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    if (WinShown(pkWin)) {
        WinClose(pkWin);
    } else {
        WinOpen(pkWin);
    }
}

void GameFrameWork::ShowMarketSearchWin() {
    RkWin* pkWin = GetWin(GameWinSlot::MarketSearchWin);
    if (!pkWin) {
        return;
    }
    if (WinShown(pkWin)) {
        ShowSystemMessage(TextData3::GetText(kMarketShownText3));
    } else if (!g_pkMainChar || g_pkMainChar->GetHP() <= 0) {
        ShowSystemMessage(TextData3::GetText(kMarketDeadText3));
    } else {
        WinOpen(pkWin);
        // Opening the search lists what the zone offers.
        SendMarketSearch19(0, 1, 1);
    }
}

// ---- NPC windows ---------------------------------------------------------------------------

void GameFrameWork::CloseNpcTradeWin(GameWinSlot eSlot) {
    RkWin* pkWin = GetWin(eSlot);
    if (!pkWin) {
        return;
    }
    SendNpcMenuClose();
    WinClose(pkWin);
    SetInventoryMode(kModeNormal);
}

// An NPC's trade window opens with the inventory beside it; clicks on items then trade.
void GameFrameWork::OpenNpcTradeWin(GameWinSlot eSlot) {
    RkWin* pkWin = GetWin(eSlot);
    if (!pkWin) {
        return;
    }
    OpenWithInventory(pkWin);
    SetInventoryMode(kModeNpcTrade);
}

void GameFrameWork::OpenWithInventory(RkWin* pkWin) {
    if (!WinShown(GetWin(GameWinSlot::InventoryWin))) {
        OpenInventoryWin();
    }
    if (!WinShown(pkWin)) {
        // A shop and the storage both stand in the middle: the later one opens beside.
        StepAsideFromOpenDialogs(pkWin);
        WinOpen(pkWin);
    }
}

void GameFrameWork::OpenNPCSkillWin() {
    OpenNpcTradeWin(GameWinSlot::NPCSkillWin);
    // Its list is the own class's skills.
    if (INpcSkillView* pkSkills = GetView<INpcSkillView>(GameWinSlot::NPCSkillWin)) {
        pkSkills->Refresh();
    }
}

void GameFrameWork::CloseNPCSkillWin() {
    CloseNpcTradeWin(GameWinSlot::NPCSkillWin);
}

void GameFrameWork::OpenNPCSoulWin() {
    OpenNpcTradeWin(GameWinSlot::NPCSoulWin);
}

void GameFrameWork::CloseNPCSoulWin() {
    CloseNpcTradeWin(GameWinSlot::NPCSoulWin);
}

void GameFrameWork::CloseItemShopWin(bool bTell) {
    RkWin* pkWin = GetWin(GameWinSlot::ItemShopWin);
    if (!pkWin) {
        return;
    }
    if (bTell) {
        SendNpcMenuClose();
    }
    WinClose(pkWin);
    SetInventoryMode(kModeNormal);
}

void GameFrameWork::OpenItemShopPage() {
    RkWin* pkWin = GetWin(GameWinSlot::ItemShopWin);
    if (!pkWin) {
        return;
    }
    // The shop excludes the upgrade, mover upgrade and mix windows (a running upgrade
    // keeps its window and says so).
    CloseItemUpgradeWin(false);
    CloseMoverUpgradeWin(false);
    WinClose(GetWin(GameWinSlot::ItemMixWin));
    SetInventoryMode(kModeNormal);
    OpenWithInventory(pkWin);
    SetInventoryMode(kModeNpcTrade);
    if (IItemShopView* pkShop = GetView<IItemShopView>(GameWinSlot::ItemShopWin)) {
        pkShop->Reset();
    }
}

void GameFrameWork::OpenStorageWin(std::int32_t iPage) {
    RkWin* pkWin = GetWin(GameWinSlot::StorageWin);
    if (!pkWin) {
        return;
    }
    if (IStorageView* pkStorage = GetView<IStorageView>(GameWinSlot::StorageWin)) {
        pkStorage->OnStorageData(iPage);
    }
    if (!WinShown(pkWin)) {
        SetInventoryMode(kModeStorage);
    }
    OpenWithInventory(pkWin);
}

void GameFrameWork::CloseStorageWin() {
    RkWin* pkWin = GetWin(GameWinSlot::StorageWin);
    if (!pkWin) {
        return;
    }
    // Only a storage opened by talking to an NPC (kind 0) has a conversation to end.
    if (m_ucStorageKind == 0) {
        SendNpcMenuClose();
    }
    SendZoneMessage(12, 77, nullptr, 0);
    WinClose(pkWin);
    SetInventoryMode(kModeNormal);
}

void GameFrameWork::OpenNPCItemWin(std::uint16_t usHandle) {
    RkWin* pkWin = GetWin(GameWinSlot::NPCItemWin);
    if (!pkWin) {
        return;
    }
    const CharacterManager* pkManager = CharacterManager::GetInstance();
    const Char* pkNpc = pkManager ? pkManager->FindByHandle(usHandle) : nullptr;
    const MobInfo* pkMob = pkNpc ? pkNpc->GetMobInfo() : nullptr;
    const MobViewInfo* pkView = pkNpc ? pkNpc->GetMobViewInfo() : nullptr;
    const bool bTournament = pkMob && *pkMob && pkMob->GetType() == kTournamentStorageRole;
    if (bTournament) {
        OpenGTStorageWin();
    } else if (!WinShown(GetWin(GameWinSlot::InventoryWin))) {
        OpenInventoryWin();
    }
    // An open window keeps its shop kind, tab and page.
    if (WinShown(pkWin)) {
        return;
    }
    if (INpcItemView* pkShop = ViewOf<INpcItemView>(pkWin); pkShop && pkView && *pkView) {
        pkShop->SetShopKind(static_cast<std::int32_t>(pkView->GetViewKind()));
    }
    WinOpen(pkWin);
    if (!bTournament) {
        SetInventoryMode(kModeNpcTrade);
    }
}

void GameFrameWork::CloseNPCItemWin() {
    RkWin* pkWin = GetWin(GameWinSlot::NPCItemWin);
    if (!pkWin) {
        return;
    }
    SendNpcMenuClose();
    WinClose(pkWin);
    // Both tab groups (the title shop's and the general shop's) are hidden.
    if (INpcItemView* pkShop = ViewOf<INpcItemView>(pkWin)) {
        pkShop->ShowTabGroup(0, false);
        pkShop->ShowTabGroup(1, false);
    }
    SetInventoryMode(kModeNormal);
}

// ---- the windows of the guild and academy tasks --------------------------------------------

RkWin* GameFrameWork::GetTaskWin(TaskWin eWin) const {
    const auto& kTaskWin = GetGameServices().m_kTaskWin;
    return kTaskWin ? kTaskWin(eWin) : nullptr;
}

void GameFrameWork::OpenGTStorageWin() {
    RkWin* pkWin = GetTaskWin(TaskWin::TournamentStorage);
    if (!pkWin) {
        return;
    }
    SetInventoryMode(kModeGuildStorage);
    if (!WinShown(GetWin(GameWinSlot::InventoryWin))) {
        OpenInventoryWin();
    }
    if (auto* pkStorage = ViewOf<IGuildTournamentStorageView>(pkWin)) {
        pkStorage->RefreshItems();
    }
    WinOpen(pkWin);
}

void GameFrameWork::CloseGTStorageWin() {
    if (RkWin* pkWin = GetTaskWin(TaskWin::TournamentStorage)) {
        WinClose(pkWin);
        SetInventoryMode(kModeNormal);
    }
}

void GameFrameWork::OpenAcademyStorageWin() {
    RkWin* pkWin = GetTaskWin(TaskWin::AcademyStorage);
    if (!pkWin || WinShown(pkWin)) {
        return;
    }
    SetInventoryMode(kModeAcademyStorage);
    OpenWithInventory(pkWin);
}

void GameFrameWork::CloseAcademyStorageWin() {
    if (RkWin* pkWin = GetTaskWin(TaskWin::AcademyStorage)) {
        WinClose(pkWin);
        SetInventoryMode(kModeNormal);
    }
}

// The upgrade, mover upgrade and mix windows exclude the item shop: opening one closes it.
void GameFrameWork::OpenBesideShop(GameWinSlot eSlot) {
    RkWin* pkWin = GetWin(eSlot);
    if (!pkWin) {
        return;
    }
    WinClose(GetWin(GameWinSlot::ItemShopWin));
    SetInventoryMode(kModeNormal);
    if (IItemWorkView* pkWork = ViewOf<IItemWorkView>(pkWin)) {
        pkWork->Reset();
    }
    WinOpen(pkWin);
}

// Refused with the busy text while the window's work runs; else closed, and 8/11 when the
// client ends the conversation.
bool GameFrameWork::CloseBesideShop(GameWinSlot eSlot, bool bBusy, const char* pcBusyText, bool bTell) {
    RkWin* pkWin = GetWin(eSlot);
    if (!pkWin) {
        return false;
    }
    if (bBusy) {
        ShowSystemMessage(pcBusyText);
        return false;
    }
    WinClose(pkWin);
    SetInventoryMode(kModeNormal);
    if (bTell) {
        SendNpcMenuClose();
    }
    return true;
}

void GameFrameWork::OpenItemUpgradeWin() {
    if (GetWin(GameWinSlot::ItemUpgradeWin)) {
        GetQuestUiTriggers().Fire(QuestUiTriggers::kUpgradeKind);
    }
    OpenBesideShop(GameWinSlot::ItemUpgradeWin);
}

bool GameFrameWork::CloseItemUpgradeWin(bool bTell) {
    if (!CloseBesideShop(GameWinSlot::ItemUpgradeWin, m_bUpgradeRunning, TextData::GetText(kUpgradeRunningText),
                         bTell)) {
        return false;
    }
    WinClose(GetWin(GameWinSlot::ItemUpgradeMsgWin));
    return true;
}

void GameFrameWork::OpenMoverUpgradeWin() {
    OpenBesideShop(GameWinSlot::MoverUpgradeWin);
}

bool GameFrameWork::CloseMoverUpgradeWin(bool bTell) {
    return CloseBesideShop(GameWinSlot::MoverUpgradeWin, m_bMoverUpgradeRunning,
                           TextData3::GetText(kMoverUpgradeRunningText3), bTell);
}

void GameFrameWork::OpenItemMixWin() {
    OpenBesideShop(GameWinSlot::ItemMixWin);
}

void GameFrameWork::CloseItemMixWin(bool bTell) {
    CloseBesideShop(GameWinSlot::ItemMixWin, false, nullptr, bTell);
}

void GameFrameWork::CloseClassChangeWin() {
    if (RkWin* pkWin = GetWin(GameWinSlot::ClassChangeWin)) {
        SendNpcMenuClose();
        WinClose(pkWin);
    }
}

// ---- gem windows ---------------------------------------------------------------------------

void GameFrameWork::CloseEnchantGemWins(bool bGem, bool bDelete) {
    for (std::size_t i = 0; i < kGemWinCount; ++i) {
        if (bGem) {
            WinClose(GetWin(GameWinSlot::EnchantGemWin, i));
        }
        if (bDelete) {
            WinClose(GetWin(GameWinSlot::EnchantGemDeleteWin, i));
        }
    }
}

bool GameFrameWork::OpenEnchantGemWin(const std::uint8_t* pucRecord, std::size_t uiSize, std::int32_t iMode) {
    CloseEnchantGemWins(true, true);
    if (!pucRecord || uiSize <= kGemBaseAt || (iMode != 0 && iMode != 1)) {
        return false;
    }
    const std::int32_t iIndex = pucRecord[kGemSlotAt] - pucRecord[kGemBaseAt];
    if (iIndex < 0 || iIndex >= static_cast<std::int32_t>(kGemWinCount)) {
        return false;
    }
    const GameWinSlot eSlot = iMode == 0 ? GameWinSlot::EnchantGemWin : GameWinSlot::EnchantGemDeleteWin;
    RkWin* pkWin = GetWin(eSlot, static_cast<std::size_t>(iIndex));
    if (!pkWin) {
        return false;
    }
    WinOpen(pkWin);
    if (IEnchantGemView* pkGems = ViewOf<IEnchantGemView>(pkWin)) {
        pkGems->TakeRecord(pucRecord, uiSize);
    }
    return true;
}

// ---- the player's store --------------------------------------------------------------------

void GameFrameWork::OpenPrivateStore(std::uint8_t ucMode) {
    RkWin* pkWin = GetWin(GameWinSlot::PrivateStoreWin);
    if (!pkWin) {
        return;
    }
    if (g_pkMainChar && g_pkMainChar->IsMetamorphosed()) {
        return;
    }
    // The store excludes the NPC trade windows; each of them ends its conversation.
    for (GameWinSlot eSlot : {GameWinSlot::NPCSoulWin, GameWinSlot::NPCSkillWin, GameWinSlot::ItemShopWin}) {
        if (WinShown(GetWin(eSlot))) {
            CloseNpcTradeWin(eSlot);
        }
    }
    if (WinShown(GetWin(GameWinSlot::NPCItemWin))) {
        CloseNPCItemWin();
    }
    if (!WinShown(GetWin(GameWinSlot::InventoryWin))) {
        OpenInventoryWin();
    }
    WinOpen(pkWin);
    pkWin->SetPos(kStoreWinX, pkWin->GetY());
    m_kPrivateStore.ClearSlots();
    m_kPrivateStore.SetOpen(false);
    m_kPrivateStore.SetMode(ucMode);
    m_ucStoreKind = ucMode == PrivateStore::OwnSell ? 1 : 0;
    if (IPrivateStoreView* pkStore = ViewOf<IPrivateStoreView>(pkWin)) {
        pkStore->Redraw();
    }
}

void GameFrameWork::OpenPrivateStoreSell() {
    OpenPrivateStore(PrivateStore::OwnSell);
}

void GameFrameWork::OpenPrivateStoreBuy() {
    OpenPrivateStore(PrivateStore::OwnBuy);
}

// ---- the Escape key ------------------------------------------------------------------------

// The front-most closable window's own rule (a plain close for the windows without one).
void GameFrameWork::CloseEscapeWin(RkWin* pkWin) {
    using enum GameWinSlot;
    const auto is = [this, pkWin](GameWinSlot eSlot) { return GetWin(eSlot) == pkWin; };
    if (is(NpcDialogWin)) {
        if (INpcDialogView* pkDialog = ViewOf<INpcDialogView>(pkWin)) {
            pkDialog->CloseDialog();
        }
        WinClose(pkWin);
    } else if (is(ItemShopWin)) {
        CloseItemShopWin(true);
    } else if (is(NPCItemWin)) {
        CloseNPCItemWin();
    } else if (is(NPCSkillWin)) {
        CloseNPCSkillWin();
    } else if (is(NPCSoulWin)) {
        CloseNPCSoulWin();
    } else if (is(StorageWin)) {
        CloseStorageWin();
    } else if (is(ItemUpgradeWin)) {
        CloseItemUpgradeWin(true);
    } else if (is(MoverUpgradeWin)) {
        CloseMoverUpgradeWin(true);
    } else if (is(ItemMixWin)) {
        CloseItemMixWin(true);
    } else if (is(ClassChangeWin)) {
        CloseClassChangeWin();
    } else if (is(WingStoneWin)) {
        CloseWingStoneWin();
    } else if (is(ShopWin)) {
        ToggleShopWin();
    } else if (is(ServerMenuWin)) {
        // The menu's question is answered: cancelled, with the menu's own cancel value.
        if (auto* pkMenu = ViewOf<IServerMenuView>(pkWin)) {
            pkMenu->AnswerCancel();
        } else {
            SendServerMenuAnswer(kServerMenuCancel);
            WinClose(pkWin);
        }
    } else if (is(HelpWin)) {
        CloseHelpWin();
    } else if (is(MHJoinWin)) {
        ResetMHJoinWin();
    } else if (is(RandomOptionWin)) {
        // Its own cancel: refused while a roll waits for the player's answer.
        if (const auto* pkOption = ViewOf<IRandomOptionView>(pkWin); pkOption && pkOption->IsCloseRefused()) {
            ShowSystemMessage(TextData3::GetText(kOptionRollRunningText3));
        } else {
            WinClose(pkWin);
        }
    } else if (CloseTaskEscapeWin(pkWin)) {
        return;
    } else if (IsCardWin(pkWin)) {
        // A card in the middle of its roll or reveal stays (the busy test says so).
        if (!AreCardWinsBusy()) {
            ResetCardWin(pkWin);
        }
    } else {
        WinClose(pkWin);
    }
}

bool GameFrameWork::CloseTaskEscapeWin(RkWin* pkWin) {
    if (pkWin == GetTaskWin(TaskWin::GuildNpcMenu)) {
        // The menu forgets a pending question; closing it ends the conversation (8/11).
        if (auto* pkMenu = ViewOf<IGuildNpcMenuView>(pkWin)) {
            pkMenu->Reset();
        }
        WinClose(pkWin);
    } else if (pkWin == GetTaskWin(TaskWin::TournamentSkill)) {
        // The team skills fold back into their small form.
        WinClose(pkWin);
        WinOpen(GetTaskWin(TaskWin::TournamentMiniSkill));
    } else if (pkWin == GetTaskWin(TaskWin::TournamentStorage)) {
        CloseGTStorageWin();
    } else if (pkWin == GetTaskWin(TaskWin::AcademyStorage)) {
        CloseAcademyStorageWin();
    } else {
        return false;
    }
    return true;
}

bool GameFrameWork::IsCardWin(const RkWin* pkWin) const {
    for (std::size_t i = 0; pkWin && i < GameWinSlotSize(GameWinSlot::CollectCardWin); ++i) {
        if (GetWin(GameWinSlot::CollectCardWin, i) == pkWin) {
            return true;
        }
    }
    return false;
}

// An item pick of the repair window or the inventory ends first.
bool GameFrameWork::CancelEscapePick() {
    if (IItemRepairView* pkRepair = GetView<IItemRepairView>(GameWinSlot::ItemRepairWin);
        pkRepair && pkRepair->GetPickMode() == kPicking) {
        pkRepair->CancelPick();
        return true;
    }
    IInventoryView* pkInventory = GetInventoryView();
    if (pkInventory && pkInventory->GetItemUsePick() == kPicking) {
        pkInventory->CancelItemUse(false);
        return true;
    }
    if (pkInventory && pkInventory->GetItemSelectPick() == kPicking) {
        pkInventory->CancelItemSelect();
        return true;
    }
    return false;
}

// In the mini house: a held or picked object is let go; while editing, the repair window
// closes and the questions it may have asked are cancelled.
bool GameFrameWork::CancelMiniHouseEscape() {
    if (FieldScene::Instance().GetMiniHouse().IsSelectionPending()) {
        ClearMiniHouseSelection();
        return true;
    }
    if (!RequestFrame::IsInMiniHouse() || GetMiniHouseState() != kMiniHouseEditing ||
        !GetWin(GameWinSlot::MHRepairObjWin)) {
        return false;
    }
    ShowMHRepairObjWin(false, false);
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        for (RkWin* pkWin : pkManager->GetOpenWindows()) {
            if (!pkManager->IsOpen(pkWin) || !pkWin->GetName() ||
                !std::string_view(pkWin->GetName()).starts_with(kMsgBoxPrefix)) {
                continue;
            }
            // A box answers as its Escape does; any other such window just closes.
            auto* pkBox = dynamic_cast<MsgBox*>(pkWin);
            if (pkBox && pkBox->GetStyle() == 1) {
                pkBox->PressButton1();
            } else if (pkBox && pkBox->GetStyle() >= 2 && pkBox->GetStyle() <= 6) {
                pkBox->PressButton4();
            } else {
                pkManager->Close(pkWin);
            }
        }
    }
    return true;
}

void GameFrameWork::OnEscape() {
    if (GetInventoryMode() == kModeToolItem) {
        // The tool waits no longer for its target.
        QueueMessage(kToolItemEndMessage, 0, 0);
        SetToolCell(-1);
        return;
    }
    if (CancelEscapePick()) {
        return;
    }
    if (m_iSkillCastState == 3 || m_iSkillCastState == 1) {
        ResetGroundSkillState();
        return;
    }
    if (CancelMiniHouseEscape()) {
        return;
    }
    RkWinMgr* pkManager = RkWinMgr::GetInstance();
    RkWin* pkFront = nullptr;
    if (pkManager) {
        // The open windows come back to front: the last closable one is the front-most.
        for (RkWin* pkWin : pkManager->GetOpenWindows()) {
            if (m_kEscCloseWins.count(pkWin) && pkWin->IsShown()) {
                pkFront = pkWin;
            }
        }
    }
    if (pkFront && m_bEscapeArmed) {
        CloseEscapeWin(pkFront);
        return;
    }
    if (!ClearTarget() && m_bEscapeArmed) {
        ToggleSystemWin();
    }
}

bool GameFrameWork::HandleItemWinMessage(std::int32_t iKind) {
    switch (iKind) {
    case 12:
        ToggleCharInfoWin();
        return true;
    case 13:
        ToggleInventoryWin();
        return true;
    case 21:
        ToggleSystemWin();
        return true;
    case 28:
        // The key map's Escape (on release): only for a press no window has taken.
        if (m_bEscapeToGame) {
            m_bEscapeToGame = false;
            OnEscape();
        }
        return true;
    case 105:
        ToggleCharInfoWinKey();
        return true;
    case 106:
        ToggleInventoryWinKey();
        return true;
    default:
        return false;
    }
}

IInventoryView* GameFrameWork::GetInventoryView() const {
    return GetView<IInventoryView>(GameWinSlot::InventoryWin);
}

void GameFrameWork::RefreshChargedItemList() const {
    if (auto* pkList = GetView<IChargedItemListView>(GameWinSlot::ChargedItemListWin)) {
        pkList->RefreshPage();
    }
}

void GameFrameWork::SetGemTipItem(Item* pkItem) const {
    if (auto* pkTip = GetView<IEnchantGemToolTipView>(GameWinSlot::EnchantGemToolTipWin)) {
        pkTip->SetGemTipItem(pkItem);
    }
}

void GameFrameWork::RedrawPrivateStoreWin() const {
    if (auto* pkStore = GetView<IPrivateStoreView>(GameWinSlot::PrivateStoreWin)) {
        pkStore->Redraw();
    }
}
