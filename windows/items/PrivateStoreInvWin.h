#pragma once
// One slot of the player store window: an item icon with the store slot it stands for, the
// bag slot the item came from (own stores), the price per piece in copper and the count
// (the wanted count of a buy store, or what is left of it). Its tooltip names the item and
// its price (and, in a buy store, the count). A press and a right click post the slot's
// commands with the slot index to the store window.

#include "ui/ItemIcon.h"

#include <cstdint>
#include <string>

class PrivateStoreInvWin : public ItemIcon {
public:
    PrivateStoreInvWin() = default;
    ~PrivateStoreInvWin() override = default;

    // Registered and created as a 32 x 32 icon at (x, y) under the parent node, marked;
    // null when it cannot be made.
    static PrivateStoreInvWin* New(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent);
    bool CreateSlot(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent);

    // The slot shows the item (null empties it) with its price and count. The count text:
    // in a sell store (modes 0 and 1) the item's own count when it stacks, hidden
    // otherwise; in a buy store (modes 2 and 3) the given count.
    void ShowSlot(Item* pkItem, std::uint64_t ulPrice, std::uint16_t usCount, std::uint8_t ucMode);
    // The count text shows `usCount` ("%d").
    void SetCount(std::uint16_t usCount);

    // Hidden slots of the own store take no drops.
    void SetAcceptDrop(bool bAccept) { m_bAcceptDrop = bAccept; }
    bool IsAcceptingDrop() const { return m_bAcceptDrop; }
    std::int32_t GetSlotIndex() const { return m_iSlot; }
    std::uint64_t GetPrice() const { return m_ulPrice; }
    std::uint16_t GetCount() const { return m_usCount; }
    // The tooltip's lines: the item's name, its price, and in a buy store the count.
    std::string TooltipLines() const;
    void ShowTooltip() override;

private:
    std::int32_t m_iSlot = -1;
    std::uint64_t m_ulPrice = 0;
    std::uint16_t m_usCount = 0;
    std::uint8_t m_ucMode = 0;
    bool m_bAcceptDrop = true;
};
