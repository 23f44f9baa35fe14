/*
 * Turns a ray-triangle hit into a pick record for the sink, which is left without a record on a
 * miss.
 */
#include "engine/collision/NiPickResultSink.h"

#include "engine/collision/NiIntersector.h"
#include "engine/collision/NiRayIntersect.h"

bool PickTriangle(NiPickResultSink& sink, NiAVObject* object, const NiPoint3& origin,
                  const NiPoint3& direction, const NiPoint3& p0, const NiPoint3& p1,
                  const NiPoint3& p2) {
    NiPick pick;
    float u = 0.0f;
    float v = 0.0f;
    if (!IntersectRayTriangle(origin, direction, p0, p1, p2, sink.GetCullBackFaces(), pick.m_kPoint,
                              pick.m_fDistance, u, v)) {
        return false;
    }
    pick.m_pkObject = object;
    if (sink.GetWantsNormals()) {
        pick.m_bHasNormal = true;
        // Computed from the corner order alone, so on a back-face hit it does not turn towards the
        // ray's origin.
        pick.m_kNormal = GetTriangleNormal(NiTrigon::FromPoints(p0, p1, p2));
    }
    sink.AddPick(pick);
    return true;
}
