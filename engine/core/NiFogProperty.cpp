/*
 * Keeps fog settings in a flags word, a depth and a colour, and copies, streams, compares and
 * prints them. Loading runs the base class first, then takes the flags either from the stream's
 * legacy word through ConvertLegacyFlags or directly from the input. Saving writes only the
 * current layout: flags, depth, colour.
 */
#include "engine/core/NiFogProperty.h"

#include "engine/core/NiStream.h"

NiImplementRTTI(NiFogProperty, NiProperty);

namespace {
// Listed in the order of the FogFunction values 0 to 2.
const char* const kFunctionNames[] = {"FOG_Z_LINEAR", "FOG_RANGE_SQ", "FOG_VERTEX_ALPHA"};
} // namespace

NiObject* NiFogProperty::CreateObject() {
    return new NiFogProperty;
}

std::uint16_t NiFogProperty::ConvertLegacyFlags(std::uint16_t legacy, std::uint32_t version) {
    if (version >= NiStream::GetVersion(5, 0, 0, 22)) {
        return static_cast<std::uint16_t>(legacy & 0x0007);
    }
    // The old layout is repacked into bit 0 and bits 1-2. Legacy 0x000A has bit 1 set and 1 in
    // bits 3-4, so the result is 0x0003: fog on, FOG_RANGE_SQ.
    const unsigned int on = (legacy >> 1) & 1u;
    const unsigned int function = (legacy >> 3) & 3u;
    return static_cast<std::uint16_t>(on | (function << 1));
}

NiObject* NiFogProperty::MakeClone(NiCloneContext& context) {
    auto* clone = new NiFogProperty;
    CopyFieldsInto(clone, context);
    clone->m_usFlags = m_usFlags;
    clone->m_fDepth = m_fDepth;
    clone->m_kColor = m_kColor;
    return clone;
}

bool NiFogProperty::LoadBinary(NiStream& stream) {
    if (!NiProperty::LoadBinary(stream)) {
        return false;
    }
    NiBinaryStream& in = *stream.GetInputStream();
    if (HasLegacyFlags(stream)) {
        m_usFlags = ConvertLegacyFlags(stream.GetLastPropertyFlags(), stream.GetFileVersion());
    } else if (!in.ReadUInt16(m_usFlags)) {
        return false;
    }
    return in.ReadFloat(m_fDepth) && m_kColor.LoadBinary(in);
}

bool NiFogProperty::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    return NiProperty::SaveBinary(stream) && out.WriteUInt16(m_usFlags) &&
           out.WriteFloat(m_fDepth) && m_kColor.SaveBinary(out);
}

bool NiFogProperty::EqualsObject(const NiObject* other) const {
    if (!NiProperty::EqualsObject(other)) {
        return false;
    }
    // The cast relies on the base comparison having refused objects of another type. Flag bits
    // above the function do not count.
    const auto* fog = static_cast<const NiFogProperty*>(other);
    return GetFog() == fog->GetFog() && m_fDepth == fog->m_fDepth &&
           GetFogFunction() == fog->GetFogFunction() && m_kColor == fog->m_kColor;
}

void NiFogProperty::GetDebugStrings(NiDebugStringArray& strings) const {
    NiProperty::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiFogProperty"));
    strings.push_back(NiMakeDebugBool("Enable", GetFog()));
    strings.push_back(NiMakeDebugFloat("Depth", m_fDepth));
    strings.push_back(NiMakeDebugEnum("Function", GetFogFunction(), kFunctionNames));
    strings.push_back(m_kColor.GetDebugString("Color"));
}
