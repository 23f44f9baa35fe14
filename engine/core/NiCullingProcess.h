#pragma once
// Walks a scene for a camera and collects the visible geometry. Each object's world
// bound is tested against the frustum planes still active; a plane an ancestor passed
// wholly is not tested again below it.

#include "engine/core/NiFrustum.h"
#include "engine/core/NiPlane.h"

#include <cstdint>

class NiAVObject;
class NiCamera;
class NiGeometry;
class NiVisibleArray;

class NiCullingProcess {
public:
    static constexpr unsigned int MAX_PLANES = 6;
    static constexpr std::uint32_t ALL_PLANES = 63;

    explicit NiCullingProcess(NiVisibleArray* visibleSet, bool useVirtualAppend = false)
        : m_bUseVirtualAppend(useVirtualAppend), m_pkVisibleSet(visibleSet) {}
    virtual ~NiCullingProcess() = default;
    NiCullingProcess(const NiCullingProcess&) = delete;
    NiCullingProcess& operator=(const NiCullingProcess&) = delete;

    // Collects the visible geometry of `scene` as `camera` sees it, into `visibleSet`
    // when given (for this pass only), else into the process's own array.
    virtual void Process(const NiCamera* camera, NiAVObject* scene, NiVisibleArray* visibleSet);
    // During a pass: narrows (or widens) the frustum, rebuilding the planes from the
    // camera and testing all six again. False without a pass in progress.
    bool SetFrustum(const NiFrustum& frustum);
    const NiFrustum& GetFrustum() const { return m_kFrustum; }
    const NiCamera* GetCamera() const { return m_pkCamera; }

    // Hands the object to its OnVisible unless a still-active plane has its bound
    // wholly outside (a bound touching a plane from outside is outside).
    virtual void TestObject(NiAVObject* object);
    // Where visible geometry goes when the virtual-append flag is set.
    virtual void AppendVirtual(NiGeometry& geometry);

    bool GetUseVirtualAppend() const { return m_bUseVirtualAppend; }
    NiVisibleArray* GetVisibleSet() const { return m_pkVisibleSet; }
    void SetVisibleSet(NiVisibleArray* visibleSet) { m_pkVisibleSet = visibleSet; }

    // The world planes of the pass (normals point inward) and the planes still to test.
    void SetPlane(unsigned int index, const NiPlane& plane) { m_akPlanes[index] = plane; }
    const NiPlane& GetPlane(unsigned int index) const { return m_akPlanes[index]; }
    std::uint32_t GetActivePlanes() const { return m_uiActivePlanes; }
    void SetActivePlanes(std::uint32_t mask) { m_uiActivePlanes = mask; }

protected:
    bool m_bUseVirtualAppend;
    NiVisibleArray* m_pkVisibleSet;
    const NiCamera* m_pkCamera = nullptr;
    NiFrustum m_kFrustum;
    NiPlane m_akPlanes[MAX_PLANES];
    std::uint32_t m_uiActivePlanes = ALL_PLANES;
};
