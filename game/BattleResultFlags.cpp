#include "game/BattleResultFlags.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::uint32_t kHitKills = 0x80000000u;
constexpr std::uint32_t kHitHidden = 0x04000000u;
constexpr std::uint32_t kHitAmountMask = 0xFFFFu;

// One wire bit: the result mask it sets, and whether it sets it when the bit is clear.
struct HitBit {
    std::uint32_t m_uiMask = 0;
    bool m_bWhenClear = false;
};

constexpr int kNone = -1;

struct HitRow {
    std::array<HitBit, 8> m_akBits;
    int m_iWeaponBit = kNone;      // wire bit asking for a costume weapon charge
    int m_iShieldBit2 = kNone;     // flags2 bit asking for a costume shield charge
    int m_iDyingBit2 = kNone;      // flags2 bit marking the target dying
    int m_iImmuneBit2 = kNone;     // flags2 bit setting the immune text
    std::uint32_t m_uiAlways = 0;  // set on every hit
    std::uint32_t m_uiNotMain = 0; // set when the target is not the main character
    // -1: the amount always shows; -2: never; else the wire bit that shows it.
    int m_iAmountBit = -1;
};

constexpr HitBit Set(std::uint32_t mask) { return {mask, false}; }
constexpr HitBit Clear(std::uint32_t mask) { return {mask, true}; }

// The six messages' rows, in the order of BattleHitMessage.
constexpr HitRow kHitRows[] = {
    // 9/72
    {{Set(0x40000000), Set(0x01000000), Set(0x20000000), Set(0x02000000), {}, {},
      Set(0x10000000), Set(0x00100000)},
     4, 0, kNone, kNone, 0, 0, -1},
    // 9/73
    {{Set(0x20000000), Set(0x00200000)}, kNone, kNone, kNone, kNone, 0, 0, -2},
    // 9/57
    {{Clear(kHitHidden), Set(0x40000000), Set(0x20000000), Set(0x02000000), Set(0x10000000),
      Set(0x08000000), Set(0x01000000), {}},
     7, 1, kNone, kNone, 0x00800000, 0, -1},
    // 9/58
    {{Clear(kHitHidden), Set(0x40000000), Set(0x20000000), Set(0x02000000), Set(0x10000000),
      Set(0x08000000), Set(0x01000000), {}},
     kNone, kNone, kNone, kNone, 0x00C00000, 0, -1},
    // 9/82
    {{Clear(kHitHidden), Set(0x40000000), Set(0x20000000), Set(0x02000000), Set(0x10000000),
      Set(0x08000000), Set(0x01000000), {}},
     7, 2, 0, 1, 0x00800000, 0x00400000, -1},
    // 9/59
    {{Clear(kHitHidden), Set(0x20000000), Set(0x10000000), Set(0x08000000)},
     kNone, kNone, kNone, kNone, 0x00800000, 0, 4},
};

bool HitBitSet(std::uint8_t value, int bit) {
    return bit >= 0 && (value >> bit & 1) != 0;
}

} // namespace

BattleHitResult BuildBattleHitFlags(BattleHitMessage eMessage, const BattleHitWire& kWire) {
    const HitRow& kRow = kHitRows[static_cast<std::size_t>(eMessage)];
    BattleHitResult kResult;
    std::uint32_t uiFlags = kRow.m_uiAlways;
    for (int bit = 0; bit < 8; ++bit) {
        const HitBit& kBit = kRow.m_akBits[static_cast<std::size_t>(bit)];
        if (kBit.m_uiMask != 0 && HitBitSet(kWire.m_ucFlags, bit) != kBit.m_bWhenClear) {
            uiFlags |= kBit.m_uiMask;
        }
    }
    kResult.m_bCostumeWeapon = HitBitSet(kWire.m_ucFlags, kRow.m_iWeaponBit);
    kResult.m_bCostumeShield = HitBitSet(kWire.m_ucFlags2, kRow.m_iShieldBit2);
    kResult.m_bTargetDying = HitBitSet(kWire.m_ucFlags2, kRow.m_iDyingBit2);
    if (HitBitSet(kWire.m_ucFlags2, kRow.m_iImmuneBit2)) {
        uiFlags |= 0x00100000;
    }
    if (!kWire.m_bTargetIsMain) {
        uiFlags |= kRow.m_uiNotMain;
    }
    if (kWire.m_uiHPAfter == 0) {
        uiFlags |= kHitKills;
    }
    const bool bAmount = kRow.m_iAmountBit == -1 ||
                         (kRow.m_iAmountBit >= 0 && HitBitSet(kWire.m_ucFlags, kRow.m_iAmountBit) &&
                          !kWire.m_bRevival);
    if (bAmount) {
        uiFlags |= std::min(kWire.m_uiAmount, kHitAmountMask);
    }
    kResult.m_uiFlags = uiFlags;
    return kResult;
}
