/*
 * Streams, compares and prints the four UV key curves and replaces the keys of one curve at a
 * time. The methods share one channel array indexed by the Channel enum and leave the key handling
 * to the channels. Loading and saving walk that array in enum order, so the order of the enum is
 * also the file layout.
 */
#include "engine/animation/NiUVData.h"

#include "engine/core/NiStream.h"

NiImplementRTTI(NiUVData, NiObject);

void NiUVData::ReplaceUOffsetKeys(NiAnimKey* keys, unsigned int count, NiKeyType type) {
    m_akChannels[U_OFFSET].Replace(keys, count, type);
}

void NiUVData::ReplaceVOffsetKeys(NiAnimKey* keys, unsigned int count, NiKeyType type) {
    m_akChannels[V_OFFSET].Replace(keys, count, type);
}

void NiUVData::ReplaceUTilingKeys(NiAnimKey* keys, unsigned int count, NiKeyType type) {
    m_akChannels[U_TILING].Replace(keys, count, type);
}

void NiUVData::ReplaceVTilingKeys(NiAnimKey* keys, unsigned int count, NiKeyType type) {
    m_akChannels[V_TILING].Replace(keys, count, type);
}

bool NiUVData::LoadBinary(NiStream& stream) {
    if (!NiObject::LoadBinary(stream)) {
        return false;
    }
    // The first channel that fails ends the load, with the earlier channels already filled and the
    // later ones untouched.
    for (NiKeyChannel& channel : m_akChannels) {
        if (!channel.LoadBinary(stream)) {
            return false;
        }
    }
    return true;
}

bool NiUVData::SaveBinary(NiStream& stream) {
    if (!NiObject::SaveBinary(stream)) {
        return false;
    }
    for (const NiKeyChannel& channel : m_akChannels) {
        if (!channel.SaveBinary(stream)) {
            return false;
        }
    }
    return true;
}

bool NiUVData::EqualsObject(const NiObject* other) const {
    if (!NiObject::EqualsObject(other)) {
        return false;
    }
    // The cast relies on the base comparison having refused null and objects of another class.
    const NiKeyChannel* channels = static_cast<const NiUVData*>(other)->m_akChannels;
    // The layouts of all four channels are compared before any keys, so a mismatch in the last
    // channel is found without comparing a single key.
    for (unsigned int i = 0; i < NUM_CHANNELS; ++i) {
        if (!m_akChannels[i].SameLayout(channels[i])) {
            return false;
        }
    }
    for (unsigned int i = 0; i < NUM_CHANNELS; ++i) {
        if (!m_akChannels[i].KeysEqual(channels[i])) {
            return false;
        }
    }
    return true;
}

void NiUVData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiObject::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiUVData"));
    // Printed as U offset, U tiling, V offset, V tiling, which is not the storage order.
    strings.push_back(NiMakeDebugUInt("m_uiNumUOffsetKeys", GetNumUOffsetKeys()));
    strings.push_back(NiMakeDebugUInt("m_uiNumUTilingKeys", GetNumUTilingKeys()));
    strings.push_back(NiMakeDebugUInt("m_uiNumVOffsetKeys", GetNumVOffsetKeys()));
    strings.push_back(NiMakeDebugUInt("m_uiNumVTilingKeys", GetNumVTilingKeys()));
}
