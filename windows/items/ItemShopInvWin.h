#pragma once
// One slot of an NPC shop window: an item icon that shows either a shop entry (an item id
// of the NPC's list, with the count the NPC sells at once) or a repurchase entry (an item
// the player sold, with its own count). Its tooltip is the item information window in its
// shop form. A press and a right click post the slot's commands with the slot index to the
// shop window.

#include "ui/ItemIcon.h"

#include <cstdint>

struct ShopMenuItem;
struct ShopItemObject;

class ItemShopInvWin : public ItemIcon {
public:
    ItemShopInvWin() = default;
    ~ItemShopInvWin() override = default;

    // Registered and created as a 32 x 32 icon at (x, y) under the parent node; null when
    // it cannot be made.
    static ItemShopInvWin* New(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent);
    virtual bool CreateSlot(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent);

    // A shop entry (null or an empty place: the icon is emptied, hidden and disabled).
    void SetShopEntry(const ShopMenuItem* pkEntry);
    // A repurchase entry (null or one without an item: emptied, hidden and disabled).
    void SetRepurchaseEntry(const ShopItemObject* pkEntry);
    const ShopMenuItem* GetShopEntry() const { return m_pkShopEntry; }
    const ShopItemObject* GetRepurchaseEntry() const { return m_pkRepurchase; }
    std::int32_t GetSlotIndex() const { return m_iSlot; }

    void ShowTooltip() override;

protected:
    // Shown and posted together with the slot index.
    void Present(bool bShown);

private:
    const ShopMenuItem* m_pkShopEntry = nullptr;
    const ShopItemObject* m_pkRepurchase = nullptr;
    std::int32_t m_iSlot = -1;
};
