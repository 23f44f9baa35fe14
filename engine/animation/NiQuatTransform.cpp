/*
 * Inverts, combines, compares and streams transforms whose translation, rotation and scale can
 * each be absent. Inversion and combination start from an all-invalid result and fill a component
 * only when the inputs it needs are valid, so a missing component stays missing instead of turning
 * into zero or identity. Where a translation is multiplied by a missing rotation or scale,
 * identity and 1 stand in for the arithmetic only.
 */
#include "engine/animation/NiQuatTransform.h"

#include "engine/core/NiMatrix3.h"
#include "engine/core/NiStream.h"

void NiQuatTransform::MakeInvalid() {
    m_kTranslate = NiPoint3::INVALID_POINT;
    m_kRotate = NiQuaternion::INVALID_QUATERNION;
    m_fScale = NI_INVALID_FLOAT;
}

// Compares raw floats, markers included. A component invalidated through its one-float setter
// keeps its other floats, so it can differ from one cleared by MakeInvalid although both count as
// invalid.
bool NiQuatTransform::operator==(const NiQuatTransform& other) const {
    return m_kTranslate == other.m_kTranslate && m_kRotate == other.m_kRotate &&
           m_fScale == other.m_fScale;
}

void NiQuatTransform::InvertComponents(NiQuatTransform& out) const {
    // The reset happens before this object is read, so `out` must be another object: in place,
    // every component would already be invalid.
    out.MakeInvalid();
    if (IsScaleValid()) {
        out.m_fScale = 1.0f / m_fScale;
    }
    if (IsRotateValid()) {
        out.m_kRotate = m_kRotate.Conjugate();
    }
    if (IsTranslateValid()) {
        out.m_kTranslate = -m_kTranslate;
    }
}

void NiQuatTransform::Invert(NiQuatTransform& out) const {
    out.MakeInvalid();
    float factor = 1.0f;
    if (IsScaleValid()) {
        out.m_fScale = 1.0f / m_fScale;
        factor = out.m_fScale;
    }
    NiMatrix3 rotation;
    rotation.MakeIdentity();
    if (IsRotateValid()) {
        out.m_kRotate = m_kRotate.Conjugate();
        out.m_kRotate.ToRotation(rotation);
    }
    if (IsTranslateValid()) {
        // Scale 2, identity rotation and translation (4, 0, 0) give scale 0.5 and translation (-2,
        // 0, 0).
        out.m_kTranslate = (rotation * -m_kTranslate) * factor;
    }
}

void NiQuatTransform::Compose(const NiQuatTransform& b, NiQuatTransform& out) const {
    NiQuatTransform result;
    float factor = 1.0f;
    if (IsScaleValid() && b.IsScaleValid()) {
        // The translation is scaled by both scales, as accumulated motion was authored
        // against; with unit scales this is the plain composition.
        result.m_fScale = m_fScale * b.m_fScale;
        factor = m_fScale * b.m_fScale;
    }
    NiMatrix3 rotation;
    rotation.MakeIdentity();
    if (IsRotateValid() && b.IsRotateValid()) {
        result.m_kRotate = m_kRotate * b.m_kRotate;
        result.m_kRotate.Normalize();
        // Only this rotation turns b's translation; the product would apply b's own rotation to it
        // as well.
        m_kRotate.ToRotation(rotation);
    }
    if (IsTranslateValid() && b.IsTranslateValid()) {
        // With identity rotations, scales 2 and 3 and both translations (1, 0, 0), factor is 6 and
        // the result (7, 0, 0).
        result.m_kTranslate = m_kTranslate + (rotation * b.m_kTranslate) * factor;
    }
    out = result; // `out` may be this or b
}

void NiQuatTransform::AddComponents(const NiQuatTransform& b, NiQuatTransform& out) const {
    NiQuatTransform result;
    if (IsScaleValid() && b.IsScaleValid()) {
        result.m_fScale = b.m_fScale * m_fScale;
    }
    if (IsRotateValid() && b.IsRotateValid()) {
        result.m_kRotate = m_kRotate * b.m_kRotate;
        result.m_kRotate.Normalize();
    }
    if (IsTranslateValid() && b.IsTranslateValid()) {
        result.m_kTranslate = m_kTranslate + b.m_kTranslate;
    }
    out = result;
}

bool NiQuatTransform::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    if (!m_kTranslate.LoadBinary(in) || !m_kRotate.LoadBinary(in) || !in.ReadFloat(m_fScale)) {
        return false;
    }
    // These files keep validity in separate bytes, so a 0 byte has to be turned into the marker
    // that the validity tests look for.
    if (stream.GetFileVersion() <= NiStream::GetVersion(10, 1, 0, 109)) {
        std::uint8_t valid[3] = {1, 1, 1};
        if (!in.ReadValues(valid, 3)) {
            return false;
        }
        if (!valid[0]) {
            SetTranslateInvalid();
        }
        if (!valid[1]) {
            SetRotateInvalid();
        }
        if (!valid[2]) {
            SetScaleInvalid();
        }
    }
    return true;
}

bool NiQuatTransform::SaveBinary(NiStream& stream) const {
    NiBinaryStream& out = *stream.GetOutputStream();
    // Saving snaps the quaternion it is called on, so a copy is written and this const object
    // keeps its exact value.
    NiQuaternion rotate = m_kRotate;
    return m_kTranslate.SaveBinary(out) && rotate.SaveBinary(out) && out.WriteFloat(m_fScale);
}

void NiQuatTransform::GetDebugStrings(NiDebugStringArray& strings) const {
    strings.push_back("NiQuatTransform");
    strings.push_back(m_kTranslate.GetDebugString("m_kTranslate"));
    strings.push_back(m_kRotate.GetDebugString("m_kRotate"));
    strings.push_back(NiMakeDebugFloat("m_fScale", m_fScale));
}
