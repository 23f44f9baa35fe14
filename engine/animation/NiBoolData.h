#pragma once
// Bool key data: one on/off curve (above all the visibility of objects), shared by
// reference between the interpolators that read it (a clone refers to the same object).
// The older name "NiVisData" loads as this class; files older than 10.1.0.104 stream no
// key type, and their keys are step keys.

#include "engine/animation/NiKeyChannel.h"
#include "engine/core/NiObject.h"

class NiBoolData : public NiObject {
    NiDeclareRTTI;

public:
    NiBoolData() = default;
    static NiObject* CreateObject() { return new NiBoolData; }

    unsigned int GetNumKeys() const { return m_kKeys.GetNumKeys(); }
    NiAnimKey* GetKeys() const { return m_kKeys.GetKeys(); }
    NiKeyType GetType() const { return m_kKeys.GetType(); }
    unsigned char GetKeySize() const { return m_kKeys.GetKeySize(); }
    const NiKeyChannel& GetChannel() const { return m_kKeys; }

    // Frees the current keys and takes the new ones when keys and count are
    // non-null/non-zero (and the type a bool kind); otherwise the object becomes
    // empty and the array passed in is not taken.
    void ReplaceKeys(NiAnimKey* keys, unsigned int count, NiKeyType type);
    // Makes keys exist at start and end; an object without keys is left alone.
    void InsertBoundaryKeys(float start, float end);
    // A new object holding the keys within [start, end], their times relative to start.
    NiPointer<NiBoolData> CreateRangeCopy(float start, float end);

    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    NiKeyChannel m_kKeys{KC_BOOL};
};

NiSmartPointer(NiBoolData);
