#pragma once
// The jump of an actor. A start request (Start) is taken by the next per-frame step
// (Update), which plays the standing or running start action; when that action passes
// its "Jump" text key the char leaves the ground along the height curve of the "Jump"
// node of "jump.nif"; once the start action ends the in-air action plays; after the
// curve's rise time the char falls 200 units per second until the ground below its probe
// point is reached, when the landing action plays; once that ends the char moves or
// idles again. States: 0 none, 1 start action, 2 in the air, 3 landing.

#include "engine/core/NiNode.h"
#include "engine/core/NiPoint3.h"
#include "world/WdEffect.h"

#include <cstdint>

class Char;

class CharJump {
public:
    // The jump actions, in the order Configure takes them.
    enum Action : std::uint32_t {
        STAND_START = 0, // "JumpStand_JumpStart"
        RUN_START = 1,   // "JumpRun_JumpStart"
        DOWNHILL = 2,    // "Jump_DownHill", the in-air action
        STAND_LAND = 3,  // "JumpStand_Land"
        RUN_LAND = 4,    // "JumpRun_Land"
        ACTION_COUNT = 5,
    };
    enum State : std::uint32_t { NONE = 0, STARTING = 1, IN_AIR = 2, LANDING = 3 };
    // Falling speed after the rise time, units per second.
    static constexpr float kFallSpeed = 200.0f;
    // The height curve's file in the control folder and its animated node.
    static constexpr const char* kJumpFile = "ResCtrl\\jump.nif";
    static constexpr const char* kJumpNode = "Jump";

    explicit CharJump(Char* owner = nullptr) : m_pkOwner(owner) {}
    CharJump(const CharJump&) = delete;
    CharJump& operator=(const CharJump&) = delete;

    void SetOwner(Char* owner) { m_pkOwner = owner; }
    Char* GetOwner() const { return m_pkOwner; }

    // Stores the five action codes (0 for an action the owner's action set lacks).
    void Configure(std::uint32_t standStart, std::uint32_t runStart, std::uint32_t downhill,
                   std::uint32_t standLand, std::uint32_t runLand);
    std::uint32_t GetAction(Action action) const {
        return action < ACTION_COUNT ? m_auiActions[action] : 0;
    }
    // Requests a jump from (x, y, z); `time` is not used. False without an owner or when the
    // owner lacks the animation of the running or, asked next, the standing jump start.
    // True without any change while a jump runs.
    bool Start(float time, float x, float y, float z);
    // Interrupts any jump: state 0, the curve stopped, the ended flag set. The argument
    // is unused.
    void Reset(std::int32_t unused);
    // Every field back to 0: no request, no jump, the jump node released, both points at
    // the origin (the owner and the action codes stay).
    void Reset();
    // The ground probe point: where the ground that ends the fall is looked for.
    void SetCurrentPosition(const NiPoint3& position);
    // The base height: the start point's height, which sinks while falling.
    float GetStartZ() const { return m_fStartZ; }
    // True once after the ended flag was set, clearing it.
    bool TakeEnded();
    bool IsJumping() const { return m_uiPhase != NONE; }
    // Whether the char stands at the jump's height (the height curve or the fall runs)
    // rather than on the ground.
    bool UsesOwnHeight() const { return m_uiPhase == IN_AIR || (m_uiPhase == STARTING && m_ucCurveRunning); }
    // The point the jump starts from; its height is the jump's base height.
    void SetStartPosition(const NiPoint3& position) {
        m_fStartX = position.x;
        m_fStartY = position.y;
        m_fStartZ = position.z;
    }

    // The per-frame step (application time from the char's frame clock): the height the
    // char stands at; -1 when the start action is missing (the jump ends), 0 without an
    // owner or its animation.
    float Update();
    // Whether the ground below the probe point is above `height` while the curve runs;
    // the base height then snaps to the ground.
    bool HasLanded(float height);

    bool IsActive() const { return m_ucStartRequested != 0; }
    std::uint32_t GetPhase() const { return m_uiPhase; }
    bool IsCurveRunning() const { return m_ucCurveRunning != 0; }
    float GetRiseTime() const { return m_fRiseTime; }
    NiNode* GetJumpNode() const { return m_spJumpNode; }
    NiPoint3 GetStartPosition() const { return {m_fStartX, m_fStartY, m_fStartZ}; }
    const std::uint32_t* GetCurrentPosition() const { return m_auiCurrent; }

protected:
    // Loads "jump.nif" once and hands it to the effect; false when it does not load.
    bool LoadJumpNode();
    // The curve starts again from its beginning now.
    void RestartCurve(float now);
    // The jump is over: state 0, curve off, ended set.
    void End();
    // Whether the owner's animation plays `code` (or cross-fades toward it).
    bool IsPlaying(std::uint32_t code) const;
    bool IsAnyJumpCodePlaying() const;
    // Whether the sequence of `code` is missing or has run to its end.
    bool HasFinished(std::uint32_t code) const;
    // The height of the curve's node above its base.
    float CurveHeight() const;
    NiPoint3 GetProbePoint() const;

    std::uint8_t m_ucStartRequested = 0;
    std::uint32_t m_uiPhase = NONE;
    NiNodePtr m_spJumpNode;
    float m_fElapsed = 0.0f;
    float m_fStartTime = 0.0f;
    std::uint8_t m_ucCurveRunning = 0;
    Char* m_pkOwner;
    std::uint8_t m_ucEnded = 0;
    float m_fStartX = 0.0f;
    float m_fStartY = 0.0f;
    float m_fStartZ = 0.0f;
    std::uint32_t m_auiCurrent[3] = {};
    std::uint32_t m_auiActions[ACTION_COUNT] = {};
    std::uint32_t m_uiStartCode = 0;
    std::uint32_t m_uiLandCode = 0;
    WdEffect m_kEffect;
    float m_fRiseTime = 0.0f;
    // The application time of the previous step, for the fall.
    float m_fLastStepTime = 0.0f;
};
