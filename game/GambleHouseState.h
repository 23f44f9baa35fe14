#pragma once
// The gamble house's part of the dice task that the dice game itself does not keep: the
// slot machine's pending exit and the coins it started with. (Which game runs, and the
// walk to a seat, are the task's game state and walk target.)

#include <cstdint>

struct GambleHouseState {
    // The player asked to leave the slot machine during a spin; sent once it is over.
    bool m_bSlotExitPending = false;
    // The coins when the machine started.
    std::uint64_t m_ulSlotCoins = 0;
};
