#pragma once
// The keys of an object's transform: a rotation curve (quaternion or Euler keys), a
// position curve and a scale curve, streamed in that order. Older files name it
// "NiKeyframeData".

#include "engine/animation/NiKeyChannel.h"
#include "engine/core/NiObject.h"

class NiTransformData : public NiObject {
    NiDeclareRTTI;

public:
    NiTransformData() = default;
    static NiObject* CreateObject() { return new NiTransformData; }

    unsigned int GetNumRotKeys() const { return m_kRot.GetNumKeys(); }
    NiAnimKey* GetRotKeys() const { return m_kRot.GetKeys(); }
    NiKeyType GetRotType() const { return m_kRot.GetType(); }
    unsigned char GetRotKeySize() const { return m_kRot.GetKeySize(); }
    unsigned int GetNumPosKeys() const { return m_kPos.GetNumKeys(); }
    NiAnimKey* GetPosKeys() const { return m_kPos.GetKeys(); }
    NiKeyType GetPosType() const { return m_kPos.GetType(); }
    unsigned char GetPosKeySize() const { return m_kPos.GetKeySize(); }
    unsigned int GetNumScaleKeys() const { return m_kScale.GetNumKeys(); }
    NiAnimKey* GetScaleKeys() const { return m_kScale.GetKeys(); }
    NiKeyType GetScaleType() const { return m_kScale.GetType(); }
    unsigned char GetScaleKeySize() const { return m_kScale.GetKeySize(); }
    const NiKeyChannel& GetRotChannel() const { return m_kRot; }
    const NiKeyChannel& GetPosChannel() const { return m_kPos; }
    const NiKeyChannel& GetScaleChannel() const { return m_kScale; }

    // Each frees its channel's keys (an Euler key's axes with them) and takes the new
    // ones when keys and count are non-null/non-zero, otherwise empties the channel.
    void ReplaceRotKeys(NiAnimKey* keys, unsigned int count, NiKeyType type);
    void ReplacePosKeys(NiAnimKey* keys, unsigned int count, NiKeyType type);
    void ReplaceScaleKeys(NiAnimKey* keys, unsigned int count, NiKeyType type);
    // As the Replace operations, without freeing the current keys (their new owner
    // took them).
    void SetPosKeys(NiAnimKey* keys, unsigned int count, NiKeyType type);
    void SetScaleKeys(NiAnimKey* keys, unsigned int count, NiKeyType type);

    // Rotation, position and scale channels with keys get keys at start and end.
    void InsertBoundaryKeys(float start, float end);
    // A new object holding the keys of each channel within [start, end], their times
    // relative to start.
    NiPointer<NiTransformData> CreateRangeCopy(float start, float end);

    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    NiKeyChannel m_kRot{KC_ROT};
    NiKeyChannel m_kPos{KC_POS};
    NiKeyChannel m_kScale{KC_FLOAT};
};

NiSmartPointer(NiTransformData);
