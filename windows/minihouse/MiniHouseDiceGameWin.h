#pragma once
// The board of the dice table in a mini house ("Game\DiceGameMain.nif", frame "DiceGame"):
// stakes in money (copper), the purse from the own character's money, six chips from
// 100 copper to 1 gold and Max. Leaving asks the mini-house table (43/5), the hall of
// fame is 43/22.

#include "windows/minihouse/DiceGameWinBase.h"

class MiniHouseDiceGameWin : public DiceGameWinBase {
public:
    static constexpr const char* kLayoutFile = "Game\\DiceGameMain.nif";
    static constexpr std::size_t kChipCount = 6;
    enum Command : std::int32_t {
        CMD_LEAVE = 58,
        CMD_MINIMIZE = 59,
        CMD_RANKING = 60,
        CMD_HELP = 61,
    };
    // The currency names of the chips' tooltips (first table).
    static constexpr std::uint32_t kCopperText = 0x88AF99F5;
    static constexpr std::uint32_t kSilverText = 0x98B595EF;
    static constexpr std::uint32_t kGoldText = 0x47A395A3;

    MiniHouseDiceGameWin();
    ~MiniHouseDiceGameWin() override;
    static MiniHouseDiceGameWin* New(IDirectMessenger* pkOwner);

protected:
    void RequestLeave(MHDiceGameTask& kTask) override;
    void RequestRanking(MHDiceGameTask* pkTask) override;
    std::uint64_t GetPurse() const override;
    std::string ChipTooltip(std::size_t uiChip) const override;
};
