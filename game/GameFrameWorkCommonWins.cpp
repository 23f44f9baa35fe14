// The window operations of the common windows: the character, skill, action and quest
// windows, help and the item-mall browser, the kingdom quest, wing stone, collection,
// card and attendance windows, the menus shown on demand, and the quick-slot item uses.
// Each does nothing without its window. The four card windows hold at most four cards and
// never the same card twice.

#include "game/GameFrameWork.h"

#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "data/AccountCharData.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "data/SkillCooldown.h"
#include "data/SmallIdTables.h"
#include "data/TextData.h"
#include "effects/EffectMgr.h"
#include "game/GameLookups.h"
#include "game/CharacterWinViews.h"
#include "game/ItemWinViews.h"
#include "game/QuestUiTriggers.h"
#include "game/QuestWinViews.h"
#include "script/Tutorial.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"
#include "world/FieldScene.h"

namespace {

constexpr std::int32_t kActionGuideStep = 116;
constexpr std::int32_t kQuestNewsPage = 2;
constexpr std::int32_t kQuestFirstPage = 1;
constexpr std::int32_t kQuestTutorialPage = 2;
// The tutorial's opening: the quests level 1 opens, and the guide NPC's dialogue page
// (no quest behind it).
constexpr std::uint8_t kTutorialNewsLevel = 1;
constexpr std::uint32_t kTutorialDialogNpc = 111;
constexpr std::uint32_t kTutorialDialog = 110;
constexpr std::int32_t kTutorialNoQuest = 0xFFFF;
constexpr std::int32_t kNoPendingDay = -1;
constexpr std::uint32_t kCardShownText2 = 0xB443281E;
constexpr std::uint32_t kCardsInUseText2 = 0xC6F2DFC5;
constexpr std::uint32_t kActionCoolingText = 0x85F7D6D1; // TextData
constexpr std::uint32_t kTradeDepartment = 19;
constexpr std::uint32_t kTradeProposeCancel = 7;
constexpr std::uint32_t kCharDepartment = 4;
constexpr std::uint32_t kAttendRewardReq = 241;
// The claim of a day's reward (4/241's first byte).
constexpr std::uint8_t kAttendClaimKind = 27;
// The action-effect row names the key of its description and of its item action; the
// description's third byte allows the action on a worn item.
constexpr std::size_t kActionKeyAt = 2;
// Counted in the description row, not in the action-effect row that kActionKeyAt indexes. The two
// offsets are equal but independent, so changing one must not change the other.
constexpr std::size_t kActionAllowedAt = 2;

// Looks for this very item object, comparing pointers and not item ids, so a second item of the
// same kind does not match. A null item ends the loop before its first step and gives -1.
std::int32_t EquipSlotOf(const Item* pkItem) {
    const ItemContainer& kItems = ItemContainer::Instance();
    for (std::uint32_t i = 0; pkItem && i < ItemContainer::kEquipSlots; ++i) {
        if (kItems.GetEquipItem(i) == pkItem) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

// The bag counterpart of EquipSlotOf, with the same rules: identity by pointer, and -1 for null or
// for an item that is not in the bag.
std::int32_t BagSlotOf(const Item* pkItem) {
    const ItemContainer& kItems = ItemContainer::Instance();
    for (std::uint32_t i = 0; pkItem && i < ItemContainer::kBagSlots; ++i) {
        if (kItems.GetBagItem(i) == pkItem) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

} // namespace

// ---- plain shows, closes and toggles ------------------------------------------------------

void GameFrameWork::ToggleShown(GameWinSlot eSlot, std::size_t uiIndex) {
    if (RkWin* pkWin = GetWin(eSlot, uiIndex)) {
        ToggleOnScreen(pkWin);
    }
}

// Open on true, close on false; `bOnlyWhenNeeded` leaves a window already so alone.
void GameFrameWork::ShowOrClose(GameWinSlot eSlot, bool bShow, bool bOnlyWhenNeeded) {
    RkWin* pkWin = GetWin(eSlot);
    // With bOnlyWhenNeeded, a request to show a window already on screen ends here, and so does
    // one to close a window that is off it. Without the flag the show or close is carried out
    // again.
    if (!pkWin || (bOnlyWhenNeeded && IsOnScreen(pkWin) == bShow)) {
        return;
    }
    if (bShow) {
        ShowOnScreen(pkWin);
    } else {
        CloseOnScreen(pkWin);
    }
}

void GameFrameWork::CloseCharInfoWin() {
    CloseOnScreen(GetWin(GameWinSlot::CharInfoWin));
}

void GameFrameWork::RefreshInventoryWin() {
    if (IInventoryView* pkInventory = GetInventoryView()) {
        pkInventory->Refresh(0);
    }
}

void GameFrameWork::DimInventory(bool bDim) {
    if (IInventoryView* pkInventory = GetInventoryView()) {
        bDim ? pkInventory->DimAllSlots() : pkInventory->UndimAllSlots();
    }
}

void GameFrameWork::SelectInventorySlot(std::int32_t iIndex) {
    if (IInventoryView* pkInventory = GetInventoryView()) {
        // The index is passed on unchecked, so its valid range is up to the inventory view.
        pkInventory->SetEffectSlot(iIndex);
    }
}

void GameFrameWork::ToggleSkillWin() {
    RkWin* pkWin = GetWin(GameWinSlot::SkillWin);
    if (!pkWin) {
        return;
    }
    if (IsOnScreen(pkWin)) {
        CloseOnScreen(pkWin);
        return;
    }
    // The list is rebuilt just before the window appears, and not on closing, so it opens with
    // current skills. A window without the skill view is still shown.
    if (ISkillView* pkSkills = ViewOf<ISkillView>(pkWin)) {
        pkSkills->RefreshSkillList();
    }
    ShowOnScreen(pkWin);
    // Set on opening whether or not the tutorial is enabled, unlike the quest window's flag in
    // ShowQuestPage.
    Tutorial::GetInstance()->m_bSkillWinOpened = true;
}

void GameFrameWork::ToggleSkillWinKey() {
    // The key does nothing while an edit field has the focus, so typing its letter does not toggle
    // the window. Callers that are not keys use ToggleSkillWin directly.
    if (!EditHasFocus()) {
        ToggleSkillWin();
    }
}

void GameFrameWork::ShowHelpWin() {
    ShowOnScreen(GetWin(GameWinSlot::HelpWin));
}

void GameFrameWork::CloseHelpWin() {
    CloseOnScreen(GetWin(GameWinSlot::HelpWin));
}

void GameFrameWork::ShowShopWin() {
    ShowOnScreen(GetWin(GameWinSlot::ShopWin));
}

void GameFrameWork::CloseShopWin() {
    CloseOnScreen(GetWin(GameWinSlot::ShopWin));
}

void GameFrameWork::ToggleShopWin() {
    RkWin* pkWin = GetWin(GameWinSlot::ShopWin);
    if (!pkWin) {
        return;
    }
    if (IsOnScreen(pkWin)) {
        // The page window of the browser lives outside the window tree: it goes first.
        if (IShopView* pkShop = GetView<IShopView>(GameWinSlot::ShopWin)) {
            pkShop->DestroyBrowser();
        }
        CloseOnScreen(pkWin);
    } else {
        ShowOnScreen(pkWin);
    }
}

void GameFrameWork::ToggleItemMallMenuWin() {
    ToggleShown(GameWinSlot::ItemMallMenuWin);
}

void GameFrameWork::ToggleChargedItemListWin() {
    ToggleShown(GameWinSlot::ChargedItemListWin);
}

void GameFrameWork::ToggleKQuestTimeWin() {
    ToggleShown(GameWinSlot::KQuestTimeWin);
}

void GameFrameWork::ShowActionWin() {
    ShowOnScreen(GetWin(GameWinSlot::ActionWin));
}

void GameFrameWork::CloseActionWin() {
    CloseOnScreen(GetWin(GameWinSlot::ActionWin));
}

void GameFrameWork::ToggleActionWin() {
    // ToggleShown would cope with a missing window, but the guide step below must not appear
    // without one, hence this separate test.
    if (!GetWin(GameWinSlot::ActionWin)) {
        return;
    }
    ToggleShown(GameWinSlot::ActionWin);
    // The guide step is asked for after closing as well as after opening.
    ShowPlayGuideStep(kActionGuideStep);
}

void GameFrameWork::ToggleActionWinKey() {
    if (!EditHasFocus()) {
        ToggleActionWin();
    }
}

void GameFrameWork::ShowReviveMenuWin(bool bShow) {
    // Passing false makes a repeated request go through ShowOnScreen or CloseOnScreen again, even
    // if the window is already in that state.
    ShowOrClose(GameWinSlot::ReviveMenuWin, bShow, false);
}

void GameFrameWork::ShowRebirthMenuWin(bool bShow) {
    ShowOrClose(GameWinSlot::RebirthMenuWin, bShow, false);
}

void GameFrameWork::ShowKQScoreWin(bool bShow) {
    // Passing true makes a repeated request with the same value do nothing, so this can be called
    // again and again with the current state.
    ShowOrClose(GameWinSlot::KQScoreWin, bShow, true);
}

void GameFrameWork::ShowKDTeamScoreWin(bool bShow) {
    ShowOrClose(GameWinSlot::KDTeamScoreWin, bShow, true);
}

void GameFrameWork::ShowGuildEmblemWin(bool bShow) {
    ShowOrClose(GameWinSlot::GuildEmblemWin, bShow, true);
}

void GameFrameWork::OpenWeaponTitleWin() {
    if (RkWin* pkWin = GetWin(GameWinSlot::WeaponTitleWin)) {
        // The quest trigger fires before the window is shown, and not at all when the window does
        // not exist.
        GetQuestUiTriggers().Fire(QuestUiTriggers::kFrameworkWinKind);
        ShowOnScreen(pkWin);
    }
}

void GameFrameWork::CloseWeaponTitleWin() {
    CloseOnScreen(GetWin(GameWinSlot::WeaponTitleWin));
}

void GameFrameWork::CancelTradeProposal() {
    SendZoneMessage(kTradeDepartment, kTradeProposeCancel, nullptr, 0);
}

// ---- quests ------------------------------------------------------------------------------

void GameFrameWork::ShowQuestNewsWin() {
    if (GetWin(GameWinSlot::QuestNewsWin)) {
        // Marks the news as announced whichever way the window was opened. From then on
        // UpdateQuestNews waits for a quest change instead of recomputing on each call.
        m_bQuestNewsAnnounced = true;
        if (auto* pkNews = GetView<IQuestNewsView>(GameWinSlot::QuestNewsWin)) {
            // The page is chosen before the window is shown, so it does not come up on an old page
            // first.
            pkNews->SelectPage(kQuestNewsPage);
        }
        ShowOnScreen(GetWin(GameWinSlot::QuestNewsWin));
    }
}

void GameFrameWork::StartTutorialHints() {
    // Does nothing if the tutorial is already enabled or the player has the play guide option
    // switched off.
    if (Tutorial::GetInstance()->m_bEnabled || !m_bPlayGuideOption) {
        return;
    }
    IQuestNewsView* pkNews = GetView<IQuestNewsView>(GameWinSlot::QuestNewsWin);
    // The recompute comes before the character test, so the news is worked out for level 1 even
    // without a main character. The pigeon needs both a true result and a character to be attached
    // to.
    if (pkNews && pkNews->RecomputeForLevel(kTutorialNewsLevel) && g_pkMainChar) {
        if (EffectMgr* pkEffects = EffectMgr::GetInstance()) {
            pkEffects->AddQuestPigeonEffect(g_pkMainChar, g_fAppTime);
        }
    }
    // Shown whether or not the pigeon was added, unlike BringQuestNews, where the window is the
    // fallback.
    ShowQuestNewsWin();
    if (IQuestBookView* pkBook = GetView<IQuestBookView>(GameWinSlot::CQuestWin2)) {
        pkBook->ShowTab(kQuestFirstPage);
    }
    if (INpcDialogView* pkDialog = GetView<INpcDialogView>(GameWinSlot::NpcDialogWin)) {
        // The dialogue is filled before its slot is opened. Since this page has no quest behind
        // it, 0xFFFF is passed in the place of the quest id.
        pkDialog->OpenQuestDialog(kTutorialDialogNpc, kTutorialDialog, kTutorialNoQuest, 0, true);
        OpenSlot(GameWinSlot::NpcDialogWin);
    }
}

void GameFrameWork::BringQuestNews() {
    EffectMgr* pkEffects = EffectMgr::GetInstance();
    // The pigeon is tried first. The news window opens here just when there is no character, no
    // effect manager or no pigeon could be added; after a successful add this method opens
    // nothing.
    if (!g_pkMainChar || !pkEffects || !pkEffects->AddQuestPigeonEffect(g_pkMainChar, g_fAppTime)) {
        ShowQuestNewsWin();
    }
}

void GameFrameWork::UpdateQuestNews() {
    const bool bChanged = m_bQuestChanged;
    // The change flag is taken and cleared before any early return, so one change causes one
    // recompute at most, however often this is called afterwards.
    m_bQuestChanged = false;
    // Until the first announcement the news is recomputed on each call. Once it has been made,
    // calls without a quest change stop here, which keeps a repeated call cheap.
    if (!bChanged && m_bQuestNewsAnnounced) {
        return;
    }
    IQuestNewsView* pkNews = GetView<IQuestNewsView>(GameWinSlot::QuestNewsWin);
    if (!pkNews || !pkNews->RecomputeForLevel(AccountCharData::Instance().GetLevel())) {
        return;
    }
    // The first news of a session of this object opens the window directly; later news goes
    // through BringQuestNews, which prefers the pigeon.
    if (m_bQuestNewsAnnounced) {
        BringQuestNews();
        return;
    }
    m_bQuestNewsAnnounced = true;
    ShowQuestNewsWin();
}

void GameFrameWork::CloseQuestNewsWin() {
    CloseOnScreen(GetWin(GameWinSlot::QuestNewsWin));
}

// The quest list on the page (and the quest); while the tutorial runs it shows its own
// page and the tutorial learns the list was opened.
void GameFrameWork::ShowQuestPage(std::int32_t iPage, const std::int32_t* piQuest) {
    RkWin* pkWin = GetWin(GameWinSlot::CQuestWin2);
    if (!pkWin) {
        return;
    }
    Tutorial* pkTutorial = Tutorial::GetInstance();
    IQuestBookView* pkBook = GetView<IQuestBookView>(GameWinSlot::CQuestWin2);
    if (pkBook) {
        // While the tutorial is enabled the caller's page is ignored: OpenQuestWinAt with page 1
        // still shows page 2.
        pkBook->ShowTab(pkTutorial->m_bEnabled ? kQuestTutorialPage : iPage);
    }
    // A null pointer means that no quest is to be selected. The selection follows ShowTab, so it
    // is made on the page that has just been chosen.
    if (piQuest) {
        if (pkBook) {
            pkBook->SelectQuest(*piQuest);
        }
    }
    ShowOnScreen(pkWin);
    if (pkTutorial->m_bEnabled) {
        pkTutorial->m_bQuestWinOpened = true;
    }
}

void GameFrameWork::OpenQuestWin(bool bSelect, std::int32_t iPage) {
    // Without bSelect the page argument is ignored and page 1 is asked for. So (false, 2) asks for
    // page 1 and (true, 2) for page 2.
    ShowQuestPage(bSelect ? iPage : kQuestFirstPage, nullptr);
}

void GameFrameWork::OpenQuestWinAt(std::int32_t iQuest, std::int32_t iPage) {
    // The address of the parameter is enough, because ShowQuestPage reads the quest during the
    // call and does not keep the pointer.
    ShowQuestPage(iPage, &iQuest);
}

void GameFrameWork::ToggleQuestWin() {
    RkWin* pkWin = GetWin(GameWinSlot::CQuestWin2);
    if (IsOnScreen(pkWin)) {
        CloseOnScreen(pkWin);
    } else {
        // Opening goes through OpenQuestWin and not straight to ShowOnScreen, so that the tutorial
        // page and the tutorial's flag are handled there.
        OpenQuestWin(false, kQuestFirstPage);
    }
}

void GameFrameWork::CloseQuestWin() {
    CloseOnScreen(GetWin(GameWinSlot::CQuestWin2));
}

void GameFrameWork::OpenKingdomQuestWin() {
    RkWin* pkWin = GetWin(GameWinSlot::KingdomQuestWin);
    if (!pkWin) {
        return;
    }
    ShowOnScreen(pkWin);
    // Both member lists are refreshed from what is already known, and then SendKQ27 is called.
    // Without the kingdom quest window none of this happens.
    RefreshKQMemberList(GameWinSlot::KingdomQuestPlayerList);
    RefreshKQMemberList(GameWinSlot::KingdomQuestTeamList);
    SendKQ27();
}

void GameFrameWork::CloseKingdomQuestWin() {
    CloseOnScreen(GetWin(GameWinSlot::KingdomQuestWin));
}

// ---- wing stones ---------------------------------------------------------------------------

void GameFrameWork::ShowWingStoneMapWin() {
    ShowOnScreen(GetWin(GameWinSlot::WingStoneMapWin));
}

void GameFrameWork::CloseWingStoneMapWin() {
    if (RkWin* pkWin = GetWin(GameWinSlot::WingStoneMapWin); IsOnScreen(pkWin)) {
        CloseOnScreen(pkWin);
    }
}

void GameFrameWork::CloseWingStoneWin() {
    if (RkWin* pkWin = GetWin(GameWinSlot::WingStoneWin)) {
        if (auto* pkWingStone = GetView<IWingStoneView>(GameWinSlot::WingStoneWin)) {
            // The view is reset before the window closes, and also when the window was not on
            // screen, so closing twice does no more than reset twice.
            pkWingStone->Reset();
        }
        CloseOnScreen(pkWin);
    }
}

void GameFrameWork::SetWingStoneSlot(std::int32_t iValue) {
    if (auto* pkWingStone = GetView<IWingStoneView>(GameWinSlot::WingStoneWin)) {
        pkWingStone->SetWingStoneValue(iValue);
    }
}

// ---- the collection and its cards ----------------------------------------------------------

void GameFrameWork::ShowCollectWin(bool bShow) {
    // The collection slot holds more than one window. Index 0 is used here and by
    // ToggleCollectWin, index 1 by ShowCollectWin2.
    if (RkWin* pkWin = GetWin(GameWinSlot::CollectWin, 0)) {
        bShow ? ShowOnScreen(pkWin) : CloseOnScreen(pkWin);
    }
}

void GameFrameWork::ShowCollectWin2(bool bShow) {
    if (RkWin* pkWin = GetWin(GameWinSlot::CollectWin, 1)) {
        bShow ? ShowOnScreen(pkWin) : CloseOnScreen(pkWin);
    }
}

void GameFrameWork::ToggleCollectWin() {
    ToggleShown(GameWinSlot::CollectWin, 0);
}

void GameFrameWork::ResetCardWin(RkWin* pkWin) {
    // The card is cleared before the window closes. ShowCollectCard asks hidden windows too
    // whether they show a card, so closing alone would not be the same as giving the card up.
    if (ICollectCardView* pkCard = ViewOf<ICollectCardView>(pkWin)) {
        pkCard->Reset();
    }
    CloseOnScreen(pkWin);
}

bool GameFrameWork::ShowCollectCard(bool bShow, std::uint32_t uiCardId, std::uint32_t uiStars,
                                    std::uint32_t uiSerial, bool bUnidentified) {
    const std::size_t uiCount = GameWinSlotSize(GameWinSlot::CollectCardWin);
    // Hiding clears all the card windows and ignores the card arguments. It stands before the busy
    // test, so it works during a roll or a reveal as well, and it always reports success.
    if (!bShow) {
        for (std::size_t i = 0; i < uiCount; ++i) {
            if (RkWin* pkWin = GetWin(GameWinSlot::CollectCardWin, i)) {
                ResetCardWin(pkWin);
            }
        }
        return true;
    }
    // A roll or a reveal in progress owns the card windows (the test says so itself).
    if (AreCardWinsBusy()) {
        return false;
    }
    const GameCardView kView{uiCardId, uiStars, uiSerial, bUnidentified};
    RkWin* pkFree = nullptr;
    std::size_t uiShown = 0;
    // One pass looks for a duplicate, counts the windows in use and picks the first free one. With
    // windows 0 and 1 on screen and 2 and 3 hidden, uiShown ends at 2 and pkFree is window 2.
    for (std::size_t i = 0; i < uiCount; ++i) {
        RkWin* pkWin = GetWin(GameWinSlot::CollectCardWin, i);
        if (!pkWin) {
            continue;
        }
        // A card is the same when both its id and its serial match. Asked before the on-screen
        // test, so a hidden window that still reports the card refuses it as well.
        if (ICollectCardView* pkCard = ViewOf<ICollectCardView>(pkWin);
            pkCard && pkCard->IsShowingCard(kView.m_uiCardId, kView.m_uiSerial)) {
            ShowSystemMessage(TextData2::GetText(kCardShownText2));
            return false;
        }
        if (IsOnScreen(pkWin)) {
            ++uiShown;
        } else if (!pkFree) {
            pkFree = pkWin;
        }
    }
    // Reached just when all the windows exist and are on screen, since missing ones are skipped
    // without being counted.
    if (uiShown >= uiCount) {
        ShowSystemMessage(TextData2::GetText(kCardsInUseText2));
        return false;
    }
    // Example: of four windows one is missing and three are on screen. uiShown is 3, below 4, and
    // pkFree is still null, so window 0 is used and takes the new card in place of its old one.
    if (!pkFree) {
        // Missing windows count as free: the first one takes the card.
        pkFree = GetWin(GameWinSlot::CollectCardWin, 0);
    }
    if (!pkFree) {
        return false;
    }
    // The card is set, and the window placed and raised, before it is shown, so it does not appear
    // first with old contents or in an old place.
    if (ICollectCardView* pkCard = ViewOf<ICollectCardView>(pkFree)) {
        pkCard->ShowCardView(kView);
    }
    pkFree->AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->BringToFront(pkFree);
    }
    ShowOnScreen(pkFree);
    return true;
}

// ---- attendance ----------------------------------------------------------------------------

void GameFrameWork::ShowAttendIconWin() {
    ShowOnScreen(GetWin(GameWinSlot::AttendIconWin));
}

void GameFrameWork::ShowAttendRewardWin() {
    if (RkWin* pkWin = GetWin(GameWinSlot::AttendRewardWin)) {
        pkWin->BringToFront();
        ShowOnScreen(pkWin);
    }
}

void GameFrameWork::ToggleAttendCheckWin() {
    RkWin* pkWin = GetWin(GameWinSlot::AttendCheckWin);
    if (!pkWin) {
        return;
    }
    if (IsOnScreen(pkWin)) {
        CloseOnScreen(pkWin);
        return;
    }
    ShowOnScreen(pkWin);
    const IAttendCheckView* pkAttend = GetView<IAttendCheckView>(GameWinSlot::AttendCheckWin);
    // Without the attendance view the result is -1, the same as nothing pending, and no claim is
    // sent.
    const std::int32_t iReward = pkAttend ? pkAttend->GetPendingDay() : kNoPendingDay;
    if (iReward != kNoPendingDay) {
        // Opening the window is itself the claim. The pending day goes in as the reward id, and
        // the kind 27 goes in as the second argument, which becomes the first byte of the body.
        SendChar241(iReward, kAttendClaimKind);
    }
}

void GameFrameWork::SendChar241(std::int32_t iRewardId, std::uint8_t ucDayIndex) {
    // The reward is found by its id (the row's first byte), not by its place in the table.
    const AttendRewardTab* pkTable = AttendRewardTab::GetInstance();
    // The id has to fit the single byte it is stored in, so 0 to 255 pass. This also turns away -1
    // and keeps the cast below from wrapping a larger number to another id.
    if (!pkTable || iRewardId < 0 || iRewardId > 0xFF) {
        return;
    }
    const DataRow kRow = pkTable->GetRowById(static_cast<unsigned short>(iRewardId));
    if (!kRow || kRow.Size() < 1) {
        return;
    }
    // For a claim the body is 27 followed by the reward's id. The id is taken from the row that
    // was found, so an id the table does not know is never sent.
    const std::uint8_t aucBody[2] = {ucDayIndex, kRow.U8(0)};
    SendWorldMessage(kCharDepartment, kAttendRewardReq, aucBody, sizeof(aucBody));
}

// ---- item windows --------------------------------------------------------------------------

void GameFrameWork::OpenEnchantGemFromKey() {
    // Window 0 stands for the whole slot: if it is missing, neither the trigger fires nor are the
    // others looked at.
    if (!GetWin(GameWinSlot::EnchantGemWin, 0)) {
        return;
    }
    // Fired before the search below, so the key counts for the quest trigger even when a gem
    // window is already open.
    GetQuestUiTriggers().Fire(QuestUiTriggers::kFrameworkWinKind);
    for (std::size_t i = 0; i < GameWinSlotSize(GameWinSlot::EnchantGemWin); ++i) {
        // Any one of the slot's windows being on screen is enough to leave things as they are, so
        // the key does not put window 0 beside it.
        if (IsOnScreen(GetWin(GameWinSlot::EnchantGemWin, i))) {
            return;
        }
    }
    ShowOnScreen(GetWin(GameWinSlot::EnchantGemWin, 0));
}

void GameFrameWork::ShowMakeKarisWin(bool bShow) {
    RkWin* pkWin = GetWin(GameWinSlot::MakeKarisWin);
    if (!pkWin) {
        return;
    }
    if (bShow) {
        // The inventory is opened first, so that the window comes up with the bag beside it.
        // Closing leaves the inventory open.
        OpenInventoryWin();
        ShowOnScreen(pkWin);
    } else {
        CloseOnScreen(pkWin);
    }
}

void GameFrameWork::UseItemFromShortcut(const Item* pkItem, std::int32_t iArg) {
    if (!GetWin(GameWinSlot::InventoryWin) || !pkItem) {
        return;
    }
    // Worn slots are searched before the bag. Using a worn item takes it off and puts it in the
    // bag, and iArg plays no part in that.
    if (const std::int32_t iEquip = EquipSlotOf(pkItem); iEquip >= 0) {
        if (IInventoryView* pkInventory = GetInventoryView()) {
            pkInventory->UnequipToBag(iEquip);
        }
        return;
    }
    // A bag item goes through the inventory's own slot click handler, with iArg reduced to zero or
    // not zero. An item found in neither place does nothing.
    if (const std::int32_t iBag = BagSlotOf(pkItem); iBag >= 0) {
        if (IInventoryView* pkInventory = GetInventoryView()) {
            pkInventory->HandleSlotClick(iBag, iArg != 0);
        }
    }
}

void GameFrameWork::UseBagItemFromShortcut(std::uint32_t uiSlot, std::int32_t iArg) {
    // The range test comes before GetBagItem, so a slot number past the bag's end is not looked
    // up. An empty slot ends here too.
    if (!GetWin(GameWinSlot::InventoryWin) || uiSlot >= ItemContainer::kBagSlots ||
        !ItemContainer::Instance().GetBagItem(uiSlot)) {
        return;
    }
    if (IInventoryView* pkInventory = GetInventoryView()) {
        pkInventory->HandleSlotClick(static_cast<std::int32_t>(uiSlot), iArg != 0);
    }
}

void GameFrameWork::UseActionItemFromShortcut(const Item* pkItem) {
    const std::int32_t iEquip = EquipSlotOf(pkItem);
    // This test also covers a null item: EquipSlotOf gives -1 for it, so pkItem can be used below
    // without a test of its own.
    if (!GetWin(GameWinSlot::InventoryWin) || iEquip < 0) {
        return;
    }
    const DataRow kAction = FindActionEffectItem(pkItem->GetItemId());
    // The key is two bytes long and starts at offset 2, so the row needs at least 2 + 2 = 4 bytes.
    if (!kAction || kAction.Size() < kActionKeyAt + 2) {
        return;
    }
    const std::uint16_t usKey = kAction.U16(kActionKeyAt);
    const DataRow kDesc = FindItemActionEffectDesc(usKey);
    // One byte is read at offset 2, so the row needs at least 3 bytes. A zero there means the
    // action is not allowed on a worn item, and the request ends without a message.
    if (!kDesc || kDesc.Size() <= kActionAllowedAt || kDesc.U8(kActionAllowedAt) == 0) {
        return;
    }
    // The cooldown is looked up by the action key and not by the item, so items whose rows name
    // the same key share one wait.
    if (!IsItemActionCooldownOver(usKey)) {
        ShowSystemMessage(TextData::GetText(kActionCoolingText));
        return;
    }
    if (IInventoryView* pkInventory = GetInventoryView()) {
        // Unlike UseItemFromShortcut, which takes a worn item off, this runs the item's action and
        // passes the equipment slot.
        pkInventory->UseEquippedAction(iEquip);
    }
}

// ---- the mini house's share of the Escape key ---------------------------------------------

void GameFrameWork::ClearMiniHouseSelection() {
    FieldScene::Instance().ClearMiniHouseSelection();
}
