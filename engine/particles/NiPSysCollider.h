#pragma once
// Obstacles particles bounce off, die on or spawn at. Colliders are not modifiers: they
// form a chain that the collider manager (a modifier) walks once per update, asking for
// the earliest hit of each particle between the previous system update and now. The
// chain belongs to the manager that runs it; the spawn modifier is a plain link to a
// modifier some system holds.

#include "engine/core/NiObject.h"
#include "engine/core/NiPoint3.h"

#include <cstdint>

class NiAVObject;
class NiCloneContext;
class NiParticleSystem;
class NiPSysColliderManager;
class NiPSysData;
class NiPSysSpawnModifier;

class NiPSysCollider : public NiObject {
    NiDeclareRTTI;

public:
    ~NiPSysCollider() override;

    // The collider from this one on that the particle in `slot` hits first after `start`
    // and before `best` (lowered to the hit's time), or null. At equal times the earlier
    // collider keeps the hit.
    virtual NiPSysCollider* FindCollision(float start, float& best, NiPSysData* data,
                                          std::uint16_t slot) = 0;
    // Applies the last hit this collider found to the particle: its own velocity change,
    // then the particle is put at the hit point, spawns and dies as asked.
    virtual void ResolveCollision(float time, NiPSysData* data, std::uint16_t slot);
    // Refreshes the collider's shape in the system's frame, then the next collider's.
    virtual void UpdateColliderTransforms() = 0;

    float GetBounce() const { return m_fBounce; }
    void SetBounce(float bounce) { m_fBounce = bounce; }
    bool GetSpawnOnCollide() const { return m_bSpawnOnCollide; }
    void SetSpawnOnCollide(bool spawn) { m_bSpawnOnCollide = spawn; }
    bool GetDieOnCollide() const { return m_bDieOnCollide; }
    void SetDieOnCollide(bool die) { m_bDieOnCollide = die; }
    NiPSysSpawnModifier* GetSpawnModifier() const { return m_pkSpawnModifier; }
    void SetSpawnModifier(NiPSysSpawnModifier* modifier) { m_pkSpawnModifier = modifier; }
    NiPSysColliderManager* GetManager() const { return m_pkManager; }
    // Set by the manager that takes the chain.
    void SetManager(NiPSysColliderManager* manager) { m_pkManager = manager; }
    NiPSysCollider* GetNext() const { return m_spNext; }
    void SetNext(NiPSysCollider* next) { m_spNext = next; }
    const NiPoint3& GetCollisionPoint() const { return m_kCollisionPoint; }
    float GetCollisionTime() const { return m_fCollisionTime; }

    // A loaded chain is walked (and recursed) per particle: one that comes back on itself
    // (it would never end, nor be freed) or runs past MAX_CHAIN colliders is cut there,
    // and the file marked damaged.
    static constexpr unsigned int MAX_CHAIN = 256;
    static void CutLoadedChain(NiStream& stream, NiPSysCollider* first);

    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    void AfterResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
    void FinishClone(NiCloneContext& context) override;

protected:
    NiPSysCollider() = default;
    void CopyFieldsInto(NiPSysCollider* clone, NiCloneContext& context) const;
    // Asks the rest of the chain with the (maybe lowered) best time: a later hit found
    // there wins, else this collider when it hit, else none.
    NiPSysCollider* AskNext(float start, float& best, NiPSysData* data, std::uint16_t slot,
                            bool hit);
    // The system the chain works in: the manager's.
    NiParticleSystem* GetManagerSystem() const;
    // The collider's clone made in this cloning, or null.
    NiPSysCollider* FindClone(NiCloneContext& context) const;

    float m_fBounce = 1.0f;
    bool m_bSpawnOnCollide = false;
    bool m_bDieOnCollide = false;
    NiPSysSpawnModifier* m_pkSpawnModifier = nullptr;
    NiPoint3 m_kCollisionPoint;
    float m_fCollisionTime = 0.0f;
    NiPSysColliderManager* m_pkManager = nullptr;
    NiPointer<NiPSysCollider> m_spNext;
};

NiSmartPointer(NiPSysCollider);
