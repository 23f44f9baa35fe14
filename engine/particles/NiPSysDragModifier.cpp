/*
 * Removes part of each live particle's velocity along one axis of the drag object and leaves the
 * motion across that axis alone. Update takes the centre and axis from the object's frame, then
 * works out a share from the distance and a step count from the particle's last-update time. The
 * drag object is a raw pointer, so much of the other code looks after it: its link is read first
 * and resolved later, and a clone holds the original's object until FinishClone replaces it.
 */
#include "engine/particles/NiPSysDragModifier.h"

#include "engine/core/NiAVObject.h"
#include "engine/core/NiStream.h"
#include "engine/particles/NiPSysData.h"

NiImplementRTTI(NiPSysDragModifier, NiPSysModifier);

NiObject* NiPSysDragModifier::CreateObject() {
    return new NiPSysDragModifier;
}

void NiPSysDragModifier::Update(float time, NiPSysData* data) {
    NiTransform frame;
    // The negated comparison turns away a percentage that is not a number along with zero and
    // negative ones.
    if (!(m_fPercentage > 0.0f) || data->GetActiveVertexCount() == 0 ||
        !ComputeFieldFrame(m_pkDragObject, frame)) {
        return;
    }
    const NiPoint3 center = frame.m_kTranslate;
    NiPoint3 axis = frame.m_kRotate * m_kDragAxis;
    axis.Normalize();
    // About 1 after normalising, or 0 when there was no axis. It divides the projection below, so
    // zero must be caught first.
    const float axisSqr = axis * axis;
    if (axisSqr == 0.0f) {
        // No axis to slow particles along.
        return;
    }
    // Used only for distances between range and falloff, where it is above zero. When the two are
    // equal, as with the defaults, anything past the range is also at the falloff and is skipped
    // before the division.
    const float span = m_fRangeFalloff - m_fRange;
    ParticleRecord* records = data->GetParticleInfo();
    const NiPoint3* positions = data->GetVertices();
    const std::uint16_t live = data->GetActiveVertexCount();
    for (std::uint16_t i = 0; i < live; ++i) {
        ParticleRecord& record = records[i];
        const float distance = (positions[i] - center).Length();
        // The percentage is meant per thirtieth of a second, so a step of about 0.0667 seconds
        // counts as 2.
        const float steps = (time - record.m_fLastUpdate) / 0.0333333f;
        float share = m_fPercentage;
        if (distance > m_fRange) {
            if (distance >= m_fRangeFalloff) {
                continue;
            }
            // With range 10, falloff 20 and distance 15, half the share is left: 0.05 becomes
            // 0.025.
            share *= 1.0f - (distance - m_fRange) / span;
        }
        const float along = record.m_kVelocity * axis;
        // Past 1 the whole part along the axis goes and no more, or the particle would be pushed
        // backwards. Below that the loss is linear: 2 steps at 0.05 take a tenth of it.
        if (steps * share > 1.0f) {
            record.m_kVelocity += axis * (-along / axisSqr);
        } else {
            record.m_kVelocity += axis * (-steps * share * along / axisSqr);
        }
    }
}

NiObject* NiPSysDragModifier::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPSysDragModifier;
    CopyFieldsInto(clone, context);
    // Still points at the original's object; FinishClone puts the clone's counterpart in its
    // place.
    clone->m_pkDragObject = m_pkDragObject;
    clone->m_kDragAxis = m_kDragAxis;
    clone->m_fPercentage = m_fPercentage;
    clone->m_fRange = m_fRange;
    clone->m_fRangeFalloff = m_fRangeFalloff;
    return clone;
}

void NiPSysDragModifier::FinishClone(NiCloneContext& context) {
    NiPSysModifier::FinishClone(context);
    if (auto* clone = static_cast<NiPSysDragModifier*>(FindClone(context))) {
        clone->m_pkDragObject = ClonedSceneObject(context, m_pkDragObject);
    }
}

bool NiPSysDragModifier::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    // Just the link id is read here, and ResolveLinks sets the pointer from it. The fields follow
    // in the order SaveBinary writes them.
    return NiPSysModifier::LoadBinary(stream) && stream.ReadLinkId() &&
           m_kDragAxis.LoadBinary(in) && in.ReadFloat(m_fPercentage) && in.ReadFloat(m_fRange) &&
           in.ReadFloat(m_fRangeFalloff);
}

void NiPSysDragModifier::ResolveLinks(NiStream& stream) {
    // The base goes first, matching LoadBinary, where the base also reads its part before this
    // class reads its link.
    NiPSysModifier::ResolveLinks(stream);
    m_pkDragObject =
        TakeLinkedSceneObject(stream, "drag modifier links a drag object of another kind");
}

void NiPSysDragModifier::AfterResolveLinks(NiStream& stream) {
    NiPSysModifier::AfterResolveLinks(stream);
    m_pkDragObject = KeepHeldSceneObject(stream, m_pkDragObject);
}

bool NiPSysDragModifier::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    return NiPSysModifier::SaveBinary(stream) && stream.SaveLinkID(m_pkDragObject) &&
           m_kDragAxis.SaveBinary(out) && out.WriteFloat(m_fPercentage) &&
           out.WriteFloat(m_fRange) && out.WriteFloat(m_fRangeFalloff);
}

bool NiPSysDragModifier::EqualsObject(const NiObject* other) const {
    if (!NiPSysModifier::EqualsObject(other)) {
        return false;
    }
    const auto* drag = static_cast<const NiPSysDragModifier*>(other);
    return SameSceneObject(m_pkDragObject, drag->m_pkDragObject) &&
           m_kDragAxis == drag->m_kDragAxis && m_fPercentage == drag->m_fPercentage &&
           m_fRange == drag->m_fRange && m_fRangeFalloff == drag->m_fRangeFalloff;
}

void NiPSysDragModifier::GetDebugStrings(NiDebugStringArray& strings) const {
    NiPSysModifier::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysDragModifier"));
    // The pointer may be null, so a name is asked for only when there is an object.
    strings.push_back(
        NiMakeDebugString("Drag Object", m_pkDragObject ? m_pkDragObject->GetName() : "None"));
    strings.push_back(m_kDragAxis.GetDebugString("Drag Axis"));
    strings.push_back(NiMakeDebugFloat("Percentage", m_fPercentage));
    strings.push_back(NiMakeDebugFloat("Range", m_fRange));
    strings.push_back(NiMakeDebugFloat("RangeFalloff", m_fRangeFalloff));
}
