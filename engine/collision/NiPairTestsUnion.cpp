/*
 * Runs tests and finds of a union volume against another volume, another union or a triangle by
 * putting the question to the union's children. Each entry point wraps the matching
 * NiBoundingVolume call in a lambda and passes it to one shared loop. The loop stops at the first
 * child that hits, so a find reports that child's contact, which need not be the earliest one in
 * the step.
 */
#include "engine/collision/NiPairTests.h"
#include "engine/collision/NiUnionBV.h"

namespace {

// The first child, in index order, for which `hits` is true becomes the hit child.
template <class Hits> bool UnionFirstHit(const NiUnionBV& group, Hits&& hits) {
    for (unsigned int i = 0; i < group.GetSize(); ++i) {
        const NiBoundingVolume* child = group.GetBoundingVolume(i);
        // Empty slots are skipped, and a union without children never hits.
        if (child && hits(*child)) {
            // The index is written only on a hit; after a miss the group keeps its earlier value,
            // so callers should read it only after a true result.
            group.SetHitChildIndex(i);
            return true;
        }
    }
    return false;
}

} // namespace

namespace NiPairTests {

bool TestUnionAny(float dt, const NiUnionBV& group, const NiPoint3& v0,
                  const NiBoundingVolume& other, const NiPoint3& v1) {
    return UnionFirstHit(group, [&](const NiBoundingVolume& child) {
        return NiBoundingVolume::TestIntersect(dt, child, v0, other, v1);
    });
}

bool FindUnionAny(float dt, const NiUnionBV& group, const NiPoint3& v0,
                  const NiBoundingVolume& other, const NiPoint3& v1, float& time, NiPoint3& point,
                  bool calcNormals, NiPoint3& normal0, NiPoint3& normal1) {
    // The child writes straight into the caller's outputs, so these count only when the result is
    // true.
    return UnionFirstHit(group, [&](const NiBoundingVolume& child) {
        return NiBoundingVolume::FindIntersect(dt, child, v0, other, v1, time, point, calcNormals,
                                               normal0, normal1);
    });
}

bool TestUnionUnion(float dt, const NiUnionBV& group0, const NiPoint3& v0, const NiUnionBV& group1,
                    const NiPoint3& v1) {
    return UnionFirstHit(group0, [&](const NiBoundingVolume& child0) {
        // The second group is scanned anew for each child of the first, and its index is set
        // before the first group's. If child 0 of group0 misses everything and child 2 meets child
        // 1 of group1, the indices end as 2 and 1.
        return UnionFirstHit(group1, [&](const NiBoundingVolume& child1) {
            return NiBoundingVolume::TestIntersect(dt, child0, v0, child1, v1);
        });
    });
}

bool FindUnionUnion(float dt, const NiUnionBV& group0, const NiPoint3& v0, const NiUnionBV& group1,
                    const NiPoint3& v1, float& time, NiPoint3& point, bool calcNormals,
                    NiPoint3& normal0, NiPoint3& normal1) {
    return UnionFirstHit(group0, [&](const NiBoundingVolume& child0) {
        return UnionFirstHit(group1, [&](const NiBoundingVolume& child1) {
            return NiBoundingVolume::FindIntersect(dt, child0, v0, child1, v1, time, point,
                                                   calcNormals, normal0, normal1);
        });
    });
}

bool TestUnionTri(float dt, const NiUnionBV& group, const NiPoint3& v0, const NiPoint3& p0,
                  const NiPoint3& p1, const NiPoint3& p2, const NiPoint3& v1) {
    return UnionFirstHit(group, [&](const NiBoundingVolume& child) {
        return NiBoundingVolume::TestTriIntersect(dt, child, v0, p0, p1, p2, v1);
    });
}

bool FindUnionTri(float dt, const NiUnionBV& group, const NiPoint3& v0, const NiPoint3& p0,
                  const NiPoint3& p1, const NiPoint3& p2, const NiPoint3& v1, float& time,
                  NiPoint3& point, bool calcNormals, NiPoint3& normal0, NiPoint3& normal1) {
    return UnionFirstHit(group, [&](const NiBoundingVolume& child) {
        return NiBoundingVolume::FindTriIntersect(dt, child, v0, p0, p1, p2, v1, time, point,
                                                  calcNormals, normal0, normal1);
    });
}

} // namespace NiPairTests
