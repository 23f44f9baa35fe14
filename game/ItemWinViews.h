#pragma once
// What the game tells the item windows (inventory, trade, storage, shops, the store and
// market windows, the item feature windows) and asks of them. The windows implement these
// views; a window whose class is not built yet has none (game/GameWinView.h).

#include "game/GameWinView.h"

#include <cstddef>
#include <cstdint>

class Item;

// InventoryWin.
class IInventoryView : public virtual IGameWinView {
public:
    // The icon of a bag (kind 9), item-page (8) or equipment (2) cell shows the item (null
    // clears it); false for any other kind or cell.
    virtual bool SetItemAt(std::int32_t iKind, Item* pkItem, std::int32_t iIndex) = 0;
    // Every slot icon marked again from the container, then page 0.
    virtual void InitSlotView() = 0;
    // Redraws: the second item page (or the charged list); the bag (1 after a quest was given
    // up, else 0).
    virtual void RedrawPage() = 0;
    virtual void Refresh(std::int32_t iValue) = 0;
    // The new-item marks of the second page's tab and of the charged tab; the charged page
    // counter one lower (not below 0).
    virtual void ShowCompensationTab() = 0;
    virtual void ShowChargedTab() = 0;
    virtual void LowerChargedPage() = 0;
    // At zone entry: both side tabs unseen, and their pages asked for (compensation, then
    // the charged goods).
    virtual void AskSidePages() = 0;
    // The bag items of the special-use kind.
    virtual std::int32_t CountByToolKind(std::int32_t iKind) const = 0;
    // Dimming: every slot, or one bag slot (offered in a trade).
    virtual void DimAllSlots() = 0;
    virtual void UndimAllSlots() = 0;
    virtual void SetBagSlotDimmed(std::int32_t iSlot, bool bDimmed) = 0;
    // The selections of the item tasks: the slot a task works with; the tool use done; the
    // socket-item selection ended (it succeeded or not); the option-item selection ended;
    // the pick states (2 while picking).
    virtual void MarkCellBusy(std::int32_t iSlot) = 0;
    virtual void SetEffectSlot(std::int32_t iSlot) = 0;
    virtual void ClearToolSelect() = 0;
    virtual void CancelItemUse(bool bSucceeded) = 0;
    virtual void CancelItemSelect() = 0;
    virtual std::int32_t GetItemUsePick() const = 0;
    virtual std::int32_t GetItemSelectPick() const = 0;
    // The marker items lit (a marker was set); the answer of the option-count request.
    virtual void HighlightMarkers() = 0;
    virtual void SetOptionCountResult(bool bSucceeded) = 0;
    // The quest items of the key marked with the value.
    virtual void MarkQuestItems(std::uint32_t uiKey, std::uint32_t uiValue) = 0;
    // A bag slot clicked (a shortcut's use), an equipment slot taken off, the action of the
    // worn item of a slot used.
    virtual void HandleSlotClick(std::int32_t iSlot, bool bForceUse) = 0;
    virtual void UnequipToBag(std::int32_t iEquip) = 0;
    virtual void UseEquippedAction(std::int32_t iEquip) = 0;
    // The mini monster's view switch and automatic use allowed or not; the view and
    // automatic-use buttons follow.
    virtual void SetMiniMonViewAllowed(bool bAllowed) = 0;
    virtual void SetMiniMonAutoUseAllowed(bool bAllowed) = 0;
    virtual void UpdateViewButtons() = 0;
    virtual void UpdateAutoUseButtons() = 0;
};

// MiniHouseInventoryWin: the furniture bag's cell (kind, cell) shows the item.
class IMiniHouseInventoryView : public virtual IGameWinView {
public:
    virtual void SetSlotItem(std::int32_t iKind, Item* pkItem, std::int32_t iIndex) = 0;
};

// UserTradeWin: both sides drawn from the game's trade slots (GameTrade.h).
class ITradeView : public virtual IGameWinView {
public:
    virtual void SetNames(const char* pcOwn, const char* pcPartner) = 0;
    // The partner's money in its four price fields.
    virtual void SetPartnerMoney(std::uint64_t ulMoney) = 0;
    // The lock button and money fields enabled again, the lock state cleared.
    virtual void Unlock() = 0;
    virtual void RefreshSlots() = 0;
};

// StorageWin: redrawn from the storage; the storage of the tab key arrived (its page shown).
class IStorageView : public virtual IGameWinView {
public:
    virtual void Refresh() = 0;
    virtual void OnStorageData(std::int32_t iTabKey) = 0;
};

// ItemShopWin: back to its first tab and page; the repurchase list gains an entry (the
// 2-byte key and the item record) or loses the entry of a key.
class IItemShopView : public virtual IGameWinView {
public:
    virtual void Reset() = 0;
    virtual void AddRepurchaseEntry(const std::uint8_t* pucRecord, std::size_t uiSize) = 0;
    virtual void RemoveRepurchaseEntry(std::uint16_t usKey) = 0;
};

// NPCItemWin: the shop kind (its page and tab start again); a tab group shown or hidden;
// the repurchase record of the shop.
class INpcItemView : public virtual IGameWinView {
public:
    virtual void SetShopKind(std::int32_t iKind) = 0;
    virtual void ShowTabGroup(std::int32_t iGroup, bool bShown) = 0;
    virtual void TakeShopRecord(const std::uint8_t* pucRecord, std::size_t uiSize) = 0;
};

// NPCSkillWin: the skill list drawn again.
class INpcSkillView : public virtual IGameWinView {
public:
    virtual void Refresh() = 0;
};

// ChargedItemListWin: its page drawn again from the charged effects.
class IChargedItemListView : public virtual IGameWinView {
public:
    virtual void RefreshPage() = 0;
};

// ShopWin: its browser destroyed.
class IShopView : public virtual IGameWinView {
public:
    virtual void DestroyBrowser() = 0;
};

// PrivateStoreWin: the open state (true: open); redrawn from the game's store.
class IPrivateStoreView : public virtual IGameWinView {
public:
    virtual void ApplyOpenState(bool bOpen) = 0;
    virtual void Redraw() = 0;
};

// MarketSearchWin: its rows rebuilt from the game's results; its locate box closed.
class IMarketSearchView : public virtual IGameWinView {
public:
    virtual void RebuildList() = 0;
    virtual void CloseLocateBox() = 0;
};

// RandomOptionWin: the bag slot of the option item; the result record of a roll; back to
// its start; whether it refuses to close while a roll waits for its answer.
class IRandomOptionView : public virtual IGameWinView {
public:
    virtual void TakeRepairSlot(std::int32_t iSlot) = 0;
    virtual void TakeRecord(const std::uint8_t* pucRecord, std::size_t uiSize) = 0;
    virtual void Reset() = 0;
    virtual bool IsCloseRefused() const = 0;
};

// ItemRepairWin: the repair kit's bag slot; its pick mode (2 while picking); the pick
// cancelled.
class IItemRepairView : public virtual IGameWinView {
public:
    virtual void TakeRepairSlot(std::int32_t iSlot) = 0;
    virtual std::int32_t GetPickMode() const = 0;
    virtual void CancelPick() = 0;
};

// The item work windows that exclude the item shop (upgrade, mover upgrade, mix): back to
// their start as they open.
class IItemWorkView : public virtual IGameWinView {
public:
    virtual void Reset() = 0;
};

// ItemUpgradeWin: the upgrade's result code.
class IItemUpgradeView : public virtual IItemWorkView {
public:
    virtual void OnResult(std::uint16_t usCode) = 0;
};

// MoverUpgradeWin: the sub mover gone (it was fed to the main one); the main mover's bag
// slot with the result's two flags.
class IMoverUpgradeView : public virtual IItemWorkView {
public:
    virtual void ClearSubSlot() = 0;
    virtual void OnResult(std::uint8_t ucGrade, bool bFirst, bool bSecond) = 0;
};

// ItemMixWin: whether the mix succeeded.
class IItemMixView : public virtual IItemWorkView {
public:
    virtual void OnResult(bool bSucceeded) = 0;
};

// MakeKarisWin: back to its start; no longer waiting for the server.
class IMakeKarisView : public virtual IGameWinView {
public:
    virtual void Reset() = 0;
    virtual void ClearBusy() = 0;
};

// EnchantGemWin and EnchantGemDeleteWin (one per gem kind): the item record it opens
// for; the item at the location is the one worked on; the slots showing that location are
// cleared.
class IEnchantGemView : public virtual IGameWinView {
public:
    virtual void TakeRecord(const std::uint8_t* pucRecord, std::size_t uiSize) = 0;
    virtual void SetTargetItem(std::uint16_t usLocation, Item* pkItem) = 0;
    virtual void ClearSlotOfLocation(std::uint16_t usLocation) = 0;
};

// EnchantGemToolTipWin: the gems of the item (null: cleared).
class IEnchantGemToolTipView : public virtual IGameWinView {
public:
    virtual void SetGemTipItem(Item* pkItem) = 0;
};

// ProductionWin: ready (its caption the TextData text, its buttons enabled); a recipe
// chosen; its selection redrawn; a product made (true while more repeats remain, the
// window going on with the next).
class IProductionView : public virtual IGameWinView {
public:
    virtual void SetReady(std::uint32_t uiCaptionText) = 0;
    virtual void SelectRecipe(std::uint16_t usRecipe) = 0;
    virtual void RefreshSelection() = 0;
    virtual bool OnProduced() = 0;
};

// TermExtendWin: the extension item used (its index name, hours and bag slot); its item's
// term drawn again.
class ITermExtendView : public virtual IGameWinView {
public:
    virtual void SetExtensionItem(const char* pcName, std::uint16_t usHours, std::int32_t iBagSlot) = 0;
    virtual void Refresh() = 0;
};
