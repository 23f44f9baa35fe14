/*
 * Gives live particles random velocity kicks at a steady interval, measured from a field object.
 * Update decides whether a kick is due, records its time, then adds a random vector to each
 * particle in reach, scaled by magnitude and attenuation. SetFrequency keeps frequency and period
 * in step, so loading and cloning go through it rather than writing the fields.
 */
#include "engine/particles/NiPSysTurbulenceFieldModifier.h"

#include "engine/core/NiStream.h"
#include "engine/particles/NiPSysData.h"

NiImplementRTTI(NiPSysTurbulenceFieldModifier, NiPSysFieldModifier);

NiObject* NiPSysTurbulenceFieldModifier::CreateObject() {
    return new NiPSysTurbulenceFieldModifier;
}

// A frequency of 4 gives a period of 0.25. The lower limit also catches zero and negative values,
// which would otherwise divide by zero or give a negative period.
void NiPSysTurbulenceFieldModifier::SetFrequency(float frequency) {
    m_fFrequency = frequency;
    m_fPeriod = frequency < 0.0001f ? 10000.0f : 1.0f / frequency;
}

void NiPSysTurbulenceFieldModifier::Update(float time, NiPSysData* data) {
    // Between kicks; a time before the last kick counts as a kick time.
    if (m_fLastKickTime <= time && time < m_fLastKickTime + m_fPeriod) {
        return;
    }
    // Recorded before the checks below, so a kick time with no magnitude, particles or frame is
    // still used up. The next kick counts from this update, not from the ideal beat: with period
    // 0.25 and a kick at 1.0, an update at 1.3 kicks and the next is due at 1.55.
    m_fLastKickTime = time;
    NiTransform frame;
    if (m_fMagnitude == 0.0f || data->GetActiveVertexCount() == 0 ||
        !ComputeFieldFrame(m_pkFieldObject, frame)) {
        return;
    }
    const NiPoint3 center = frame.m_kTranslate;
    ParticleRecord* records = data->GetParticleInfo();
    const NiPoint3* positions = data->GetVertices();
    const std::uint16_t live = data->GetActiveVertexCount();
    for (std::uint16_t i = 0; i < live; ++i) {
        float scale = m_fMagnitude;
        if (m_fAttenuation != 0.0f) {
            const float distance = (positions[i] - center).Length();
            // Written as a negated comparison so that a NaN distance is skipped too.
            if (m_bUseMaxDistance && !(distance <= m_fMaxDistance)) {
                continue;
            }
            // Magnitude 6 with attenuation 0.5 at distance 4 gives 6 / 3 = 2.
            scale = m_fMagnitude / (m_fAttenuation * distance + 1.0f);
        } else if (m_bUseMaxDistance &&
                   !((positions[i] - center).SqrLength() <= m_fMaxDistanceSqr)) {
            // Without attenuation the length itself is not needed, so squares are compared and the
            // square root is saved.
            continue;
        }
        // Only affected particles draw.
        const float x = SymmetricRandom();
        // Separate statements fix the draw order as x, y, z; the order of evaluation of call
        // arguments is unspecified in C++.
        const float y = SymmetricRandom();
        const float z = SymmetricRandom();
        records[i].m_kVelocity += NiPoint3(x, y, z) * scale;
    }
}

// The last kick time is not copied, so the clone kicks at its first update.
NiObject* NiPSysTurbulenceFieldModifier::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPSysTurbulenceFieldModifier;
    CopyFieldsInto(clone, context);
    clone->SetFrequency(m_fFrequency);
    return clone;
}

bool NiPSysTurbulenceFieldModifier::LoadBinary(NiStream& stream) {
    float frequency = 0.0f;
    if (!NiPSysFieldModifier::LoadBinary(stream) ||
        !stream.GetInputStream()->ReadFloat(frequency)) {
        return false;
    }
    // Set only after both reads succeed, so a failed load leaves frequency and period as they
    // were.
    SetFrequency(frequency);
    return true;
}

bool NiPSysTurbulenceFieldModifier::SaveBinary(NiStream& stream) {
    return NiPSysFieldModifier::SaveBinary(stream) &&
           stream.GetOutputStream()->WriteFloat(m_fFrequency);
}

bool NiPSysTurbulenceFieldModifier::EqualsObject(const NiObject* other) const {
    return NiPSysFieldModifier::EqualsObject(other) &&
           m_fFrequency == static_cast<const NiPSysTurbulenceFieldModifier*>(other)->m_fFrequency;
}

void NiPSysTurbulenceFieldModifier::GetDebugStrings(NiDebugStringArray& strings) const {
    NiPSysFieldModifier::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysTurbulenceFieldModifier"));
    strings.push_back(NiMakeDebugFloat("Frequency", m_fFrequency));
}
