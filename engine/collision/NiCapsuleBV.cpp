/*
 * Keeps a capsule's centre, axis, extent and radius together with the segment derived from them.
 * Every path here that changes one of those four fields ends in UpdateSegment, because IsEqual and
 * the display code read the segment instead of recomputing it.
 */
#include "engine/collision/NiCapsuleBV.h"

#include "engine/core/NiBinaryStream.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiStringFormat.h"
#include "engine/core/NiTransform.h"

NiCapsuleBV::NiCapsuleBV(const NiPoint3& center, const NiPoint3& axis, float extent, float radius)
    : m_kCenter(center), m_kAxis(axis), m_fExtent(extent), m_fRadius(radius) {
    UpdateSegment();
}

void NiCapsuleBV::UpdateSegment() {
    // The extent includes the cap, so the radius comes off first. With centre 0, axis x, extent 5
    // and radius 2, half is 3: the segment runs from -3 to 3 and the caps reach -5 and 5.
    const float half = m_fExtent - m_fRadius;
    m_kSegment.m_kOrigin = m_kCenter - half * m_kAxis;
    m_kSegment.m_kDirection = (2.0f * half) * m_kAxis;
}

void NiCapsuleBV::SetCenter(const NiPoint3& center) {
    m_kCenter = center;
    UpdateSegment();
}

void NiCapsuleBV::SetAxis(const NiPoint3& axis) {
    m_kAxis = axis;
    UpdateSegment();
}

void NiCapsuleBV::SetExtent(float extent) {
    m_fExtent = extent;
    UpdateSegment();
}

// The extent stays fixed, so a larger radius shortens the segment: at extent 5, going from radius
// 2 to 3 cuts its length from 6 to 4.
void NiCapsuleBV::SetRadius(float radius) {
    m_fRadius = radius;
    UpdateSegment();
}

bool NiCapsuleBV::LoadBinary(NiStream& stream) {
    NiBinaryStream* in = stream.GetInputStream();
    const bool ok = in && m_kCenter.LoadBinary(*in) && m_kAxis.LoadBinary(*in) &&
                    in->ReadFloat(m_fExtent) && in->ReadFloat(m_fRadius);
    // Runs even after a failed read, so the segment still matches whatever fields were loaded.
    UpdateSegment();
    return ok;
}

bool NiCapsuleBV::SaveBinary(NiStream& stream) const {
    NiBinaryStream* out = stream.GetOutputStream();
    return NiBoundingVolume::SaveBinary(stream) && m_kCenter.SaveBinary(*out) &&
           m_kAxis.SaveBinary(*out) && out->WriteFloat(m_fExtent) && out->WriteFloat(m_fRadius);
}

void NiCapsuleBV::UpdateWorldData(const NiBoundingVolume& model, const NiTransform& world) {
    if (model.Type() != CAPSULE_BV) {
        return;
    }
    const auto& capsule = static_cast<const NiCapsuleBV&>(model);
    m_kCenter = world * capsule.m_kCenter;
    m_kAxis = world.m_kRotate * capsule.m_kAxis;
    m_fExtent = world.m_fScale * capsule.m_fExtent;
    m_fRadius = world.m_fScale * capsule.m_fRadius;
    // Must come last, as it needs the new values of all four fields.
    UpdateSegment();
}

std::unique_ptr<NiBoundingVolume> NiCapsuleBV::CreateEmpty() const {
    return std::make_unique<NiCapsuleBV>();
}

std::unique_ptr<NiBoundingVolume> NiCapsuleBV::Clone() const {
    return std::make_unique<NiCapsuleBV>(m_kCenter, m_kAxis, m_fExtent, m_fRadius);
}

void NiCapsuleBV::Copy(const NiBoundingVolume& other) {
    if (other.Type() != CAPSULE_BV) {
        return;
    }
    const auto& capsule = static_cast<const NiCapsuleBV&>(other);
    m_kCenter = capsule.m_kCenter;
    m_kAxis = capsule.m_kAxis;
    m_fExtent = capsule.m_fExtent;
    m_fRadius = capsule.m_fRadius;
    UpdateSegment();
}

// Since the derived segment is compared and not the axis, two capsules with zero-length segments,
// equal centres and equal radii match even if their axes differ. Reversing the axis of a longer
// capsule swaps the segment's ends and makes it unequal.
bool NiCapsuleBV::IsEqual(const NiBoundingVolume& other) const {
    if (other.Type() != CAPSULE_BV) {
        return false;
    }
    const auto& capsule = static_cast<const NiCapsuleBV&>(other);
    return m_kSegment == capsule.m_kSegment && m_fRadius == capsule.m_fRadius;
}

void NiCapsuleBV::AddDebugStrings(const char* name, NiDebugStringArray& strings) const {
    strings.push_back(NiFormatString("%s = CAPSULE_BV", name));
}
