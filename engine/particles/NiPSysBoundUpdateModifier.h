#pragma once
// Keeps the bounding sphere of the particles up to date cheaply: the particles are split
// into slices (every c-th particle from a starting slot) and each update computes one
// slice's bound and merges it with the bounds the other slices had at their last turn.
// Particles without a size or radius count as size 1 and radius 1.

#include "engine/core/NiBound.h"
#include "engine/particles/NiPSysModifier.h"

#include <cstdint>
#include <memory>

class NiPSysBoundUpdateModifier : public NiPSysModifier {
    NiDeclareRTTI;

public:
    NiPSysBoundUpdateModifier();
    ~NiPSysBoundUpdateModifier() override;
    static NiObject* CreateObject();

    std::int16_t GetUpdateSkip() const { return m_sUpdateSkip; }
    // Stores the skip and makes max(skip, 1) fresh slice bounds; -1 chooses the skip
    // from the data's maximum count at the next update.
    void SetUpdateSkip(std::int16_t skip);
    std::uint16_t GetCurrentSlice() const { return m_usCurrentSlice; }
    unsigned int GetSliceCount() const { return m_uiSliceCount; }
    const NiBound& GetSliceBound(unsigned int slice) const { return m_pkSliceBounds[slice]; }

    void Update(float time, NiPSysData* data) override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    // The particles of one slice's box, every `step`-th from the current slice.
    NiBound ComputePointSlice(const NiPSysData& data, unsigned int step) const;
    NiBound ComputeMeshSlice(const NiPSysData& data, unsigned int step) const;

    std::int16_t m_sUpdateSkip = 0;
    std::uint16_t m_usCurrentSlice = 0;
    std::unique_ptr<NiBound[]> m_pkSliceBounds;
    unsigned int m_uiSliceCount = 0;
};

NiSmartPointer(NiPSysBoundUpdateModifier);
