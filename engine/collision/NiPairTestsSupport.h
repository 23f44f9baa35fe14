#pragma once
// What the pair-test sources share: running an intersector as a find form.

#include "engine/collision/NiIntersector.h"

namespace NiPairTests {

// Runs the intersector with the two velocities; the time is always written. A contact
// within the step or an overlap at its start is a hit: point and normal from the
// intersector, the second normal reversed.
inline bool FindWithIntersector(NiIntersector& intersector, const NiPoint3& v0, const NiPoint3& v1,
                                float& time, NiPoint3& point, bool calcNormals, NiPoint3& normal0,
                                NiPoint3& normal1) {
    intersector.Find(v0, v1);
    time = intersector.GetContactTime();
    const int state = intersector.GetState();
    if (state != NiIntersector::CONTACT && state != NiIntersector::OVERLAP) {
        return false;
    }
    point = intersector.GetContactPoint();
    if (calcNormals) {
        normal0 = intersector.GetContactNormal();
        normal1 = -normal0;
    }
    return true;
}

} // namespace NiPairTests
