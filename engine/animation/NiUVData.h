#pragma once
// Four float curves that animate texture coordinates: U offset, V offset, U tiling and
// V tiling, in that order. It also holds the offset and tiling last applied to texture
// coordinates by the UV controllers sharing it (0, 0, 1, 1 at first); those values are
// not streamed, compared, copied or printed.

#include "engine/animation/NiKeyChannel.h"
#include "engine/core/NiObject.h"

class NiUVData : public NiObject {
    NiDeclareRTTI;

public:
    enum Channel : unsigned int {
        U_OFFSET = 0,
        V_OFFSET = 1,
        U_TILING = 2,
        V_TILING = 3,
        NUM_CHANNELS = 4
    };

    NiUVData() = default;
    static NiObject* CreateObject() { return new NiUVData; }

    const NiKeyChannel& GetChannel(Channel channel) const { return m_akChannels[channel]; }
    unsigned int GetNumUOffsetKeys() const { return m_akChannels[U_OFFSET].GetNumKeys(); }
    unsigned int GetNumVOffsetKeys() const { return m_akChannels[V_OFFSET].GetNumKeys(); }
    unsigned int GetNumUTilingKeys() const { return m_akChannels[U_TILING].GetNumKeys(); }
    unsigned int GetNumVTilingKeys() const { return m_akChannels[V_TILING].GetNumKeys(); }

    // Each frees its channel's keys and takes the new ones when keys and count are
    // non-null/non-zero, otherwise empties the channel.
    void ReplaceUOffsetKeys(NiAnimKey* keys, unsigned int count, NiKeyType type);
    void ReplaceVOffsetKeys(NiAnimKey* keys, unsigned int count, NiKeyType type);
    void ReplaceUTilingKeys(NiAnimKey* keys, unsigned int count, NiKeyType type);
    void ReplaceVTilingKeys(NiAnimKey* keys, unsigned int count, NiKeyType type);

    // The values last applied by the controllers that share this data.
    float GetAppliedUOffset() const { return m_afApplied[U_OFFSET]; }
    float GetAppliedVOffset() const { return m_afApplied[V_OFFSET]; }
    float GetAppliedUTiling() const { return m_afApplied[U_TILING]; }
    float GetAppliedVTiling() const { return m_afApplied[V_TILING]; }
    void SetApplied(float uOffset, float vOffset, float uTiling, float vTiling) {
        m_afApplied[U_OFFSET] = uOffset;
        m_afApplied[V_OFFSET] = vOffset;
        m_afApplied[U_TILING] = uTiling;
        m_afApplied[V_TILING] = vTiling;
    }

    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    NiKeyChannel m_akChannels[NUM_CHANNELS] = {NiKeyChannel(KC_FLOAT), NiKeyChannel(KC_FLOAT),
                                               NiKeyChannel(KC_FLOAT), NiKeyChannel(KC_FLOAT)};
    float m_afApplied[NUM_CHANNELS] = {0.0f, 0.0f, 1.0f, 1.0f};
};

NiSmartPointer(NiUVData);
