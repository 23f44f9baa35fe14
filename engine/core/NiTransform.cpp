/*
 * Composes, applies, inverts, compares and streams a rotation, translation and uniform scale.
 * Composition and inversion both derive from the point formula T + s (R p), so a change to it must
 * be carried into all three.
 */
#include "engine/core/NiTransform.h"

#include "engine/core/NiBinaryStream.h"

void NiTransform::MakeIdentity() {
    m_kRotate = NiMatrix3::IDENTITY;
    m_kTranslate = NiPoint3::ZERO;
    m_fScale = 1.0f;
}

NiTransform NiTransform::operator*(const NiTransform& b) const {
    NiTransform result;
    result.m_kRotate = m_kRotate * b.m_kRotate;
    // b's translation is transformed like a point: with no rotation, scale 2 and translations 1
    // and 3 along one axis, the result is 1 + 2 * 3 = 7.
    result.m_kTranslate = m_kTranslate + m_fScale * (m_kRotate * b.m_kTranslate);
    result.m_fScale = m_fScale * b.m_fScale;
    return result;
}

NiPoint3 NiTransform::operator*(const NiPoint3& point) const {
    return m_kTranslate + m_fScale * (m_kRotate * point);
}

void NiTransform::Invert(NiTransform& out) const {
    const float inverseScale = 1.0f / m_fScale;
    // Through temporaries, so that `out` may be this transform.
    const NiMatrix3 rotate = m_kRotate.Transpose();
    const NiPoint3 translate = -(rotate * m_kTranslate) * inverseScale;
    out.m_kRotate = rotate;
    out.m_kTranslate = translate;
    out.m_fScale = inverseScale;
}

bool NiTransform::operator==(const NiTransform& b) const {
    return m_kRotate == b.m_kRotate && m_kTranslate == b.m_kTranslate && m_fScale == b.m_fScale;
}

bool NiTransform::LoadBinary(NiBinaryStream& stream) {
    bool ok = m_kRotate.LoadBinary(stream);
    // The read stands before ok, so it runs even after an earlier failure.
    ok = m_kTranslate.LoadBinary(stream) && ok;
    ok = stream.ReadFloat(m_fScale) && ok;
    return ok;
}

bool NiTransform::SaveBinary(NiBinaryStream& stream) {
    return m_kRotate.SaveBinary(stream) && m_kTranslate.SaveBinary(stream) &&
           stream.WriteFloat(m_fScale);
}
