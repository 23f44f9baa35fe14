/*
 * Drives the culling walk: Process sets up camera, planes and target array, then starts the
 * scene's Cull, and TestObject decides which objects get as far as their OnVisible. The
 * active-plane mask is shared by the whole walk; it is narrowed on the way down and put back on
 * the way up.
 */
#include "engine/core/NiCullingProcess.h"

#include "engine/core/NiAVObject.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiFrustumPlanes.h"

void NiCullingProcess::Process(const NiCamera* camera, NiAVObject* scene,
                               NiVisibleArray* visibleSet) {
    if (!camera || !scene) {
        return;
    }
    // Must come before SetFrustum, which refuses to build planes without a camera.
    m_pkCamera = camera;
    SetFrustum(camera->GetViewFrustum());
    NiVisibleArray* previous = m_pkVisibleSet;
    if (visibleSet) {
        m_pkVisibleSet = visibleSet;
    }
    if (m_pkVisibleSet) {
        scene->Cull(*this);
    }
    m_pkVisibleSet = previous;
    m_pkCamera = nullptr;
}

bool NiCullingProcess::SetFrustum(const NiFrustum& frustum) {
    if (!m_pkCamera) {
        return false;
    }
    m_kFrustum = frustum;
    NiFrustumPlanes planes;
    planes.Set(frustum, m_pkCamera->GetWorldTransform());
    for (unsigned int i = 0; i < MAX_PLANES; ++i) {
        m_akPlanes[i] = planes.GetPlane(i);
    }
    m_uiActivePlanes = ALL_PLANES;
    return true;
}

void NiCullingProcess::TestObject(NiAVObject* object) {
    if (!object) {
        return;
    }
    const std::uint32_t entryMask = m_uiActivePlanes;
    if (entryMask != 0) {
        const NiBound& bound = object->GetWorldBound();
        const NiPoint3& center = bound.GetCenter();
        const float radius = bound.GetRadius();
        for (unsigned int i = 0; i < MAX_PLANES; ++i) {
            const std::uint32_t bit = 1u << i;
            if ((entryMask & bit) == 0) {
                continue;
            }
            const float distance = m_akPlanes[i].GetNormal().Dot(center) - m_akPlanes[i].GetConstant();
            // With radius 2, a distance of -2 rejects the object, 2 or more clears the plane's bit
            // for what lies below it, and anything between keeps the plane active.
            if (distance <= -radius) {
                m_uiActivePlanes = entryMask;
                return;
            }
            if (distance >= radius) {
                m_uiActivePlanes &= ~bit;
            }
        }
    }
    object->OnVisible(*this);
    // The next sibling must start from the parent's mask, not from this object's.
    m_uiActivePlanes = entryMask;
}

void NiCullingProcess::AppendVirtual(NiGeometry&) {}
