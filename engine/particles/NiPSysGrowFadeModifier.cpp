/*
 * Computes a size factor for each live particle from its age, life span and generation, and writes
 * it over the size in the particle data. SizeOf holds the whole rule and changes nothing, so it
 * can be asked on its own; Update only applies it to the records. No state is carried from one
 * update to the next. The four settings are read, written, cloned and compared in full.
 */
#include "engine/particles/NiPSysGrowFadeModifier.h"

#include "engine/core/NiStream.h"
#include "engine/particles/NiPSysData.h"

#include <algorithm>

NiImplementRTTI(NiPSysGrowFadeModifier, NiPSysModifier);

NiObject* NiPSysGrowFadeModifier::CreateObject() {
    return new NiPSysGrowFadeModifier;
}

float NiPSysGrowFadeModifier::SizeOf(float age, float lifeSpan, std::uint16_t generation) const {
    float grow = 1.0f;
    // Growth is linear: with a grow time of 2 and an age of 0.5 the factor is 0.25. The test for 0
    // keeps a negative age from leading to a division by zero.
    if (generation == m_usGrowGeneration && m_fGrowTime > age && m_fGrowTime != 0.0f) {
        grow = age / m_fGrowTime;
    }
    float fade = 1.0f;
    if (generation == m_usFadeGeneration) {
        const float remaining = lifeSpan - age;
        // Fading mirrors growth from the end of life: life span 10, age 9 and fade time 4 leave 1
        // second, so the factor is 0.25.
        if (m_fFadeTime > remaining && m_fFadeTime != 0.0f) {
            fade = remaining / m_fFadeTime;
        }
    }
    // When both ramps overlap in a short life the smaller one wins; they are not multiplied.
    const float size = std::min(grow, fade);
    // The floor catches age 0 as well as a particle past its life span, whose fade factor is
    // negative.
    return size < 0.0001f ? 0.0001f : size;
}

void NiPSysGrowFadeModifier::Update(float, NiPSysData* data) {
    float* sizes = data->GetSizes();
    const ParticleRecord* records = data->GetParticleInfo();
    if (!sizes || !records) {
        return;
    }
    const std::uint16_t live = data->GetActiveVertexCount();
    for (std::uint16_t i = 0; i < live; ++i) {
        // The size is replaced, not scaled, so anything written there earlier in the same update
        // is lost.
        sizes[i] = SizeOf(records[i].m_fAge, records[i].m_fLifeSpan, records[i].m_usGeneration);
    }
}

NiObject* NiPSysGrowFadeModifier::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPSysGrowFadeModifier;
    CopyFieldsInto(clone, context);
    clone->m_fGrowTime = m_fGrowTime;
    clone->m_usGrowGeneration = m_usGrowGeneration;
    clone->m_fFadeTime = m_fFadeTime;
    clone->m_usFadeGeneration = m_usFadeGeneration;
    return clone;
}

bool NiPSysGrowFadeModifier::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    return NiPSysModifier::LoadBinary(stream) && in.ReadFloat(m_fGrowTime) &&
           in.ReadUInt16(m_usGrowGeneration) && in.ReadFloat(m_fFadeTime) &&
           in.ReadUInt16(m_usFadeGeneration);
}

bool NiPSysGrowFadeModifier::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    return NiPSysModifier::SaveBinary(stream) && out.WriteFloat(m_fGrowTime) &&
           out.WriteUInt16(m_usGrowGeneration) && out.WriteFloat(m_fFadeTime) &&
           out.WriteUInt16(m_usFadeGeneration);
}

bool NiPSysGrowFadeModifier::EqualsObject(const NiObject* other) const {
    if (!NiPSysModifier::EqualsObject(other)) {
        return false;
    }
    const auto* growFade = static_cast<const NiPSysGrowFadeModifier*>(other);
    return m_fGrowTime == growFade->m_fGrowTime &&
           m_usGrowGeneration == growFade->m_usGrowGeneration &&
           m_fFadeTime == growFade->m_fFadeTime &&
           m_usFadeGeneration == growFade->m_usFadeGeneration;
}

void NiPSysGrowFadeModifier::GetDebugStrings(NiDebugStringArray& strings) const {
    NiPSysModifier::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysGrowFadeModifier"));
    strings.push_back(NiMakeDebugFloat("Grow Time", m_fGrowTime));
    strings.push_back(NiMakeDebugUShort("Grow Generation", m_usGrowGeneration));
    strings.push_back(NiMakeDebugFloat("Fade Time", m_fFadeTime));
    strings.push_back(NiMakeDebugUShort("Fade Generation", m_usFadeGeneration));
}
