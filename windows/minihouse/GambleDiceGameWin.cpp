/*
 * Supplies what sets the gamble house's dice board apart from other boards built on the same base
 * class. Node names and chip limits go to the base once, as a spec in the constructor; the purse,
 * the chip tooltips and the leave and ranking requests are answered through overrides.
 */
#include "windows/minihouse/GambleDiceGameWin.h"

#include "app/NetMgr.h"
#include "data/AccountCharData.h"
#include "game/MHDiceGameTask.h"
#include "windows/minihouse/DiceWinParts.h"

namespace {

constexpr const char* kGambleBoardStake[] = {"BetCoin01", "BetCoin02", "BetCoin03", "BetCoin04",
                                             "BetCoin05", "BetCoin06", "BetCoin07"};
constexpr const char* kGambleBoardWin[] = {"ShareCoin01", "ShareCoin02", "ShareCoin03", "ShareCoin04",
                                           "ShareCoin05", "ShareCoin06", "ShareCoin07"};
constexpr const char* kGambleBoardPurse[] = {"MyMoney01", "MyMoney02", "MyMoney03", "MyMoney04",
                                             "MyMoney05", "MyMoney06", "MyMoney07", "MyMoney08",
                                             "MyMoney09", "MyMoney10", "MyMoney11", "MyMoney12"};
// Chip names, limits and tooltips share one index: chip 1 is "Coin02", has the limit 500 and the
// second tooltip. A chip added or moved here must be added or moved in the other tables too.
constexpr const char* kGambleBoardChips[] = {"Coin01", "Coin02", "Coin03", "Coin04", "CoinMax"};
// "Coin02" needs a limit of 500, "Coin03" 1000, "Coin04" 10000.
constexpr std::uint32_t kGambleBoardChipLimits[] = {0, 500, 1000, 10000, 0};
// The chips' tooltips (second table): 100, 500, 1000 and 10000 coins.
constexpr std::uint32_t kGambleBoardChipTips[] = {0x4F1704F0, 0x4F1704F4, 0x1B1DF85A, 0x21116226};

const DiceBoardSpec kGambleBoardSpec = {
    GambleDiceGameWin::kLayoutFile, "GambleDiceGame",  kGambleBoardStake,      kGambleBoardWin,
    kGambleBoardPurse,              kGambleBoardChips, kGambleBoardChipLimits, true,
};

} // namespace

GambleDiceGameWin::GambleDiceGameWin() : DiceGameWinBase(kGambleBoardSpec) {}

GambleDiceGameWin::~GambleDiceGameWin() = default;

GambleDiceGameWin* GambleDiceGameWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GambleDiceGameWin>(pkOwner);
}

void GambleDiceGameWin::RequestLeave(MHDiceGameTask& kTask) {
    kTask.RequestLeaveGambleDice();
}

void GambleDiceGameWin::RequestRanking(MHDiceGameTask* pkTask) {
    (void)pkTask;
    // The request has no payload and takes nothing from the task, so pkTask may be null here.
    NetMgr::Instance().SendToZone(kGambleDepartment, kRankCommand, nullptr, 0);
}

std::uint64_t GambleDiceGameWin::GetPurse() const {
    return AccountCharData::Instance().GetCoin();
}

std::string GambleDiceGameWin::ChipTooltip(std::size_t uiChip) const {
    // Chips 0 to 3 have their own text; index 4, "CoinMax", lies past the four entries and gets
    // kMaxChipTip.
    return dicewin::Text2(uiChip < std::size(kGambleBoardChipTips) ? kGambleBoardChipTips[uiChip] : kMaxChipTip);
}
