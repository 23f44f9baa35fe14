#pragma once
// Key data objects: the streamable holders of key arrays. NiFloatData holds one float
// curve, NiColorData one colour curve. Key data is shared, never copied, by clones: the
// cloned interpolators and controllers refer to the same object. Readers keep their own
// cached key indices; these objects hold no evaluation state.

#include "engine/animation/NiKeyChannel.h"
#include "engine/core/NiObject.h"

class NiFloatData : public NiObject {
    NiDeclareRTTI;

public:
    NiFloatData() = default;
    static NiObject* CreateObject() { return new NiFloatData; }

    unsigned int GetNumKeys() const { return m_kKeys.GetNumKeys(); }
    NiAnimKey* GetKeys() const { return m_kKeys.GetKeys(); }
    NiKeyType GetType() const { return m_kKeys.GetType(); }
    unsigned char GetKeySize() const { return m_kKeys.GetKeySize(); }
    const NiKeyChannel& GetChannel() const { return m_kKeys; }

    // Frees the current keys and takes the new ones when keys, count and type are all
    // non-null/non-zero (and the type a float kind); otherwise the object becomes empty
    // and the array passed in is not taken.
    void ReplaceKeys(NiAnimKey* keys, unsigned int count, NiKeyType type);
    // As ReplaceKeys without freeing the current keys (their new owner took them).
    void SetKeys(NiAnimKey* keys, unsigned int count, NiKeyType type);
    // Makes keys exist at start and end; an object without keys is left alone.
    void InsertBoundaryKeys(float start, float end);
    // A new object holding the keys within [start, end], their times relative to start.
    NiPointer<NiFloatData> CreateRangeCopy(float start, float end);

    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    NiKeyChannel m_kKeys{KC_FLOAT};
};

NiSmartPointer(NiFloatData);

class NiColorData : public NiObject {
    NiDeclareRTTI;

public:
    NiColorData() = default;
    static NiObject* CreateObject() { return new NiColorData; }

    unsigned int GetNumKeys() const { return m_kKeys.GetNumKeys(); }
    NiAnimKey* GetKeys() const { return m_kKeys.GetKeys(); }
    NiKeyType GetType() const { return m_kKeys.GetType(); }
    unsigned char GetKeySize() const { return m_kKeys.GetKeySize(); }
    const NiKeyChannel& GetChannel() const { return m_kKeys; }

    // As NiFloatData's, except that the type is not required to be non-zero.
    void ReplaceKeys(NiAnimKey* keys, unsigned int count, NiKeyType type);
    void InsertBoundaryKeys(float start, float end);
    NiPointer<NiColorData> CreateRangeCopy(float start, float end);

    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    NiKeyChannel m_kKeys{KC_COLOR};
};

NiSmartPointer(NiColorData);

// The shared part of the range copies: a stream copy of `source` (a fresh object of its
// class when the stream cannot copy it).
template <class T> NiPointer<T> NiCopyKeyDataObject(T* source) {
    NiPointer<NiObject> copy = source->DeepCopyViaStream();
    if (T* typed = NiDynamicCast<T>(copy.Get())) {
        return typed;
    }
    return new T;
}
