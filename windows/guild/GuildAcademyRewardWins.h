#pragma once
// The academy's money and item reward windows. The academy task holds them and hands
// them the reward lists (38/50, 38/54) and the resets (38/66, 38/70); until their layouts
// and fields are built their factories make nothing.

#include "ui/RkWinFrame.h"

#include <cstddef>
#include <cstdint>

class IDirectMessenger;

class GuildAcademyMoneyRewardWin : public RkWinFrame {
public:
    static GuildAcademyMoneyRewardWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    void Fill(const std::uint8_t*, std::size_t) {}
    void ClearInputs() {}
};

class GuildAcademyItemRewardWin : public RkWinFrame {
public:
    static GuildAcademyItemRewardWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    void Fill(const std::uint8_t*, std::size_t) {}
    void ClearInputs() {}
};
