// The framework's small window operations: the Escape and focus-loss sets, the NPC-bound
// windows, the gamble-house and gem windows, the shortcut marks and the HP clamp.

#include "game/GameFrameWork.h"
#include "game/ProductTask.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/OptionFiles.h"
#include "app/OptionRecords.h"
#include "data/AccountCharData.h"
#include "data/ErrorCodeText.h"
#include "data/TextData.h"
#include "game/CharacterWinViews.h"
#include "game/ItemWinViews.h"
#include "game/MHDiceGameTask.h"
#include "game/QuestWinViews.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Opens, closes, swaps and tests game windows on behalf of the rest of the framework, and keeps
// the sets of windows that close on Escape or belong to the loss of focus. The small helpers go
// through the window manager and do nothing for a null window or a missing manager, so the methods
// can pass on what GetWin returns unchecked. A window counts as shown only if the manager has it
// open and its own shown state is set; the swaps, the card toggle and the upgrade check rest on
// that test. The Escape set has to be filled after the windows are created, and it is emptied when
// they are destroyed.
bool IsShown(const RkWin* pkWin) {
    RkWinMgr* manager = RkWinMgr::GetInstance();
    return pkWin && manager && manager->IsOpen(pkWin) && pkWin->IsShown();
}

void Open(RkWin* pkWin) {
    if (RkWinMgr* manager = RkWinMgr::GetInstance(); manager && pkWin) {
        manager->Open(pkWin);
    }
}

void Close(RkWin* pkWin) {
    if (RkWinMgr* manager = RkWinMgr::GetInstance(); manager && pkWin) {
        manager->Close(pkWin);
    }
}

// The windows opened by talking to an NPC, in the order they are tested.
constexpr GameWinSlot kNpcWindows[] = {
    GameWinSlot::ItemUpgradeWin,  GameWinSlot::ItemShopWin,    GameWinSlot::NPCSkillWin,
    GameWinSlot::MoverUpgradeWin, GameWinSlot::ItemMixWin,     GameWinSlot::NPCSoulWin,
    GameWinSlot::StorageWin,      GameWinSlot::NPCItemWin,     GameWinSlot::ClassChangeWin,
    GameWinSlot::WeaponTitleWin,  GameWinSlot::MapLinkGateWin, GameWinSlot::MakeKarisWin,
    GameWinSlot::RandomOptionWin, GameWinSlot::EventRankWin,   GameWinSlot::NpcDialogWin};

} // namespace

void GameFrameWork::AddFocusLossWin(RkWin* pkWin) {
    // Full screen never loses the focus to another window of the desktop.
    if (pkWin && GetSystemOptions().m_ucFullScreen == 0) {
        // The entry stays until RemoveFocusLossWin takes it out or DestroyWindows clears the set.
        m_kFocusLossWins.insert(pkWin);
    }
}

void GameFrameWork::RemoveFocusLossWin(RkWin* pkWin) {
    if (GetSystemOptions().m_ucFullScreen == 0) {
        m_kFocusLossWins.erase(pkWin);
    }
}

// Adds to the set without clearing it first; Start empties it earlier on. Start also creates the
// production task and starts the guild tasks before this call, because their windows are looked up
// at the end.
void GameFrameWork::FillEscCloseWins() {
    using enum GameWinSlot;
    const GameWinSlot singles[] = {InventoryWin,
                                   SkillWin,
                                   SystemWin,
                                   ActionWin,
                                   CQuestWin2,
                                   OptionSystemWin,
                                   NPCSkillWin,
                                   ItemShopWin,
                                   NPCSoulWin,
                                   StorageWin,
                                   WeaponTitleWin,
                                   WeaponTitleDeleteWin,
                                   NPCItemWin,
                                   KingdomQuestWin,
                                   MiniHouseMenuWin,
                                   PrivateStoreWin,
                                   CharInfoWin,
                                   OptionBaseWin,
                                   FriendWin,
                                   GuildWin,
                                   CPartyMatchWin,
                                   WeddingInfoWin,
                                   HolyPromiseWin,
                                   ItemUpgradeWin,
                                   MoverUpgradeWin,
                                   ItemMixWin,
                                   HelpWin,
                                   ItemMallMenuWin,
                                   ChargedItemListWin,
                                   WingStoneWin,
                                   WingStoneMapWin,
                                   GuildAcademyWin,
                                   ExpeditionWin,
                                   MapLinkGateWin,
                                   GuildWarStateWin,
                                   NpcDialogWin,
                                   ServerMenuWin,
                                   ReportWin,
                                   ShopWin,
                                   MiniHouseInventoryWin,
                                   MakeKarisWin,
                                   MHJoinWin,
                                   PartyLootSetupWin,
                                   GateChannelWin,
                                   QuestStartItemWin,
                                   PlayGuideWin,
                                   AttendCheckWin,
                                   AttendRewardWin,
                                   MarketSearchWin,
                                   RandomOptionWin,
                                   ChatColorSpinWin,
                                   EventRankWin,
                                   TermExtendWin,
                                   MinimonAutoItemUseWin,
                                   ClassChangeWin};
    // Slots without a window are skipped, so the set never receives a null from here.
    auto add = [this](RkWin* window) {
        if (window) {
            m_kEscCloseWins.insert(window);
        }
    };
    for (GameWinSlot slot : singles) {
        add(GetWin(slot));
    }
    // Both gem slots are walked over the same three entries that MoveGemWindows places.
    for (std::size_t i = 0; i < 3; ++i) {
        add(GetWin(EnchantGemWin, i));
        add(GetWin(EnchantGemDeleteWin, i));
    }
    // The key settings, opened from the system menu: Escape closes them as the option
    // pages close, dropping the edits not applied (the window's close is its cancel).
    add(GetWin(KeyRemappingWin));
    add(GetWin(CollectWin, 0));
    add(GetWin(CollectWin, 1));
    add(GetWin(CollectCardWin, 0));
    // The production task's window; the windows of the guild and academy tasks.
    add(ProductTask::GetProductionWin());
    // Task windows are found through their own enum and lookup, which is why they are not in the
    // list above.
    for (TaskWin win : {TaskWin::GuildNpcMenu, TaskWin::TournamentSkill, TaskWin::TournamentStorage,
                        TaskWin::AcademyStorage}) {
        add(GetTaskWin(win));
    }
}

void GameFrameWork::CloseEscWins() {
    // Closing may change the set (a window's close hook): close a copy.
    const std::vector<RkWin*> windows(m_kEscCloseWins.begin(), m_kEscCloseWins.end());
    // One call closes the whole set, not just the front window, and does not ask whether each is
    // open. The copy guards against a changed set but not against a destroyed window, so a close
    // hook must not delete a window that is still to come.
    for (RkWin* window : windows) {
        Close(window);
    }
}

void GameFrameWork::CloseNpcWindow(RkWin* pkWin) {
    // An empty slot also yields null, so without this test a null argument would match the first
    // empty slot.
    if (!pkWin) {
        return;
    }
    // Only a window found in this list is closed; for any other window the call does nothing. A
    // new NPC window therefore has to be added to the list as well.
    for (GameWinSlot slot : kNpcWindows) {
        if (GetWin(slot) == pkWin) {
            Close(pkWin);
            return;
        }
    }
}

void GameFrameWork::SetShortCutMarks() {
    ForEachShortCutBar([](IShortCutBarView& kBar) { kBar.SetSlotMarks(true); });
}

void GameFrameWork::ClearShortCutMarks() {
    ForEachShortCutBar([](IShortCutBarView& kBar) { kBar.SetSlotMarks(false); });
}

void GameFrameWork::UpdateShortcutIcons(std::uint32_t uiId) {
    // The action window is optional: the bars get the same id whether or not it exists.
    if (IActionView* pkActions = GetView<IActionView>(GameWinSlot::ActionWin)) {
        pkActions->RefreshIcons(uiId);
    }
    ForEachShortCutBar([uiId](IShortCutBarView& kBar) { kBar.RefreshIcons(uiId); });
}

void GameFrameWork::SwapGambleWin(bool bCloseBoth) {
    RkWin* large = GetWin(GameWinSlot::GambleWin);
    RkWin* small = GetWin(GameWinSlot::GambleMiniWin);
    if (bCloseBoth) {
        Close(large);
        Close(small);
        return;
    }
    // Read once before anything closes, because closing the large window would change the answer
    // for the second choice. The large window alone decides: shown, it gives way to the small one;
    // otherwise the small one is closed and the large one opens, even if neither was showing.
    const bool largeShown = IsShown(large);
    Close(largeShown ? large : small);
    Open(largeShown ? small : large);
}

void GameFrameWork::SwapSlotMachineWin() {
    const MHDiceGameTask* task = MHDiceGameTask::Find();
    // Outside the slot machine state neither window is touched, so a late request cannot bring the
    // machine up.
    if (!task || task->GetGameState() != MHDiceGameTask::kStateSlotMachine) {
        return;
    }
    RkWin* machine = GetWin(GameWinSlot::SlotMachineWin);
    RkWin* folded = GetWin(GameWinSlot::MiniSlotMachineWin);
    // Same rule as in SwapGambleWin: with neither form showing, the full machine is the one that
    // opens.
    const bool machineShown = IsShown(machine);
    Close(machineShown ? machine : folded);
    Open(machineShown ? folded : machine);
}

void GameFrameWork::OpenCoinExchangeWin() {
    Open(GetWin(GameWinSlot::CoinExchangeWin));
}

void GameFrameWork::ToggleGambleHouseCardWin() {
    RkWin* cards = GetWin(GameWinSlot::GambleHouseCardWin);
    // A window that is open in the manager but hidden counts as not shown, so it is opened again
    // rather than closed.
    if (IsShown(cards)) {
        Close(cards);
    } else {
        Open(cards);
    }
}

void GameFrameWork::MoveGemWindows(std::int32_t x, std::int32_t y, bool bItem) {
    const GameWinSlot slot = bItem ? GameWinSlot::EnchantGemDeleteWin : GameWinSlot::EnchantGemWin;
    // All three entries get the same position, so whichever of them is open appears at that spot.
    for (std::size_t i = 0; i < 3; ++i) {
        if (RkWin* window = GetWin(slot, i)) {
            window->SetPos(x, y);
        }
    }
}

void GameFrameWork::MarkQuestItems(std::uint32_t uiKey, std::uint32_t uiValue) {
    // Nothing is remembered here: without an inventory view the mark is dropped.
    if (IInventoryView* pkInventory = GetInventoryView()) {
        pkInventory->MarkQuestItems(uiKey, uiValue);
    }
}

bool GameFrameWork::IsFriend(const char* pcName) const {
    // The friend window shows the list: without it no one counts as a friend.
    return pcName && GetWin(GameWinSlot::FriendWin) && m_kSocial.m_kFriends.Find(MakeCharName(pcName));
}

// On false the value is left as it was. With a maximum of 500, a value of 620 becomes 500 and one
// of 300 stays; both return true.
bool GameFrameWork::ClampToMaxHp(std::uint16_t usHandle, std::uint32_t& uiValue) {
    const CharacterManager* characters = CharacterManager::GetInstance();
    const Char* actor = characters ? characters->FindByHandle(usHandle) : nullptr;
    if (!actor) {
        return false;
    }
    // The main character's maximum comes from the account data, not from its actor as for everyone
    // else.
    const std::uint32_t maxHp =
        actor == g_pkMainChar ? AccountCharData::Instance().GetMaxHP() : actor->GetMaxHP();
    // A maximum of zero is treated as not known; clamping to it would turn every value into 0.
    if (maxHp == 0) {
        return false;
    }
    uiValue = std::min(uiValue, maxHp);
    return true;
}

bool GameFrameWork::AreCardWinsBusy() {
    for (std::size_t i = 0; i < GameWinSlotSize(GameWinSlot::CollectCardWin); ++i) {
        // The first busy card window ends the search, so the message appears once however many are
        // busy. Entries without a view are passed over.
        if (ICollectCardView* pkCard = GetView<ICollectCardView>(GameWinSlot::CollectCardWin, i);
            pkCard && pkCard->IsBusy()) {
            ShowSystemMessage(TextData2::GetText(kCardBusyText));
            return true;
        }
    }
    return false;
}

// Gives the player the reason itself: each refusal shows exactly one message before returning
// false, so a caller need not add another. The card windows are asked first, and their message
// wins if an upgrade window is showing too.
bool GameFrameWork::CanStartUpgrade() {
    using enum GameWinSlot;
    if (AreCardWinsBusy()) {
        return false;
    }
    struct Busy {
        GameWinSlot m_eSlot;
        std::uint16_t m_usCode;
    };
    for (const Busy& busy :
         {Busy{ItemUpgradeWin, kUpgradeBusyCode}, Busy{MoverUpgradeWin, kUpgradeBusyCode},
          Busy{RandomOptionWin, kRandomOptionBusyCode}, Busy{TermExtendWin, kUpgradeBusyCode},
          Busy{MinimonAutoItemUseWin, kUpgradeBusyCode}, Busy{ItemMixWin, kUpgradeBusyCode}}) {
        // Being shown is enough to block the upgrade, whether or not anything is under way in the
        // window. The table order decides which code is reported when several are showing.
        if (IsShown(GetWin(busy.m_eSlot))) {
            ShowSystemMessage(GetErrorCodeText(busy.m_usCode));
            return false;
        }
    }
    return true;
}
