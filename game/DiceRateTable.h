#pragma once
// The payout rates of one kind of dice table: 15 rates in hundredths (250 pays 2.5 times
// the stake), each marked when the table's data row held it, and the fixed map from bet
// kind (game/DiceOutcomeTable.h) to rate slot.

#include <array>
#include <cstdint>

class DiceRateTable {
public:
    static constexpr std::uint32_t kSlotCount = 15;
    // The single-face kinds pay from slot 12, 13 or 14 for one, two or three dice.
    static constexpr std::uint32_t kFirstFaceSlot = 12;

    DiceRateTable() { Reset(); }

    // Every rate 0 and not loaded.
    void Reset();
    // False for a slot above 14; else stores the rate and says whether all 15 are loaded.
    bool SetRate(std::uint32_t uiSlot, std::uint16_t usRate);
    bool IsComplete() const;
    bool IsLoaded(std::uint32_t uiSlot) const { return uiSlot < kSlotCount && m_abLoaded[uiSlot]; }
    std::uint16_t GetRate(std::uint32_t uiSlot) const { return uiSlot < kSlotCount ? m_ausRates[uiSlot] : 0; }
    // The slot of a kind (a single-face kind: the three-dice slot 14); kSlotCount above 51.
    static std::uint32_t SlotOf(std::uint32_t uiKind);

    // What a stake on a winning kind pays: stake * rate / 100 truncated; 0 for an unknown
    // kind, a single-face kind whose face count is not 1-3, or a slot not loaded.
    std::uint64_t GetPayout(std::uint32_t uiKind, std::uint8_t ucFaceCount, std::uint32_t uiStake) const;
    // The largest stake on a kind that the table's limit covers: limit * 100 / rate, in 64
    // bits (a 32-bit product would wrap above a limit of 42,949,672). 0 for an unknown kind,
    // a slot not loaded, or a rate of 0.
    std::uint64_t GetMaxBet(std::uint32_t uiKind, std::uint64_t ullLimit) const;

private:
    std::array<std::uint16_t, kSlotCount> m_ausRates{};
    std::array<bool, kSlotCount> m_abLoaded{};
};
