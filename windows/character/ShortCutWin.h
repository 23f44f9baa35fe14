#pragma once
// The "Short Cut" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing.

#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;

class ShortCutWin : public RkWinFrame {
public:
    static ShortCutWin* New(IDirectMessenger* pkOwner, std::int32_t iKind, std::int32_t iIndex) {
        (void)pkOwner;
        (void)iKind;
        (void)iIndex;
        return nullptr;
    }
    // Every bag-position icon is locked while a two-message cell change runs.
    void LockInvPosIcons() { m_bInvPosLocked = true; }
    void UnlockInvPosIcons() { m_bInvPosLocked = false; }
    bool AreInvPosIconsLocked() const { return m_bInvPosLocked; }

private:
    bool m_bInvPosLocked = false;
};
