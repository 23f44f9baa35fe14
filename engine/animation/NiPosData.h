#pragma once
// Position key data: one curve of points, shared by reference between the interpolators
// and controllers that read it (a clone refers to the same object). The path
// interpolators use it as their path.

#include "engine/animation/NiKeyChannel.h"
#include "engine/core/NiObject.h"

class NiPosData : public NiObject {
    NiDeclareRTTI;

public:
    NiPosData() = default;
    static NiObject* CreateObject() { return new NiPosData; }

    unsigned int GetNumKeys() const { return m_kKeys.GetNumKeys(); }
    NiAnimKey* GetKeys() const { return m_kKeys.GetKeys(); }
    NiKeyType GetType() const { return m_kKeys.GetType(); }
    unsigned char GetKeySize() const { return m_kKeys.GetKeySize(); }
    const NiKeyChannel& GetChannel() const { return m_kKeys; }

    // Frees the current keys and takes the new ones when keys and count are
    // non-null/non-zero (and the type a position kind); otherwise the object becomes
    // empty and the array passed in is not taken.
    void ReplaceKeys(NiAnimKey* keys, unsigned int count, NiKeyType type);
    // As ReplaceKeys without freeing the current keys (their new owner took them).
    void SetKeys(NiAnimKey* keys, unsigned int count, NiKeyType type);
    // Makes keys exist at start and end; an object without keys is left alone.
    void InsertBoundaryKeys(float start, float end);
    // A new object holding the keys within [start, end], their times relative to start.
    NiPointer<NiPosData> CreateRangeCopy(float start, float end);

    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    NiKeyChannel m_kKeys{KC_POS};
};

NiSmartPointer(NiPosData);
