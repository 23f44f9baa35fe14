// The game screen's window set: every window made in its order through the window
// factory, opened, hidden and placed as the screen starts, the HUD and walk-away lists,
// and its tear-down at Stop.

#include "game/GameFrameWork.h"

#include "actors/MainChar.h"
#include "app/OptionFiles.h"
#include "app/OptionRecords.h"
#include "data/AccountCharData.h"
#include "data/GameInfoTables.h"
#include "engine/core/NiSystem.h"
#include "game/CharacterWinViews.h"
#include "game/GameServices.h"
#include "game/ItemWinViews.h"
#include "game/QuestWinViews.h"
#include "game/SocialWinViews.h"
#include "game/SystemWinViews.h"
#include "platform/Log.h"
#include "ui/RkWin.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinMgr.h"

#include <algorithm>

namespace {

// The shared tooltip windows: tooltip, item, skill and soul-stone information.
std::array<RkWin*, GameFrameWork::kSharedTipCount> g_apSharedTipWins{};

// Runs parallel to g_apSharedTipWins: CreateWindowsFirstPart makes class i into entry i, so the
// order here decides what GetSharedTipWin(i) returns. Index 2, for instance, is the skill
// information window.
constexpr GameWinClass kSharedTipClasses[GameFrameWork::kSharedTipCount] = {
    GameWinClass::ToolTipWin, GameWinClass::ItemInfoWin, GameWinClass::SkillInfoWin,
    GameWinClass::SoulStoneInfoWin};

constexpr std::uint32_t kInterfaceTexture = 1;
constexpr std::int32_t kTipBorder = 7;
constexpr std::int32_t kPopupBorder = 5;
// The desktop and the logout window are requested at this fixed size, whatever
// RkWin::ms_uiScreenWidth and ms_uiScreenHeight say.
constexpr std::uint32_t kFullScreenWidth = 2048;
constexpr std::uint32_t kFullScreenHeight = 1536;
// This bit is taken out of the mask of each of the five chat tabs and forced into the system
// message window's mask, so what it selects is asked of that window and not of the tabs.
constexpr std::uint32_t kChatMaskKeep = 0x80;
constexpr std::int32_t kChatOpenCommand = 27;
constexpr std::int32_t kSysMsgOpenCommand = 19;
constexpr std::int32_t kWelcomeFont = 6;
constexpr std::uint32_t kMoveModeWalk = 0;
// The highest level, itself included, at which the move mode window opens by itself for a walking
// character.
constexpr std::uint32_t kMoveModeWinLevel = 20;
constexpr float kPartyRefreshSeconds = 5.0f;

// GameWinClassName indexes this table with the enum value, so the order of the included list has
// to follow the order of GameWinClass.
const char* const kClassNames[] = {
#define GAME_WIN_CLASS(cls) #cls,
#include "game/GameWindowClasses.inc"
#undef GAME_WIN_CLASS
};

// An entry with a null name and size 0 marks a later slot of a member that spans several slots.
// The lookups below treat it as valid and do not take it for an error.
struct SlotInfo {
    const char* m_pcName;
    std::size_t m_uiSize;
};

// One entry per slot: the member's name and size at its first slot, the rest empty.
std::array<SlotInfo, kGameWinSlotCount> MakeSlotInfo() {
    // The empty braces matter: the macro writes just the first slot of each member, and the zeros
    // left elsewhere are what the lookups recognise as later slots. For a member of four slots,
    // the first entry gets the name and 4, and the next three stay null and 0.
    std::array<SlotInfo, kGameWinSlotCount> info{};
#define GAME_WIN_SLOT(member, count)                                                               \
    info[static_cast<std::size_t>(GameWinSlot::member)] = {#member, count};
#include "game/GameWindowSlots.inc"
#undef GAME_WIN_SLOT
    return info;
}

// The table is built on the first call and shared from then on, so the name and size lookups cost
// no more than an index.
const std::array<SlotInfo, kGameWinSlotCount>& SlotInfos() {
    static const std::array<SlotInfo, kGameWinSlotCount> infos = MakeSlotInfo();
    return infos;
}

// Fills the three fields nearly every request needs. Texture, border, size, index, name and
// seconds keep the defaults of GameWinRequest until the caller sets them. What iValue means
// depends on the class: an index, an orientation, a font or a flag.
GameWinRequest Request(GameWinClass eClass, IDirectMessenger* pkOwner, std::int32_t iValue = 0) {
    GameWinRequest request;
    request.m_eClass = eClass;
    request.m_pkOwner = pkOwner;
    request.m_iValue = iValue;
    return request;
}

// Fetches a window that was made as part of another one. The result belongs to pkWin, so a slot
// that stores it has to be left out of the destroying in DestroyWindowSet. Null when there is no
// parent window or no child service.
RkWin* Child(GameWinChild eChild, RkWin* pkWin) {
    const auto& child = GetGameServices().m_kWindowChild;
    return pkWin && child ? child(eChild, pkWin) : nullptr;
}

// Accepts null, so the result of MakeWin can be passed straight in even when the factory made
// nothing.
void OpenWin(RkWin* pkWin) {
    RkWinMgr* manager = RkWinMgr::GetInstance();
    if (pkWin && manager) {
        manager->Open(pkWin);
    }
}

// Opened, then hidden and disabled: there for others to show.
void OpenHidden(RkWin* pkWin) {
    if (pkWin) {
        OpenWin(pkWin);
        // Hiding and disabling come after the opening, so the window ends up in that state
        // whatever opening it does.
        pkWin->Show(false);
        pkWin->Enable(false);
    }
}

// The window's centre at (fx, fy) of the screen, kept on it.
void CentreWin(RkWin* pkWin, float fx, float fy) {
    // The position is worked out from the screen size at the time of the call. On a screen 1000
    // wide, fx 0.9 asks for a centre at x = 900.
    if (pkWin) {
        pkWin->AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, fx, fy);
    }
}

// Enables any window, but sets the movable flag just on those that are frames. The cast gives null
// for other kinds and for a null window, so both pass through without harm.
void MakeMovable(RkWin* pkWin) {
    if (auto* frame = dynamic_cast<RkWinFrame*>(pkWin)) {
        frame->SetMovable(true);
    }
    if (pkWin) {
        pkWin->Enable(true);
    }
}

// Reads the tip interval from the first four bytes of the first row, stored in milliseconds: 5000
// becomes 5.0 seconds. A table that is not loaded, has no rows or has a first row shorter than
// four bytes gives 0.
float TipCycleSeconds() {
    const BasicInfoTipCycleTab* table = BasicInfoTipCycleTab::GetInstance();
    if (!table || table->GetRowCount() == 0) {
        return 0.0f;
    }
    const DataRow row = table->GetRow(0);
    return row.Size() >= 4 ? static_cast<float>(row.U32(0)) / 1000.0f : 0.0f;
}

// A window of a built class that could not be made is reported in a message box.
void ReportMissing(GameWinClass eClass, const char* pcText) {
    // Stays silent when the class is not among the built ones, since a null window is expected
    // then, and also when the service or the message box hook is not set.
    const auto& built = GetGameServices().m_kIsWindowClassBuilt;
    if (built && built(eClass) && NiMessageBoxHook) {
        NiMessageBoxHook(pcText, "", 0);
    }
}

} // namespace

// Gives an empty string, never null, for Count or any value past the table, so callers can print
// the result directly.
const char* GameWinClassName(GameWinClass eClass) {
    const auto i = static_cast<std::size_t>(eClass);
    return i < std::size(kClassNames) ? kClassNames[i] : "";
}

// Besides values out of range, the later slots of a member with several windows also give an empty
// string, because the name is kept at the first slot alone.
const char* GameWinSlotName(GameWinSlot eSlot) {
    const auto i = static_cast<std::size_t>(eSlot);
    return i < kGameWinSlotCount && SlotInfos()[i].m_pcName ? SlotInfos()[i].m_pcName : "";
}

// Meant for the first slot of a member. A later slot of the same member reports 0, as does a value
// out of range.
std::size_t GameWinSlotSize(GameWinSlot eSlot) {
    const auto i = static_cast<std::size_t>(eSlot);
    return i < kGameWinSlotCount ? SlotInfos()[i].m_uiSize : 0;
}

RkWin* GameFrameWork::GetWin(GameWinSlot eSlot, std::size_t uiIndex) const {
    const std::size_t i = static_cast<std::size_t>(eSlot) + uiIndex;
    // The size is raised to at least 1 because a later slot of a member reports 0, and such a slot
    // must still be reachable with index 0. For a member of four slots starting at 20, index 3
    // reads slot 23 and index 4 gives null. A valid slot can hold null too, when its window was
    // not made.
    if (uiIndex >= std::max<std::size_t>(GameWinSlotSize(eSlot), 1) || i >= kGameWinSlotCount) {
        return nullptr;
    }
    return m_apWins[i];
}

// Null here is the signal for CreateWindowsFirstPart to make the window. The shared windows lie
// outside m_apWins, so DestroyWindowSet does not touch them and the next window set finds them
// again.
RkWin* GameFrameWork::GetSharedTipWin(std::size_t uiIndex) {
    // A shared window the window manager no longer holds (its shut-down) is gone.
    RkWinMgr* manager = RkWinMgr::GetInstance();
    if (uiIndex >= kSharedTipCount || !manager ||
        !manager->IsRegistered(g_apSharedTipWins[uiIndex])) {
        return nullptr;
    }
    return g_apSharedTipWins[uiIndex];
}

// Uses the same bounds as GetWin and answers Count for a slot that does not exist. The class is
// recorded by MakeWin even when the factory returned null, and DestroyWindowSet leaves it in
// place, so a class here does not prove that a window stands in the slot.
GameWinClass GameFrameWork::GetWinClass(GameWinSlot eSlot, std::size_t uiIndex) const {
    const std::size_t i = static_cast<std::size_t>(eSlot) + uiIndex;
    if (uiIndex >= std::max<std::size_t>(GameWinSlotSize(eSlot), 1) || i >= kGameWinSlotCount) {
        return GameWinClass::Count;
    }
    return m_aeWinClasses[i];
}

void GameFrameWork::OpenSlot(GameWinSlot eSlot, std::size_t uiIndex) const {
    OpenWin(GetWin(eSlot, uiIndex));
}

// Unlike OpenSlot this also sets the window visible, which is needed for windows that were opened
// and then hidden.
void GameFrameWork::ShowSlot(GameWinSlot eSlot, std::size_t uiIndex) const {
    if (RkWin* pkWin = GetWin(eSlot, uiIndex)) {
        OpenWin(pkWin);
        pkWin->Show(true);
    }
}

// The slot keeps its pointer; closing does not empty it.
void GameFrameWork::CloseSlot(GameWinSlot eSlot, std::size_t uiIndex) const {
    CloseGameWin(GetWin(eSlot, uiIndex));
}

// Asks the factory for the window and stores the answer, null included, together with the
// requested class. The former pointer is overwritten without being destroyed, so the slot should
// be empty beforehand. The index is checked against the whole slot table, not against the member's
// own size, so the caller must keep it within the member.
RkWin* GameFrameWork::MakeWin(GameWinSlot eSlot, std::size_t uiIndex,
                              const GameWinRequest& kRequest) {
    const auto& make = GetGameServices().m_kMakeWindow;
    RkWin* window = make ? make(kRequest) : nullptr;
    const std::size_t i = static_cast<std::size_t>(eSlot) + uiIndex;
    if (i < kGameWinSlotCount) {
        m_apWins[i] = window;
        m_aeWinClasses[i] = kRequest.m_eClass;
    }
    return window;
}

// Stores a window that something else made, such as a child of another window. There is no bounds
// check, so eSlot must be a real slot, and DestroyWindowSet must know the slot if the window is
// not this object's to destroy.
void GameFrameWork::SetWin(GameWinSlot eSlot, RkWin* pkWin, GameWinClass eClass) {
    const auto i = static_cast<std::size_t>(eSlot);
    m_apWins[i] = pkWin;
    m_aeWinClasses[i] = eClass;
}

// Resets the state that belongs to one window set and then builds the set in three parts. The
// result is false when the last part fails, and by then that part has already torn the set down.
bool GameFrameWork::CreateWindows() {
    m_acRecentChat.fill(0);
    // Every extra bar of the new set is closed: the cycle starts at the first.
    ms_iShortCutSubCycle = 0;
    m_iShortCutSubShown = 0;
    // Without window classes (the framework alone) the screen runs without windows.
    if (!GetGameServices().m_kMakeWindow) {
        return true;
    }
    // The order is fixed: later parts read windows made by earlier ones. The last part, for
    // example, takes the child lists of the kingdom quest window from the second part, and its HUD
    // list gathers bars from the first.
    CreateWindowsFirstPart();
    CreateWindowsSecondPart();
    return CreateWindowsLastPart();
}

// Makes the windows on view from the start, such as the bars, status, map and chat, along with
// many that are just made and wait in their slots to be opened. Each MakeWin without an OpenWin
// around it is such a waiting window.
void GameFrameWork::CreateWindowsFirstPart() {
    using enum GameWinSlot;
    using C = GameWinClass;

    // One request serves both bars: value 1 makes the main character's bar, then the value is
    // changed to 0 for the target's. Neither has an owner to send messages to.
    GameWinRequest hpBar = Request(C::MainCharHPBarWin, nullptr, 1);
    OpenWin(MakeWin(MainCharHPBarWin, 0, hpBar));
    hpBar.m_iValue = 0; // the target's bar follows the main character's target
    OpenWin(MakeWin(TargetHPBarWin, 0, hpBar));

    for (std::size_t i = 0; i < kSharedTipCount; ++i) {
        if (GetSharedTipWin(i)) {
            continue;
        }
        // This has to be a reference to the array element, because its address is handed to Watch
        // below, which clears the pointer when the window goes. The array is static, so that
        // address stays valid after this function ends; a local copy would not do.
        RkWin*& shared = g_apSharedTipWins[i];
        GameWinRequest tip = Request(kSharedTipClasses[i], nullptr);
        tip.m_uiTexture = kInterfaceTexture;
        tip.m_iBorder = kTipBorder;
        const auto& make = GetGameServices().m_kMakeWindow;
        shared = make ? make(tip) : nullptr;
        OpenHidden(shared);
        // Forgotten when the window goes (the manager's shut-down): a later window made
        // where it stood is no shared tip.
        if (RkWinMgr* manager = RkWinMgr::GetInstance()) {
            manager->Watch(&shared);
        }
    }

    RkWin* rank = MakeWin(PkRealTiemRankWin, 0, Request(C::PkRealTiemRankWin, this));
    // Opened, placed and then hidden, so later code can bring it up just by showing it.
    OpenWin(rank);
    CentreWin(rank, 0.9f, 0.5f);
    if (rank) {
        rank->Show(false);
    }
    RkWin* status = MakeWin(StatusWin, 0, Request(C::StatusWin, this));
    // The bars and the portrait are filled before the window opens, so it does not appear with
    // empty contents.
    if (IStatusView* pkStatus = ViewOf<IStatusView>(status)) {
        pkStatus->RefreshBars();
        pkStatus->RefreshPortrait();
    }
    MakeMovable(status);
    OpenWin(status);
    RkWin* upgrade = MakeWin(ItemUpgradeWin, 0, Request(C::ItemUpgradeWin, this));
    // The message window is part of the upgrade window and is stored in a slot of its own for
    // direct access. DestroyWindowSet skips that slot, because the upgrade window takes its child
    // with it.
    SetWin(ItemUpgradeMsgWin, Child(GameWinChild::ItemUpgradeMsg, upgrade), C::ItemUpgradeMsgWin);
    MakeWin(MoverUpgradeWin, 0, Request(C::MoverUpgradeWin, this));
    MakeWin(ItemMixWin, 0, Request(C::ItemMixWin, this));
    // The target frame stays open: it shows and hides itself by the main character's target.
    RkWin* target = MakeWin(TargetWin, 0, Request(C::TargetWin, this));
    MakeMovable(target);
    OpenWin(target);
    if (target) {
        target->Show(false);
    }
    RkWin* miniMap = MakeWin(MiniMapWin, 0, Request(C::MiniMapWin, this));
    OpenWin(miniMap);
    MakeMovable(miniMap);
    // Value 0 is the horizontal main bar and is opened at once. The one with value 1 is made but
    // stays closed.
    OpenWin(MakeWin(ShortCutWin, 0, Request(C::ShortCutWin, this, 0)));
    MakeWin(ShortCutWin, 1, Request(C::ShortCutWin, this, 1));
    for (std::int32_t i = 0; i < 4; ++i) {
        const auto index = static_cast<std::size_t>(i);
        // The extra bars share the class of the main bars. The index tells them apart and the
        // value gives the direction, 0 horizontal and 1 vertical. The request is built anew in
        // each pass because the vertical bar leaves the value at 1. The numbered names,
        // ShortCutSubWin0 to 3 and ShortCutSubWinV0 to 3, keep the eight windows distinct.
        GameWinRequest bar = Request(C::ShortCutWin, this, 0);
        bar.m_iIndex = i;
        if (RkWin* horizontal = MakeWin(ShortCutSubWin, index, bar)) {
            horizontal->SetName(("ShortCutSubWin" + std::to_string(i)).c_str());
        }
        bar.m_iValue = 1;
        if (RkWin* vertical = MakeWin(ShortCutSubWinV, index, bar)) {
            vertical->SetName(("ShortCutSubWinV" + std::to_string(i)).c_str());
        }
        m_abShortCutSubVertical[index] = false;
    }
    ShowLoadingProgress(10);

    OpenWin(MakeWin(MainMenuWin, 0, Request(C::MainMenuWin, this)));
    RkWin* chat = MakeWin(ChatDisplayWin2, 0, Request(C::ChatDisplayWin2, this));
    const GameOptionRecord& options = GetGameOptions();
    for (std::int64_t tab = 0; tab < 5; ++tab) {
        // Masks 0 to 4 belong to the tabs and mask 5 to the system message window. A stored mask
        // of 0xFF reaches a tab as 0x7F, with the kept bit removed.
        const std::uint32_t mask =
            options.m_auiChatFilterMasks[static_cast<std::size_t>(tab)] & ~kChatMaskKeep;
        if (IChatView* pkChat = ViewOf<IChatView>(chat)) {
            pkChat->SetTabFilter(mask, static_cast<int>(tab));
        }
    }
    if (chat) {
        chat->OnCommand(kChatOpenCommand, 1);
    }
    OpenWin(chat);
    RkWin* system = MakeWin(SysMsgDisplayWin, 0, Request(C::SysMsgDisplayWin, this));
    if (ISysMsgView* pkSystem = ViewOf<ISysMsgView>(system)) {
        // The bit is set whatever the options say, so it cannot be filtered out of this window: a
        // stored 0x01 becomes 0x81.
        pkSystem->SetChannelMask(options.m_auiChatFilterMasks[5] | kChatMaskKeep);
    }
    if (system) {
        system->OnCommand(kSysMsgOpenCommand, 1);
    }
    OpenWin(system);
    MakeWin(CharInfoWin, 0, Request(C::CharInfoWin, this));
    MakeWin(InventoryWin, 0, Request(C::InventoryWin, this));
    for (std::int32_t i = 0; i < 3; ++i) {
        // The value counts from 1 while the slot index counts from 0, so slot 0 holds the window
        // with value 1. The delete windows below are numbered the same way, but the status buff
        // windows pass the plain index.
        MakeWin(EnchantGemWin, static_cast<std::size_t>(i), Request(C::EnchantGemWin, this, i + 1));
    }
    for (std::int32_t i = 0; i < 3; ++i) {
        MakeWin(EnchantGemDeleteWin, static_cast<std::size_t>(i),
                Request(C::EnchantGemDeleteWin, this, i + 1));
    }
    OpenHidden(MakeWin(EnchantGemToolTipWin, 0, Request(C::EnchantGemToolTipWin, this)));
    MakeWin(WeaponTitleWin, 0, Request(C::WeaponTitleWin, this));
    MakeWin(WeaponTitleDeleteWin, 0, Request(C::WeaponTitleDeleteWin, this));
    for (std::int32_t i = 0; i < 3; ++i) {
        OpenWin(MakeWin(StatusBuffWin, static_cast<std::size_t>(i),
                        Request(C::StatusBuffWin, this, i)));
    }
    ShowLoadingProgress(30);

    MakeWin(MiniHouseInventoryWin, 0, Request(C::MiniHouseInventoryWin, this));
    // Runs after both inventory windows have been put into their slots.
    if (IInventoryView* pkInventory = GetInventoryView()) {
        pkInventory->InitSlotView();
    }
    MakeWin(SkillWin, 0, Request(C::SkillWin, this));
    MakeWin(SystemWin, 0, Request(C::SystemWin, this));
    MakeWin(MiniHouseMenuWin, 0, Request(C::MiniHouseMenuWin, this));
    MakeWin(PrivateStoreWin, 0, Request(C::PrivateStoreWin, this));
    MakeWin(DivideWin, 0, Request(C::DivideWin, this));
    MakeWin(InputTextWin, 0, Request(C::InputTextWin, this));
    MakeWin(MoneyWin, 0, Request(C::MoneyWin, this));
    MakeWin(HolyRewardMoneyWin, 0, Request(C::HolyRewardMoneyWin, this));
    // Two slots share one class, and the value, 1 or 0, is what sets the two windows apart.
    MakeWin(MHDiceRewardMoneyWin, 0, Request(C::MHDiceRewardMoneyWin, this, 1));
    MakeWin(MHDiceRewardMoneyWin2, 0, Request(C::MHDiceRewardMoneyWin, this, 0));
    MakeWin(MiniHouseDiceGameWin, 0, Request(C::MiniHouseDiceGameWin, nullptr));
    MakeWin(MHMinimizeDiceGameWin, 0, Request(C::mhMinimizeDiceGameWin, nullptr));
    MakeWin(MHDiceHelpWin, 0, Request(C::mhDiceHelpWin, nullptr));
    MakeWin(MHDiceRankWin, 0, Request(C::mhDiceRankWin, nullptr));
    MakeWin(MHDiceRateSheetWin, 0, Request(C::mhDiceRateSheetWin, nullptr));
    // The dice game dialog uses the class of the ordinary NPC dialog, with value 0, no owner and a
    // name of its own. The NPC dialog in the second part passes value 1 and this object as owner.
    GameWinRequest diceDialog = Request(C::NpcDialogWin, nullptr, 0);
    diceDialog.m_pcName = "DiceGameNpcDlgWin";
    MakeWin(DiceGameNpcDlgWin, 0, diceDialog);
    MakeWin(GambleMiniWin, 0, Request(C::GambleMiniWin, this));
    MakeWin(GambleWin, 0, Request(C::GambleWin, this));
    MakeWin(CoinExchangeWin, 0, Request(C::CoinExchangeWin, this));
    MakeWin(GambleHouseCardWin, 0, Request(C::GambleHouseCardWin, this));
    MakeWin(GambleDiceGameWin, 0, Request(C::GambleDiceGameWin, this));
    MakeWin(SlotMachineWin, 0, Request(C::SlotMachineWin, this));
    MakeWin(GBSlotHelpWin, 0, Request(C::GBSlotHelpWin, this));
    MakeWin(GBSlotRankWin, 0, Request(C::GBSlotRankWin, this));
    MakeWin(MiniSlotMachineWin, 0, Request(C::MiniSlotMachineWin, this));
    MakeWin(SpeechBubbleWin, 0, Request(C::SpeechBubbleWin, this));
    MakeWin(KQuestTimeWin, 0, Request(C::KQuestTimeWin, this));
    MakeWin(IDTimeWin, 0, Request(C::IDTimeWin, this));
    // The party member windows: four full and four small ones.
    for (std::int32_t i = 0; i < 4; ++i) {
        MakeWin(PartyWin, static_cast<std::size_t>(i), Request(C::PartyWin, this, i));
    }
    for (std::int32_t i = 0; i < 4; ++i) {
        MakeWin(MiniPartyWin, static_cast<std::size_t>(i), Request(C::MiniPartyWin, this, i));
    }
    m_kPartyRefreshTimer.m_fInterval = kPartyRefreshSeconds;
    // The timer is started from the last update time and not from zero, so that the first interval
    // is not taken as long since over. The interval is set before the restart.
    m_kPartyRefreshTimer.Restart(m_fLastUpdateTime);
}

// Makes the community, option, trade and NPC windows, most of which wait closed, and joins up
// those that belong together. The desktop, casting and announcement windows are opened here.
void GameFrameWork::CreateWindowsSecondPart() {
    using enum GameWinSlot;
    using C = GameWinClass;

    MakeWin(ActionWin, 0, Request(C::ActionWin, this));
    MakeWin(KingdomQuestWin, 0, Request(C::KingdomQuestWin, this));
    MakeWin(CQuestWin2, 0, Request(C::CQuestWin2, this));
    MakeWin(FriendWin, 0, Request(C::FriendWin, this));
    MakeWin(GuildWin, 0, Request(C::GuildWin, this));
    MakeWin(CPartyMatchWin, 0, Request(C::CPartyMatchWin, this));
    MakeWin(WeddingInfoWin, 0, Request(C::WeddingInfoWin, this));
    MakeWin(HolyPromiseWin, 0, Request(C::HolyPromiseWin, this));
    MakeWin(HolyPromiseAddWin, 0, Request(C::HolyPromiseAddWin, this));
    MakeWin(GuildAcademyWin, 0, Request(C::GuildAcademyWin, this));
    MakeWin(ChatBlockListWin, 0, Request(C::ChatBlockListWin, this));
    // A pointer left from an earlier window set must not carry over into this one.
    m_pkCommunityTabWin = nullptr;
    MakeWin(FriendAddWin, 0, Request(C::FriendAddWin, this));
    // The base window is made before its pages because each page is added to it. If the base is
    // missing, the pages are still made and stored in their slots, just not joined to it.
    auto* optionBase =
        ViewOf<IOptionBaseView>(MakeWin(OptionBaseWin, 0, Request(C::OptionBaseWin, this)));
    for (const auto& [slot, cls] : {std::pair{OptionGraphicWin, C::OptionGraphicWin},
                                    std::pair{OptionSystemWin, C::OptionSystemWin},
                                    std::pair{OptionSoundWin, C::OptionSoundWin}}) {
        RkWin* page = MakeWin(slot, 0, Request(cls, this));
        if (optionBase && page) {
            optionBase->AddPageWin(page);
        }
    }
    ShowLoadingProgress(40);

    MakeWin(CalculatorWin, 0, Request(C::CalculatorWin, this));
    MakeWin(ItemShopWin, 0, Request(C::ItemShopWin, this));
    MakeWin(UserTradeWin, 0, Request(C::UserTradeWin, this));
    MakeWin(NPCSkillWin, 0, Request(C::NPCSkillWin, this));
    MakeWin(NPCSoulWin, 0, Request(C::NPCSoulWin, this));
    MakeWin(FriendCallWin, 0, Request(C::FriendCallWin, this));
    MakeWin(ChargedItemListWin, 0, Request(C::ChargedItemListWin, this));
    MakeWin(NPCItemWin, 0, Request(C::NPCItemWin, this));
    MakeWin(ServerMenuWin, 0, Request(C::ServerMenuWin, this));
    MakeWin(ReviveMenuWin, 0, Request(C::ReviveMenuWin, this));
    MakeWin(RebirthMenuWin, 0, Request(C::RebirthMenuWin, this));
    GameWinRequest dialog = Request(C::NpcDialogWin, this, 1);
    dialog.m_pcName = "NPCDialogWin";
    MakeWin(NpcDialogWin, 0, dialog);
    MakeWin(StorageWin, 0, Request(C::StorageWin, this));
    RkWin* reward = MakeWin(RewardWin, 0, Request(C::RewardWin, this));
    // The quest window, made further up, takes the reward panel as its child. From then on the
    // panel has a parent, and DestroyWindowSet looks at exactly that to decide who destroys it.
    if (auto* quests = GetView<IQuestRewardHostView>(CQuestWin2); quests && reward) {
        quests->SetRewardChild(reward);
    }
    MakeWin(RidePetWin, 0, Request(C::RidePetWin, this));
    MakeWin(GuildWarStateWin, 0, Request(C::GuildWarStateWin, this));
    MakeWin(ItemMallMenuWin, 0, Request(C::ItemMallMenuWin, this));
    GameWinRequest popup = Request(C::PopupMenuWin, this);
    popup.m_uiTexture = kInterfaceTexture;
    popup.m_iBorder = kPopupBorder;
    MakeWin(PopupMenuWin, 0, popup);
    GameWinRequest desktop = Request(C::DesktopWin, this);
    desktop.m_uiWidth = kFullScreenWidth;
    desktop.m_uiHeight = kFullScreenHeight;
    if (RkWin* pkDesktop = MakeWin(DesktopWin, 0, desktop)) {
        if (RkWinMgr* manager = RkWinMgr::GetInstance()) {
            // The desktop covers the full screen size, so it goes behind the windows that are
            // already open; in front it would lie over them.
            manager->OpenBehind(pkDesktop);
        }
    }
    OpenWin(MakeWin(CastingProgressWin, 0, Request(C::CastingProgressWin, this, 0)));
    OpenWin(MakeWin(AnnounceWin, 0, Request(C::AnnounceWin, this, -1)));
    if (RkWin* inform = MakeWin(GuildWarInformWin, 0, Request(C::GuildWarInformWin, this))) {
        if (RkWinMgr* manager = RkWinMgr::GetInstance()) {
            manager->OpenNormal(inform);
        }
    }
    // The same class fills four slots: both announcement slots, the mini-house one and the welcome
    // message. The first three pass -1 where the welcome message passes a font number.
    if (RkWin* announce = MakeWin(AnnounceWin2, 0, Request(C::AnnounceWin, this, -1))) {
        OpenWin(announce);
        CentreWin(announce, 0.5f, 0.13f);
    }
    ShowLoadingProgress(50);
}

// Makes the remaining windows, applies the options and character state that decide which of them
// open, and fills the HUD and walk-away lists. The team score board is the one window whose
// absence makes this return false; elsewhere a null window is left in its slot and the work goes
// on.
bool GameFrameWork::CreateWindowsLastPart() {
    using enum GameWinSlot;
    using C = GameWinClass;

    GameWinRequest logout = Request(C::WaitingForLogoutWin, this);
    logout.m_uiWidth = kFullScreenWidth;
    logout.m_uiHeight = kFullScreenHeight;
    MakeWin(WaitingForLogoutWin, 0, logout);
    MakeWin(HelpWin, 0, Request(C::HelpWin, this));
    MakeWin(PkKqRankingWin, 0, Request(C::PkKqRankingWin, this));
    MakeWin(ShopWin, 0, Request(C::ShopWin, this));
    MakeWin(KeyRemappingWin, 0, Request(C::KeyRemappingWin, this));
    MakeWin(QuestNewsWin, 0, Request(C::QuestNewsWin, this));
    OpenWin(MakeWin(QuestFinishWin, 0, Request(C::QuestFinishWin, this)));
    MakeWin(RoarWin, 0, Request(C::RoarWin, this));
    MakeWin(WingStoneWin, 0, Request(C::WingStoneWin, this));
    MakeWin(WingStoneMapWin, 0, Request(C::WingStoneMapWin, this));
    MakeWin(GTInformWin, 0, Request(C::GTInformWin, this));
    RkWin* guide = MakeWin(PlayGuideMinWin, 0, Request(C::PlayGuideMinWin, this));
    if (m_bPlayGuideOption) {
        OpenWin(guide);
    }
    MakeWin(PlayGuideWin, 0, Request(C::PlayGuideWin, this));
    ResetPlayGuide();
    m_iGuideHitCount = 0;
    GameWinRequest tips = Request(C::BasicInfoTipWin, this);
    // Without a usable table the interval is 0 and the window is made all the same.
    tips.m_fSeconds = TipCycleSeconds();
    RkWin* tipWin = MakeWin(BasicInfoTipWin, 0, tips);
    if (m_bBasicInfoOption) {
        OpenWin(tipWin);
    }
    // An expedition party window made by an earlier entry stays.
    for (std::int32_t i = 0; i < 4; ++i) {
        const std::size_t slot =
            static_cast<std::size_t>(ExpeditionPartyWin) + static_cast<std::size_t>(i);
        // DestroyWindowSet leaves these four slots filled, and MakeWin would overwrite the pointer
        // to a window that still exists. An empty slot is therefore the condition for making one.
        if (!m_apWins[slot]) {
            MakeWin(ExpeditionPartyWin, static_cast<std::size_t>(i),
                    Request(C::ExpeditionPartyWin, this, i));
        }
    }
    MakeWin(ExpeditionWin, 0, Request(C::ExpeditionWin, this));
    MakeWin(ExpeditionMemberAddWin, 0, Request(C::ExpeditionMemberAddWin, this));
    // The loot options per item row and the loot-master list, opened from the expedition
    // window's loot-option command.
    MakeWin(ExpeditionLootOptionWin, 0, Request(C::ExpeditionLootOptionWin, this));
    MakeWin(ExpeditionLootSelectWin, 0, Request(C::ExpeditionLootSelectWin, this));
    MakeWin(GTInformWin2, 0, Request(C::GTInformWin, this));
    MakeWin(MysteryVaultWin, 0, Request(C::MysteryVaultWin, this));
    MakeWin(MapLinkGateWin, 0, Request(C::MapLinkGateWin, this));
    MakeWin(MHAnnounceWin, 0, Request(C::AnnounceWin, this, -1));
    // A missing password or repair window is reported, but the set is still completed without it.
    if (!MakeWin(MHInputPassWordWin, 0, Request(C::mhInputPassWordWin, this))) {
        ReportMissing(C::mhInputPassWordWin, "m_pkMHInputPassWordWin Error");
    }
    if (!MakeWin(MHRepairObjWin, 0, Request(C::mhRepairObjWin, this))) {
        ReportMissing(C::mhRepairObjWin, "Reairwin Error");
    }
    MakeWin(MHEmotionWin, 0, Request(C::mhEmotionWin, this));
    MakeWin(MHMinimizeWin, 0, Request(C::mhMinimizeWin, this));
    MakeWin(MHInfoWin, 0, Request(C::mhInfoWin, this));
    MakeWin(MHPortalListWin, 0, Request(C::mhPortalListWin, this));
    MakeWin(MHGuestBookWin, 0, Request(C::mhGuestBookWin, this));
    MakeWin(MHEditRoomWin, 0, Request(C::mhEditRoomWin, this));
    MakeWin(MHSettingWin, 0, Request(C::mhSettingWin, this));
    MakeWin(MHJoinWin, 0, Request(C::mhJoinWin, this));
    MakeWin(MHMouseControlWin, 0, Request(C::mhMouseControlWin, this));
    // This slot is a second pointer to the information window, not a window of its own, so
    // DestroyWindowSet must not destroy it or the same window would be destroyed twice. The slot's
    // recorded class is not changed here.
    m_apWins[static_cast<std::size_t>(MHCurrentWin)] = GetWin(MHInfoWin);
    // A centre at 1.0 would put half the window past the right edge, so keeping it on the screen
    // moves it to lie against that edge.
    CentreWin(GetWin(MHInfoWin), 1.0f, 0.43f);
    CentreWin(GetWin(MHAnnounceWin), 0.5f, 0.8f);
    MakeWin(MakeKarisWin, 0, Request(C::MakeKarisWin, this));
    if (RkWin* inform = GetWin(GTInformWin)) {
        CentreWin(inform, 0.5f, 0.6f);
        OpenWin(inform);
    }
    if (RkWin* inform = GetWin(GTInformWin2)) {
        CentreWin(inform, 0.5f, 0.5f);
        OpenWin(inform);
    }
    MakeWin(ItemRepairWin, 0, Request(C::ItemRepairWin, this));
    RkWin* moveMode = MakeWin(MoveModeWin, 0, Request(C::MoveModeWin, this));
    // The window opens for a walking character up to and including level 20; at 21 it stays
    // closed. Without a main character it stays closed as well.
    if (g_pkMainChar && g_pkMainChar->GetMoveMode() == kMoveModeWalk &&
        AccountCharData::Instance().GetLevel() <= kMoveModeWinLevel) {
        OpenWin(moveMode);
    }
    RkWin* prison = MakeWin(PrisonTimeWin, 0, Request(C::PrisonTimeWin, this));
    MakeWin(ReportWin, 0, Request(C::ReportWin, this));
    if (m_uiPrisonMinutes > 0 && prison) {
        // The remaining time may be known before the window exists, so it is passed on once the
        // window has been made. Minutes become seconds here: 5 gives 300.
        SetPrisonSeconds(m_uiPrisonMinutes * 60);
    }
    CentreWin(MakeWin(TargetOfTheTargetWin, 0, Request(C::TargetOfTheTargetWin, this)), 0.57f,
              0.2f);
    MakeWin(GTInformWin3, 0, Request(C::GTInformWin, this));
    MakeWin(RollingDiceMsgWin, 0, Request(C::RollingDiceMsgWin, this));
    MakeWin(RollingDiceWin, 0, Request(C::RollingDiceWin, this));
    MakeWin(PartyLootSetupWin, 0, Request(C::PartyLootSetupWin, this));
    MakeWin(GateChannelWin, 0, Request(C::GateChannelWin, this));
    MakeWin(QuestStartItemWin, 0, Request(C::QuestStartItemWin, this));
    // This empties the list before filling it, so the windows appended to m_kHudWins below must
    // come after it. It also has to follow the making of the windows it lists, since it stores
    // their pointers as they are at this moment.
    FillHudWins();
    // The server clock runs while the clock flag (the value) is on.
    m_kHudWins.AddTail(MakeWin(ServerTimeWin, 0, Request(C::ServerTimeWin, this, 1)));
    m_kHudWins.AddTail(MakeWin(AttendIconWin, 0, Request(C::AttendIconWin, this)));
    GameWinRequest welcome = Request(C::AnnounceWin, this, kWelcomeFont);
    if (RkWin* pkWelcome = MakeWin(WelcomeMsgWin, 0, welcome)) {
        pkWelcome->SetName("WelcomeMsgWin");
        OpenWin(pkWelcome);
        CentreWin(pkWelcome, 0.5f, 0.3f);
    }
    MakeWin(CollectWin, 0, Request(C::CollectWin, this, 0));
    MakeWin(CollectWin, 1, Request(C::CollectWin, this, 1));
    for (std::int32_t i = 0; i < 4; ++i) {
        MakeWin(CollectCardWin, static_cast<std::size_t>(i), Request(C::CollectCardWin, this));
    }
    MakeWin(MonsterCardInventoryWin, 0, Request(C::MonsterCardInventoryWin, this));
    MakeWin(AttendRewardWin, 0, Request(C::AttendRewardWin, this));
    MakeWin(AttendCheckWin, 0, Request(C::AttendCheckWin, this));
    // The attendance icon stays open but undrawn until the attendance message comes.
    if (RkWin* icon = GetWin(AttendIconWin)) {
        OpenWin(icon);
        icon->Show(false);
        if (auto* attend = ViewOf<IAttendIconView>(icon)) {
            attend->ClearAvailable();
        }
    }
    MakeWin(FeedMoverWin, 0, Request(C::FeedMoverWin, this));
    MakeWin(PetNameEditWin, 0, Request(C::PetNameEditWin, this));
    MakeWin(EventRankWin, 0, Request(C::EventRankWin, this));
    MakeWin(EventTimeWin, 0, Request(C::EventTimeWin, this));
    MakeWin(VoteWin, 0, Request(C::VoteWin, this));
    RkWin* kingdom = GetWin(KingdomQuestWin);
    // Both lists are children of the kingdom quest window from the second part. They get slots for
    // direct access, but their parent owns them.
    SetWin(KingdomQuestPlayerList, Child(GameWinChild::KingdomQuestPlayerList, kingdom),
           C::KingdomQuestPlayerList);
    SetWin(KingdomQuestTeamList, Child(GameWinChild::KingdomQuestTeamList, kingdom),
           C::KingdomQuestTeamList);
    MakeWin(IndunLevelSelectWin, 0, Request(C::IndunLevelSelectWin, this));
    MakeWin(IndunLevelMsgWin, 0, Request(C::IndunLevelMsgWin, this));
    MakeWin(KQScoreWin, 0, Request(C::KQScoreWin, this));
    if (!MakeWin(KDTeamScoreWin, 0, Request(C::KDTeamScoreWin, this))) {
        // Start fails: nothing of the half-made set may stay registered or listed.
        platform::Log(platform::LogLevel::Error, "game: the team score board cannot be made");
        DestroyWindows();
        return false;
    }
    // The market search window is also made known outside the slot table. DestroyWindowSet sets
    // that pointer back to null, so it does not outlive the window.
    SetMarketSearchWin(MakeWin(MarketSearchWin, 0, Request(C::MarketSearchWin, this)));
    MakeWin(PuzzleTimeWin, 0, Request(C::PuzzleTimeWin, this));
    MakeWin(RandomOptionWin, 0, Request(C::RandomOptionWin, this));
    MakeWin(ChatColorSpinWin, 0, Request(C::ChatColorSpinWin, this));
    MakeWin(TermExtendWin, 0, Request(C::TermExtendWin, this));
    MakeWin(MinimonAutoItemUseWin, 0, Request(C::MinimonAutoItemUseWin, this));
    MakeWin(ClassChangeWin, 0, Request(C::ClassChangeWin, this));
    MakeWin(GuildEmblemWin, 0, Request(C::GuildEmblemWin, this));
    // The game master's windows, opened by the debug commands; while the prison window is
    // in its slot, every target's name goes into it.
    MakeWin(GMCommandWin, 0, Request(C::GMCommandWin, this));
    MakeWin(GMPrisonWin, 0, Request(C::GMPrisonWin, this));
    // Nothing in the game opens the NPC quest window; the "$NpcQuestWin" line does.
    MakeWin(NpcQuestWin, 0, Request(C::NpcQuestWin, this));
    // Nor the event's friend counter; the "$EventFriendCountWin" line does.
    MakeWin(EventFriendCountWin, 0, Request(C::EventFriendCountWin, this));
    // This window is made after FillHudWins has run, so it is appended here and not listed there.
    m_kHudWins.AddTail(GetWin(EventRankWin));
    // The layout waits until all windows have been made. The walk-away list comes after it,
    // because it holds windows from the very end of this function, such as the class change
    // window.
    RelayoutWindows();
    FillWalkAwayWins();
    return true;
}

// Rebuilds the list from the slots as they stand. A window that could not be made goes in as null,
// so code that walks the list has to expect null entries.
void GameFrameWork::FillHudWins() {
    using enum GameWinSlot;
    m_kHudWins.RemoveAll();
    const GameWinSlot singles[] = {
        StatusWin,   MiniMapWin,           ChatDisplayWin2, TargetWin,       ShortCutWin,
        MainMenuWin, TargetOfTheTargetWin, GTInformWin3,    MysteryVaultWin, PlayGuideMinWin};
    for (GameWinSlot slot : singles) {
        m_kHudWins.AddTail(GetWin(slot));
    }
    // The horizontal main bar stands twice; hiding it twice is harmless.
    m_kHudWins.AddTail(GetWin(ShortCutWin, 0));
    m_kHudWins.AddTail(GetWin(ShortCutWin, 1));
    m_kHudWins.AddTail(GetWin(QuestNewsWin));
    for (std::size_t i = 0; i < 4; ++i) {
        m_kHudWins.AddTail(GetWin(ShortCutSubWin, i));
    }
    for (std::size_t i = 0; i < 4; ++i) {
        m_kHudWins.AddTail(GetWin(ShortCutSubWinV, i));
    }
    m_kHudWins.AddTail(GetWin(SysMsgDisplayWin));
    for (std::size_t i = 0; i < 3; ++i) {
        m_kHudWins.AddTail(GetWin(StatusBuffWin, i));
    }
}

// Gathers the shop, storage, upgrade and dialog windows, among others, into their own list,
// rebuilt from scratch on each call. The entries are pointers copied from the slots, so a window
// made later is not picked up until the list is filled again. The event rank window stands in this
// list and in the HUD list.
void GameFrameWork::FillWalkAwayWins() {
    using enum GameWinSlot;
    m_kWalkAwayWins.RemoveAll();
    const GameWinSlot slots[] = {ClassChangeWin,
                                 ItemUpgradeWin,
                                 MoverUpgradeWin,
                                 ItemMixWin,
                                 ItemShopWin,
                                 NPCSkillWin,
                                 NPCSoulWin,
                                 StorageWin,
                                 NPCItemWin,
                                 RandomOptionWin,
                                 ItemUpgradeMsgWin,
                                 MapLinkGateWin,
                                 MinimonAutoItemUseWin,
                                 NpcDialogWin,
                                 EventRankWin,
                                 TermExtendWin,
                                 MinimonAutoItemUseWin};
    for (GameWinSlot slot : slots) {
        m_kWalkAwayWins.AddTail(GetWin(slot));
    }
}

// Destroys the windows this object owns and empties the slots, with the expedition party windows
// left standing for the next set. When the window manager is already gone, nothing is destroyed
// and the pointers are simply cleared.
void GameFrameWork::DestroyWindowSet() {
    using enum GameWinSlot;
    RkWinMgr* manager = RkWinMgr::GetInstance();
    const auto expedition = static_cast<std::size_t>(ExpeditionPartyWin);
    // The reward panel goes with the quest window (or the window that borrowed it) once it
    // has one: asked before any window goes.
    RkWin* reward = GetWin(RewardWin);
    // A reward panel with a parent is destroyed along with that parent. Asking inside the loop
    // could mean calling a panel that has already gone; one without a parent is destroyed through
    // its own slot like the rest.
    const bool lent = reward && reward->GetParentWin();
    for (std::size_t i = 0; i < kGameWinSlotCount; ++i) {
        const auto slot = static_cast<GameWinSlot>(i);
        // These slots are passed over entirely, so their pointers survive and
        // CreateWindowsLastPart finds them filled.
        if (i >= expedition && i < expedition + GameWinSlotSize(ExpeditionPartyWin)) {
            continue;
        }
        // Children and the current mini-house panel belong to another member.
        const bool owned = slot != ItemUpgradeMsgWin && slot != MHCurrentWin &&
                           slot != KingdomQuestPlayerList && slot != KingdomQuestTeamList &&
                           !(slot == RewardWin && lent);
        if (owned && m_apWins[i] && manager) {
            manager->Destroy(m_apWins[i]);
        }
        // Slots that do not own their window are cleared too, since the window they point to goes
        // with its owner and the pointer would be left dangling.
        m_apWins[i] = nullptr;
    }
    SetMarketSearchWin(nullptr);
    m_pkCommunityTabWin = nullptr;
}

// Gives other files the null-tolerant OpenWin, which is local to this one.
void OpenGameWin(RkWin* pkWin) {
    OpenWin(pkWin);
}

// Does nothing for a null window or without a window manager, so CloseSlot can pass on the result
// of GetWin unchecked.
void CloseGameWin(RkWin* pkWin) {
    RkWinMgr* manager = RkWinMgr::GetInstance();
    if (pkWin && manager) {
        manager->Close(pkWin);
    }
}
