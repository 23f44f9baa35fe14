#pragma once
// The keyboard movement and auto-run of the main character, one record per game framework.
// The key handlers set the four key bytes while their keys are held; once a frame Update
// turns them into a result: idle, held (the walk already issued still fits), a new walk
// to a point 100 units ahead (cut short before the first blocked unit step), or released.

#include "engine/core/NiPoint3.h"

#include <cstdint>
#include <functional>

class AutoMode {
public:
    enum Result : std::int32_t { IDLE = 0, HELD = 1, NEW_WALK = 2, RELEASED = 3 };
    enum Key : std::size_t { FORWARD = 0, BACKWARD = 1, SIDE_A = 2, SIDE_B = 3, KEY_COUNT = 4 };
    // The walk reaches this far ahead; a new walk is issued once the character has moved
    // farther than the re-issue distance from where the last one started.
    static constexpr float kWalkAhead = 100.0f;
    static constexpr int kWalkSteps = 100;
    static constexpr float kReissueDistance = 50.0f;
    // The system texts (second text table) of a change: on, off.
    static constexpr std::uint32_t kAutoRunOnText = 0x3F527D9C;
    static constexpr std::uint32_t kAutoRunOffText = 0x5A8C7D85;

    // What one step needs from the world: whether a point is blocked, the global input
    // block, and the camera's character-follow mode with the character's heading.
    struct World {
        std::function<bool(float, float)> m_kIsBlocked;
        bool m_bInputBlocked = false;
        bool m_bFollowHeading = false;
        NiPoint3 m_kHeading{0.0f, 0.0f, 0.0f};
    };

    // Every key and state byte cleared and every vector at the unset point
    // (Char::kUnsetPoint).
    AutoMode();
    // Back to the state of a new record.
    void Reset();

    // The keyboard step of one frame (Result).
    std::int32_t Update(const World& kWorld);
    // Auto-run on or off; true when that changed it. Switching on copies the viewing
    // direction into the walk direction and presses forward.
    bool Set(bool bOn);

    void PressKey(Key eKey) {
        m_aucKeys[eKey] = 1;
        m_ucPressed = 1;
    }
    // Both mouse buttons held: forward, as if its key were held.
    void PressForward() { PressKey(FORWARD); }
    bool IsKeyHeld(Key eKey) const { return m_aucKeys[eKey] != 0; }
    bool IsAutoRun() const { return m_ucAutoRun != 0; }
    bool IsPressed() const { return m_ucPressed != 0; }
    bool WasActive() const { return m_ucActiveLastFrame != 0; }
    // Written every frame by the input step.
    void SetPosition(const NiPoint3& kPosition) { m_kPosition = kPosition; }
    void SetViewDirection(const NiPoint3& kDirection) { m_kViewDirection = kDirection; }
    const NiPoint3& GetWalkDirection() const { return m_kWalkDirection; }
    const NiPoint3& GetDestination() const { return m_kDestination; }
    const NiPoint3& GetLastStart() const { return m_kLastStart; }

private:
    NiPoint3 ComputeDirection(const World& kWorld, bool bKeysUnchanged) const;

    std::uint8_t m_aucKeys[KEY_COUNT] = {};
    std::uint8_t m_ucActiveLastFrame = 0;
    std::uint8_t m_ucPressed = 0;
    std::uint8_t m_ucAutoRun = 0;
    std::uint8_t m_aucLastKeys[KEY_COUNT] = {};
    NiPoint3 m_kLastStart;
    NiPoint3 m_kPosition;
    NiPoint3 m_kViewDirection;
    NiPoint3 m_kWalkDirection;
    NiPoint3 m_kDestination;
};
