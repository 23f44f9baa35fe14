#pragma once
// The gamble games as their benchmarks run them: a dice board at its result (the dice shown,
// the winnings counting up, every kind marked, seven rolls of history) and the slot machine
// spinning with its 32 bets placed and its counters rolling.

#include "game/MHDiceGameTask.h"
#include "windows/minihouse/MiniHouseDiceGameWin.h"
#include "windows/minihouse/SlotMachineWin.h"

#include <cstdint>

inline void BenchDiceBoardAtResult(MiniHouseDiceGameWin& kBoard) {
    kBoard.SetPhaseOverride(MHDiceGameTask::kResult);
    kBoard.Update(0.0f);
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(MiniHouseDiceGameWin::kBetCount); ++i) {
        kBoard.MarkBetResult(i, i % 3 == 0, i % 3 == 2);
    }
    for (std::uint8_t i = 1; i <= 7; ++i) {
        kBoard.AddHistory({i, static_cast<std::uint8_t>(i % 6 + 1), 3}, false);
    }
    kBoard.SetShownAmountTarget(99999999);
    kBoard.ShowDiceThrow({100, 400, 600});
}

inline void BenchSlotMachineSpinning(SlotMachineWin& kSlot) {
    kSlot.StartMachine(10, 1000000000);
    for (int i = 0; i < SlotMachineWin::kMostBets; ++i) {
        kSlot.AddBet(SlotMachineWin::kBetOne);
    }
    kSlot.Spin();
    kSlot.OnSpinReply(true);
}
