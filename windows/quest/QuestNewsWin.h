#pragma once
// The "Quest News" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing.

#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;

class QuestNewsWin : public RkWinFrame {
public:
    static QuestNewsWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    // The quests the level opens are counted once the window's list is built; true when
    // a new one opened.
    bool RecomputeForLevel(std::uint8_t ucLevel) {
        m_ucLevel = ucLevel;
        return false;
    }

private:
    std::uint8_t m_ucLevel = 0;
};
