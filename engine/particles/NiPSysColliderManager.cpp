/*
 * Tests each live particle against the collider chain, lets the collider with the earliest hit
 * resolve it, and records the time from which the particle still has to move. The manager owns the
 * head of the chain and each collider owns the next, while the colliders point back with plain
 * pointers that SetColliders sets and the destructor clears. Loading and cloning therefore both
 * end in SetColliders.
 */
#include "engine/particles/NiPSysColliderManager.h"

#include "engine/core/NiCloneContext.h"
#include "engine/core/NiStream.h"
#include "engine/particles/NiParticleSystem.h"

NiImplementRTTI(NiPSysColliderManager, NiPSysModifier);

NiPSysColliderManager::~NiPSysColliderManager() {
    // Colliders held elsewhere must not reach this manager any more.
    for (NiPSysCollider* at = m_spColliders; at; at = at->GetNext()) {
        // Another manager may have taken this collider since, and its back pointer must stay.
        if (at->GetManager() == this) {
            at->SetManager(nullptr);
        }
    }
}

NiObject* NiPSysColliderManager::CreateObject() {
    return new NiPSysColliderManager;
}

void NiPSysColliderManager::SetColliders(NiPSysCollider* first) {
    m_spColliders = first;
    // Passing the chain already held is fine and just renews the back pointers; the chain must end
    // in null or this loop won't.
    for (NiPSysCollider* at = first; at; at = at->GetNext()) {
        at->SetManager(this);
    }
}

void NiPSysColliderManager::Update(float time, NiPSysData* data) {
    ParticleRecord* records = data->GetParticleInfo();
    if (!records) {
        return;
    }
    if (m_spColliders && data->GetActiveVertexCount() > 0) {
        m_spColliders->UpdateColliderTransforms();
    }
    // Without a system the start equals the end, which leaves no time span to search.
    const float start = GetSystem() ? GetSystem()->GetLastUpdateTime() : time;
    // The live count is read again each round because deaths shrink it, and the index moves on
    // only when the slot's particle is finished.
    for (std::uint16_t i = 0; i < data->GetActiveVertexCount();) {
        float best = time;
        NiPSysCollider* hit =
            m_spColliders ? m_spColliders->FindCollision(start, best, data, i) : nullptr;
        if (!hit) {
            records[i].m_fLastUpdate = start;
            ++i;
            continue;
        }
        const std::uint16_t live = data->GetActiveVertexCount();
        hit->ResolveCollision(time, data, i);
        if (data->GetActiveVertexCount() < live) {
            // It died: the particle moved into its slot keeps its own time and is tested
            // in its turn.
            continue;
        }
        // With a start of 2.0, a time of 2.1 and a hit at 2.04, the particle has 0.06 left to move
        // from the hit point; without a hit it keeps the full 0.1. One hit per particle is
        // resolved in an update.
        records[i].m_fLastUpdate = best;
        ++i;
    }
}

NiObject* NiPSysColliderManager::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPSysColliderManager;
    CopyFieldsInto(clone, context);
    if (m_spColliders) {
        // Cloning the head is enough, as each collider clones its successor in CopyFieldsInto.
        clone->m_spColliders = static_cast<NiPSysCollider*>(m_spColliders->MakeClone(context));
    }
    return clone;
}

void NiPSysColliderManager::FinishClone(NiCloneContext& context) {
    NiPSysModifier::FinishClone(context);
    if (m_spColliders) {
        m_spColliders->FinishClone(context);
    }
    if (auto* clone = static_cast<NiPSysColliderManager*>(FindClone(context))) {
        // Runs after the chain's own FinishClone so that the cloned colliders end up pointing at
        // the cloned manager.
        clone->SetColliders(clone->m_spColliders);
    }
}

bool NiPSysColliderManager::LoadBinary(NiStream& stream) {
    return NiPSysModifier::LoadBinary(stream) && stream.ReadLinkId();
}

void NiPSysColliderManager::ResolveLinks(NiStream& stream) {
    NiPSysModifier::ResolveLinks(stream);
    NiObject* linked = stream.TakeNextLinkedObject();
    auto* first = NiDynamicCast<NiPSysCollider>(linked);
    if (linked && !first) {
        stream.MarkDamaged("collider manager links a collider of another kind");
    }
    m_spColliders = first;
}

void NiPSysColliderManager::AfterResolveLinks(NiStream& stream) {
    NiPSysModifier::AfterResolveLinks(stream);
    // The cut has to come first: SetColliders walks to the null end and would circle forever in a
    // looping chain.
    NiPSysCollider::CutLoadedChain(stream, m_spColliders);
    SetColliders(m_spColliders);
}

bool NiPSysColliderManager::RegisterForSaving(NiStream& stream) {
    if (!NiPSysModifier::RegisterForSaving(stream)) {
        return false;
    }
    if (m_spColliders) {
        m_spColliders->RegisterForSaving(stream);
    }
    return true;
}

bool NiPSysColliderManager::SaveBinary(NiStream& stream) {
    return NiPSysModifier::SaveBinary(stream) && stream.SaveLinkID(m_spColliders);
}

bool NiPSysColliderManager::EqualsObject(const NiObject* other) const {
    if (!NiPSysModifier::EqualsObject(other)) {
        return false;
    }
    const NiPSysCollider* theirs = static_cast<const NiPSysColliderManager*>(other)->m_spColliders;
    if (!m_spColliders || !theirs) {
        return !m_spColliders && !theirs;
    }
    return m_spColliders->EqualsObject(theirs);
}

void NiPSysColliderManager::GetDebugStrings(NiDebugStringArray& strings) const {
    NiPSysModifier::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysColliderManager"));
    if (m_spColliders) {
        m_spColliders->GetDebugStrings(strings);
    }
}
