/*
 * Keeps a texture-coordinate matrix in step with its terms by marking it stale on a change and
 * rebuilding it on demand. Setters and LoadBinary raise the mark, and UpdateMatrix clears it.
 */
#include "engine/core/NiTextureTransform.h"

#include "engine/core/NiBinaryStream.h"

#include <cmath>

NiTextureTransform::NiTextureTransform(const NiPoint2& translate, float rotate,
                                       const NiPoint2& scale, const NiPoint2& center,
                                       std::uint32_t method)
    : m_kTranslate(translate), m_fRotate(rotate), m_kScale(scale), m_kCenter(center),
      m_eMethod(method) {
    UpdateMatrix();
}

void NiTextureTransform::SetTranslate(const NiPoint2& translate) {
    // The old mark is kept, so setting a value back does not hide an earlier change. The
    // comparison must come before the assignment.
    m_bMatrixDirty = m_bMatrixDirty || translate != m_kTranslate;
    m_kTranslate = translate;
}

void NiTextureTransform::SetRotate(float rotate) {
    m_bMatrixDirty = m_bMatrixDirty || rotate != m_fRotate;
    m_fRotate = rotate;
}

void NiTextureTransform::SetScale(const NiPoint2& scale) {
    m_bMatrixDirty = m_bMatrixDirty || scale != m_kScale;
    m_kScale = scale;
}

void NiTextureTransform::SetCenter(const NiPoint2& center) {
    m_bMatrixDirty = m_bMatrixDirty || center != m_kCenter;
    m_kCenter = center;
}

void NiTextureTransform::SetTransformMethod(std::uint32_t method) {
    m_bMatrixDirty = m_bMatrixDirty || method != m_eMethod;
    m_eMethod = method;
}

const NiMatrix3& NiTextureTransform::GetMatrix() {
    if (m_bMatrixDirty) {
        UpdateMatrix();
    }
    return m_kMatrix;
}

void NiTextureTransform::UpdateMatrix() {
    const float c = std::cos(m_fRotate);
    const float s = std::sin(m_fRotate);
    const NiPoint2& t = m_kTranslate;
    const NiPoint2& o = m_kCenter;
    const float su = m_kScale.x;
    const float sv = m_kScale.y;
    if (m_eMethod == MAYA_DEPRECATED_TRANSFORM) {
        // Works out as centre + R * (scale * uv + translation - centre): scale acts about the
        // origin, and only the rotation turns about the centre. With scale 2, no rotation and no
        // translation, u = 0.5 gives 1.
        m_kMatrix = NiMatrix3(c * su, -s * sv, o.x + c * (t.x - o.x) - s * (t.y - o.y), //
                              s * su, c * sv, o.y + s * (t.x - o.x) + c * (t.y - o.y),  //
                              0.0f, 0.0f, 1.0f);
    } else if (m_eMethod == MAX_TRANSFORM) {
        // Here uv is shifted by (-t.x, +t.y), rotated about the centre and then scaled about it,
        // so the horizontal translation counts negatively. With scale 2 and no other terms, g =
        // -0.5 and u = 0.5 stays at 0.5 + 2 * (0.5 - 0.5) = 0.5.
        const float g = -t.x - o.x;
        const float h = t.y - o.y;
        m_kMatrix = NiMatrix3(c * su, s * su, o.x + su * (c * g + s * h),  //
                              -s * sv, c * sv, o.y + sv * (c * h - s * g), //
                              0.0f, 0.0f, 1.0f);
    }
    m_bMatrixDirty = false;
}

bool NiTextureTransform::operator==(const NiTextureTransform& other) const {
    return m_fRotate == other.m_fRotate && m_kTranslate == other.m_kTranslate &&
           m_kScale == other.m_kScale && m_eMethod == other.m_eMethod &&
           m_kCenter == other.m_kCenter;
}

bool NiTextureTransform::LoadBinary(NiBinaryStream& stream) {
    // Set before reading, so that terms changed by a load that fails midway still cause a rebuild.
    // Scale precedes rotation in the file, unlike in the constructor.
    m_bMatrixDirty = true;
    return m_kTranslate.LoadBinary(stream) && m_kScale.LoadBinary(stream) &&
           stream.ReadFloat(m_fRotate) && stream.ReadUInt32(m_eMethod) &&
           m_kCenter.LoadBinary(stream);
}

bool NiTextureTransform::SaveBinary(NiBinaryStream& stream) const {
    return m_kTranslate.SaveBinary(stream) && m_kScale.SaveBinary(stream) &&
           stream.WriteFloat(m_fRotate) && stream.WriteUInt32(m_eMethod) &&
           m_kCenter.SaveBinary(stream);
}
