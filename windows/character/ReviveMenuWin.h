#pragma once
// The "Revive Menu" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing.

#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;

class ReviveMenuWin : public RkWinFrame {
public:
    static constexpr int kOptionCount = 4;

    static ReviveMenuWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    // The server offers the revive option (1-3): its button becomes usable.
    void EnableOption(int iOption) {
        if (iOption >= 0 && iOption < kOptionCount) {
            m_abEnabled[iOption] = true;
        }
    }
    bool IsOptionEnabled(int iOption) const {
        return iOption >= 0 && iOption < kOptionCount && m_abEnabled[iOption];
    }

private:
    bool m_abEnabled[kOptionCount] = {};
};
