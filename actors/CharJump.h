#pragma once
// The jump controller every actor holds: the actor configures it with its five jump
// actions, starts it from its jump operation, hands it its position every frame and asks
// it once, after the jump, whether the jump has ended. The per-frame jump step moves the
// phase on and, when the jump is over, sets the phase back to 0 and the ended flag.

#include "engine/core/NiPoint3.h"

#include <cstdint>

class Char;

class CharJump {
public:
    // The jump actions, in the order Configure takes them.
    enum Action : std::uint32_t {
        STAND_START = 0, // "JumpStand_JumpStart"
        RUN_START = 1,   // "JumpRun_JumpStart"
        DOWNHILL = 2,    // "Jump_DownHill"
        STAND_LAND = 3,  // "JumpStand_Land"
        RUN_LAND = 4,    // "JumpRun_Land"
        ACTION_COUNT = 5,
    };

    explicit CharJump(Char* owner = nullptr) : m_pkOwner(owner) {}

    void SetOwner(Char* owner) { m_pkOwner = owner; }
    Char* GetOwner() const { return m_pkOwner; }

    // Stores the five action codes (0 for an action the owner's action set lacks).
    void Configure(std::uint32_t standStart, std::uint32_t runStart, std::uint32_t downhill,
                   std::uint32_t standLand, std::uint32_t runLand);
    std::uint32_t GetAction(Action action) const {
        return action < ACTION_COUNT ? m_auiActions[action] : 0;
    }
    // Starts a jump from (x, y, z); `time` is not used. False without an owner or when the
    // owner lacks the animation of the running or, asked next, the standing jump start.
    // True without any change while a jump runs.
    bool Start(float time, float x, float y, float z);
    // Ends any jump: phase 0, the step byte 0, the ended flag set. The argument is unused.
    void Reset(std::int32_t unused);
    // Copies the position's three 32-bit words as the current position.
    void SetCurrentPosition(const NiPoint3& position);
    // The start position's z: the actor's height while a jump runs.
    float GetStartZ() const { return m_fStartZ; }
    // True once after the ended flag was set, clearing it.
    bool TakeEnded();
    bool IsJumping() const { return m_uiPhase != 0; }

    bool IsActive() const { return m_ucActive != 0; }
    std::uint32_t GetPhase() const { return m_uiPhase; }
    NiPoint3 GetStartPosition() const { return {m_fStartX, m_fStartY, m_fStartZ}; }
    const std::uint32_t* GetCurrentPosition() const { return m_auiCurrent; }

protected:
    std::uint8_t m_ucActive = 0;
    std::uint32_t m_uiPhase = 0;
    float m_fWorkA = 0.0f;
    float m_fWorkB = 0.0f;
    std::uint8_t m_ucStep = 0;
    Char* m_pkOwner;
    std::uint8_t m_ucEnded = 0;
    float m_fStartX = 0.0f;
    float m_fStartY = 0.0f;
    float m_fStartZ = 0.0f;
    std::uint32_t m_auiCurrent[3] = {};
    std::uint32_t m_auiActions[ACTION_COUNT] = {};
    std::uint32_t m_uiStepValue = 0;
};
