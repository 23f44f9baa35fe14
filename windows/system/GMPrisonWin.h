#pragma once
// The game master's prison window: a character name, a time in minutes, a reason and a
// remark for the imprisonment requests. The game screen keeps a slot for it and, while the
// slot holds it, hands it the name of every target the player selects. Until its layout,
// controls and requests are built its factory makes nothing; the name is kept for its name
// box.

#include "ui/RkWinFrame.h"

#include <string>

class IDirectMessenger;

class GMPrisonWin : public RkWinFrame {
public:
    static GMPrisonWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    void SetTargetName(const char* pcName) { m_kTargetName = pcName ? pcName : ""; }
    const std::string& GetTargetName() const { return m_kTargetName; }

private:
    std::string m_kTargetName;
};
