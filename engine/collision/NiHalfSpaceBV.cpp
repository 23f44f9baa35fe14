/*
 * Builds, streams, copies and moves a half-space's plane. The constructor, Clone and Copy pass the
 * plane through one normalising helper, while the world update computes it afresh from the model
 * volume's plane. Equality and the world update skip volumes of another type by checking the type
 * before the cast.
 */
#include "engine/collision/NiHalfSpaceBV.h"

#include "engine/core/NiBinaryStream.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiStringFormat.h"
#include "engine/core/NiTransform.h"

namespace {

// The plane scaled to a unit normal.
NiPlane HalfSpaceUnitPlane(const NiPlane& plane) {
    // The constant is divided along with the normal so the plane stays in place: normal (0, 2, 0)
    // with constant 6 becomes (0, 1, 0) with 3. The normal must not be zero.
    const float length = plane.GetNormal().Length();
    return NiPlane(plane.GetNormal() / length, plane.GetConstant() / length);
}

} // namespace

NiHalfSpaceBV::NiHalfSpaceBV(const NiPoint3& point, const NiPoint3& normal)
    : m_kPlane(HalfSpaceUnitPlane(NiPlane(normal, point))), m_kCenter(point) {}

bool NiHalfSpaceBV::LoadBinary(NiStream& stream) {
    NiBinaryStream* in = stream.GetInputStream();
    NiPoint3 normal;
    float constant = 0.0f;
    // Reading stops at the first failure, and a null input stream counts as one. The field order
    // must match SaveBinary.
    const bool ok =
        in && normal.LoadBinary(*in) && in->ReadFloat(constant) && m_kCenter.LoadBinary(*in);
    m_kPlane = NiPlane(normal, constant);
    return ok;
}

bool NiHalfSpaceBV::SaveBinary(NiStream& stream) const {
    NiBinaryStream* out = stream.GetOutputStream();
    return NiBoundingVolume::SaveBinary(stream) && m_kPlane.GetNormal().SaveBinary(*out) &&
           out->WriteFloat(m_kPlane.GetConstant()) && m_kCenter.SaveBinary(*out);
}

void NiHalfSpaceBV::UpdateWorldData(const NiBoundingVolume& model, const NiTransform& world) {
    if (model.Type() != HALFSPACE_BV) {
        return;
    }
    const NiPlane& plane = static_cast<const NiHalfSpaceBV&>(model).m_kPlane;
    // Scale enters only the constant, so a pure rotation keeps the normal at unit length. Without
    // rotation, scale 3, translation (0, 5, 0), normal (0, 1, 0) and constant 2 give 5 + 3 × 2 =
    // 11.
    const NiPoint3 normal = world.m_kRotate * plane.GetNormal();
    m_kPlane =
        NiPlane(normal, normal.Dot(world.m_kTranslate) + world.m_fScale * plane.GetConstant());
}

std::unique_ptr<NiBoundingVolume> NiHalfSpaceBV::CreateEmpty() const {
    return std::make_unique<NiHalfSpaceBV>();
}

std::unique_ptr<NiBoundingVolume> NiHalfSpaceBV::Clone() const {
    auto clone = std::make_unique<NiHalfSpaceBV>();
    clone->m_kPlane = HalfSpaceUnitPlane(m_kPlane);
    clone->m_kCenter = m_kCenter;
    return clone;
}

void NiHalfSpaceBV::Copy(const NiBoundingVolume& other) {
    if (other.Type() == HALFSPACE_BV) {
        m_kPlane = HalfSpaceUnitPlane(static_cast<const NiHalfSpaceBV&>(other).m_kPlane);
    }
}

bool NiHalfSpaceBV::IsEqual(const NiBoundingVolume& other) const {
    return other.Type() == HALFSPACE_BV &&
           m_kPlane == static_cast<const NiHalfSpaceBV&>(other).m_kPlane;
}

void NiHalfSpaceBV::AddDebugStrings(const char* name, NiDebugStringArray& strings) const {
    strings.push_back(NiFormatString("%s = HALFSPACE_BV", name));
}
