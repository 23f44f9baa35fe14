/*
 * Pushes live particles away from a point, an axis or a plane, adding velocity in proportion to
 * the time each has to advance. Update takes the centre and axis from the bomb object's frame,
 * picks a direction and a reach for the chosen symmetry, and weakens the push with that reach by
 * the chosen decay. The bomb object is a plain pointer, so loading and cloning first carry a link
 * or the source's pointer and settle it in later passes.
 */
#include "engine/particles/NiPSysBombModifier.h"

#include "engine/core/NiAVObject.h"
#include "engine/core/NiStream.h"
#include "engine/particles/NiPSysData.h"

#include <cmath>

NiImplementRTTI(NiPSysBombModifier, NiPSysModifier);

NiObject* NiPSysBombModifier::CreateObject() {
    return new NiPSysBombModifier;
}

void NiPSysBombModifier::Update(float time, NiPSysData* data) {
    NiPoint3 center;
    NiPoint3 axis = m_kBombAxis;
    NiTransform frame;
    // Without live particles or a usable frame, the centre keeps its default and the axis stays as
    // stored.
    if (data->GetActiveVertexCount() > 0 && ComputeFieldFrame(m_pkBombObject, frame)) {
        center = frame.m_kTranslate;
        axis = frame.m_kRotate * m_kBombAxis;
        axis.Normalize();
    }
    // The last branch of the loop takes whatever is neither spherical nor cylindrical as planar,
    // so larger values must be stopped here.
    if (m_eSymmType > PLANAR) {
        // No direction is defined for another symmetry.
        return;
    }
    ParticleRecord* records = data->GetParticleInfo();
    const NiPoint3* positions = data->GetVertices();
    const std::uint16_t live = data->GetActiveVertexCount();
    for (std::uint16_t i = 0; i < live; ++i) {
        ParticleRecord& record = records[i];
        // Leaves out particles already at or past this time, so the step below is always positive.
        if (!(record.m_fLastUpdate < time)) {
            continue;
        }
        const float step = time - record.m_fLastUpdate;
        const NiPoint3 offset = positions[i] - center;
        const float distance = offset.Length();
        // The cutoff uses the full distance from the centre for every symmetry, though the decay
        // below uses the reach. With a unit axis the reach is never longer than the distance,
        // which keeps the linear factor from turning negative. Without decay there is no cutoff.
        if (m_eDecayType != DECAY_NONE && distance > m_fDecay) {
            continue;
        }
        NiPoint3 direction;
        float reach = 0.0f;
        if (m_eSymmType == SPHERICAL) {
            if (distance == 0.0f) {
                // At the centre no way is away from it.
                continue;
            }
            direction = offset / distance;
            reach = distance;
        } else if (m_eSymmType == CYLINDRICAL) {
            // Removes the part of the offset that runs along the axis, leaving the way straight
            // out from it. With axis (0, 0, 1), offset (3, 4, 5) becomes (3, 4, 0), so the reach
            // is 5 and the direction (0.6, 0.8, 0).
            direction = offset - axis * (offset * axis);
            reach = direction.Length();
            // A particle on the axis keeps a zero direction and so gets no push.
            if (reach != 0.0f) {
                direction /= reach;
            }
        } else {
            // The sign tells the side of the plane through the centre, and particles are driven
            // away from it on either side. One lying exactly on the plane goes along the positive
            // axis.
            const float side = axis * offset;
            direction = side < 0.0f ? -axis : axis;
            reach = std::fabs(side);
        }
        float factor = 1.0f;
        if (m_eDecayType == DECAY_LINEAR) {
            // Falls from 1 at reach 0 to 0 at m_fDecay: with a decay of 10 and a reach of 4 the
            // factor is 0.6.
            factor = (m_fDecay - reach) / m_fDecay;
        } else if (m_eDecayType == DECAY_EXPONENTIAL) {
            // Falls more gradually: the same values give exp(-0.4), about 0.67, and at a reach of
            // m_fDecay about 0.37 remains.
            factor = std::exp(-reach / m_fDecay);
        }
        // The step makes m_fDeltaV a gain per unit of time rather than a single kick: 5 with
        // factor 0.6 over a step of 0.1 adds 0.3.
        record.m_kVelocity += direction * (m_fDeltaV * factor * step);
    }
}

NiObject* NiPSysBombModifier::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPSysBombModifier;
    CopyFieldsInto(clone, context);
    // Still the source's object; FinishClone puts the matching one in its place.
    clone->m_pkBombObject = m_pkBombObject;
    clone->m_kBombAxis = m_kBombAxis;
    clone->m_fDecay = m_fDecay;
    clone->m_fDeltaV = m_fDeltaV;
    clone->m_eDecayType = m_eDecayType;
    clone->m_eSymmType = m_eSymmType;
    return clone;
}

void NiPSysBombModifier::FinishClone(NiCloneContext& context) {
    NiPSysModifier::FinishClone(context);
    if (auto* clone = static_cast<NiPSysBombModifier*>(FindClone(context))) {
        clone->m_pkBombObject = ClonedSceneObject(context, m_pkBombObject);
    }
}

bool NiPSysBombModifier::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    // The link id comes straight after the base data, as SaveBinary writes it, and becomes a
    // pointer only in ResolveLinks.
    return NiPSysModifier::LoadBinary(stream) && stream.ReadLinkId() &&
           m_kBombAxis.LoadBinary(in) && in.ReadFloat(m_fDecay) && in.ReadFloat(m_fDeltaV) &&
           in.ReadUInt32(m_eDecayType) && in.ReadUInt32(m_eSymmType);
}

void NiPSysBombModifier::ResolveLinks(NiStream& stream) {
    NiPSysModifier::ResolveLinks(stream);
    m_pkBombObject =
        TakeLinkedSceneObject(stream, "bomb modifier links a bomb object of another kind");
}

void NiPSysBombModifier::AfterResolveLinks(NiStream& stream) {
    NiPSysModifier::AfterResolveLinks(stream);
    // Runs after links are resolved and may replace the pointer taken there with what
    // KeepHeldSceneObject returns.
    m_pkBombObject = KeepHeldSceneObject(stream, m_pkBombObject);
}

bool NiPSysBombModifier::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    return NiPSysModifier::SaveBinary(stream) && stream.SaveLinkID(m_pkBombObject) &&
           m_kBombAxis.SaveBinary(out) && out.WriteFloat(m_fDecay) && out.WriteFloat(m_fDeltaV) &&
           out.WriteUInt32(m_eDecayType) && out.WriteUInt32(m_eSymmType);
}

bool NiPSysBombModifier::EqualsObject(const NiObject* other) const {
    if (!NiPSysModifier::EqualsObject(other)) {
        return false;
    }
    const auto* bomb = static_cast<const NiPSysBombModifier*>(other);
    // The bomb objects are compared through SameSceneObject, while the numbers must match exactly,
    // with no tolerance.
    return SameSceneObject(m_pkBombObject, bomb->m_pkBombObject) &&
           m_kBombAxis == bomb->m_kBombAxis && m_fDecay == bomb->m_fDecay &&
           m_fDeltaV == bomb->m_fDeltaV && m_eDecayType == bomb->m_eDecayType &&
           m_eSymmType == bomb->m_eSymmType;
}

void NiPSysBombModifier::GetDebugStrings(NiDebugStringArray& strings) const {
    // These tables are paired with the raw enum values, so their order has to follow the enums.
    static const char* const kDecayTypes[] = {"NONE", "LINEAR", "EXPONENTIAL"};
    static const char* const kSymmTypes[] = {"SPHERICAL", "CYLINDRICAL", "PLANAR"};
    NiPSysModifier::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysBombModifier"));
    strings.push_back(
        NiMakeDebugString("Bomb Object", m_pkBombObject ? m_pkBombObject->GetName() : "None"));
    strings.push_back(m_kBombAxis.GetDebugString("Bomb Axis"));
    strings.push_back(NiMakeDebugFloat("Decay", m_fDecay));
    strings.push_back(NiMakeDebugFloat("DeltaV", m_fDeltaV));
    strings.push_back(DebugEnum("Decay Type", m_eDecayType, kDecayTypes));
    strings.push_back(DebugEnum("Symmetry Type", m_eSymmType, kSymmTypes));
}
