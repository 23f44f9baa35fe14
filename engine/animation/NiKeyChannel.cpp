/*
 * Keeps one key array together with the type and stride needed to walk it, and sends freeing,
 * streaming and comparison through the table entry for its content and type. Loading builds a
 * complete new array first and only then hands it to Replace, which frees the old keys before Set
 * checks and records the new ones. Set and Release write count, pointer, type and size together,
 * so those four agree.
 */
#include "engine/animation/NiKeyChannel.h"

#include "engine/core/NiStream.h"

bool NiKeyChannel::Accepts(NiAnimKey* keys, unsigned int count, NiKeyType type,
                           bool typeRequired) const {
    // Type 0 with typeRequired is refused even where the content has a kind for it. The table test
    // also means Set never records a stride of 0 for an accepted array.
    return keys && count != 0 && (type != NOINTERPKEY || !typeRequired) &&
           NiKeyTypeTable::IsRegistered(m_eContent, type);
}

void NiKeyChannel::Replace(NiAnimKey* keys, unsigned int count, NiKeyType type, bool typeRequired) {
    if (keys == m_pkKeys && keys) {
        // The channel's own array again: keep it rather than free what is being stored.
        Set(keys, count, type, typeRequired);
        return;
    }
    Release();
    Set(keys, count, type, typeRequired);
}

void NiKeyChannel::Set(NiAnimKey* keys, unsigned int count, NiKeyType type, bool typeRequired) {
    if (!Accepts(keys, count, type, typeRequired)) {
        m_uiNumKeys = 0;
        m_pkKeys = nullptr;
        m_eType = NOINTERPKEY;
        m_ucKeySize = 0;
        return;
    }
    m_uiNumKeys = count;
    m_pkKeys = keys;
    m_eType = type;
    m_ucKeySize = NiKeyTypeTable::GetKeySize(m_eContent, type);
}

// The type picks the delete function, which casts back to the real record type for delete[], so it
// must still be intact here and is cleared only afterwards.
void NiKeyChannel::Release() {
    if (m_pkKeys) {
        // An Euler key's destructor releases its axis arrays.
        const NiKeyKind& kind = NiKeyTypeTable::Get(m_eContent, m_eType);
        if (kind.m_pfnDelete) {
            kind.m_pfnDelete(m_pkKeys);
        }
    }
    m_uiNumKeys = 0;
    m_pkKeys = nullptr;
    m_eType = NOINTERPKEY;
    m_ucKeySize = 0;
}

void NiKeyChannel::InsertBoundaryKeys(float start, float end) {
    if (m_uiNumKeys != 0 && m_pkKeys) {
        NiAnimKey::InsertBoundaryKeys(m_eContent, m_eType, m_pkKeys, m_uiNumKeys, start, end);
    }
}

void NiKeyChannel::CopyRange(float start, float end, NiAnimKey*& keys, unsigned int& count) const {
    NiAnimKey::CopyKeyRange(m_eContent, m_eType, m_pkKeys, m_uiNumKeys, start, end, keys, count);
}

bool NiKeyChannel::LoadBinary(NiStream& stream, bool fill) {
    NiBinaryStream& in = *stream.GetInputStream();
    std::uint32_t count = 0;
    if (!in.ReadUInt32(count)) {
        return false;
    }
    // SaveBinary writes nothing after a zero count, so reading a type here would eat the data that
    // follows.
    if (count == 0) {
        return true;
    }
    std::uint32_t type = 0;
    if (!in.ReadUInt32(type)) {
        return false;
    }
    return LoadRecords(stream, count, static_cast<NiKeyType>(type), fill);
}

bool NiKeyChannel::LoadRecords(NiStream& stream, unsigned int count, NiKeyType type, bool fill) {
    if (count == 0) {
        return true;
    }
    const NiKeyKind& kind = NiKeyTypeTable::Get(m_eContent, type);
    if (!kind.IsRegistered() || !kind.m_pfnLoad) {
        stream.MarkDamaged("unknown key type");
        return false;
    }
    NiAnimKey* keys = nullptr;
    if (!kind.m_pfnLoad(stream, count, keys)) {
        return false;
    }
    if (!keys) {
        // Kinds without interpolation stream no records: the channel stays empty.
        Release();
        return true;
    }
    // Filled before the channel takes the array, so the stride comes from the kind; m_ucKeySize
    // still describes the old keys.
    if (fill && kind.m_pfnFill) {
        kind.m_pfnFill(keys, count, kind.m_ucSize);
    }
    // Every failure has returned by now, so a bad stream leaves the previous keys in place.
    Replace(keys, count, type);
    return true;
}

bool NiKeyChannel::SaveBinary(NiStream& stream) const {
    NiBinaryStream& out = *stream.GetOutputStream();
    if (!out.WriteUInt32(m_uiNumKeys)) {
        return false;
    }
    if (m_uiNumKeys == 0) {
        return true;
    }
    const NiKeyKind& kind = NiKeyTypeTable::Get(m_eContent, m_eType);
    return out.WriteUInt32(m_eType) && kind.m_pfnSave &&
           kind.m_pfnSave(stream, m_pkKeys, m_uiNumKeys);
}

bool NiKeyChannel::SameLayout(const NiKeyChannel& other) const {
    return m_uiNumKeys == other.m_uiNumKeys && m_eType == other.m_eType &&
           m_ucKeySize == other.m_ucKeySize;
}

// The loop runs to this channel's count and indexes the other array with it, which is why the
// layouts must match first.
bool NiKeyChannel::KeysEqual(const NiKeyChannel& other) const {
    const NiKeyKind& kind = NiKeyTypeTable::Get(m_eContent, m_eType);
    for (unsigned int i = 0; i < m_uiNumKeys; ++i) {
        if (!kind.m_pfnEqual ||
            !kind.m_pfnEqual(*NiAnimKey::GetKeyAt(m_pkKeys, i, m_ucKeySize),
                             *NiAnimKey::GetKeyAt(other.m_pkKeys, i, other.m_ucKeySize))) {
            return false;
        }
    }
    return true;
}
