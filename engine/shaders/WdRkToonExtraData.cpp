/*
 * Works out whether a geometry gets an outline and how wide it is at a given distance, and carries
 * the settings through cloning, stream files, comparison and debug output. OutlineAt interprets
 * the numbers; the remaining methods of the settings record only move or compare them, so a new
 * field has to be added to each of those by hand. The camera pointer passes to clones but is
 * dropped at load, and until one is set again OutlineAt ignores distance. The marker class at the
 * end adds no data to its base.
 */
#include "engine/shaders/WdRkToonExtraData.h"

#include "engine/core/NiCamera.h"
#include "engine/core/NiDebugString.h"
#include "engine/core/NiStream.h"

#include <cmath>
#include <cstdio>

NiImplementRTTI(WdRkToonExtraData, NiExtraData);
NiImplementRTTI(JQTR_ISShader_v2, NiExtraData);

NiObject* WdRkToonExtraData::CreateObject() {
    return new WdRkToonExtraData;
}

// Both outputs are set before the first return, so a false result still leaves the bare line size
// and -1 in them. With the default fields and a camera 100 units away, the width is 0.11 * 100 =
// 11 and t is 99 / 9999, about 0.0099; size revision would narrow the width to about 10.89.
bool WdRkToonExtraData::OutlineAt(const NiPoint3& kWorld, float& fWidth,
                                  float& fRevision) const {
    fWidth = m_fLineSize;
    fRevision = -1.0f;
    if (!m_pCamera) {
        return true;
    }
    const NiPoint3 kDelta = m_pCamera->GetWorldTranslate() - kWorld;
    const float d = std::sqrt(kDelta.x * kDelta.x + kDelta.y * kDelta.y + kDelta.z * kDelta.z);
    // A point exactly at the enable length still gets its outline.
    if (d > m_fLineEnableLength) {
        return false;
    }
    // Scaling by distance offsets perspective shrinking, so the line keeps roughly the same
    // thickness on screen.
    fWidth = m_fLineSize * d;
    fRevision = (d - m_fRevisionNear) / (m_fRevisionFar - m_fRevisionNear);
    // Nearer than the near distance t is negative, and 1 - t would widen the line instead of
    // narrowing it, hence the test.
    if (m_bLineSizeRevision && fRevision >= 0.0f) {
        fWidth *= 1.0f - fRevision;
    }
    return true;
}

NiObject* WdRkToonExtraData::MakeClone(NiCloneContext& context) {
    auto* clone = new WdRkToonExtraData;
    // Covers what the base class owns; the fields of this class follow one by one.
    CopyFieldsInto(clone, context);
    clone->m_bOn = m_bOn;
    clone->m_fRevisionNear = m_fRevisionNear;
    clone->m_fRevisionFar = m_fRevisionFar;
    clone->m_bLineColorRevision = m_bLineColorRevision;
    clone->m_bLineSizeRevision = m_bLineSizeRevision;
    clone->m_bSelfTexture = m_bSelfTexture;
    clone->m_kLineColor = m_kLineColor;
    clone->m_fLineSize = m_fLineSize;
    clone->m_fLineEnableLength = m_fLineEnableLength;
    clone->m_pCamera = m_pCamera;
    return clone;
}

// The chain stops at the first failed read, and its order is the file layout, so it must match
// SaveBinary step for step. Fields read before a failure keep their new values, while the colour
// and the camera change only after everything was read.
bool WdRkToonExtraData::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    std::uint32_t cameraSlot = 0;
    float colour[4] = {};
    if (!NiExtraData::LoadBinary(stream) || !stream.ReadBool(m_bOn) ||
        !stream.ReadBool(m_bSelfTexture) || !in.ReadValues(colour, 4) ||
        !in.ReadFloat(m_fLineSize) || !in.ReadUInt32(cameraSlot) ||
        !in.ReadFloat(m_fLineEnableLength) || !stream.ReadBool(m_bLineColorRevision) ||
        !stream.ReadBool(m_bLineSizeRevision) || !in.ReadFloat(m_fRevisionNear) ||
        !in.ReadFloat(m_fRevisionFar)) {
        return false;
    }
    m_kLineColor = NiColorA(colour[0], colour[1], colour[2], colour[3]);
    // The slot held a pointer of the program that wrote the file: meaningless here.
    m_pCamera = nullptr;
    return true;
}

bool WdRkToonExtraData::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    const float colour[4] = {m_kLineColor.r, m_kLineColor.g, m_kLineColor.b, m_kLineColor.a};
    return NiExtraData::SaveBinary(stream) && stream.WriteBool(m_bOn) &&
           stream.WriteBool(m_bSelfTexture) && out.WriteFloat(colour[0]) &&
           out.WriteFloat(colour[1]) && out.WriteFloat(colour[2]) && out.WriteFloat(colour[3]) &&
           out.WriteFloat(m_fLineSize) && out.WriteUInt32(0) &&
           out.WriteFloat(m_fLineEnableLength) && stream.WriteBool(m_bLineColorRevision) &&
           stream.WriteBool(m_bLineSizeRevision) && out.WriteFloat(m_fRevisionNear) &&
           out.WriteFloat(m_fRevisionFar);
}

// The camera is left out, so a record still equals its reloaded copy, whose camera is null. The
// cast below checks nothing itself and depends on the base comparison having refused other types.
bool WdRkToonExtraData::EqualsObject(const NiObject* other) const {
    if (!NiExtraData::EqualsObject(other)) {
        return false;
    }
    const auto* o = static_cast<const WdRkToonExtraData*>(other);
    return m_bOn == o->m_bOn && m_fRevisionNear == o->m_fRevisionNear &&
           m_fRevisionFar == o->m_fRevisionFar && m_bLineColorRevision == o->m_bLineColorRevision &&
           m_bLineSizeRevision == o->m_bLineSizeRevision && m_bSelfTexture == o->m_bSelfTexture &&
           m_kLineColor == o->m_kLineColor && m_fLineSize == o->m_fLineSize &&
           m_fLineEnableLength == o->m_fLineEnableLength;
}

void WdRkToonExtraData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiExtraData::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("WdRkToonExtraData"));
    strings.push_back(NiMakeDebugBool("m_bOn", m_bOn));
    strings.push_back(NiMakeDebugBool("m_bSelfTexture", m_bSelfTexture));
    char colour[96];
    std::snprintf(colour, sizeof(colour), "D3DXVECTOR4 = (%5.3f,%5.3f,%5.3f,%5.3f)",
                  static_cast<double>(m_kLineColor.r), static_cast<double>(m_kLineColor.g),
                  static_cast<double>(m_kLineColor.b), static_cast<double>(m_kLineColor.a));
    strings.emplace_back(colour);
    strings.push_back(NiMakeDebugFloat("m_fLineSize", m_fLineSize));
    strings.push_back(NiMakeDebugPointer("m_pCamera", m_pCamera));
    strings.push_back(NiMakeDebugFloat("m_fLineEnableLength", m_fLineEnableLength));
    strings.push_back(NiMakeDebugBool("m_bLineColorRevision", m_bLineColorRevision));
    strings.push_back(NiMakeDebugBool("m_bLineSizeRevision", m_bLineSizeRevision));
    strings.push_back(NiMakeDebugFloat("m_fRevisionNear", m_fRevisionNear));
    strings.push_back(NiMakeDebugFloat("m_fRevisionFar", m_fRevisionFar));
}

// --- the marker -------------------------------------------------------------------------

NiObject* JQTR_ISShader_v2::CreateObject() {
    return new JQTR_ISShader_v2;
}

NiObject* JQTR_ISShader_v2::MakeClone(NiCloneContext& context) {
    auto* clone = new JQTR_ISShader_v2;
    CopyFieldsInto(clone, context);
    return clone;
}

bool JQTR_ISShader_v2::EqualsObject(const NiObject* other) const {
    return other != nullptr;
}

void JQTR_ISShader_v2::GetDebugStrings(NiDebugStringArray& strings) const {
    NiExtraData::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("JQTR_ISShader_v2"));
}
