/*
 * Implements the sphere volume's streaming, its update from model to world space, and its copying,
 * comparison and debug text. Methods that take another volume check its type tag before the static
 * cast, and a volume of another kind leaves this sphere unchanged or compares unequal.
 */
#include "engine/collision/NiSphereBV.h"

#include "engine/core/NiBinaryStream.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiStringFormat.h"
#include "engine/core/NiTransform.h"

#include <cmath>

bool NiSphereBV::LoadBinary(NiStream& stream) {
    NiBinaryStream* in = stream.GetInputStream();
    // Reading stops at the first failure, so the centre may already be replaced when this returns
    // false.
    return in && m_kCenter.LoadBinary(*in) && in->ReadFloat(m_fRadius);
}

bool NiSphereBV::LoadLegacyBinary(NiStream& stream) {
    NiBinaryStream* in = stream.GetInputStream();
    NiPoint3 dropped[2];
    float values[3] = {};
    // The unused fields must still be read, so that the stream ends up behind the whole record.
    if (!in || !m_kCenter.LoadBinary(*in) || !dropped[0].LoadBinary(*in) ||
        !dropped[1].LoadBinary(*in) || !in->ReadValues(values, 3)) {
        return false;
    }
    m_fRadius = values[2];
    return true;
}

bool NiSphereBV::SaveBinary(NiStream& stream) const {
    NiBinaryStream* out = stream.GetOutputStream();
    // The base class writes ahead of the centre, while LoadBinary starts at the centre.
    return NiBoundingVolume::SaveBinary(stream) && m_kCenter.SaveBinary(*out) &&
           out->WriteFloat(m_fRadius);
}

void NiSphereBV::UpdateWorldData(const NiBoundingVolume& model, const NiTransform& world) {
    if (model.Type() != SPHERE_BV) {
        return;
    }
    const auto& sphere = static_cast<const NiSphereBV&>(model);
    // Both values come from the model sphere, not from this one, so repeated updates do not
    // accumulate: radius 1.5 at scale 2 gives 3 each time.
    m_kCenter = world * sphere.m_kCenter;
    m_fRadius = world.m_fScale * sphere.m_fRadius;
}

std::unique_ptr<NiBoundingVolume> NiSphereBV::CreateEmpty() const {
    return std::make_unique<NiSphereBV>();
}

std::unique_ptr<NiBoundingVolume> NiSphereBV::Clone() const {
    return std::make_unique<NiSphereBV>(*this);
}

void NiSphereBV::Copy(const NiBoundingVolume& other) {
    if (other.Type() == SPHERE_BV) {
        *this = static_cast<const NiSphereBV&>(other);
    }
}

bool NiSphereBV::IsEqual(const NiBoundingVolume& other) const {
    if (other.Type() != SPHERE_BV) {
        return false;
    }
    const auto& sphere = static_cast<const NiSphereBV&>(other);
    // An exact comparison without tolerance, so spheres that differ only by rounding are unequal.
    return m_kCenter == sphere.m_kCenter && m_fRadius == sphere.m_fRadius;
}

void NiSphereBV::AddDebugStrings(const char* name, NiDebugStringArray& strings) const {
    strings.push_back(NiFormatString("%s = SPHERE_BV", name));
    strings.push_back(m_kCenter.GetDebugString("     center"));
    // Cut, not rounded, to two decimals.
    const double radius = std::trunc(static_cast<double>(m_fRadius) * 100.0) / 100.0;
    strings.push_back(NiFormatString("     radius = %g", radius));
}
