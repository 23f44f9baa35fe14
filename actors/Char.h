#pragma once
// An actor of the world: a player character, a mob, an NPC. So far only what lower
// layers use: the node position, the jump controller, the action-sequence lookup and
// the maximum HP the account's stat updates set.

#include "actors/CharJump.h"
#include "engine/core/NiPoint3.h"

#include <cstdint>

class NiControllerSequence;

class Char {
public:
    Char();
    virtual ~Char();
    Char(const Char&) = delete;
    Char& operator=(const Char&) = delete;

    // The actor's node position (x, y, z).
    const NiPoint3* GetNodePosition() const { return &m_kNodePosition; }
    void SetNodePosition(const NiPoint3& position) { m_kNodePosition = position; }

    // The actor's animation sequence of an action code, or null. Sequences come from the
    // actor's animation manager, which actors do not have yet: until they do, none is
    // found.
    virtual NiControllerSequence* FindActionSequence(std::uint32_t actionCode);

    CharJump& GetJump() { return m_kJump; }

    // The walk and run speeds every new character takes (set once at start-up).
    static void SetDefaultSpeeds(float walk, float run) {
        ms_fDefaultWalkSpeed = walk;
        ms_fDefaultRunSpeed = run;
    }
    static float GetDefaultWalkSpeed() { return ms_fDefaultWalkSpeed; }
    static float GetDefaultRunSpeed() { return ms_fDefaultRunSpeed; }
    float GetWalkSpeed() const { return m_fWalkSpeed; }
    float GetRunSpeed() const { return m_fRunSpeed; }

    void SetMaxHP(std::uint32_t maxHP) { m_uiMaxHP = maxHP; }
    std::uint32_t GetMaxHP() const { return m_uiMaxHP; }

protected:
    NiPoint3 m_kNodePosition;
    CharJump m_kJump;

private:
    static inline float ms_fDefaultWalkSpeed = 0.0f;
    static inline float ms_fDefaultRunSpeed = 0.0f;
    float m_fWalkSpeed = ms_fDefaultWalkSpeed;
    float m_fRunSpeed = ms_fDefaultRunSpeed;
    std::uint32_t m_uiMaxHP = 0;
};
