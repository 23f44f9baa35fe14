/*
 * Stores, compares, clones and prints a geometry's blending and alpha test settings. They are
 * packed into one 16-bit word, beside a separate test reference byte, so loading and saving move
 * just these two values after the base data. Masks keep bits 14-15 out of loading and comparison.
 */
#include "engine/core/NiAlphaProperty.h"

#include "engine/core/NiStream.h"

NiImplementRTTI(NiAlphaProperty, NiProperty);

namespace {
// Looked up by the numeric mode, so the order has to follow the enum's values.
const char* const kBlendNames[] = {
    "ALPHA_ONE",       "ALPHA_ZERO",         "ALPHA_SRCCOLOR",    "ALPHA_INVSRCCOLOR",
    "ALPHA_DESTCOLOR", "ALPHA_INVDESTCOLOR", "ALPHA_SRCALPHA",    "ALPHA_INVSRCALPHA",
    "ALPHA_DESTALPHA", "ALPHA_INVDESTALPHA", "ALPHA_SRCALPHASAT",
};
const char* const kAlphaTestNames[] = {
    "TEST_ALWAYS",  "TEST_LESS",     "TEST_EQUAL",        "TEST_LESSEQUAL",
    "TEST_GREATER", "TEST_NOTEQUAL", "TEST_GREATEREQUAL", "TEST_NEVER",
};
// Old files carry two more bits than the property keeps.
constexpr std::uint16_t kLegacyMask = 0x3FFF;
// Bits 14-15 carry no meaning and take no part in equality.
constexpr std::uint16_t kMeaningfulBits = 0x3FFF;
} // namespace

NiObject* NiAlphaProperty::CreateObject() {
    return new NiAlphaProperty;
}

NiObject* NiAlphaProperty::MakeClone(NiCloneContext& context) {
    auto* clone = new NiAlphaProperty;
    CopyFieldsInto(clone, context);
    // The whole word is copied, bits 14-15 included.
    clone->m_usFlags = m_usFlags;
    clone->m_ucTestRef = m_ucTestRef;
    return clone;
}

// Reads base data, flags and reference in the order SaveBinary writes them, stopping at the first
// failure.
bool NiAlphaProperty::LoadBinary(NiStream& stream) {
    return NiProperty::LoadBinary(stream) && LoadFlags(stream, m_usFlags, kLegacyMask) &&
           stream.GetInputStream()->ReadUInt8(m_ucTestRef);
}

bool NiAlphaProperty::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    return NiProperty::SaveBinary(stream) && out.WriteUInt16(m_usFlags) &&
           out.WriteUInt8(m_ucTestRef);
}

bool NiAlphaProperty::EqualsObject(const NiObject* other) const {
    if (!NiProperty::EqualsObject(other)) {
        return false;
    }
    const auto* alpha = static_cast<const NiAlphaProperty*>(other);
    // Flags 0x4001 and 0x0001 compare equal, since both mask to 0x0001. The reference counts even
    // when alpha testing is off.
    return (m_usFlags & kMeaningfulBits) == (alpha->m_usFlags & kMeaningfulBits) &&
           m_ucTestRef == alpha->m_ucTestRef;
}

void NiAlphaProperty::GetDebugStrings(NiDebugStringArray& strings) const {
    NiProperty::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiAlphaProperty"));
    strings.push_back(NiMakeDebugBool("m_bAlpha", GetAlphaBlending()));
    strings.push_back(NiMakeDebugEnum("m_eSrcBlend", GetSrcBlendMode(), kBlendNames));
    strings.push_back(NiMakeDebugEnum("m_eDestBlend", GetDestBlendMode(), kBlendNames));
    strings.push_back(NiMakeDebugBool("m_bAlphaTest", GetAlphaTesting()));
    strings.push_back(NiMakeDebugEnum("m_eTestMode", GetTestMode(), kAlphaTestNames));
    strings.push_back(NiMakeDebugUInt("m_ucTestRef", m_ucTestRef));
    strings.push_back(NiMakeDebugBool("m_bNoSorter", GetNoSorter()));
}
