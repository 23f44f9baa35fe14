#pragma once
// The shared body of the key data objects that hold one curve (float, colour, position,
// rotation and bool data): the key array with its type, its replacement, boundary keys,
// range copies, streaming, comparison and debug output. Key data is shared, never copied,
// by clones: the cloned interpolators and controllers refer to the same object. Readers
// keep their own cached key indices; these objects hold no evaluation state.

#include "engine/animation/NiKeyChannel.h"
#include "engine/core/NiDebugString.h"
#include "engine/core/NiObject.h"

// The shared part of the range copies: a stream copy of `source` (a fresh object of its
// class when the stream cannot copy it).
template <class T> NiPointer<T> NiCopyKeyDataObject(T* source) {
    NiPointer<NiObject> copy = source->DeepCopyViaStream();
    if (T* typed = NiDynamicCast<T>(copy.Get())) {
        return typed;
    }
    return new T;
}

// `Derived` declares its own run-time type with NiObject as its parent. `TypeRequired`:
// a replacement with key type 0 empties the object; `FillOnLoad`: loaded keys get their
// derived values (tangents and the like) computed.
template <class Derived, NiKeyContent Content, bool TypeRequired = false, bool FillOnLoad = true>
class NiKeyChannelData : public NiObject {
public:
    unsigned int GetNumKeys() const { return m_kKeys.GetNumKeys(); }
    NiAnimKey* GetKeys() const { return m_kKeys.GetKeys(); }
    NiKeyType GetType() const { return m_kKeys.GetType(); }
    unsigned char GetKeySize() const { return m_kKeys.GetKeySize(); }
    const NiKeyChannel& GetChannel() const { return m_kKeys; }
    // The key array of `data` with its count, type and key size; null and zeros without
    // data (what the objects that hold a curve answer).
    static NiAnimKey* GetKeysOf(const Derived* data, unsigned int& count, NiKeyType& type,
                                unsigned char& size) {
        count = data ? data->GetNumKeys() : 0;
        type = data ? data->GetType() : NOINTERPKEY;
        size = data ? data->GetKeySize() : 0;
        return data ? data->GetKeys() : nullptr;
    }

    // Frees the current keys and takes the new ones when keys and count are
    // non-null/non-zero (and the type one of this curve's kinds); otherwise the object
    // becomes empty and the array passed in is not taken.
    void ReplaceKeys(NiAnimKey* keys, unsigned int count, NiKeyType type) {
        m_kKeys.Replace(keys, count, type, TypeRequired);
    }
    // Makes keys exist at start and end; an object without keys is left alone.
    void InsertBoundaryKeys(float start, float end) { m_kKeys.InsertBoundaryKeys(start, end); }
    // A new object holding the keys within [start, end], their times relative to start.
    NiPointer<Derived> CreateRangeCopy(float start, float end) {
        NiPointer<Derived> copy = NiCopyKeyDataObject(static_cast<Derived*>(this));
        NiAnimKey* keys = nullptr;
        unsigned int count = 0;
        m_kKeys.CopyRange(start, end, keys, count);
        copy->ReplaceKeys(keys, count, GetType());
        return copy;
    }

    bool LoadBinary(NiStream& stream) override {
        return NiObject::LoadBinary(stream) && m_kKeys.LoadBinary(stream, FillOnLoad);
    }
    bool SaveBinary(NiStream& stream) override {
        return NiObject::SaveBinary(stream) && m_kKeys.SaveBinary(stream);
    }
    bool EqualsObject(const NiObject* other) const override {
        if (!NiObject::EqualsObject(other)) {
            return false;
        }
        const NiKeyChannel& keys = static_cast<const Derived*>(other)->m_kKeys;
        return m_kKeys.SameLayout(keys) && m_kKeys.KeysEqual(keys);
    }
    void GetDebugStrings(NiDebugStringArray& strings) const override {
        NiObject::GetDebugStrings(strings);
        strings.push_back(NiMakeDebugHeader(Derived::ms_RTTI.GetName()));
        strings.push_back(NiMakeDebugUInt("m_uiNumKeys", GetNumKeys()));
    }

protected:
    // As ReplaceKeys without freeing the current keys (their new owner took them).
    void SetChannelKeys(NiAnimKey* keys, unsigned int count, NiKeyType type) {
        m_kKeys.Set(keys, count, type, TypeRequired);
    }

    NiKeyChannel m_kKeys{Content};
};
