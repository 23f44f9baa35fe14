#pragma once
// The "Skill" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing.

#include "ui/RkWinFrame.h"

class IDirectMessenger;

class SkillWin : public RkWinFrame {
public:
    static SkillWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }

    // Refills the list from the learned skills (the refill waits for the list itself;
    // the count tells how often it was asked for).
    void RefreshSkillList() { ++m_uiRefreshCount; }
    unsigned GetRefreshCount() const { return m_uiRefreshCount; }

private:
    unsigned m_uiRefreshCount = 0;
};
