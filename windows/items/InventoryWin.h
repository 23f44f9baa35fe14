#pragma once
// The "Inventory" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing.

#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;
class Item;

class InventoryWin : public RkWinFrame {
public:
    static InventoryWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    // The item messages' operations, kept until the slots are built: the item a cell of a
    // kind shows, the pending marks and the selection state.
    void SetSlotItem(std::int32_t iKind, Item* pkItem, std::int32_t iCell) {
        m_iLastKind = iKind;
        m_iLastCell = iCell;
        m_pkLastItem = pkItem;
    }
    void MarkCellBusy(std::int32_t iCell) { m_iBusyCell = iCell; }
    // A right click on a bag slot (force use: the quick-slot bars' use); the slots are
    // not built yet, so nothing is used.
    void HandleSlotClick(std::int32_t iSlot, bool bForceUse) {
        (void)iSlot;
        (void)bForceUse;
    }
    void ClearToolSelect() { m_iBusyCell = -1; }
    void CancelItemUse() {
        m_iBusyCell = -1;
        m_iItemUsePick = 0;
    }
    void CancelItemSelect() {
        m_iBusyCell = -1;
        m_iItemSelectPick = 0;
    }
    // The item-use (socket item) and item-select (option item) picks: 2 while the player
    // picks the item they apply to; cancelling one ends it.
    std::int32_t GetItemUsePick() const { return m_iItemUsePick; }
    std::int32_t GetItemSelectPick() const { return m_iItemSelectPick; }
    void SetItemUsePick(std::int32_t iState) { m_iItemUsePick = iState; }
    void SetItemSelectPick(std::int32_t iState) { m_iItemSelectPick = iState; }
    void DimAllSlots() { m_bDimmed = true; }
    void UndimAllSlots() { m_bDimmed = false; }
    void LowerChargedPage() { m_iChargedPages = m_iChargedPages > 0 ? m_iChargedPages - 1 : 0; }
    void ShowChargedTab() { ++m_iChargedPages; }
    // The bag items whose tool kind is the given one; 0 until the slots are built.
    std::int32_t CountByToolKind(std::int32_t) const { return 0; }
    std::int32_t GetLastCell() const { return m_iLastCell; }
    std::int32_t GetLastKind() const { return m_iLastKind; }
    Item* GetLastItem() const { return m_pkLastItem; }
    std::int32_t GetBusyCell() const { return m_iBusyCell; }
    bool IsDimmed() const { return m_bDimmed; }

private:
    std::int32_t m_iLastKind = -1;
    std::int32_t m_iLastCell = -1;
    Item* m_pkLastItem = nullptr;
    std::int32_t m_iBusyCell = -1;
    std::int32_t m_iChargedPages = 0;
    bool m_bDimmed = false;
    std::int32_t m_iItemUsePick = 0;
    std::int32_t m_iItemSelectPick = 0;
};
