#pragma once
// How a level-of-detail node chooses its visible child: from the camera of the culling
// pass, a level (the index of the child to show, -1 for none). The node keeps the
// data's world-space values current through UpdateWorldData.

#include "engine/core/NiObject.h"

class NiCamera;
class NiLODNode;

class NiLODData : public NiObject {
    NiDeclareRTTI;

public:
    // The level for this camera: the child index to show, or -1 for none. A level past
    // the last existing child makes the node fall back to the nearest lower child.
    virtual int GetLODLevel(const NiCamera& camera, NiLODNode& node) = 0;
    // Recomputes the world-space values after the node's world transform changed.
    virtual void UpdateWorldData(NiLODNode& node) = 0;
    // A copy of the data (for a cloned node), without a reference added.
    virtual NiLODData* Duplicate() const = 0;
    // The child index that shows the given level of detail when a level is forced by
    // number.
    virtual int GetLODIndex(int level) const = 0;

    void GetDebugStrings(NiDebugStringArray& strings) const override;
};

NiSmartPointer(NiLODData);
