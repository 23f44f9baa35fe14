/*
 * Adds a pull along one direction, given in the field object's space, to the velocities of the
 * live particles. SetDirection keeps the direction twice, as given and at unit length, so loading
 * and cloning both go through it to keep the two in step. Update takes one of two paths: a
 * constant pull when neither distance limit nor attenuation applies, or a pull worked out per
 * particle from its distance to the field object. It changes velocities only and leaves positions
 * and update times as they are.
 */
#include "engine/particles/NiPSysGravityFieldModifier.h"

#include "engine/core/NiStream.h"
#include "engine/particles/NiPSysData.h"

#include <algorithm>
#include <cmath>

NiImplementRTTI(NiPSysGravityFieldModifier, NiPSysFieldModifier);

NiObject* NiPSysGravityFieldModifier::CreateObject() {
    return new NiPSysGravityFieldModifier;
}

void NiPSysGravityFieldModifier::SetDirection(const NiPoint3& direction) {
    m_kDirection = direction;
    m_kUnitDirection = direction;
    m_kUnitDirection.Normalize();
}

void NiPSysGravityFieldModifier::Update(float time, NiPSysData* data) {
    NiTransform frame;
    if (m_fMagnitude == 0.0f || data->GetActiveVertexCount() == 0 ||
        !ComputeFieldFrame(m_pkFieldObject, frame)) {
        return;
    }
    ParticleRecord* records = data->GetParticleInfo();
    const NiPoint3* positions = data->GetVertices();
    const std::uint16_t live = data->GetActiveVertexCount();
    // Without limit and attenuation the pull is the same for all particles, so it is computed once
    // and no positions are read.
    if (!m_bUseMaxDistance && m_fAttenuation == 0.0f) {
        NiPoint3 pull = frame.m_kRotate * m_kDirection;
        pull.Normalize();
        pull *= m_fMagnitude;
        for (std::uint16_t i = 0; i < live; ++i) {
            const float step = time - records[i].m_fLastUpdate;
            if (step != 0.0f) {
                records[i].m_kVelocity += pull * step;
            }
        }
        return;
    }
    const NiPoint3 center = frame.m_kTranslate;
    const NiPoint3 unit = frame.m_kRotate * m_kUnitDirection;
    for (std::uint16_t i = 0; i < live; ++i) {
        ParticleRecord& record = records[i];
        const float step = time - record.m_fLastUpdate;
        if (step == 0.0f) {
            continue;
        }
        const float distanceSqr = (positions[i] - center).SqrLength();
        // A particle exactly at the limit is still pulled. The negated test also skips one whose
        // squared distance is not a number.
        if (m_bUseMaxDistance && !(distanceSqr <= m_fMaxDistanceSqr)) {
            continue;
        }
        if (m_fAttenuation == 0.0f || distanceSqr == 0.0f) {
            record.m_kVelocity += unit * (step * m_fMagnitude);
        } else {
            // Raising the squared distance to half the attenuation gives distance to the power of
            // the attenuation without a root: at distance 4 with attenuation 2, 16 to the power 1
            // divides the pull by 16. The floor of 1 keeps the pull from exceeding the magnitude
            // closer than distance 1.
            record.m_kVelocity += unit * (step * m_fMagnitude) /
                                  std::max(1.0f, std::pow(distanceSqr, m_fAttenuation * 0.5f));
        }
    }
}

NiObject* NiPSysGravityFieldModifier::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPSysGravityFieldModifier;
    CopyFieldsInto(clone, context);
    // CopyFieldsInto covers the base fields only; this sets both forms of the direction in the
    // clone.
    clone->SetDirection(m_kDirection);
    return clone;
}

bool NiPSysGravityFieldModifier::LoadBinary(NiStream& stream) {
    NiPoint3 direction;
    if (!NiPSysFieldModifier::LoadBinary(stream) ||
        !direction.LoadBinary(*stream.GetInputStream())) {
        return false;
    }
    SetDirection(direction);
    return true;
}

bool NiPSysGravityFieldModifier::SaveBinary(NiStream& stream) {
    return NiPSysFieldModifier::SaveBinary(stream) &&
           m_kDirection.SaveBinary(*stream.GetOutputStream());
}

bool NiPSysGravityFieldModifier::EqualsObject(const NiObject* other) const {
    return NiPSysFieldModifier::EqualsObject(other) &&
           m_kDirection == static_cast<const NiPSysGravityFieldModifier*>(other)->m_kDirection;
}

void NiPSysGravityFieldModifier::GetDebugStrings(NiDebugStringArray& strings) const {
    NiPSysFieldModifier::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysGravityFieldModifier"));
    strings.push_back(m_kDirection.GetDebugString("Direction"));
}
