/*
 * Clones, loads, saves, compares and prints a property made of a flags word and two mode numbers.
 * Loading, saving, comparing and printing run the base class's step first. The stream order is
 * base, flags, source, lighting, and load and save must keep it alike.
 */
#include "engine/core/NiVertexColorProperty.h"

#include "engine/core/NiStream.h"

NiImplementRTTI(NiVertexColorProperty, NiProperty);

namespace {
// Listed in the order of the SourceVertexMode values, so a new mode needs its name at the matching
// position.
const char* const kSourceNames[] = {"SOURCE_IGNORE", "SOURCE_EMISSIVE", "SOURCE_AMB_DIFF"};
const char* const kLightingNames[] = {"LIGHTING_E", "LIGHTING_E_A_D"};
} // namespace

NiObject* NiVertexColorProperty::CreateObject() {
    return new NiVertexColorProperty;
}

NiObject* NiVertexColorProperty::MakeClone(NiCloneContext& context) {
    auto* clone = new NiVertexColorProperty;
    CopyFieldsInto(clone, context);
    clone->m_usFlags = m_usFlags;
    clone->m_eSource = m_eSource;
    clone->m_eLighting = m_eLighting;
    return clone;
}

bool NiVertexColorProperty::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    // The chain stops at the first failure, and the modes not yet reached keep their earlier
    // values.
    return NiProperty::LoadBinary(stream) && LoadFlags(stream, m_usFlags, 0x0007) &&
           in.ReadUInt32(m_eSource) && in.ReadUInt32(m_eLighting);
}

bool NiVertexColorProperty::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    return NiProperty::SaveBinary(stream) && out.WriteUInt16(m_usFlags) &&
           out.WriteUInt32(m_eSource) && out.WriteUInt32(m_eLighting);
}

bool NiVertexColorProperty::EqualsObject(const NiObject* other) const {
    if (!NiProperty::EqualsObject(other)) {
        return false;
    }
    const auto* colors = static_cast<const NiVertexColorProperty*>(other);
    // The flags are left out, so two properties that differ only there compare equal.
    return m_eSource == colors->m_eSource && m_eLighting == colors->m_eLighting;
}

void NiVertexColorProperty::GetDebugStrings(NiDebugStringArray& strings) const {
    NiProperty::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiVertexColorProperty"));
    strings.push_back(NiMakeDebugEnum("m_eSource", m_eSource, kSourceNames));
    strings.push_back(NiMakeDebugEnum("m_eLighting", m_eLighting, kLightingNames));
}
