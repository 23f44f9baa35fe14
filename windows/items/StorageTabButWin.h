#pragma once
// A tab button of the storage window: like an inventory page tab, an icon dragged onto it
// selects its tab and the drag goes on, so that the icon can be dropped on a slot there.

#include "windows/items/InvTabButWin.h"

#include "ui/RkWinFactory.h"

class StorageTabButWin : public InvTabButWin {
public:
    static StorageTabButWin* New(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                                 std::int32_t iCommandId) {
        return NewRegisteredWindow<StorageTabButWin>(
            [&](StorageTabButWin& kTab) { return kTab.CreateTab(x, y, pkData, pkParent, iCommandId); });
    }
};
