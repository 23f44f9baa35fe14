#pragma once
// The six world-space planes of a view frustum, normals pointing inwards: a point is
// inside when it lies on the positive side of every plane.

#include "engine/core/NiPlane.h"

class NiFrustum;
class NiTransform;

class NiFrustumPlanes {
public:
    enum { NEAR_PLANE, FAR_PLANE, LEFT_PLANE, RIGHT_PLANE, TOP_PLANE, BOTTOM_PLANE, MAX_PLANES };

    NiFrustumPlanes() = default;
    NiFrustumPlanes(const NiFrustum& frustum, const NiTransform& transform) {
        Set(frustum, transform);
    }

    // The planes of `frustum` seen from a camera with this world transform: rotation
    // column 0 is the view direction, column 1 up, column 2 right; the translation is
    // the eye. The scale is not used.
    void Set(const NiFrustum& frustum, const NiTransform& transform);

    // Plane by index (NEAR_PLANE .. BOTTOM_PLANE); the index must be below MAX_PLANES.
    const NiPlane& GetPlane(unsigned int plane) const { return m_akPlanes[plane]; }
    void SetPlane(unsigned int plane, const NiPlane& value) { m_akPlanes[plane] = value; }

    // Whether the point lies on the positive side of (or on) every plane.
    bool ContainsPoint(const NiPoint3& point) const;

private:
    NiPlane m_akPlanes[MAX_PLANES];
};
