#pragma once
// The gamble games as their benchmarks run them: a dice board at its result (the dice shown,
// the winnings counting up, every kind marked, seven rolls of history) and the slot machine
// spinning with its 32 bets placed and its counters rolling.

#include "game/MHDiceGameTask.h"
#include "windows/minihouse/DiceGameWinBase.h"
#include "windows/minihouse/SlotMachineWin.h"

#include <cstdint>

inline void BenchDiceBoardAtResult(DiceGameWinBase& kBoard) {
    kBoard.SetPhaseOverride(MHDiceGameTask::kResult);
    kBoard.Update(0.0f);
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(DiceGameWinBase::kBetCount); ++i) {
        kBoard.MarkBetResult(i, i % 3 == 0, i % 3 == 2);
    }
    for (std::uint8_t i = 1; i <= 7; ++i) {
        kBoard.AddHistory({i, static_cast<std::uint8_t>(i % 6 + 1), 3}, false);
    }
    kBoard.SetShownAmountTarget(99999999);
    kBoard.ShowDiceThrow({100, 400, 600});
}

// The cells of the machine still spinning (all nine while its spin runs).
inline int BenchSpinningCells(const SlotMachineWin& kSlot) {
    int iSpinning = 0;
    for (std::size_t i = 0; i < SlotMachineWin::kCellCount; ++i) {
        iSpinning += kSlot.GetCell(i).GetPhase() == SlotReelCell::kSpinning ? 1 : 0;
    }
    return iSpinning;
}

inline void BenchSlotMachineSpinning(SlotMachineWin& kSlot) {
    kSlot.StartMachine(10, 1000000000);
    for (int i = 0; i < SlotMachineWin::kMostBets; ++i) {
        kSlot.AddBet(SlotMachineWin::kBetOne);
    }
    kSlot.Spin();
    kSlot.OnSpinReply(true);
}
