/*
 * Clones, loads, saves, compares and prints the depth state, a flags word and a test function
 * number. The stream order is base, flags, test function. Loading accepts files without the last
 * value, while saving writes it every time.
 */
#include "engine/core/NiZBufferProperty.h"

#include "engine/core/NiStream.h"

NiImplementRTTI(NiZBufferProperty, NiProperty);

namespace {
// Kept in the order of the test function values, which the number indexes.
const char* const kZBufferTestNames[] = {
    "TEST_ALWAYS",  "TEST_LESS",     "TEST_EQUAL",        "TEST_LESSEQUAL",
    "TEST_GREATER", "TEST_NOTEQUAL", "TEST_GREATEREQUAL", "TEST_NEVER",
};
// Older files keep the default test.
constexpr std::uint32_t kTestVersion = NiStream::GetVersion(4, 1, 0, 5);
} // namespace

NiObject* NiZBufferProperty::CreateObject() {
    return new NiZBufferProperty;
}

NiObject* NiZBufferProperty::MakeClone(NiCloneContext& context) {
    auto* clone = new NiZBufferProperty;
    CopyFieldsInto(clone, context);
    clone->m_usFlags = m_usFlags;
    clone->m_eTest = m_eTest;
    return clone;
}

bool NiZBufferProperty::LoadBinary(NiStream& stream) {
    if (!NiProperty::LoadBinary(stream) || !LoadFlags(stream, m_usFlags, 0x0003)) {
        return false;
    }
    return stream.GetFileVersion() < kTestVersion || stream.GetInputStream()->ReadUInt32(m_eTest);
}

bool NiZBufferProperty::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    return NiProperty::SaveBinary(stream) && out.WriteUInt16(m_usFlags) && out.WriteUInt32(m_eTest);
}

bool NiZBufferProperty::EqualsObject(const NiObject* other) const {
    if (!NiProperty::EqualsObject(other)) {
        return false;
    }
    const auto* depth = static_cast<const NiZBufferProperty*>(other);
    // Only the two switch bits count: flags 0x0003 and 0x0007 compare equal, although cloning and
    // saving keep the whole word.
    return (m_usFlags & 0x0003) == (depth->m_usFlags & 0x0003) && m_eTest == depth->m_eTest;
}

void NiZBufferProperty::GetDebugStrings(NiDebugStringArray& strings) const {
    NiProperty::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiZBufferProperty"));
    strings.push_back(NiMakeDebugBool("m_bZTest", GetZBufferTest()));
    strings.push_back(NiMakeDebugBool("m_bZWrite", GetZBufferWrite()));
    strings.push_back(NiMakeDebugEnum("m_eTest", m_eTest, kZBufferTestNames));
}
