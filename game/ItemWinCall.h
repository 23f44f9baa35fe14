#pragma once
// The operations the item, NPC-menu and quest messages and the item tasks ask of the item
// windows (inventory, storage, shops, quick slots, feature windows). The windows sit above
// the game, so each call travels as one window step (GameWinStep::ItemWinCall) to the
// window of the framework's member; the client's window factory hands it to the window's
// class. A missing window skips the call; the message is still taken.

#include <cstddef>
#include <cstdint>

class Item;

enum class ItemWinOp : std::uint16_t {
    // InventoryWin
    SetSlotItem,       // values: kind, cell; item
    ShowPageTab,       // the second item page's tab
    ShowChargedTab,    // the charged-item tab
    LowerChargedPage,  // the charged page counter goes down by one (not below 0)
    RedrawPage,        // the second page (or the charged list) is redrawn
    CountByToolKind,   // answers the bag items of tool kind value 0
    MarkCellBusy,      // value 0: cell
    ClearToolSelect,
    CancelItemSelect,
    CancelItemUse,     // value 0: 1 success, 0 failure
    DimAllSlots,
    UndimAllSlots,
    HighlightMarkers,
    SetOptionCountResult, // value 0: 1 success, 0 failure
    // ShortCutWin (every quick-slot bar)
    LockInvPosIcons,
    UnlockInvPosIcons,
    RefreshSlots,
    // StorageWin, ChargedItemListWin, StatusBuffWin, MainMenuWin, WingStoneWin; GuildWarStateWin
    // (value 0: its first or second list)
    Refresh,
    ClearUpdateFlag,
    ShowNewItemMark,
    // ReviveMenuWin: value 0 the count of revive items
    SetReviveItemCount,
    // CharInfoWin, CharTitleWin
    ShowTitle,
    // ActionWin: values kind, cell; item
    SetPremiumSlot,
    // The result windows of the features: value 0 the result code (and further values)
    OnResult,
    Reset,
    SetRoll,           // RollingDiceWin: values 0, 1
    TakeColour,        // ChatColorSpinWin: value 0 the colour
    TakeClassChange,   // ClassChangeWin: values byte, u32, u32
    TakeRecord,        // RandomOptionWin, shop windows: data, size
    ClearBusy,         // MakeKarisWin
    SetTargetItem,     // EnchantGemWin: value 0 location; item
    ClearSlotOfLocation, // EnchantGemWin: value 0 location
    SetGemTipItem,     // EnchantGemToolTipWin: item
    // ServerMenuWin: data the 15/1 body; value 0 the answer count (1..3)
    FillServerMenu,
    // NPC windows: value 0 the NPC handle
    OpenForNpc,
    // NpcDialogWin: values quest id, u32 step, u16 dialogue, action byte, flag
    ShowQuestDialog,
    ShowDialogStep,
    // QuestFinishWin
    UpdateFinishableQuests,
    // CastingProgressWin: value 0 the time in ms
    StartBar,
    FinishBar,
    ClearTimer,        // also StatusBuffWin: its refresh timer back to 0
    // ProductionWin: value 0 the recipe id
    SelectRecipe,
    RefreshSelection,
    SetReady,
    // GatheringWin: values 0 start, 1 time, 2 style
    StartGatherBar,
    ResetGather,
    // mhRepairObjWin, ItemRepairWin: value 0 the slot
    TakeRepairSlot,
    Open,
    Close,
    // InventoryWin: its item-use and item-select pick states (2 while picking); the slot
    // index value 0 selected; bag slot value 0 clicked with the argument value 1;
    // equipment slot value 0 taken off; the equipped item of slot value 0 used for its
    // action.
    GetItemUsePick,
    GetItemSelectPick,
    SelectSlot,
    ClickBagSlot,
    UnequipSlot,
    UseEquipAction,
    // ItemRepairWin: its pick mode (2 while picking); the pick cancelled.
    GetRepairPickMode,
    CancelRepairPick,
    // ShopWin: its browser destroyed.
    DestroyBrowser,
    // QuestNewsWin, CQuestWin2, SkillWin: page value 0 selected; CQuestWin2: quest value 0
    // selected.
    SelectPage,
    SelectQuest,
    // AttendCheckWin: the day still to be checked (-1: none).
    GetPendingDay,
    // WingStoneWin: takes value 0.
    SetWingStoneValue,
    // InventoryWin: values 0 the view switch flag, 1 the automatic-use flag; the view
    // buttons follow them
    SetMinimonFlags,
    // NPCItemWin: the shop kind value 0 (its page and tab start again); tab group value 0
    // shown (value 1 = 1) or hidden.
    SetShopKind,
    ShowTabGroup,
    // RandomOptionWin: whether it refuses to close (1) while a roll waits for its answer.
    IsCloseRefused,
    // RoarWin: takes the item value 0.
    TakeValue,
    // AnnounceWin: every line cleared.
    ClearLines,
    // MiniMapWin: the world map window it keeps closes when shown (the world-link reply's
    // closing code); OnResult passes the reply's code (value 0) and byte (value 1) to it.
    CloseWorldMap,
    Count
};

struct ItemWinCall {
    ItemWinOp m_eOp = ItemWinOp::Count;
    std::int64_t m_aiValues[5] = {};
    Item* m_pkItem = nullptr;
    const void* m_pvData = nullptr;
    std::size_t m_uiSize = 0;
};

// The name of an operation (for logs and tests).
const char* ItemWinOpName(ItemWinOp eOp);

class IDirectMessenger;
class RkWin;
enum class GameWinClass : std::uint16_t;

// One operation on a window (skipped without it).
std::int64_t CallWin(RkWin* pkWin, const ItemWinCall& kCall);
std::int64_t CallWin(RkWin* pkWin, ItemWinOp eOp, std::int64_t iValue = 0);
