#pragma once
// The "Random Option" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing.

#include "game/ItemWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstddef>
#include <cstdint>

class IDirectMessenger;

class RandomOptionWin : public RkWinFrame, public IRandomOptionView {
public:
    static RandomOptionWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    // Set from the first confirmed roll until the player answers the next question: the
    // window refuses to close meanwhile. (The roll's steps come with the window's
    // controls; until then nothing sets it.)
    bool IsCloseRefused() const override { return m_bCloseRefused; }
    void TakeRepairSlot(std::int32_t) override {}
    void TakeRecord(const std::uint8_t*, std::size_t) override {}
    void Reset() override {}

private:
    bool m_bCloseRefused = false;
};
