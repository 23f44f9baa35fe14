#include "engine/animation/NiRotData.h"

#include "engine/animation/NiFloatData.h"
#include "engine/core/NiStream.h"

NiImplementRTTI(NiRotData, NiObject);

void NiRotData::ReplaceKeys(NiAnimKey* keys, unsigned int count, NiKeyType type) {
    m_kKeys.Replace(keys, count, type);
}

void NiRotData::InsertBoundaryKeys(float start, float end) {
    m_kKeys.InsertBoundaryKeys(start, end);
}

NiPointer<NiRotData> NiRotData::CreateRangeCopy(float start, float end) {
    NiPointer<NiRotData> copy = NiCopyKeyDataObject(this);
    NiAnimKey* keys = nullptr;
    unsigned int count = 0;
    m_kKeys.CopyRange(start, end, keys, count);
    copy->ReplaceKeys(keys, count, GetType());
    return copy;
}

bool NiRotData::LoadBinary(NiStream& stream) {
    return NiObject::LoadBinary(stream) && m_kKeys.LoadBinary(stream);
}

bool NiRotData::SaveBinary(NiStream& stream) {
    return NiObject::SaveBinary(stream) && m_kKeys.SaveBinary(stream);
}

bool NiRotData::EqualsObject(const NiObject* other) const {
    if (!NiObject::EqualsObject(other)) {
        return false;
    }
    const NiKeyChannel& keys = static_cast<const NiRotData*>(other)->m_kKeys;
    return m_kKeys.SameLayout(keys) && m_kKeys.KeysEqual(keys);
}

void NiRotData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiObject::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiRotData"));
    strings.push_back(NiMakeDebugUInt("m_uiNumKeys", GetNumKeys()));
}
