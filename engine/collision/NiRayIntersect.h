#pragma once
// Rays against a triangle and against a scene object's world bound, for picking.

#include "engine/core/NiPoint3.h"

class NiAVObject;

// The ray origin + t direction (t >= 0) against the triangle p0 p1 p2. A triangle is
// front-facing (the ray meets the side its normal (p1 - p0) × (p2 - p0) points to) when
// (direction × (p2 - p0))·(p1 - p0) >= 1e-5; back faces hit only when
// not culled, and near-parallel rays (|that value| < 1e-5) never hit. On a hit: the
// point, t (in units of |direction|) and the weights u, v of p1 and p2.
bool IntersectRayTriangle(const NiPoint3& origin, const NiPoint3& direction, const NiPoint3& p0,
                          const NiPoint3& p1, const NiPoint3& p2, bool cullBackFaces,
                          NiPoint3& point, float& t, float& u, float& v);

// Whether the ray from origin along direction meets the object's world bounding sphere
// (an origin inside it counts).
bool IntersectRayBound(const NiAVObject& object, const NiPoint3& origin, const NiPoint3& direction);
