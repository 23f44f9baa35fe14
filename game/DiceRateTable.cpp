/*
 * Keeps the 15 payout rates of a dice table and turns a bet kind and stake into a payout, or a
 * limit into a largest stake. Both calculations go through SlotOf and pay 0 until SetRate has
 * filled the slot; a payout on a single face then picks its slot by the number of dice showing it.
 */
#include "game/DiceRateTable.h"

#include "game/DiceOutcomeTable.h"

namespace {

// The rate slot of each total 4-17.
constexpr std::array<std::uint8_t, 14> kDiceTotalSlots = {5, 6, 7, 8, 9, 10, 10, 10, 10, 9, 8, 7, 6, 5};

} // namespace

void DiceRateTable::Reset() {
    m_ausRates.fill(0);
    m_abLoaded.fill(false);
}

// A false result does not prove the rate was refused: it also comes back while other slots are
// still missing. A rate of 0 counts as loaded.
bool DiceRateTable::SetRate(std::uint32_t uiSlot, std::uint16_t usRate) {
    if (uiSlot >= kSlotCount) {
        return false;
    }
    m_ausRates[uiSlot] = usRate;
    m_abLoaded[uiSlot] = true;
    return IsComplete();
}

bool DiceRateTable::IsComplete() const {
    for (bool loaded : m_abLoaded) {
        if (!loaded) {
            return false;
        }
    }
    return true;
}

// The tests run upward through the kinds, so each relies on the earlier ones having taken
// everything lower. Kind 25, total 12, reads entry 8 and gives slot 10.
std::uint32_t DiceRateTable::SlotOf(std::uint32_t uiKind) {
    if (uiKind <= DiceBetKind::kOdd) {
        return 0;
    }
    if (uiKind <= DiceBetKind::kSmall) {
        return 1;
    }
    if (uiKind < DiceBetKind::kFirstTriple) {
        return 2;
    }
    if (uiKind < DiceBetKind::kAnyTriple) {
        return 3;
    }
    if (uiKind == DiceBetKind::kAnyTriple) {
        return 4;
    }
    if (uiKind < DiceBetKind::kFirstPair) {
        return kDiceTotalSlots[uiKind - DiceBetKind::kFirstTotal];
    }
    if (uiKind < DiceBetKind::kFirstSingle) {
        return 11;
    }
    if (uiKind < DiceBetKind::kCount) {
        return kFirstFaceSlot + 2;
    }
    return kSlotCount;
}

std::uint64_t DiceRateTable::GetPayout(std::uint32_t uiKind, std::uint8_t ucFaceCount,
                                       std::uint32_t uiStake) const {
    std::uint32_t slot = SlotOf(uiKind);
    if (uiKind >= DiceBetKind::kFirstSingle && uiKind < DiceBetKind::kCount) {
        if (ucFaceCount < 1 || ucFaceCount > 3) {
            return 0;
        }
        slot = kFirstFaceSlot + ucFaceCount - 1;
    }
    if (!IsLoaded(slot)) {
        return 0;
    }
    // A 32-bit stake times a 16-bit rate stays below 2^48, which a double holds exactly. A stake
    // of 1000 at rate 250 pays 2500.
    return static_cast<std::uint64_t>(static_cast<double>(uiStake) * m_ausRates[slot] / 100.0);
}

std::uint64_t DiceRateTable::GetMaxBet(std::uint32_t uiKind, std::uint64_t ullLimit) const {
    const std::uint32_t slot = SlotOf(uiKind);
    if (!IsLoaded(slot) || m_ausRates[slot] == 0) {
        return 0;
    }
    // Rounding down keeps the payout within the limit: limit 1000 at rate 300 gives 333, which
    // pays 999.
    return ullLimit * 100u / m_ausRates[slot];
}
