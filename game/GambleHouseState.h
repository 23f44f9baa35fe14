#pragma once
// The gamble house's part of the dice task: what the task runs (none, a dice table, the
// slot machine, or the walk to a seat), the seat the player walks to, and the slot
// machine's pending exit.

#include <cstdint>

struct GambleHouseState {
    // 0 none, 1 the mini-house dice game, 2 the gamble-house dice game, 3 walking to a dice
    // seat, 4 the slot machine, 5 walking to a slot-machine seat.
    enum Mode : std::int32_t {
        kNone = 0,
        kHouseDice = 1,
        kGambleDice = 2,
        kWalkToDice = 3,
        kSlotMachine = 4,
        kWalkToSlot = 5,
    };
    std::int32_t m_iMode = kNone;
    // The seat walked to: the object's handle (0xFFFF none), the seat and the point.
    std::uint16_t m_usSeatObject = 0xFFFF;
    std::uint8_t m_ucSeat = 0;
    float m_fSeatX = 0.0f;
    float m_fSeatY = 0.0f;
    // The player asked to leave the slot machine during a spin; sent once it is over.
    bool m_bSlotExitPending = false;
    // The coins when the machine started.
    std::uint64_t m_ulSlotCoins = 0;
    // The machine fades in over a second after it starts.
    bool m_bSlotFading = false;
    float m_fSlotAlpha = 1.0f;
    float m_fLastTime = -1.0f;
};
