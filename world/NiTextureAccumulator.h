#pragma once
// An accumulator that draws a pass's visible geometry grouped by base texture, so that
// geometries sharing a texture are drawn one after another. Nothing installs it by
// default; a scene's renderer can be given one (NiRenderer::SetAccumulator).

#include "engine/core/NiAccumulator.h"

#include <vector>

class NiTextureAccumulator : public NiAccumulator {
    NiDeclareRTTI;

public:
    static NiObject* CreateObject();

    // Appends every geometry of the array, in array order.
    void AddVisibleObjects(const NiVisibleArray& objects) override;
    // Without a renderer nothing happens (the list keeps its content). Otherwise sorts,
    // draws every geometry in order, empties the list and forgets the camera.
    void FinishSorting() override;
    // Geometry with a texturing property first, in decreasing order of its base map's
    // texture (by address; 0 without a base map), so geometries sharing a base texture
    // are adjacent; geometry without a texturing property last. Equal keys keep no
    // particular order.
    virtual void Sort();

    // A new accumulator with an empty list and the same camera.
    NiObject* MakeClone(NiCloneContext& context) override;

    std::size_t GetItemCount() const { return m_kItems.size(); }

private:
    std::vector<NiGeometry*> m_kItems; // not counted; kept between frames, emptied
};

NiSmartPointer(NiTextureAccumulator);
