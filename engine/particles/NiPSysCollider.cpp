/*
 * Holds what colliders of different shapes share: the reaction to a hit, the links to spawn
 * modifier, manager and next collider, and the handling of the chain when it is loaded, saved,
 * cloned or compared. A shape's FindCollision leaves the hit in m_kCollisionPoint and
 * m_fCollisionTime, and ResolveCollision then applies it, so the two must run for the same
 * particle with no other search between them. Most chain operations recurse through m_spNext, so
 * their depth grows with the chain's length.
 */
#include "engine/particles/NiPSysCollider.h"

#include "engine/core/NiCloneContext.h"
#include "engine/core/NiStream.h"
#include "engine/particles/NiPSysColliderManager.h"
#include "engine/particles/NiPSysSpawnModifier.h"
#include "engine/particles/NiParticleSystem.h"

#include <unordered_set>

NiImplementRTTI(NiPSysCollider, NiObject);

NiPSysCollider::~NiPSysCollider() = default;

NiParticleSystem* NiPSysCollider::GetManagerSystem() const {
    return m_pkManager ? m_pkManager->GetSystem() : nullptr;
}

NiPSysCollider* NiPSysCollider::AskNext(float start, float& best, NiPSysData* data,
                                        std::uint16_t slot, bool hit) {
    // The next collider searches against the best time this one may just have lowered. If this one
    // hit at 0.4, a later collider hitting at 0.3 is returned instead, while one at 0.6 finds
    // nothing before best and the hit stays here.
    if (m_spNext) {
        if (NiPSysCollider* later = m_spNext->FindCollision(start, best, data, slot)) {
            return later;
        }
    }
    return hit ? this : nullptr;
}

void NiPSysCollider::ResolveCollision(float time, NiPSysData* data, std::uint16_t slot) {
    data->GetVertices()[slot] = m_kCollisionPoint;
    // Spawning must come before the removal: once RemoveParticle has run, the slot may hold a
    // different particle.
    if (m_bSpawnOnCollide && m_pkSpawnModifier) {
        m_pkSpawnModifier->SpawnChildren(time, m_fCollisionTime, slot, GetManagerSystem());
    }
    if (m_bDieOnCollide) {
        data->RemoveParticle(slot);
    }
}

// --- stream ---------------------------------------------------------------------------

bool NiPSysCollider::LoadBinary(NiStream& stream) {
    // The three links are spawn modifier, manager and next collider. ResolveLinks must take them
    // in this order and SaveBinary must write them so.
    return NiObject::LoadBinary(stream) && stream.GetInputStream()->ReadFloat(m_fBounce) &&
           stream.ReadBool(m_bSpawnOnCollide) && stream.ReadBool(m_bDieOnCollide) &&
           stream.ReadLinkId() && stream.ReadLinkId() && stream.ReadLinkId();
}

void NiPSysCollider::ResolveLinks(NiStream& stream) {
    NiObject::ResolveLinks(stream);
    m_pkSpawnModifier =
        NiPSysSpawnModifier::TakeLinked(stream, "collider links a spawn modifier of another kind");
    // The manager that takes the chain points it at itself; the file's link is only
    // checked.
    NiObject* manager = stream.TakeNextLinkedObject();
    if (manager && !NiDynamicCast<NiPSysColliderManager>(manager)) {
        stream.MarkDamaged("collider links a manager of another kind");
    }
    NiObject* next = stream.TakeNextLinkedObject();
    auto* collider = NiDynamicCast<NiPSysCollider>(next);
    if (next && !collider) {
        stream.MarkDamaged("collider links a next collider of another kind");
    }
    // A next link of the wrong kind leaves null here, so the chain simply ends at this collider.
    m_spNext = collider;
}

void NiPSysCollider::AfterResolveLinks(NiStream& stream) {
    NiObject::AfterResolveLinks(stream);
    m_pkSpawnModifier = NiPSysSpawnModifier::KeptAfterLoad(m_pkSpawnModifier);
    // The walk waits until now because each collider sets its own m_spNext in ResolveLinks.
    CutLoadedChain(stream, this);
}

void NiPSysCollider::CutLoadedChain(NiStream& stream, NiPSysCollider* first) {
    std::unordered_set<const NiPSysCollider*> seen{first};
    for (NiPSysCollider* at = first; at && at->m_spNext; at = at->m_spNext) {
        // For A, B, C and back to A, the insert fails at C, whose link is cleared. In a chain of
        // 300 the 257th collider makes the set too large, so the 256th becomes the last. Clearing
        // the link also drops its reference, which breaks the ownership loop. A null first
        // collider skips the loop.
        if (!seen.insert(at->m_spNext).second || seen.size() > MAX_CHAIN) {
            stream.MarkDamaged("collider chain loops or runs too long");
            at->m_spNext = nullptr;
            break;
        }
    }
}

bool NiPSysCollider::RegisterForSaving(NiStream& stream) {
    if (!NiObject::RegisterForSaving(stream)) {
        return false;
    }
    // Only the next collider is registered from here; the spawn modifier and manager are plain
    // links that this chain doesn't own.
    if (m_spNext) {
        m_spNext->RegisterForSaving(stream);
    }
    return true;
}

bool NiPSysCollider::SaveBinary(NiStream& stream) {
    return NiObject::SaveBinary(stream) && stream.GetOutputStream()->WriteFloat(m_fBounce) &&
           stream.WriteBool(m_bSpawnOnCollide) && stream.WriteBool(m_bDieOnCollide) &&
           stream.SaveLinkID(m_pkSpawnModifier) && stream.SaveLinkID(m_pkManager) &&
           stream.SaveLinkID(m_spNext);
}

// --- cloning, equality, debug strings ---------------------------------------------------

void NiPSysCollider::CopyFieldsInto(NiPSysCollider* clone, NiCloneContext& context) const {
    NiObject::CopyFieldsInto(clone, context);
    clone->m_fBounce = m_fBounce;
    clone->m_bSpawnOnCollide = m_bSpawnOnCollide;
    clone->m_bDieOnCollide = m_bDieOnCollide;
    // Both links still name the original's objects; FinishClone redirects them once the clones
    // exist. The last hit is not copied, as it only matters between a search and its resolution.
    clone->m_pkSpawnModifier = m_pkSpawnModifier;
    clone->m_pkManager = m_pkManager;
    if (m_spNext) {
        clone->m_spNext = static_cast<NiPSysCollider*>(m_spNext->MakeClone(context));
    }
}

NiPSysCollider* NiPSysCollider::FindClone(NiCloneContext& context) const {
    NiObject* clone = nullptr;
    return context.m_kCloneMap.Lookup(this, clone) ? static_cast<NiPSysCollider*>(clone) : nullptr;
}

void NiPSysCollider::FinishClone(NiCloneContext& context) {
    NiObject::FinishClone(context);
    if (NiPSysCollider* clone = FindClone(context)) {
        clone->m_pkSpawnModifier = NiPSysSpawnModifier::Cloned(context, m_pkSpawnModifier);
        NiObject* manager = nullptr;
        // A manager that was not cloned in this run has no entry in the map, and the clone then
        // keeps the original manager.
        if (m_pkManager && context.m_kCloneMap.Lookup(m_pkManager, manager) && manager) {
            clone->m_pkManager = static_cast<NiPSysColliderManager*>(manager);
        }
    }
    // The recursion follows the original chain, and each original looks up and mends its own
    // clone.
    if (m_spNext) {
        m_spNext->FinishClone(context);
    }
}

bool NiPSysCollider::EqualsObject(const NiObject* other) const {
    if (!NiObject::EqualsObject(other)) {
        return false;
    }
    const auto* collider = static_cast<const NiPSysCollider*>(other);
    // Managers are compared only for being present. Comparing their contents would lead back into
    // this chain through the manager's own EqualsObject and never end.
    if (m_fBounce != collider->m_fBounce || m_bSpawnOnCollide != collider->m_bSpawnOnCollide ||
        m_bDieOnCollide != collider->m_bDieOnCollide ||
        !NiPSysSpawnModifier::Same(m_pkSpawnModifier, collider->m_pkSpawnModifier) ||
        (m_pkManager == nullptr) != (collider->m_pkManager == nullptr)) {
        return false;
    }
    if (!m_spNext || !collider->m_spNext) {
        return !m_spNext && !collider->m_spNext;
    }
    return m_spNext->EqualsObject(collider->m_spNext);
}

void NiPSysCollider::GetDebugStrings(NiDebugStringArray& strings) const {
    NiObject::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysCollider"));
    strings.push_back(NiMakeDebugFloat("Bounce", m_fBounce));
    strings.push_back(NiMakeDebugBool("Spawn on Collide", m_bSpawnOnCollide));
    strings.push_back(NiMakeDebugBool("Die on Collide", m_bDieOnCollide));
    strings.push_back(NiMakeDebugString("Spawn Modifier",
                                        m_pkSpawnModifier ? m_pkSpawnModifier->GetName() : "None"));
    strings.push_back(NiMakeDebugPointer("Manager", m_pkManager));
    if (m_spNext) {
        m_spNext->GetDebugStrings(strings);
    }
}
