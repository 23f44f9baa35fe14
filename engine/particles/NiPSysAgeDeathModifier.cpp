/*
 * Advances the age of each live particle by the time since its last update and removes those past
 * their life span, optionally spawning children first. The spawn modifier is a plain pointer that
 * this class does not own. Loading and cloning therefore settle it in later passes: a link id is
 * read first and resolved afterwards, and a clone starts with the source's pointer until
 * FinishClone swaps it.
 */
#include "engine/particles/NiPSysAgeDeathModifier.h"

#include "engine/core/NiStream.h"
#include "engine/particles/NiPSysSpawnModifier.h"
#include "engine/particles/NiParticleSystem.h"

NiImplementRTTI(NiPSysAgeDeathModifier, NiPSysModifier);

NiObject* NiPSysAgeDeathModifier::CreateObject() {
    return new NiPSysAgeDeathModifier;
}

void NiPSysAgeDeathModifier::Update(float time, NiPSysData* data) {
    ParticleRecord* records = data->GetParticleInfo();
    if (!records) {
        return;
    }
    // Downwards: the particle a removal moves into slot i comes from a slot already done.
    for (int i = static_cast<int>(data->GetActiveVertexCount()) - 1; i >= 0; --i) {
        const auto slot = static_cast<std::uint16_t>(i);
        ParticleRecord& record = records[slot];
        // m_fLastUpdate is only read here, not advanced, so the record still shows the same step
        // after this modifier has run.
        record.m_fAge += time - record.m_fLastUpdate;
        // The comparison is strict: a particle whose age equals its life span lives on until a
        // later update.
        if (record.m_fLifeSpan < record.m_fAge) {
            if (m_bSpawnOnDeath && m_pkSpawnModifier) {
                // The second argument is the moment of death, which may lie before this update: at
                // time 10, with life span 2 and age 2.5, it is 9.5. Spawning must precede the
                // removal, which can put another particle in this slot.
                m_pkSpawnModifier->SpawnChildren(time, time + record.m_fLifeSpan - record.m_fAge,
                                                 slot, GetSystem());
            }
            data->RemoveParticle(slot);
        }
    }
}

NiObject* NiPSysAgeDeathModifier::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPSysAgeDeathModifier;
    CopyFieldsInto(clone, context);
    clone->m_bSpawnOnDeath = m_bSpawnOnDeath;
    clone->m_pkSpawnModifier = m_pkSpawnModifier;
    return clone;
}

void NiPSysAgeDeathModifier::FinishClone(NiCloneContext& context) {
    NiPSysModifier::FinishClone(context);
    if (auto* clone = static_cast<NiPSysAgeDeathModifier*>(FindClone(context))) {
        // Replaces the pointer copied by MakeClone, which still names the source's spawn modifier.
        clone->m_pkSpawnModifier = NiPSysSpawnModifier::Cloned(context, m_pkSpawnModifier);
    }
}

bool NiPSysAgeDeathModifier::LoadBinary(NiStream& stream) {
    // The order must match SaveBinary. Only the link's id is read here; ResolveLinks turns it into
    // a pointer.
    return NiPSysModifier::LoadBinary(stream) && stream.ReadBool(m_bSpawnOnDeath) &&
           stream.ReadLinkId();
}

void NiPSysAgeDeathModifier::ResolveLinks(NiStream& stream) {
    // The base takes its links first, in the order they were read.
    NiPSysModifier::ResolveLinks(stream);
    m_pkSpawnModifier = NiPSysSpawnModifier::TakeLinked(
        stream, "age-and-death modifier links a spawn modifier of another kind");
}

void NiPSysAgeDeathModifier::AfterResolveLinks(NiStream& stream) {
    NiPSysModifier::AfterResolveLinks(stream);
    m_pkSpawnModifier = NiPSysSpawnModifier::KeptAfterLoad(m_pkSpawnModifier);
}

bool NiPSysAgeDeathModifier::SaveBinary(NiStream& stream) {
    return NiPSysModifier::SaveBinary(stream) && stream.WriteBool(m_bSpawnOnDeath) &&
           stream.SaveLinkID(m_pkSpawnModifier);
}

bool NiPSysAgeDeathModifier::EqualsObject(const NiObject* other) const {
    if (!NiPSysModifier::EqualsObject(other)) {
        return false;
    }
    // The unchecked cast relies on the base comparison having turned down objects of another
    // class.
    const auto* ageDeath = static_cast<const NiPSysAgeDeathModifier*>(other);
    return m_bSpawnOnDeath == ageDeath->m_bSpawnOnDeath &&
           NiPSysSpawnModifier::Same(m_pkSpawnModifier, ageDeath->m_pkSpawnModifier);
}

void NiPSysAgeDeathModifier::GetDebugStrings(NiDebugStringArray& strings) const {
    NiPSysModifier::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysAgeDeathModifier"));
    strings.push_back(NiMakeDebugBool("Spawn on Death", m_bSpawnOnDeath));
    strings.push_back(NiMakeDebugString("Spawn Modifier",
                                        m_pkSpawnModifier ? m_pkSpawnModifier->GetName() : "None"));
}
