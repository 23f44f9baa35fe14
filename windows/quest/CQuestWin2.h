#pragma once
// The "C Quest Win2" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing.

#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;

class CQuestWin2 : public RkWinFrame {
public:
    static CQuestWin2* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    // The list follows the level once it is built.
    void UpdateForLevel(std::uint8_t ucLevel) { m_ucLevel = ucLevel; }
    std::uint8_t GetLevel() const { return m_ucLevel; }

private:
    std::uint8_t m_ucLevel = 0;
};
