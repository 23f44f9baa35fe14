/*
 * Streams a plane as its normal followed by its constant, and prints both for debugging.
 */
#include "engine/core/NiPlane.h"

#include "engine/core/NiBinaryStream.h"
#include "engine/core/NiStringFormat.h"

bool NiPlane::LoadBinary(NiBinaryStream& stream) {
    // The constant is read even when the normal failed, so both reads are attempted.
    const bool ok = m_kNormal.LoadBinary(stream);
    return stream.ReadFloat(m_fConstant) && ok;
}

bool NiPlane::SaveBinary(NiBinaryStream& stream) const {
    return m_kNormal.SaveBinary(stream) && stream.WriteFloat(m_fConstant);
}

std::string NiMakeDebugPlane(const char* /*name*/, const NiPlane& plane) {
    const NiPoint3& n = plane.m_kNormal;
    return NiFormatString("(%g,%g,%g), %g", n.x, n.y, n.z, plane.m_fConstant);
}
