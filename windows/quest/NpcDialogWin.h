#pragma once
// The "Npc Dialog" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing.

#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;

class NpcDialogWin : public RkWinFrame {
public:
    static NpcDialogWin* New(IDirectMessenger* pkOwner, const char* pcName, std::int32_t iKind) {
        (void)pkOwner;
        (void)pcName;
        (void)iKind;
        return nullptr;
    }
};
