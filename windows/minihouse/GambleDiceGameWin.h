#pragma once
// The board of a dice table in the gamble house ("Game\GB_DiceGameMain.nif", frame
// "GambleDiceGame"): stakes in coins with 64-bit amounts, seven stake and winnings digits
// and twelve purse digits (the coin balance), five chips from 100 to 10000 coins and Max.
// Leaving is MHDiceGameTask::RequestLeaveGambleDice (47/104), the hall of fame 47/107.

#include "windows/minihouse/DiceGameWinBase.h"

class GambleDiceGameWin : public DiceGameWinBase {
public:
    static constexpr const char* kLayoutFile = "Game\\GB_DiceGameMain.nif";
    static constexpr std::size_t kChipCount = 5;
    enum Command : std::int32_t {
        CMD_LEAVE = 57,
        CMD_MINIMIZE = 58,
        CMD_RANKING = 59,
        CMD_HELP = 60,
    };
    static constexpr std::uint32_t kGambleDepartment = 47;
    static constexpr std::uint32_t kRankCommand = 107;

    GambleDiceGameWin();
    ~GambleDiceGameWin() override;
    static GambleDiceGameWin* New(IDirectMessenger* pkOwner);

protected:
    void RequestLeave(MHDiceGameTask& kTask) override;
    void RequestRanking(MHDiceGameTask* pkTask) override;
    std::uint64_t GetPurse() const override;
    std::string ChipTooltip(std::size_t uiChip) const override;
};
