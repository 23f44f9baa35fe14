/*
 * Wraps the general culling process so that a geometry reached more than once in a pass enters the
 * visible array only once.
 */
#include "engine/core/NiFixtureCuller.h"

#include "engine/core/NiVisibleArray.h"

NiFixtureCuller::NiFixtureCuller() : NiCullingProcess(nullptr, true), m_kSeen(37) {}

void NiFixtureCuller::Process(const NiCamera* camera, NiAVObject* scene,
                              NiVisibleArray* visibleSet) {
    m_kSeen.RemoveAll();
    NiCullingProcess::Process(camera, scene, visibleSet);
}

void NiFixtureCuller::AppendVirtual(NiGeometry& geometry) {
    bool seen = false;
    if (m_kSeen.Lookup(&geometry, seen)) {
        return;
    }
    // Recorded even when there is no visible array to fill.
    m_kSeen.SetAt(&geometry, true);
    if (m_pkVisibleSet) {
        m_pkVisibleSet->Add(geometry);
    }
}
