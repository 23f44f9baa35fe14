/*
 * Keeps the keys of a transform in three independent channels and hands each operation on to them.
 * The Replace and Set functions touch one channel, while loading, saving, comparing and inserting
 * boundary keys run through all three. A range copy starts as a full copy and then has the keys of
 * every channel swapped for the part inside the range.
 */
#include "engine/animation/NiTransformData.h"

#include "engine/animation/NiFloatData.h"
#include "engine/core/NiStream.h"

NiImplementRTTI(NiTransformData, NiObject);

void NiTransformData::ReplaceRotKeys(NiAnimKey* keys, unsigned int count, NiKeyType type) {
    m_kRot.Replace(keys, count, type);
}

void NiTransformData::ReplacePosKeys(NiAnimKey* keys, unsigned int count, NiKeyType type) {
    m_kPos.Replace(keys, count, type);
}

void NiTransformData::ReplaceScaleKeys(NiAnimKey* keys, unsigned int count, NiKeyType type) {
    m_kScale.Replace(keys, count, type);
}

void NiTransformData::SetPosKeys(NiAnimKey* keys, unsigned int count, NiKeyType type) {
    m_kPos.Set(keys, count, type);
}

void NiTransformData::SetScaleKeys(NiAnimKey* keys, unsigned int count, NiKeyType type) {
    m_kScale.Set(keys, count, type);
}

void NiTransformData::InsertBoundaryKeys(float start, float end) {
    m_kRot.InsertBoundaryKeys(start, end);
    m_kPos.InsertBoundaryKeys(start, end);
    m_kScale.InsertBoundaryKeys(start, end);
}

NiPointer<NiTransformData> NiTransformData::CreateRangeCopy(float start, float end) {
    NiPointer<NiTransformData> copy = NiCopyKeyDataObject(this);
    NiAnimKey* keys = nullptr;
    unsigned int count = 0;
    m_kRot.CopyRange(start, end, keys, count);
    // Replace frees the keys that came with the full copy and takes over the new array, so the
    // local pointer is free to receive the next channel's keys.
    copy->ReplaceRotKeys(keys, count, GetRotType());
    m_kPos.CopyRange(start, end, keys, count);
    copy->ReplacePosKeys(keys, count, GetPosType());
    m_kScale.CopyRange(start, end, keys, count);
    copy->ReplaceScaleKeys(keys, count, GetScaleType());
    return copy;
}

bool NiTransformData::LoadBinary(NiStream& stream) {
    // The channel order is the stream layout and must match SaveBinary; the first failing channel
    // ends the read.
    return NiObject::LoadBinary(stream) && m_kRot.LoadBinary(stream) && m_kPos.LoadBinary(stream) &&
           m_kScale.LoadBinary(stream);
}

bool NiTransformData::SaveBinary(NiStream& stream) {
    return NiObject::SaveBinary(stream) && m_kRot.SaveBinary(stream) && m_kPos.SaveBinary(stream) &&
           m_kScale.SaveBinary(stream);
}

bool NiTransformData::EqualsObject(const NiObject* other) const {
    if (!NiObject::EqualsObject(other)) {
        return false;
    }
    const auto* data = static_cast<const NiTransformData*>(other);
    // All layouts are compared before any keys, so KeysEqual runs only on channels whose layouts
    // agree.
    return m_kRot.SameLayout(data->m_kRot) && m_kPos.SameLayout(data->m_kPos) &&
           m_kScale.SameLayout(data->m_kScale) && m_kRot.KeysEqual(data->m_kRot) &&
           m_kPos.KeysEqual(data->m_kPos) && m_kScale.KeysEqual(data->m_kScale);
}

void NiTransformData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiObject::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiTransformData"));
    strings.push_back(NiMakeDebugUInt("m_uiNumRotKeys", GetNumRotKeys()));
    strings.push_back(NiMakeDebugUInt("m_uiNumPosKeys", GetNumPosKeys()));
    strings.push_back(NiMakeDebugUInt("m_uiNumScaleKeys", GetNumScaleKeys()));
}
