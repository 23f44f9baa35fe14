#include "engine/animation/NiBoolData.h"

#include "engine/animation/NiFloatData.h"
#include "engine/core/NiStream.h"

NiImplementRTTI(NiBoolData, NiObject);

void NiBoolData::ReplaceKeys(NiAnimKey* keys, unsigned int count, NiKeyType type) {
    m_kKeys.Replace(keys, count, type);
}

void NiBoolData::InsertBoundaryKeys(float start, float end) {
    m_kKeys.InsertBoundaryKeys(start, end);
}

NiPointer<NiBoolData> NiBoolData::CreateRangeCopy(float start, float end) {
    NiPointer<NiBoolData> copy = NiCopyKeyDataObject(this);
    NiAnimKey* keys = nullptr;
    unsigned int count = 0;
    m_kKeys.CopyRange(start, end, keys, count);
    copy->ReplaceKeys(keys, count, GetType());
    return copy;
}

bool NiBoolData::LoadBinary(NiStream& stream) {
    if (!NiObject::LoadBinary(stream)) {
        return false;
    }
    if (stream.GetFileVersion() >= NiStream::GetVersion(10, 1, 0, 104)) {
        return m_kKeys.LoadBinary(stream);
    }
    // Older files stream no key type: their keys are step keys.
    std::uint32_t count = 0;
    return stream.GetInputStream()->ReadUInt32(count) &&
           m_kKeys.LoadRecords(stream, count, STEPKEY);
}

bool NiBoolData::SaveBinary(NiStream& stream) {
    return NiObject::SaveBinary(stream) && m_kKeys.SaveBinary(stream);
}

bool NiBoolData::EqualsObject(const NiObject* other) const {
    if (!NiObject::EqualsObject(other)) {
        return false;
    }
    const NiKeyChannel& keys = static_cast<const NiBoolData*>(other)->m_kKeys;
    return m_kKeys.SameLayout(keys) && m_kKeys.KeysEqual(keys);
}

void NiBoolData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiObject::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiBoolData"));
    strings.push_back(NiMakeDebugUInt("m_uiNumKeys", GetNumKeys()));
}
