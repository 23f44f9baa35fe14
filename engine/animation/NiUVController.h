#pragma once
// Scrolls and tiles one texture-coordinate set of its target geometry from the four float
// curves of an NiUVData (U and V offset, U and V tiling). Tiling scales about the centre
// 0.5, the U offset moves toward smaller u and the V offset toward larger v. The update
// only marks the controller; the coordinates are rewritten just before the geometry is
// drawn.
//
// The coordinates are always computed from the ones the geometry had before the
// controller first changed them (kept by the controller), not from the last frame's: a
// step-by-step update would pile up rounding over a long session, and a tiling of 0
// would lose the coordinates for good.

#include "engine/animation/NiUVData.h"
#include "engine/core/NiPoint2.h"
#include "engine/core/NiTimeController.h"

#include <cstdint>
#include <vector>

class NiGeometryData;

class NiUVController : public NiTimeController {
    NiDeclareRTTI;

public:
    NiUVController() = default;
    NiUVController(NiUVData* data, std::uint16_t textureSet);
    ~NiUVController() override;
    static NiObject* CreateObject() { return new NiUVController; }

    NiUVData* GetUVData() const { return m_spUVData; }
    // Takes the data; the cached key indices start over and the key times become the
    // span of the data's keys.
    void SetUVData(NiUVData* data);
    std::uint16_t GetTextureSet() const { return m_usTextureSet; }
    void SetTextureSet(std::uint16_t set) {
        m_usTextureSet = set;
        m_kBase.clear();
    }
    bool IsUpdatePending() const { return m_bUpdatePending; }
    // Low key time = the earliest first key, high = the latest last key of the four
    // curves (FLT_MAX and -FLT_MAX without keys).
    void ResetKeyTimes();

    // Marks the controller pending when the update gate lets it through.
    void Update(float time) override;
    // While pending and the geometry has the set: rewrites the set's coordinates.
    void DeferredUpdate() override;
    // The data's applied values start over at (0, 0, 1, 1); the coordinates are left.
    void SetTarget(NiObjectNET* target) override;
    bool IsVertexController() const override { return true; }
    bool TargetIsRequiredType() const override;

    NiObject* MakeClone(NiCloneContext& context) override;
    // The texture set, then the link of the UV data.
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    // The value of one curve at the scaled time, `none` without keys.
    float ChannelValue(NiUVData::Channel channel, float none);
    // Keeps the untouched coordinates of the set, recovered from the current ones and
    // the values the data says were applied to them.
    void CaptureBase(const NiGeometryData* data, const NiPoint2* coordinates);

    unsigned int m_auiLastIndex[NiUVData::NUM_CHANNELS] = {0, 0, 0, 0};
    std::uint16_t m_usTextureSet = 0;
    NiUVDataPtr m_spUVData;
    bool m_bUpdatePending = false;
    // The coordinates before any change, and the data they belong to.
    std::vector<NiPoint2> m_kBase;
    const NiGeometryData* m_pkBaseData = nullptr;
};

NiSmartPointer(NiUVController);
