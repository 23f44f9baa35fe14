#pragma once
// The culling process a room group culls its current room with. Geometry can be reached
// through several portals in one pass; it enters the visible array only the first time.

#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiTMap.h"

class NiFixtureCuller : public NiCullingProcess {
public:
    NiFixtureCuller();

    // Forgets the geometry of the previous pass, then culls as any process does.
    void Process(const NiCamera* camera, NiAVObject* scene, NiVisibleArray* visibleSet) override;
    // Appends geometry not yet taken in this pass to the target array.
    void AppendVirtual(NiGeometry& geometry) override;

private:
    NiTPointerMap<const NiGeometry*, bool> m_kSeen;
};
