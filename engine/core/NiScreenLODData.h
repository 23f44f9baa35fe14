#pragma once
// Level of detail by projected size: the node's bounding sphere as a share of the view
// window (times the camera's LOD scale) is compared with a table of proportions, largest
// first; the first proportion the sphere reaches gives the level.

#include "engine/core/NiBound.h"
#include "engine/core/NiLODData.h"

#include <vector>

class NiScreenLODData : public NiLODData {
    NiDeclareRTTI;

public:
    NiScreenLODData() = default;
    static NiObject* CreateObject();

    // Keeps the first min(old, n) proportions; new ones are zero. 0 frees the table.
    void SetProportionCount(unsigned int count);
    unsigned int GetProportionCount() const {
        return static_cast<unsigned int>(m_kProportions.size());
    }
    // False (nothing changed) for an index past the table.
    bool SetProportion(unsigned int index, float proportion);
    float GetProportion(unsigned int index) const;

    // In the node's model space. A radius of 0 makes the next world update compute the
    // bound from the node's children.
    void SetBound(const NiBound& bound) { m_kBound = bound; }
    const NiBound& GetBound() const { return m_kBound; }
    const NiBound& GetWorldBound() const { return m_kWorldBound; }

    int GetLODLevel(const NiCamera& camera, NiLODNode& node) override;
    void UpdateWorldData(NiLODNode& node) override;
    NiLODData* Duplicate() const override;
    int GetLODIndex(int level) const override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    void CopyFieldsInto(NiScreenLODData* clone, NiCloneContext& context) const;

private:
    // Brings every child up to date, merges their world bounds and keeps the result in
    // model space.
    void ComputeBoundFromChildren(NiLODNode& node);

    NiBound m_kBound;
    NiBound m_kWorldBound;
    std::vector<float> m_kProportions;
};

NiSmartPointer(NiScreenLODData);
