#pragma once
// The "Roar" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing.

#include "ui/RkWinFrame.h"
#include "game/QuestWinViews.h"

#include <cstdint>

class IDirectMessenger;

class RoarWin : public RkWinFrame, public IRoarView {
public:
    static RoarWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    // The item the roar is sent with (window message 52).
    void TakeItemValue(std::int32_t iValue) override { m_iItemValue = iValue; }
    std::int32_t GetItemValue() const { return m_iItemValue; }

private:
    std::int32_t m_iItemValue = 0;
};
