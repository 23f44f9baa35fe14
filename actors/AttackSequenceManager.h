#pragma once
// The attack and skill sequences of an actor, with the damage that waits for their hit
// keys. Every Char is one: it answers the actor, owner, rate and time operations. So far
// the sequences are only stopped and cleared and the last target handle is kept; queuing
// attacks and applying their damage come with the attack-sequence work.

#include <cstdint>

class Char;
class NiActorManager;

class AttackSequenceManager {
public:
    AttackSequenceManager() = default;
    AttackSequenceManager(const AttackSequenceManager&) = delete;
    AttackSequenceManager& operator=(const AttackSequenceManager&) = delete;
    virtual ~AttackSequenceManager();

    virtual NiActorManager* GetActor() = 0;
    virtual Char* GetOwner() = 0;
    // The rate of the owner's animation clock.
    virtual void SetActionRate(float rate) = 0;
    // Moves the owner's running action to `time` on its own clock.
    virtual void SetActionTime(float time) = 0;
    virtual void ApplySequenceHit(std::uint16_t targetHandle);

    // Stops every queued sequence and forgets its pending damage.
    void StopAndClear();
    std::uint32_t GetQueuedCount() const { return m_uiQueued; }
    // The handle of the last attacked target; 0xFFFF when none.
    std::uint16_t GetLastTarget() const { return m_usLastTarget; }

private:
    std::uint32_t m_uiQueued = 0;
    std::uint16_t m_usLastTarget = 0xFFFF;
};
