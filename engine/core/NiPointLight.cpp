/*
 * Updates, clones, streams, compares and prints the two kinds of light. Loading, saving, comparing
 * and printing run the base class's version first, so a spot light's record is the NiLight part,
 * the three attenuation terms, the spot angle and the exponent, in that order. The spot's world
 * direction is derived from its rotation and is not streamed.
 */
#include "engine/core/NiPointLight.h"

#include "engine/core/NiStream.h"

NiImplementRTTI(NiPointLight, NiLight);
NiImplementRTTI(NiSpotLight, NiPointLight);

// --- NiPointLight ---------------------------------------------------------------------

NiObject* NiPointLight::CreateObject() {
    return new NiPointLight;
}

// The revision rises on each call, even when the transform comes out the same.
void NiPointLight::ComputeWorldTransform() {
    NiAVObject::ComputeWorldTransform();
    IncRevision();
}

NiObject* NiPointLight::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPointLight;
    CopyFieldsInto(clone, context);
    return clone;
}

// Shared by both MakeClone methods; NiSpotLight adds its own fields afterwards.
void NiPointLight::CopyFieldsInto(NiPointLight* clone, NiCloneContext& context) const {
    NiLight::CopyFieldsInto(clone, context);
    clone->m_fAtten0 = m_fAtten0;
    clone->m_fAtten1 = m_fAtten1;
    clone->m_fAtten2 = m_fAtten2;
}

bool NiPointLight::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    // The chain stops at the first failed read, so the terms after it keep their former values.
    return NiLight::LoadBinary(stream) && in.ReadFloat(m_fAtten0) && in.ReadFloat(m_fAtten1) &&
           in.ReadFloat(m_fAtten2);
}

bool NiPointLight::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    return NiLight::SaveBinary(stream) && out.WriteFloat(m_fAtten0) && out.WriteFloat(m_fAtten1) &&
           out.WriteFloat(m_fAtten2);
}

bool NiPointLight::EqualsObject(const NiObject* other) const {
    if (!NiLight::EqualsObject(other)) {
        return false;
    }
    // The cast needs a NiPointLight, so it has to wait until the base comparison has succeeded.
    const auto* light = static_cast<const NiPointLight*>(other);
    return m_fAtten0 == light->m_fAtten0 && m_fAtten1 == light->m_fAtten1 &&
           m_fAtten2 == light->m_fAtten2;
}

void NiPointLight::GetDebugStrings(NiDebugStringArray& strings) const {
    NiLight::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPointLight"));
    strings.push_back(NiMakeDebugFloat("m_fAtten0", m_fAtten0));
    strings.push_back(NiMakeDebugFloat("m_fAtten1", m_fAtten1));
    strings.push_back(NiMakeDebugFloat("m_fAtten2", m_fAtten2));
}

// --- NiSpotLight ----------------------------------------------------------------------

NiObject* NiSpotLight::CreateObject() {
    return new NiSpotLight;
}

void NiSpotLight::ComputeWorldTransform() {
    NiPointLight::ComputeWorldTransform();
    // Column 0 is where the rotation takes the x axis: an identity rotation gives (1, 0, 0). The
    // base call must come first, as it brings m_kWorld up to date.
    m_kWorldDir = m_kWorld.m_kRotate.GetCol(0);
    // Raised again because the base call raised it before the new direction was stored.
    IncRevision();
}

NiObject* NiSpotLight::MakeClone(NiCloneContext& context) {
    auto* clone = new NiSpotLight;
    CopyFieldsInto(clone, context);
    // Without this copy the clone would point along the x axis until its own first
    // ComputeWorldTransform.
    clone->m_kWorldDir = m_kWorldDir;
    clone->m_fSpotAngle = m_fSpotAngle;
    clone->m_fSpotExponent = m_fSpotExponent;
    return clone;
}

bool NiSpotLight::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    return NiPointLight::LoadBinary(stream) && in.ReadFloat(m_fSpotAngle) &&
           in.ReadFloat(m_fSpotExponent);
}

bool NiSpotLight::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    return NiPointLight::SaveBinary(stream) && out.WriteFloat(m_fSpotAngle) &&
           out.WriteFloat(m_fSpotExponent);
}

bool NiSpotLight::EqualsObject(const NiObject* other) const {
    if (!NiPointLight::EqualsObject(other)) {
        return false;
    }
    const auto* light = static_cast<const NiSpotLight*>(other);
    // The world direction is left out, being derived from the world rotation.
    return m_fSpotAngle == light->m_fSpotAngle && m_fSpotExponent == light->m_fSpotExponent;
}

void NiSpotLight::GetDebugStrings(NiDebugStringArray& strings) const {
    NiPointLight::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiSpotLight"));
    strings.push_back(m_kWorldDir.GetDebugString("m_kWorldDir"));
    strings.push_back(NiMakeDebugFloat("m_fSpotAngle", m_fSpotAngle));
    strings.push_back(NiMakeDebugFloat("m_fSpotExponent", m_fSpotExponent));
}
