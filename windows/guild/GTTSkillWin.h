#pragma once
// The guild tournament's team skills (two tabs of nine) and their small form (one icon
// and the points). Closing the full window returns to the small one. The guild task holds
// both; until their layouts ("Game\GuildSkill_Min.nif" for the small one) and slots are
// built their factories make nothing.

#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;

class GTTSkillWin : public RkWinFrame {
public:
    static GTTSkillWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    void SetPoints(std::uint16_t usPoints) { (void)usPoints; }
    void StartCoolTime(std::uint16_t usValue) { (void)usValue; }
};

class GTTMiniSkillWin : public RkWinFrame {
public:
    static GTTMiniSkillWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    void SetPoints(std::uint16_t usPoints) { (void)usPoints; }
};
