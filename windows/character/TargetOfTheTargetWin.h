#pragma once
// The "Target Of The Target" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing.

#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;

class TargetOfTheTargetWin : public RkWinFrame {
public:
    static TargetOfTheTargetWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    void SetGrade(std::uint8_t ucGrade) { m_ucGrade = ucGrade; }
    std::uint8_t GetGrade() const { return m_ucGrade; }

private:
    std::uint8_t m_ucGrade = 0;
};
