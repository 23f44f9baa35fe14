#pragma once
// The "Item Upgrade" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing, and the class holds what the game tells it.

#include "game/ItemWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;

class ItemUpgradeWin : public RkWinFrame, public IItemUpgradeView {
public:
    static ItemUpgradeWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }

    // Back to its start: no result yet.
    void Reset() override {
        m_usResult = 0;
        m_bHasResult = false;
    }
    // The upgrade's result code, shown once the window's result page is built.
    void OnResult(std::uint16_t usCode) override {
        m_usResult = usCode;
        m_bHasResult = true;
    }
    bool HasResult() const { return m_bHasResult; }
    std::uint16_t GetResult() const { return m_usResult; }

private:
    std::uint16_t m_usResult = 0;
    bool m_bHasResult = false;
};
