/*
 * Holds the text keys and moves them between memory, clones and streams. LoadBinary must read the
 * fields in the order SaveBinary writes them: the base part, the key count, then time and text for
 * each key.
 */
#include "engine/animation/NiTextKeyExtraData.h"

#include "engine/core/NiStream.h"

NiImplementRTTI(NiTextKeyExtraData, NiExtraData);

NiObject* NiTextKeyExtraData::CreateObject() {
    return new NiTextKeyExtraData;
}

NiObject* NiTextKeyExtraData::MakeClone(NiCloneContext& context) {
    auto* clone = new NiTextKeyExtraData;
    CopyFieldsInto(clone, context);
    clone->m_kKeys = m_kKeys;
    return clone;
}

bool NiTextKeyExtraData::LoadBinary(NiStream& stream) {
    // Cleared before anything is read, so a failure in the base part or the count leaves no old
    // keys behind.
    m_kKeys.clear();
    std::uint32_t count = 0;
    if (!NiExtraData::LoadBinary(stream) || !stream.GetInputStream()->ReadUInt32(count)) {
        return false;
    }
    // Keys are added as they are read: a damaged count fails at the end of the data
    // without reserving memory for it.
    for (std::uint32_t i = 0; i < count; ++i) {
        float time = 0.0f;
        NiHeapString text;
        if (!stream.GetInputStream()->ReadFloat(time) || !stream.ReadCString(text)) {
            // A half-read list is dropped whole, so a failed load leaves no keys.
            m_kKeys.clear();
            return false;
        }
        m_kKeys.emplace_back(time, text.Get());
    }
    return true;
}

bool NiTextKeyExtraData::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    bool ok = NiExtraData::SaveBinary(stream) && out.WriteUInt32(GetNumKeys());
    for (const NiTextKey& key : m_kKeys) {
        // After the first failed write, ok stays false and the remaining keys are passed over
        // without writing.
        ok = ok && out.WriteFloat(key.GetTime()) && stream.WriteCString(key.GetText());
    }
    return ok;
}

bool NiTextKeyExtraData::EqualsObject(const NiObject* other) const {
    // Calls NiObject directly, past NiExtraData, to keep the name out of the comparison.
    return NiObject::EqualsObject(other) &&
           m_kKeys == static_cast<const NiTextKeyExtraData*>(other)->m_kKeys;
}

void NiTextKeyExtraData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiExtraData::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiTextKeyExtraData"));
    strings.push_back(NiMakeDebugUInt("m_uiNumKeys", GetNumKeys()));
    for (const NiTextKey& key : m_kKeys) {
        const std::string value = NiMakeDebugFloat("Time", key.GetTime()) + " : " +
                                  NiMakeDebugString("Text", key.GetText());
        strings.push_back(NiMakeDebugString("TextKey", value.c_str()));
    }
}
