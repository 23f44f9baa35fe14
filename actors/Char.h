#pragma once
// An actor of the world: a player character, a mob, an NPC. So far it holds only what
// the data layer hands it: its maximum HP, set from the account's stat updates.

#include <cstdint>

class Char {
public:
    Char() = default;
    Char(const Char&) = delete;
    Char& operator=(const Char&) = delete;
    virtual ~Char() = default;

    // Stores the actor's maximum HP.
    void SetMaxHP(std::uint32_t maxHP) { m_uiMaxHP = maxHP; }
    std::uint32_t GetMaxHP() const { return m_uiMaxHP; }

private:
    std::uint32_t m_uiMaxHP = 0;
};
