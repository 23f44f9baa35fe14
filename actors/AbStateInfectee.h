#pragma once
// The holder of an actor's abnormal states (poison, stun, buffs). Every Char is one; its
// first eight virtual operations are the holder's. So far it keeps the count of states
// held and the being-destroyed byte the state reactions test; adding and removing states
// by server message, their effects and kind handling come with the abnormal-state work.

#include <cstdint>
#include <map>

class AbStateInfectee {
public:
    AbStateInfectee() = default;
    AbStateInfectee(const AbStateInfectee&) = delete;
    AbStateInfectee& operator=(const AbStateInfectee&) = delete;

    virtual void OnAbStateAdded(std::uint32_t stateId);
    virtual void OnAbStateRemoved(std::uint32_t stateId);
    virtual void ApplyAbStateKind(std::uint32_t kind, bool on);
    // True when others can see the actor under its states.
    virtual bool IsActionBlocked() const;
    virtual void OnAbStateViewStart(std::uint16_t stateId);
    virtual void OnAbStateViewEnd(std::uint16_t stateId);
    virtual std::uint32_t GetAbStateFlags() const;
    virtual ~AbStateInfectee();

    // Removes every state without playing end effects or reactions.
    void RemoveAllQuietly();
    std::uint32_t GetStateCount() const { return m_uiStateCount; }
    // The sight test's part of the states: the actor is visible and shown to others, or
    // the local player (of class 15) sees through stealth.
    virtual bool IsSeenUnderStates() const;
    // Others see the actor unless a stealth state (kind 77) hides it from them.
    bool IsShownToOthers() const { return m_ucShownToOthers != 0; }
    void SetShownToOthers(bool shown) { m_ucShownToOthers = shown ? 1 : 0; }

    // The kinds of the states held: ApplyAbStateKind counts each kind up (on) and down
    // (off); kind 335 is also summed as the holder's "cannot be acted on" counter.
    bool HasAbState(std::uint32_t kind) const;
    std::int32_t GetKind335Sum() const { return m_iKind335Sum; }
    // The two other acting locks the state reactions raise: movement held, and the third
    // acting counter.
    void SetMoveLockCount(std::int32_t count) { m_iMoveLockCount = count; }
    std::int32_t GetMoveLockCount() const { return m_iMoveLockCount; }
    void SetActLockCount(std::int32_t count) { m_iActLockCount = count; }
    std::int32_t GetActLockCount() const { return m_iActLockCount; }
    // None of the three acting locks is held.
    bool IsFreeToAct() const;

    // Set once the owner's destructor runs: state reactions then do nothing.
    void MarkBeingDestroyed() { m_ucBeingDestroyed = 1; }
    bool IsBeingDestroyed() const { return m_ucBeingDestroyed != 0; }

private:
    std::uint32_t m_uiStateCount = 0;
    std::uint32_t m_uiTint = 0;
    std::uint8_t m_ucBeingDestroyed = 0;
    std::uint8_t m_ucShownToOthers = 1;
    std::uint8_t m_ucVisible = 1;
    std::map<std::uint32_t, std::int32_t> m_kHeldKinds;
    std::int32_t m_iKind335Sum = 0;
    std::int32_t m_iMoveLockCount = 0;
    std::int32_t m_iActLockCount = 0;
};
