#pragma once
// Level of detail by depth: child i is shown while the depth of the centre along the
// camera's view direction (times the camera's LOD scale) lies in [near_i, far_i).

#include "engine/core/NiLODData.h"
#include "engine/core/NiPoint3.h"

#include <cstdint>
#include <vector>

class NiRangeLODData : public NiLODData {
    NiDeclareRTTI;

public:
    struct Range {
        float m_fNear = 0.0f;
        float m_fFar = 0.0f;
        float m_fWorldNear = 0.0f;
        float m_fWorldFar = 0.0f;
    };

    NiRangeLODData() = default;
    static NiObject* CreateObject();

    // Keeps the first min(old, n) ranges; new ones are zero. 0 frees the table.
    void SetRangeCount(unsigned int count);
    unsigned int GetRangeCount() const { return static_cast<unsigned int>(m_kRanges.size()); }
    // False (nothing changed) for an index past the table.
    bool SetRange(unsigned int index, float nearDistance, float farDistance);
    bool GetRange(unsigned int index, float& nearDistance, float& farDistance) const;
    bool GetWorldRange(unsigned int index, float& nearDistance, float& farDistance) const;

    void SetCenter(const NiPoint3& center) { m_kCenter = center; }
    const NiPoint3& GetCenter() const { return m_kCenter; }
    const NiPoint3& GetWorldCenter() const { return m_kWorldCenter; }

    int GetLODLevel(const NiCamera& camera, NiLODNode& node) override;
    void UpdateWorldData(NiLODNode& node) override;
    NiLODData* Duplicate() const override;
    int GetLODIndex(int level) const override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

    // The centre, a uint32 range count and the (near, far) pairs: the layout of this
    // class and of the inline ranges of old LOD nodes. False on a short read; the table
    // then holds only what was read.
    bool LoadCenterAndRanges(NiBinaryStream& in);

protected:
    void CopyFieldsInto(NiRangeLODData* clone, NiCloneContext& context) const;

private:
    NiPoint3 m_kCenter;
    NiPoint3 m_kWorldCenter;
    std::vector<Range> m_kRanges;
};

NiSmartPointer(NiRangeLODData);
