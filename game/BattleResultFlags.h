#pragma once
// The result flags of a hit: the 32-bit word every damage record carries, built from the
// wire flags of the battle message that reported the hit. Each message maps its wire bits
// to result bits in its own way (its row of the table in BattleResultFlags.cpp); the amount
// fills the low 16 bits.

#include <cstdint>

enum class BattleHitMessage : std::uint8_t {
    BashHit,        // 9/72: a basic attack's hit on anyone, with the amount
    SomeoneBashHit, // 9/73: a basic attack's hit without the amount
    SkillHit,       // 9/57: the main character's skill hit
    SkillHitMe,     // 9/58: a skill hit on the main character
    SkillDamage,    // 9/82: one entry of a skill's damage list
    SomeoneSkillHit // 9/59: another actor's skill hit
};

struct BattleHitResult {
    std::uint32_t m_uiFlags = 0;
    // The hit uses one charge of the equipped costume weapon or shield (main attacker).
    bool m_bCostumeWeapon = false;
    bool m_bCostumeShield = false;
    // The target is to be marked dying (9/82 flags2 bit 0).
    bool m_bTargetDying = false;
};

struct BattleHitWire {
    std::uint8_t m_ucFlags = 0;
    std::uint8_t m_ucFlags2 = 0;
    std::uint32_t m_uiHPAfter = 0;
    std::uint32_t m_uiAmount = 0;
    bool m_bTargetIsMain = false;
    // A "Revival01" skill never shows its amount (9/59).
    bool m_bRevival = false;
};

// The result of one reported hit.
BattleHitResult BuildBattleHitFlags(BattleHitMessage eMessage, const BattleHitWire& kWire);
