#pragma once
// What the pair-test sources share: running an intersector as a find form, and the
// sweep of one separating axis over a step.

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

// One separating axis over the step: the second shape's projection relative to the
// first one's centre, the interval [low0, high0] at the start and [low1, high1] at the
// end (it moves linearly between), against the first shape's radius r on the axis (two
// boxes put both radii into r and project the second box as a point).
struct AxisSweep {
    bool m_bApart = false; // beyond r on the same side at both ends: separated throughout
    float m_fEntry = 0.0f; // when it comes within r; 0 when within from the start
    float m_fSide = 0.0f;  // +1 coming from above r, -1 from below -r, 0 within at the start
    float m_fExit = 0.0f;  // when it leaves again, or dt
};

inline AxisSweep SweepAxis(float low0, float high0, float low1, float high1, float r, float dt) {
    AxisSweep sweep;
    sweep.m_fExit = dt;
    if (low0 > r) {
        sweep.m_bApart = low1 > r;
        sweep.m_fEntry = dt * (r - low0) / (low1 - low0);
        sweep.m_fSide = 1.0f;
        if (high1 < -r) {
            sweep.m_fExit = dt * (-r - high0) / (high1 - high0);
        }
    } else if (high0 < -r) {
        sweep.m_bApart = high1 < -r;
        sweep.m_fEntry = dt * (-r - high0) / (high1 - high0);
        sweep.m_fSide = -1.0f;
        if (low1 > r) {
            sweep.m_fExit = dt * (r - low0) / (low1 - low0);
        }
    } else if (low1 > r) {
        sweep.m_fExit = dt * (r - low0) / (low1 - low0);
    } else if (high1 < -r) {
        sweep.m_fExit = dt * (-r - high0) / (high1 - high0);
    }
    return sweep;
}

} // namespace NiPairTests
