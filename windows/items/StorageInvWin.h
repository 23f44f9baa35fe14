#pragma once
// One slot of the storage window: an item icon with its slot index on the shown tab. A press
// and a right click post the storage window's slot commands with the index; a drop on it is
// the storage window's to judge (StorageWin::OnDrop). Its tooltip is the item information
// window.

#include "ui/ItemIcon.h"

#include <cstdint>

class StorageInvWin : public ItemIcon {
public:
    // Registered and created as a 32 x 32 icon at (x, y) under the parent node; null when
    // it cannot be made.
    static StorageInvWin* New(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent);
    bool CreateSlot(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent);

    std::int32_t GetSlotIndex() const { return m_iSlot; }
    // Shows the item (null empties the slot; the slot stays a drop target).
    void ShowItem(Item* pkItem);

    bool CanDropHere(RkWinDrop* pkDrag, std::int32_t x, std::int32_t y) override;
    void ShowTooltip() override;

private:
    std::int32_t m_iSlot = -1;
};
