/*
 * Streams, compares, prints and copies the dimmer and colours that lights share, and makes the
 * ambient and directional kinds. Both kinds inherit NiLight's load, save and comparison unchanged.
 * The directional light adds one derived field, m_kWorldDir, which is neither saved nor compared:
 * ComputeWorldTransform takes it from the world rotation, so a loaded light reports its default
 * direction until then.
 */
#include "engine/core/NiLight.h"

#include "engine/core/NiStream.h"

NiImplementRTTI(NiLight, NiDynamicEffect);
NiImplementRTTI(NiAmbientLight, NiLight);
NiImplementRTTI(NiDirectionalLight, NiLight);

// --- NiLight --------------------------------------------------------------------------

bool NiLight::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    return NiDynamicEffect::LoadBinary(stream) && in.ReadFloat(m_fDimmer) &&
           m_kAmb.LoadBinary(in) && m_kDiff.LoadBinary(in) && m_kSpec.LoadBinary(in);
}

// Must write in the order LoadBinary reads: base part, dimmer, ambient, diffuse, specular.
bool NiLight::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    return NiDynamicEffect::SaveBinary(stream) && out.WriteFloat(m_fDimmer) &&
           m_kAmb.SaveBinary(out) && m_kDiff.SaveBinary(out) && m_kSpec.SaveBinary(out);
}

bool NiLight::EqualsObject(const NiObject* other) const {
    if (!NiDynamicEffect::EqualsObject(other)) {
        return false;
    }
    // The cast relies on the base comparison having turned away null and other classes.
    const auto* light = static_cast<const NiLight*>(other);
    return m_fDimmer == light->m_fDimmer && m_kAmb == light->m_kAmb && m_kDiff == light->m_kDiff &&
           m_kSpec == light->m_kSpec;
}

void NiLight::GetDebugStrings(NiDebugStringArray& strings) const {
    NiDynamicEffect::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiLight"));
    strings.push_back(NiMakeDebugFloat("m_fDimmer", m_fDimmer));
    strings.push_back(m_kAmb.GetDebugString("m_kAmb"));
    strings.push_back(m_kDiff.GetDebugString("m_kDiff"));
    strings.push_back(m_kSpec.GetDebugString("m_kSpec"));
}

// Writes the fields directly instead of through the setters, so the copying of these four does not
// raise the clone's revision.
void NiLight::CopyFieldsInto(NiLight* clone, NiCloneContext& context) const {
    NiDynamicEffect::CopyFieldsInto(clone, context);
    clone->m_fDimmer = m_fDimmer;
    clone->m_kAmb = m_kAmb;
    clone->m_kDiff = m_kDiff;
    clone->m_kSpec = m_kSpec;
}

// --- NiAmbientLight -------------------------------------------------------------------

NiObject* NiAmbientLight::CreateObject() {
    return new NiAmbientLight;
}

NiObject* NiAmbientLight::MakeClone(NiCloneContext& context) {
    auto* clone = new NiAmbientLight;
    CopyFieldsInto(clone, context);
    return clone;
}

void NiAmbientLight::GetDebugStrings(NiDebugStringArray& strings) const {
    NiLight::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiAmbientLight"));
}

// --- NiDirectionalLight ---------------------------------------------------------------

NiObject* NiDirectionalLight::CreateObject() {
    return new NiDirectionalLight;
}

void NiDirectionalLight::ComputeWorldTransform() {
    NiAVObject::ComputeWorldTransform();
    // An unrotated light gets (1, 0, 0), the same as the member's initial UNIT_X. The revision
    // rises at every call, even when the direction has not changed.
    m_kWorldDir = m_kWorld.m_kRotate.GetCol(0);
    IncRevision();
}

NiObject* NiDirectionalLight::MakeClone(NiCloneContext& context) {
    auto* clone = new NiDirectionalLight;
    CopyFieldsInto(clone, context);
    // CopyFieldsInto handles NiLight's fields and does not know this one; copying it lets the
    // clone report the right direction before its own first world update.
    clone->m_kWorldDir = m_kWorldDir;
    return clone;
}

void NiDirectionalLight::GetDebugStrings(NiDebugStringArray& strings) const {
    NiLight::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiDirectionalLight"));
}
