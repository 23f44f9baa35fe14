/*
 * Answers ray queries for picking: an exact triangle intersection, and a yes-or-no test against an
 * object's bounding sphere that needs no square root or division.
 */
#include "engine/collision/NiRayIntersect.h"

#include "engine/core/NiAVObject.h"

namespace {

constexpr float kRayTriangleEpsilon = 1e-5f;

} // namespace

bool IntersectRayTriangle(const NiPoint3& origin, const NiPoint3& direction, const NiPoint3& p0,
                          const NiPoint3& p1, const NiPoint3& p2, bool cullBackFaces,
                          NiPoint3& point, float& t, float& u, float& v) {
    const NiPoint3 edge0 = p1 - p0;
    const NiPoint3 edge1 = p2 - p0;
    const NiPoint3 p = direction.Cross(edge1);
    // The sign tells which face the ray meets. The size also grows with the triangle's area and
    // the direction's length, so the epsilon is not a pure angle limit.
    const float det = p.Dot(edge0);
    const NiPoint3 q = origin - p0;
    float pu = 0.0f;
    float pv = 0.0f;
    float pt = 0.0f;
    if (det >= kRayTriangleEpsilon) {
        // pu, pv and pt are u, v and t still multiplied by det, so a miss is found before the
        // division and leaves the outputs untouched.
        pu = q.Dot(p);
        if (pu < 0.0f || pu > det) {
            return false;
        }
        const NiPoint3 r = q.Cross(edge0);
        pv = direction.Dot(r);
        if (pv < 0.0f || pu + pv > det) {
            return false;
        }
        pt = edge1.Dot(r);
        if (pt < 0.0f) {
            return false;
        }
    } else if (det <= -kRayTriangleEpsilon && !cullBackFaces) {
        // With det negative, the same limits hold with every comparison reversed.
        pu = q.Dot(p);
        if (pu > 0.0f || pu < det) {
            return false;
        }
        const NiPoint3 r = q.Cross(edge0);
        pv = direction.Dot(r);
        if (pv > 0.0f || pu + pv < det) {
            return false;
        }
        pt = edge1.Dot(r);
        if (pt > 0.0f) {
            return false;
        }
    } else {
        return false;
    }
    const float inverse = 1.0f / det;
    t = pt * inverse;
    u = pu * inverse;
    v = pv * inverse;
    point = origin + t * direction;
    return true;
}

bool IntersectRayBound(const NiAVObject& object, const NiPoint3& origin,
                       const NiPoint3& direction) {
    const NiBound& bound = object.GetWorldBound();
    const NiPoint3 offset = origin - bound.GetCenter();
    const float g = offset.SqrLength() - bound.GetRadius() * bound.GetRadius();
    if (g <= 0.0f) {
        return true;
    }
    const float along = offset.Dot(direction);
    if (along >= 0.0f) {
        return false;
    }
    // Compares squares: with the centre 5 away, radius 3 and a unit direction, g is 16, so along
    // must be -4 or less.
    return g * direction.SqrLength() <= along * along;
}
