#include "engine/animation/NiFloatData.h"

#include "engine/core/NiStream.h"

NiImplementRTTI(NiFloatData, NiObject);
NiImplementRTTI(NiColorData, NiObject);

// --- NiFloatData -----------------------------------------------------------------------

void NiFloatData::ReplaceKeys(NiAnimKey* keys, unsigned int count, NiKeyType type) {
    m_kKeys.Replace(keys, count, type, true);
}

void NiFloatData::SetKeys(NiAnimKey* keys, unsigned int count, NiKeyType type) {
    m_kKeys.Set(keys, count, type, true);
}

void NiFloatData::InsertBoundaryKeys(float start, float end) {
    m_kKeys.InsertBoundaryKeys(start, end);
}

NiPointer<NiFloatData> NiFloatData::CreateRangeCopy(float start, float end) {
    NiPointer<NiFloatData> copy = NiCopyKeyDataObject(this);
    NiAnimKey* keys = nullptr;
    unsigned int count = 0;
    m_kKeys.CopyRange(start, end, keys, count);
    copy->ReplaceKeys(keys, count, GetType());
    return copy;
}

bool NiFloatData::LoadBinary(NiStream& stream) {
    return NiObject::LoadBinary(stream) && m_kKeys.LoadBinary(stream);
}

bool NiFloatData::SaveBinary(NiStream& stream) {
    return NiObject::SaveBinary(stream) && m_kKeys.SaveBinary(stream);
}

bool NiFloatData::EqualsObject(const NiObject* other) const {
    if (!NiObject::EqualsObject(other)) {
        return false;
    }
    const NiKeyChannel& keys = static_cast<const NiFloatData*>(other)->m_kKeys;
    return m_kKeys.SameLayout(keys) && m_kKeys.KeysEqual(keys);
}

void NiFloatData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiObject::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiFloatData"));
    strings.push_back(NiMakeDebugUInt("m_uiNumKeys", GetNumKeys()));
}

// --- NiColorData -----------------------------------------------------------------------

void NiColorData::ReplaceKeys(NiAnimKey* keys, unsigned int count, NiKeyType type) {
    m_kKeys.Replace(keys, count, type);
}

void NiColorData::InsertBoundaryKeys(float start, float end) {
    m_kKeys.InsertBoundaryKeys(start, end);
}

NiPointer<NiColorData> NiColorData::CreateRangeCopy(float start, float end) {
    NiPointer<NiColorData> copy = NiCopyKeyDataObject(this);
    NiAnimKey* keys = nullptr;
    unsigned int count = 0;
    m_kKeys.CopyRange(start, end, keys, count);
    copy->ReplaceKeys(keys, count, GetType());
    return copy;
}

bool NiColorData::LoadBinary(NiStream& stream) {
    return NiObject::LoadBinary(stream) && m_kKeys.LoadBinary(stream, false);
}

bool NiColorData::SaveBinary(NiStream& stream) {
    return NiObject::SaveBinary(stream) && m_kKeys.SaveBinary(stream);
}

bool NiColorData::EqualsObject(const NiObject* other) const {
    if (!NiObject::EqualsObject(other)) {
        return false;
    }
    const NiKeyChannel& keys = static_cast<const NiColorData*>(other)->m_kKeys;
    return m_kKeys.SameLayout(keys) && m_kKeys.KeysEqual(keys);
}

void NiColorData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiObject::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiColorData"));
    strings.push_back(NiMakeDebugUInt("m_uiNumKeys", GetNumKeys()));
}
