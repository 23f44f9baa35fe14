// Narrowing the culling frustum to what is seen through a portal.

#include "engine/core/NiPortal.h"

#include "engine/core/NiCamera.h"
#include "engine/core/NiCullingProcess.h"

#include <algorithm>
#include <cfloat>

namespace {

// Depth below which a point counts as behind the camera; edges crossing it are cut.
constexpr float kNearDepth = 1e-7f;

// The screen-space rectangle (view-window units) that the outline covers.
struct Extent {
    float m_fMinX = FLT_MAX;
    float m_fMaxX = -FLT_MAX;
    float m_fMinY = FLT_MAX;
    float m_fMaxY = -FLT_MAX;

    void Add(float x, float y) {
        m_fMinX = std::min(m_fMinX, x);
        m_fMaxX = std::max(m_fMaxX, x);
        m_fMinY = std::min(m_fMinY, y);
        m_fMaxY = std::max(m_fMaxY, y);
    }
};

// World points in the camera's frame: x the depth along the view direction, y along up,
// z along right.
struct CameraSpace {
    NiMatrix3 m_kRotate;
    NiPoint3 m_kPosition;
    float m_fInverseScale;

    NiPoint3 operator()(const NiPoint3& world) const {
        return m_kRotate.MultiplyVectorTransposed(world - m_kPosition) * m_fInverseScale;
    }
};

Extent PerspectiveExtent(const std::vector<NiPoint3>& world, const CameraSpace& toCamera) {
    Extent extent;
    const size_t count = world.size();
    NiPoint3 b = toCamera(world[0]);
    for (size_t i = 0; i < count; ++i) {
        const NiPoint3 a = b;
        b = toCamera(world[(i + 1) % count]);
        const bool aInFront = a.x > kNearDepth;
        const bool bInFront = b.x > kNearDepth;
        if (aInFront) {
            extent.Add(a.z / a.x, a.y / a.x);
        }
        if (aInFront != bInFront) {
            // Where the edge meets the near depth: projected there, it reaches far out.
            const float t = (kNearDepth - a.x) / (b.x - a.x);
            const NiPoint3 cut = a + (b - a) * t;
            extent.Add(cut.z / kNearDepth, cut.y / kNearDepth);
        }
    }
    return extent;
}

Extent OrthographicExtent(const std::vector<NiPoint3>& world, const CameraSpace& toCamera) {
    Extent extent;
    for (const NiPoint3& vertex : world) {
        const NiPoint3 point = toCamera(vertex);
        extent.Add(point.z, point.y);
    }
    return extent;
}

} // namespace

bool NiPortal::ClipFrustum(NiCullingProcess& culler) const {
    const NiCamera* camera = culler.GetCamera();
    const std::vector<NiPoint3>& world = m_kWorldVertices;
    if (!camera || world.size() < 3) {
        return false;
    }
    const NiPoint3 position = camera->GetWorldLocation();
    NiPoint3 normal = (world[1] - world[0]).Cross(world[2] - world[0]);
    normal.Normalize();
    if (normal.Dot(position - world[0]) < 0.0f) {
        return false; // seen from behind
    }
    const float scale = camera->GetWorldScale();
    if (scale == 0.0f) {
        return false;
    }
    const CameraSpace toCamera{camera->GetWorldRotate(), position, 1.0f / scale};

    NiFrustum frustum = culler.GetFrustum();
    const Extent extent =
        frustum.m_bOrtho ? OrthographicExtent(world, toCamera) : PerspectiveExtent(world, toCamera);
    if (!(extent.m_fMaxX > frustum.m_fLeft && extent.m_fMinX < frustum.m_fRight &&
          extent.m_fMaxY > frustum.m_fBottom && extent.m_fMinY < frustum.m_fTop)) {
        return false;
    }
    frustum.m_fLeft = std::max(frustum.m_fLeft, extent.m_fMinX);
    frustum.m_fRight = std::min(frustum.m_fRight, extent.m_fMaxX);
    frustum.m_fBottom = std::max(frustum.m_fBottom, extent.m_fMinY);
    frustum.m_fTop = std::min(frustum.m_fTop, extent.m_fMaxY);
    return culler.SetFrustum(frustum);
}
