/*
 * Swirls the particles of a system around an axis by adding to their velocities during an update.
 * Update takes the field's centre and rotation from ComputeFieldFrame, turns the stored direction
 * into a unit axis, and pushes live particles by an amount built from their own elapsed time, the
 * magnitude and the attenuation. The direction is the one value this class adds, so cloning,
 * streaming, comparing and debug output run the base part first and then handle it.
 */
#include "engine/particles/NiPSysVortexFieldModifier.h"

#include "engine/core/NiStream.h"
#include "engine/particles/NiPSysData.h"

#include <cmath>

NiImplementRTTI(NiPSysVortexFieldModifier, NiPSysFieldModifier);

NiObject* NiPSysVortexFieldModifier::CreateObject() {
    return new NiPSysVortexFieldModifier;
}

void NiPSysVortexFieldModifier::Update(float time, NiPSysData* data) {
    NiTransform frame;
    if (m_fMagnitude == 0.0f || m_kDirection == NiPoint3::ZERO ||
        data->GetActiveVertexCount() == 0 || !ComputeFieldFrame(m_pkFieldObject, frame)) {
        return;
    }
    const NiPoint3 center = frame.m_kTranslate;
    NiPoint3 axis = frame.m_kRotate * m_kDirection;
    // The projection further down needs a unit axis; a longer one would take too much out of the
    // offset.
    axis.Normalize();
    ParticleRecord* records = data->GetParticleInfo();
    const NiPoint3* positions = data->GetVertices();
    const std::uint16_t live = data->GetActiveVertexCount();
    for (std::uint16_t i = 0; i < live; ++i) {
        ParticleRecord& record = records[i];
        const float step = time - record.m_fLastUpdate;
        if (step == 0.0f) {
            continue;
        }
        const NiPoint3 offset = positions[i] - center;
        const float distance = offset.Length();
        float k = step * m_fMagnitude;
        if (m_fAttenuation != 0.0f) {
            // Zero distance is skipped because the division by its power would blow up. The
            // negated comparison also skips a distance that is not a number.
            if (distance == 0.0f || (m_bUseMaxDistance && !(distance <= m_fMaxDistance))) {
                continue;
            }
            k /= std::pow(distance, m_fAttenuation);
        } else if (m_bUseMaxDistance && (distance == 0.0f || !(distance <= m_fMaxDistance))) {
            continue;
        }
        // Removes the part of the offset along the axis: with axis (0,0,1) and offset (3,0,5) this
        // leaves (3,0,0), and the push goes along (0,1,0). A particle on the axis has nothing left
        // and gets no push.
        const NiPoint3 across = offset - axis * (offset * axis);
        const NiPoint3 swirl = across == NiPoint3::ZERO ? across : axis.NormalizedCross(across);
        record.m_kVelocity += swirl * k;
    }
}

NiObject* NiPSysVortexFieldModifier::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPSysVortexFieldModifier;
    CopyFieldsInto(clone, context);
    clone->m_kDirection = m_kDirection;
    return clone;
}

bool NiPSysVortexFieldModifier::LoadBinary(NiStream& stream) {
    return NiPSysFieldModifier::LoadBinary(stream) &&
           m_kDirection.LoadBinary(*stream.GetInputStream());
}

bool NiPSysVortexFieldModifier::SaveBinary(NiStream& stream) {
    return NiPSysFieldModifier::SaveBinary(stream) &&
           m_kDirection.SaveBinary(*stream.GetOutputStream());
}

bool NiPSysVortexFieldModifier::EqualsObject(const NiObject* other) const {
    return NiPSysFieldModifier::EqualsObject(other) &&
           m_kDirection == static_cast<const NiPSysVortexFieldModifier*>(other)->m_kDirection;
}

void NiPSysVortexFieldModifier::GetDebugStrings(NiDebugStringArray& strings) const {
    NiPSysFieldModifier::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysVortexFieldModifier"));
    strings.push_back(m_kDirection.GetDebugString("Direction"));
}
