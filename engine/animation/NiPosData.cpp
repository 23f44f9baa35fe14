#include "engine/animation/NiPosData.h"

#include "engine/animation/NiFloatData.h"
#include "engine/core/NiStream.h"

NiImplementRTTI(NiPosData, NiObject);

void NiPosData::ReplaceKeys(NiAnimKey* keys, unsigned int count, NiKeyType type) {
    m_kKeys.Replace(keys, count, type);
}

void NiPosData::SetKeys(NiAnimKey* keys, unsigned int count, NiKeyType type) {
    m_kKeys.Set(keys, count, type);
}

void NiPosData::InsertBoundaryKeys(float start, float end) {
    m_kKeys.InsertBoundaryKeys(start, end);
}

NiPointer<NiPosData> NiPosData::CreateRangeCopy(float start, float end) {
    NiPointer<NiPosData> copy = NiCopyKeyDataObject(this);
    NiAnimKey* keys = nullptr;
    unsigned int count = 0;
    m_kKeys.CopyRange(start, end, keys, count);
    copy->ReplaceKeys(keys, count, GetType());
    return copy;
}

bool NiPosData::LoadBinary(NiStream& stream) {
    return NiObject::LoadBinary(stream) && m_kKeys.LoadBinary(stream);
}

bool NiPosData::SaveBinary(NiStream& stream) {
    return NiObject::SaveBinary(stream) && m_kKeys.SaveBinary(stream);
}

bool NiPosData::EqualsObject(const NiObject* other) const {
    if (!NiObject::EqualsObject(other)) {
        return false;
    }
    const NiKeyChannel& keys = static_cast<const NiPosData*>(other)->m_kKeys;
    return m_kKeys.SameLayout(keys) && m_kKeys.KeysEqual(keys);
}

void NiPosData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiObject::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPosData"));
    strings.push_back(NiMakeDebugUInt("m_uiNumKeys", GetNumKeys()));
}
