#pragma once
// The slot icon of the item shop window: an NPC shop slot of its own type.

#include "windows/items/ItemShopInvWin.h"

#include "ui/RkWinFactory.h"

class ShopInvWin : public ItemShopInvWin {
public:
    static ShopInvWin* New(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent) {
        return NewRegisteredWindow<ShopInvWin>(
            [&](ShopInvWin& kIcon) { return kIcon.CreateSlot(x, y, iSlot, pkParent); });
    }
};
