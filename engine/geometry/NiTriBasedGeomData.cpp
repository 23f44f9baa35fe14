/*
 * Stores the triangle count after the base geometry data and reads it back in the same order, and
 * computes unit face normals.
 */
#include "engine/geometry/NiTriBasedGeomData.h"

#include "engine/core/NiStream.h"

NiImplementRTTI(NiTriBasedGeomData, NiGeometryData);

// The order of the corners sets the direction: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1), and
// swapping two corners flips it.
NiPoint3 NiTriBasedGeomData::FaceNormal(const NiPoint3& a, const NiPoint3& b, const NiPoint3& c) {
    NiPoint3 normal = (b - a).Cross(c - b);
    normal.Unitize();
    return normal;
}

bool NiTriBasedGeomData::LoadBinary(NiStream& stream) {
    return NiGeometryData::LoadBinary(stream) && stream.GetInputStream()->ReadUInt16(m_usTriangles);
}

bool NiTriBasedGeomData::SaveBinary(NiStream& stream) {
    return NiGeometryData::SaveBinary(stream) &&
           stream.GetOutputStream()->WriteUInt16(m_usTriangles);
}

bool NiTriBasedGeomData::EqualsObject(const NiObject* other) const {
    // The cast is reached only once the base comparison has succeeded.
    return NiGeometryData::EqualsObject(other) &&
           m_usTriangles == static_cast<const NiTriBasedGeomData*>(other)->m_usTriangles;
}

void NiTriBasedGeomData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiGeometryData::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiTriBasedGeomData"));
    strings.push_back(NiMakeDebugUShort("m_usTriangles", m_usTriangles));
}
