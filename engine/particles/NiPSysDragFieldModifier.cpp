/*
 * Takes a share of the velocity from live particles around the origin of the field object's frame.
 * Update picks one of two loops: the general one weighs the share by heading and distance, while
 * the plain one, for fields with neither direction nor attenuation, gets by with squared
 * distances. Both measure the time step from the particle's own last-update time, which they read
 * but do not advance, and both leave the velocity change to Slow. The remaining methods carry the
 * two direction settings through cloning, streams, comparison and debug output on top of the field
 * base.
 */
#include "engine/particles/NiPSysDragFieldModifier.h"

#include "engine/core/NiStream.h"
#include "engine/particles/NiPSysData.h"

NiImplementRTTI(NiPSysDragFieldModifier, NiPSysFieldModifier);

namespace {

// v less its share s of itself; at a share of 1 or more the particle stops.
void Slow(NiPoint3& velocity, float share) {
    // A share of 0.25 leaves three quarters of the velocity, and -0.2 raises it to 1.2 times. A
    // share of 1.5 would turn the particle round, so from 1 on the velocity is set to zero.
    if (share < 1.0f) {
        velocity -= velocity * share;
    } else {
        velocity = NiPoint3::ZERO;
    }
}

} // namespace

NiObject* NiPSysDragFieldModifier::CreateObject() {
    return new NiPSysDragFieldModifier;
}

void NiPSysDragFieldModifier::Update(float time, NiPSysData* data) {
    NiTransform frame;
    // The frame is computed last, only when there is a magnitude and a live particle to use it on.
    if (m_fMagnitude == 0.0f || data->GetActiveVertexCount() == 0 ||
        !ComputeFieldFrame(m_pkFieldObject, frame)) {
        return;
    }
    const NiPoint3 center = frame.m_kTranslate;
    ParticleRecord* records = data->GetParticleInfo();
    const NiPoint3* positions = data->GetVertices();
    const std::uint16_t live = data->GetActiveVertexCount();
    if (m_bUseDirection || m_fAttenuation != 0.0f) {
        // A zero direction gives no axis to measure against: the drag then acts on the
        // whole velocity, as without a direction.
        const bool directed = m_bUseDirection && m_kDirection != NiPoint3::ZERO;
        NiPoint3 axis;
        if (directed) {
            // The direction is given in the field object's frame and turned with it. Unit length
            // makes the later dot product a plain cosine.
            axis = frame.m_kRotate * m_kDirection;
            axis.Normalize();
        }
        for (std::uint16_t i = 0; i < live; ++i) {
            ParticleRecord& record = records[i];
            const float step = time - record.m_fLastUpdate;
            if (step == 0.0f) {
                continue;
            }
            const float distance = (positions[i] - center).Length();
            // Written as a negated test so that a distance that is not a number is skipped too.
            if (m_bUseMaxDistance && !(distance <= m_fMaxDistance)) {
                continue;
            }
            float k = 1.0f;
            if (directed) {
                // A copy is normalised, as the record's own speed must survive. The factor k is 1
                // along the axis, 0 across it and -1 against it.
                NiPoint3 heading = record.m_kVelocity;
                heading.Normalize();
                k = heading * axis;
            }
            // With a step of 0.5, magnitude 2, k 0.5, attenuation 0.1 and distance 10, the share
            // is 0.5 / 2 = 0.25. It is taken from the whole velocity, so the heading stays the
            // same.
            Slow(record.m_kVelocity, step * m_fMagnitude * k / (m_fAttenuation * distance + 1.0f));
        }
        return;
    }
    for (std::uint16_t i = 0; i < live; ++i) {
        ParticleRecord& record = records[i];
        const float share = (time - record.m_fLastUpdate) * m_fMagnitude;
        // A zero share skips the distance test, since Slow would change nothing. The comparison
        // relies on m_fMaxDistanceSqr matching the square of m_fMaxDistance.
        if (m_bUseMaxDistance &&
            (share == 0.0f || !((positions[i] - center).SqrLength() <= m_fMaxDistanceSqr))) {
            continue;
        }
        Slow(record.m_kVelocity, share);
    }
}

NiObject* NiPSysDragFieldModifier::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPSysDragFieldModifier;
    CopyFieldsInto(clone, context);
    clone->m_bUseDirection = m_bUseDirection;
    clone->m_kDirection = m_kDirection;
    return clone;
}

bool NiPSysDragFieldModifier::LoadBinary(NiStream& stream) {
    // The reads run left to right and stop at the first failure; SaveBinary has to keep the same
    // order.
    return NiPSysFieldModifier::LoadBinary(stream) && stream.ReadBool(m_bUseDirection) &&
           m_kDirection.LoadBinary(*stream.GetInputStream());
}

bool NiPSysDragFieldModifier::SaveBinary(NiStream& stream) {
    return NiPSysFieldModifier::SaveBinary(stream) && stream.WriteBool(m_bUseDirection) &&
           m_kDirection.SaveBinary(*stream.GetOutputStream());
}

bool NiPSysDragFieldModifier::EqualsObject(const NiObject* other) const {
    if (!NiPSysFieldModifier::EqualsObject(other)) {
        return false;
    }
    const auto* drag = static_cast<const NiPSysDragFieldModifier*>(other);
    return m_bUseDirection == drag->m_bUseDirection && m_kDirection == drag->m_kDirection;
}

void NiPSysDragFieldModifier::GetDebugStrings(NiDebugStringArray& strings) const {
    NiPSysFieldModifier::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysDragFieldModifier"));
    strings.push_back(NiMakeDebugBool("Use Direction", m_bUseDirection));
    strings.push_back(m_kDirection.GetDebugString("Direction"));
}
