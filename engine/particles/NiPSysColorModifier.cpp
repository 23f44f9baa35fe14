/*
 * Colours each live particle from a set of colour keys, using the share of its life that has
 * passed as the key time. SetColorData stores the keys together with their first and last times,
 * and Update clamps to that range before interpolating. Loading and cloning go through
 * SetColorData too, so the stored times match the keys. The key data is shared, not copied,
 * between a modifier and its clone.
 */
#include "engine/particles/NiPSysColorModifier.h"

#include "engine/animation/NiColorKey.h"
#include "engine/core/NiStream.h"
#include "engine/particles/NiPSysData.h"

NiImplementRTTI(NiPSysColorModifier, NiPSysModifier);

NiObject* NiPSysColorModifier::CreateObject() {
    return new NiPSysColorModifier;
}

void NiPSysColorModifier::SetColorData(NiColorData* data) {
    m_spColorData = data;
    // Both times fall back to 0 when there are no keys. They are read only here, so keys changed
    // in place need another call. The keys must be in time order for the last one to bound the
    // range.
    m_fFirstKeyTime = 0.0f;
    m_fLastKeyTime = 0.0f;
    if (data && data->GetNumKeys() > 0) {
        const unsigned char size = data->GetKeySize();
        // Keys are reached by byte size, since it depends on the key type.
        m_fFirstKeyTime = NiAnimKey::GetKeyAt(data->GetKeys(), 0, size)->GetTime();
        m_fLastKeyTime =
            NiAnimKey::GetKeyAt(data->GetKeys(), data->GetNumKeys() - 1, size)->GetTime();
    }
}

void NiPSysColorModifier::Update(float, NiPSysData* data) {
    NiColorA* colors = data->GetColors();
    const ParticleRecord* records = data->GetParticleInfo();
    if (!colors || !records || !m_spColorData || m_spColorData->GetNumKeys() == 0) {
        return;
    }
    const NiAnimKey* keys = m_spColorData->GetKeys();
    const NiKeyType type = m_spColorData->GetType();
    const unsigned int count = m_spColorData->GetNumKeys();
    const unsigned char size = m_spColorData->GetKeySize();
    const std::uint16_t live = data->GetActiveVertexCount();
    for (std::uint16_t i = 0; i < live; ++i) {
        // An age of 0.5 in a life span of 2 gives 0.25, so key times are fractions of a life, not
        // seconds.
        float x = records[i].m_fAge / records[i].m_fLifeSpan;
        // Written so that a life span of 0 (and its not-a-number) lands on a key.
        if (!(m_fFirstKeyTime < x)) {
            x = m_fFirstKeyTime;
        }
        if (!(m_fLastKeyTime > x)) {
            x = m_fLastKeyTime;
        }
        // Starts from 0 for each particle, because neighbouring slots need not have rising ages
        // and an index left by one could lie past the next one's key.
        unsigned int lastIndex = 0;
        colors[i] = NiColorKey::InterpolateAt(x, keys, type, count, lastIndex, size);
    }
}

NiObject* NiPSysColorModifier::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPSysColorModifier;
    CopyFieldsInto(clone, context);
    clone->SetColorData(m_spColorData);
    return clone;
}

bool NiPSysColorModifier::LoadBinary(NiStream& stream) {
    return NiPSysModifier::LoadBinary(stream) && stream.ReadLinkId();
}

void NiPSysColorModifier::ResolveLinks(NiStream& stream) {
    NiPSysModifier::ResolveLinks(stream);
    NiObject* linked = stream.TakeNextLinkedObject();
    auto* data = NiDynamicCast<NiColorData>(linked);
    if (linked && !data) {
        stream.MarkDamaged("colour modifier links colour keys of another kind");
    }
    // The key times are read at this point, so the colour data must already hold its keys. Data of
    // the wrong kind arrives as null, and Update then leaves the colours alone.
    SetColorData(data);
}

bool NiPSysColorModifier::RegisterForSaving(NiStream& stream) {
    if (!NiPSysModifier::RegisterForSaving(stream)) {
        return false;
    }
    // The keys are registered with the modifier so that the link written by SaveBinary has its
    // object in the stream.
    if (m_spColorData) {
        m_spColorData->RegisterForSaving(stream);
    }
    return true;
}

bool NiPSysColorModifier::SaveBinary(NiStream& stream) {
    return NiPSysModifier::SaveBinary(stream) && stream.SaveLinkID(m_spColorData);
}

bool NiPSysColorModifier::EqualsObject(const NiObject* other) const {
    if (!NiPSysModifier::EqualsObject(other)) {
        return false;
    }
    const NiColorData* theirs = static_cast<const NiPSysColorModifier*>(other)->m_spColorData;
    if (!m_spColorData || !theirs) {
        return !m_spColorData && !theirs;
    }
    // Separate key objects with equal contents count as equal; the stored times follow from the
    // keys and need no comparison.
    return m_spColorData->EqualsObject(theirs);
}

void NiPSysColorModifier::GetDebugStrings(NiDebugStringArray& strings) const {
    NiPSysModifier::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysColorModifier"));
    if (m_spColorData) {
        m_spColorData->GetDebugStrings(strings);
    }
}
