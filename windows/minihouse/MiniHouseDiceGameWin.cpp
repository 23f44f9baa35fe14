/*
 * Fits the shared dice board to the mini house by giving the base class a table of layout names
 * and chip limits, and by overriding the few steps that differ. The overrides send the leave and
 * ranking requests through the dice task, read the purse from the account's character data and
 * word the chip tooltips. No state is kept here; the board itself is run by DiceGameWinBase.
 */
#include "windows/minihouse/MiniHouseDiceGameWin.h"

#include "data/AccountCharData.h"
#include "data/CheckedFormat.h"
#include "game/MHDiceGameTask.h"
#include "windows/minihouse/DiceWinParts.h"

namespace {

// Names run from the highest gold place down to the lowest copper place. The spelling "Cooper"
// belongs to the node names and must match the layout.
constexpr const char* kHouseBoardStake[] = {"bet_Gold02",   "bet_Gold01",   "bet_Silver03", "bet_Silver02",
                                            "bet_Silver01", "bet_Cooper03", "bet_Cooper02", "bet_Cooper01"};
constexpr const char* kHouseBoardWin[] = {"Share_Gold02",   "Share_Gold01",   "Share_Silver03", "Share_Silver02",
                                          "Share_Silver01", "Share_Cooper03", "Share_Cooper02", "Share_Cooper01"};
constexpr const char* kHouseBoardPurse[] = {"MyMoney_Gem03",    "MyMoney_Gem02",    "MyMoney_Gem01",
                                            "MyMoney_Gold02",   "MyMoney_Gold01",   "MyMoney_Silver03",
                                            "MyMoney_Silver02", "MyMoney_Silver01", "MyMoney_Cooper03",
                                            "MyMoney_Cooper02", "MyMoney_Cooper01"};
// Each chip shares its index with its limit below and its tooltip in ChipTooltip, so the three
// must be reordered together.
constexpr const char* kHouseBoardChips[] = {"100Copper", "1Siver", "10Siver", "100Siver", "Gold", "Max"};
// "10Siver" needs a limit of 10000, "100Siver" 100000, "Gold" 1000000.
constexpr std::uint32_t kHouseBoardChipLimits[] = {0, 0, 10000, 100000, 1000000, 0};

const DiceBoardSpec kHouseBoardSpec = {
    MiniHouseDiceGameWin::kLayoutFile, "DiceGame",       kHouseBoardStake,      kHouseBoardWin,
    kHouseBoardPurse,                  kHouseBoardChips, kHouseBoardChipLimits, false,
};

} // namespace

MiniHouseDiceGameWin::MiniHouseDiceGameWin() : DiceGameWinBase(kHouseBoardSpec) {}

MiniHouseDiceGameWin::~MiniHouseDiceGameWin() = default;

MiniHouseDiceGameWin* MiniHouseDiceGameWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<MiniHouseDiceGameWin>(pkOwner);
}

void MiniHouseDiceGameWin::RequestLeave(MHDiceGameTask& kTask) {
    kTask.RequestExit();
}

void MiniHouseDiceGameWin::RequestRanking(MHDiceGameTask* pkTask) {
    if (pkTask) {
        pkTask->RequestRank();
    }
}

// Reads the money afresh on each call, so a change in the account data shows without a notice to
// this window.
std::uint64_t MiniHouseDiceGameWin::GetPurse() const {
    return AccountCharData::Instance().GetMoney();
}

std::string MiniHouseDiceGameWin::ChipTooltip(std::size_t uiChip) const {
    // "100 copper", "1 silver", "10 silver", "100 silver", "1 gold", then Max.
    static constexpr struct {
        const char* m_pcFormat;
        std::uint32_t m_uiUnit;
    } kChips[] = {{"100 %s", kCopperText}, {"1 %s", kSilverText}, {"10 %s", kSilverText},
                  {"100 %s", kSilverText}, {"1 %s", kGoldText}};
    // The table holds the five fixed chips; index 5 and above get the Max text. Index 2, for
    // example, gives "10 %s" filled with the silver name.
    if (uiChip >= std::size(kChips)) {
        return dicewin::Text2(kMaxChipTip);
    }
    return FormatChecked(kChips[uiChip].m_pcFormat, {dicewin::Text1(kChips[uiChip].m_uiUnit)});
}
