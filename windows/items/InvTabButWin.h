#pragma once
// A page tab of the inventory: a button that is also a drop target. Whatever is dropped
// on it keeps the drag going and fires the tab's command, so dragging an item over a tab
// turns to that page.

#include "ui/RkWinBut.h"

#include <cstdint>

class RkSprData;

class InvTabButWin : public RkWinBut {
public:
    InvTabButWin() { SetDropTarget(true); }

    // Registered and created as a plain button with the command id; null when it cannot
    // be made.
    static InvTabButWin* New(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                             std::int32_t iCommandId);
    virtual bool CreateTab(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                           std::int32_t iCommandId);

    bool CanDropHere(RkWinDrop* pkDrag, std::int32_t x, std::int32_t y) override;
};
