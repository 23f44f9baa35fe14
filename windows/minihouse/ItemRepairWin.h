#pragma once
// The "Item Repair" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing. It keeps its pick mode: 2 while the player
// picks the item to repair.

#include "game/ItemWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;

class ItemRepairWin : public RkWinFrame, public IItemRepairView {
public:
    static ItemRepairWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    std::int32_t GetPickMode() const override { return m_iPickMode; }
    void SetPickMode(std::int32_t iMode) { m_iPickMode = iMode; }
    void CancelPick() override { m_iPickMode = 0; }
    // The kit's slot comes with the window's controls.
    void TakeRepairSlot(std::int32_t) override {}

private:
    std::int32_t m_iPickMode = 0;
};
