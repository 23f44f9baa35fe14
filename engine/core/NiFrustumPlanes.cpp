/*
 * Turns a frustum and a camera's world transform into six inward-facing planes, then tests points
 * against them. Set must have filled the planes before ContainsPoint gives a meaningful answer.
 */
#include "engine/core/NiFrustumPlanes.h"

#include "engine/core/NiFrustum.h"
#include "engine/core/NiTransform.h"

#include <cmath>

void NiFrustumPlanes::Set(const NiFrustum& frustum, const NiTransform& transform) {
    const NiPoint3 direction = transform.m_kRotate.GetCol(0);
    const NiPoint3 up = transform.m_kRotate.GetCol(1);
    const NiPoint3 right = transform.m_kRotate.GetCol(2);
    const NiPoint3& eye = transform.m_kTranslate;
    const float l = frustum.m_fLeft;
    const float r = frustum.m_fRight;
    const float t = frustum.m_fTop;
    const float b = frustum.m_fBottom;

    m_akPlanes[NEAR_PLANE].Set(direction, eye + frustum.m_fNear * direction);
    m_akPlanes[FAR_PLANE].Set(-direction, eye + frustum.m_fFar * direction);

    if (frustum.m_bOrtho) {
        // Without perspective the side planes are parallel to the view direction, so the extents
        // shift the plane points instead of tilting the normals.
        m_akPlanes[LEFT_PLANE].Set(right, eye + l * right);
        m_akPlanes[RIGHT_PLANE].Set(-right, eye + r * right);
        m_akPlanes[TOP_PLANE].Set(-up, eye + t * up);
        m_akPlanes[BOTTOM_PLANE].Set(up, eye + b * up);
        return;
    }
    // The side planes pass through the eye and the edges of the view window at
    // distance 1; each normal is divided by its length to stay a unit vector.
    m_akPlanes[LEFT_PLANE].Set((right - l * direction) / std::sqrt(1.0f + l * l), eye);
    // With r = 0.5 the window edge direction + 0.5 * right gives 0.5 - 0.5 = 0, on the plane,
    // while a point straight ahead at distance 1 gives about 0.447, inside.
    m_akPlanes[RIGHT_PLANE].Set((r * direction - right) / std::sqrt(1.0f + r * r), eye);
    m_akPlanes[TOP_PLANE].Set((t * direction - up) / std::sqrt(1.0f + t * t), eye);
    m_akPlanes[BOTTOM_PLANE].Set((up - b * direction) / std::sqrt(1.0f + b * b), eye);
}

bool NiFrustumPlanes::ContainsPoint(const NiPoint3& point) const {
    for (const NiPlane& plane : m_akPlanes) {
        // Distance 0 counts as inside.
        if (plane.Distance(point) < 0.0f) {
            return false;
        }
    }
    return true;
}
