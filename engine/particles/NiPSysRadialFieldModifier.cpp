/*
 * Changes particle velocities by a push along the offset from the field's centre, scaled by the
 * magnitude and by the time since each particle's last stamp. It reads the positions and the
 * stamps but writes neither, so it has to run before the modifier that moves the particles and
 * renews the stamps. A distance limit and an attenuation are optional; with neither in effect a
 * shorter path skips the distance work.
 */
#include "engine/particles/NiPSysRadialFieldModifier.h"

#include "engine/core/NiStream.h"
#include "engine/particles/NiPSysData.h"

#include <algorithm>
#include <cmath>

NiImplementRTTI(NiPSysRadialFieldModifier, NiPSysFieldModifier);

NiObject* NiPSysRadialFieldModifier::CreateObject() {
    return new NiPSysRadialFieldModifier;
}

void NiPSysRadialFieldModifier::Update(float time, NiPSysData* data) {
    NiTransform frame;
    // The cheap tests come first; the frame is computed only when there is a magnitude and a live
    // particle to use it on.
    if (m_fMagnitude == 0.0f || data->GetActiveVertexCount() == 0 ||
        !ComputeFieldFrame(m_pkFieldObject, frame)) {
        return;
    }
    const NiPoint3 center = frame.m_kTranslate;
    ParticleRecord* records = data->GetParticleInfo();
    const NiPoint3* positions = data->GetVertices();
    const std::uint16_t live = data->GetActiveVertexCount();
    // With a zero attenuation or a zero radial type the divisor below would come to 1, so only a
    // distance limit still calls for the longer path.
    const bool plain = !m_bUseMaxDistance && (m_fAttenuation == 0.0f || m_fRadialType == 0.0f);
    for (std::uint16_t i = 0; i < live; ++i) {
        ParticleRecord& record = records[i];
        const float step = time - record.m_fLastUpdate;
        if (step == 0.0f) {
            continue;
        }
        // Not normalised, so the distance itself scales the push: an offset of 3 along x, a
        // magnitude of 2 and a step of 0.5 add 3 to the x velocity.
        const NiPoint3 offset = positions[i] - center;
        const float push = step * m_fMagnitude;
        if (plain) {
            record.m_kVelocity += offset * push;
            continue;
        }
        const float distanceSqr = offset.SqrLength();
        // Squares are compared, which saves a root. The negated test also skips a particle whose
        // distance is not a number.
        if (m_bUseMaxDistance && !(distanceSqr <= m_fMaxDistanceSqr)) {
            continue;
        }
        // At the centre the offset is zero and adds nothing; taking this branch keeps a zero base
        // away from pow, which a negative exponent would turn into infinity.
        if (m_fAttenuation == 0.0f || distanceSqr == 0.0f) {
            record.m_kVelocity += offset * push;
        } else {
            // Half the exponent on the squared distance gives distance to the power of the
            // attenuation. With distance 4, attenuation 1 and radial type 0.5 the divisor is 4 *
            // 0.5 = 2; at distance 1 it would be 0.5, and the floor of 1 keeps it from
            // strengthening the push.
            const float divisor =
                std::max(1.0f, std::pow(distanceSqr, m_fAttenuation * 0.5f) * m_fRadialType);
            record.m_kVelocity += offset * push / divisor;
        }
    }
}

NiObject* NiPSysRadialFieldModifier::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPSysRadialFieldModifier;
    CopyFieldsInto(clone, context);
    clone->m_fRadialType = m_fRadialType;
    return clone;
}

bool NiPSysRadialFieldModifier::LoadBinary(NiStream& stream) {
    // The base fields come first in the stream, in the same order as SaveBinary writes them.
    return NiPSysFieldModifier::LoadBinary(stream) &&
           stream.GetInputStream()->ReadFloat(m_fRadialType);
}

bool NiPSysRadialFieldModifier::SaveBinary(NiStream& stream) {
    return NiPSysFieldModifier::SaveBinary(stream) &&
           stream.GetOutputStream()->WriteFloat(m_fRadialType);
}

bool NiPSysRadialFieldModifier::EqualsObject(const NiObject* other) const {
    // The base comparison must stay first: the cast counts on it to have turned away null and
    // other kinds of object.
    return NiPSysFieldModifier::EqualsObject(other) &&
           m_fRadialType == static_cast<const NiPSysRadialFieldModifier*>(other)->m_fRadialType;
}

void NiPSysRadialFieldModifier::GetDebugStrings(NiDebugStringArray& strings) const {
    NiPSysFieldModifier::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysRadialFieldModifier"));
    strings.push_back(NiMakeDebugFloat("RadialType", m_fRadialType));
}
