#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiPairTests.h"
#include "engine/collision/NiPairTestsSupport.h"

#include <algorithm>
#include <cmath>

namespace {

float BoxTriSign(float x) {
    return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f);
}

// A box (centre C) and a triangle seen along one axis L: the box's radius, the triangle
// vertices' projections relative to C, their interval and the speed of the triangle
// relative to the box along L.
struct BoxTriAxis {
    float m_fRadius = 0.0f;
    float m_afQ[3] = {};
    float m_fMin = 0.0f;
    float m_fMax = 0.0f;
    float m_fSpeed = 0.0f;

    BoxTriAxis(const NiBoxBV& box, const NiPoint3& axis, const NiPoint3& d, const NiPoint3& e0,
               const NiPoint3& e1, const NiPoint3& w) {
        for (unsigned int k = 0; k < 3; ++k) {
            m_fRadius += box.GetExtent(k) * std::fabs(axis.Dot(box.GetAxis(k)));
        }
        m_afQ[0] = axis.Dot(d);
        m_afQ[1] = m_afQ[0] + axis.Dot(e0);
        m_afQ[2] = m_afQ[0] + axis.Dot(e1);
        m_fMin = std::min({m_afQ[0], m_afQ[1], m_afQ[2]});
        m_fMax = std::max({m_afQ[0], m_afQ[1], m_afQ[2]});
        m_fSpeed = axis.Dot(w);
    }

    // Apart along this axis from the start of the step to its end.
    bool SeparatesOver(float dt) const {
        return (m_fMin > m_fRadius && m_fMin + dt * m_fSpeed > m_fRadius) ||
               (m_fMax < -m_fRadius && m_fMax + dt * m_fSpeed < -m_fRadius);
    }
};

// The thirteen axes in order: the triangle normal, the box axes, then each box axis
// crossed with each triangle edge (box axis major).
NiPoint3 BoxTriAxisVector(int k, const NiBoxBV& box, const NiPoint3& normal,
                          const NiPoint3 (&edges)[3]) {
    if (k == 1) {
        return normal;
    }
    if (k <= 4) {
        return box.GetAxis(k - 2);
    }
    return box.GetAxis((k - 5) / 3).Cross(edges[(k - 5) % 3]);
}

// The vertex that leads along a box face axis (q1, q2: projections of E0 and E1): the
// highest one when the triangle lies below the box, the lowest when above.
int BoxTriFaceVertex(float q1, float q2, bool highest) {
    if (highest) {
        if (q1 > 0.0f) {
            return q1 <= q2 ? 2 : 1;
        }
        return q2 > 0.0f ? 2 : 0;
    }
    if (q1 <= 0.0f) {
        return q2 <= q1 ? 2 : 1;
    }
    return q2 < 0.0f ? 2 : 0;
}

} // namespace

namespace NiPairTests {

bool TestBoxTri(float dt, const NiBoxBV& box, const NiPoint3& v0, const NiPoint3& p0,
                const NiPoint3& p1, const NiPoint3& p2, const NiPoint3& v1) {
    const NiPoint3 w = v1 - v0;
    const NiPoint3 d = p0 - box.GetCenter();
    const NiPoint3 edges[3] = {p1 - p0, p2 - p0, p2 - p1};
    const NiPoint3 normal = edges[0].Cross(edges[1]);
    for (int k = 1; k <= 13; ++k) {
        const BoxTriAxis axis(box, BoxTriAxisVector(k, box, normal, edges), d, edges[0], edges[1],
                              w);
        if (axis.SeparatesOver(dt)) {
            return false;
        }
    }
    // The relative velocity crossed with the box axes and the triangle edges: along
    // these the projections stay put, so they separate shapes that only pass each other.
    if (w != NiPoint3::ZERO) {
        for (unsigned int k = 0; k < 6; ++k) {
            const NiPoint3 along = w.Cross(k < 3 ? box.GetAxis(k) : edges[k - 3]);
            if (BoxTriAxis(box, along, d, edges[0], edges[1], w).SeparatesOver(dt)) {
                return false;
            }
        }
    }
    return true;
}

bool FindBoxTri(float dt, const NiBoxBV& box, const NiPoint3& v0, const NiPoint3& p0,
                const NiPoint3& p1, const NiPoint3& p2, const NiPoint3& v1, float& time,
                NiPoint3& point, bool calcNormals, NiPoint3& normal0, NiPoint3& normal1) {
    const NiPoint3 w = v1 - v0;
    const NiPoint3& c = box.GetCenter();
    const NiPoint3 d = p0 - c;
    const NiPoint3 edges[3] = {p1 - p0, p2 - p0, p2 - p1};
    const NiPoint3 normal = edges[0].Cross(edges[1]);
    const NiPoint3* vertices[3] = {&p0, &p1, &p2};
    time = 0.0f;
    int contactAxis = 0;
    float side = 0.0f;
    int leadVertex = 0;      // face axes of the box
    bool otherGroup = false; // edge axes: the group without P0 leads
    // Overlap on every axis at once lasts from the latest entry to the earliest exit.
    float firstExit = dt;
    for (int k = 1; k <= 13; ++k) {
        const BoxTriAxis axis(box, BoxTriAxisVector(k, box, normal, edges), d, edges[0], edges[1],
                              w);
        const float drift = dt * axis.m_fSpeed;
        const AxisSweep sweep = SweepAxis(axis.m_fMin, axis.m_fMax, axis.m_fMin + drift,
                                          axis.m_fMax + drift, axis.m_fRadius, dt);
        if (sweep.m_bApart) {
            return false;
        }
        firstExit = std::min(firstExit, sweep.m_fExit);
        if (sweep.m_fEntry > time) {
            time = sweep.m_fEntry;
            contactAxis = k;
            side = sweep.m_fSide;
            const float q1 = axis.m_afQ[1] - axis.m_afQ[0];
            const float q2 = axis.m_afQ[2] - axis.m_afQ[0];
            if (k >= 2 && k <= 4) {
                leadVertex = BoxTriFaceVertex(q1, q2, side < 0.0f);
            } else if (k >= 5) {
                // Two vertices share one value on an edge axis; the other group wins only
                // when strictly beyond P0's.
                const int m = (k - 5) % 3;
                const float other = m == 0 ? q2 : q1; // E0: P2; E1: P1; E2: P1 and P2
                otherGroup = side > 0.0f ? other < 0.0f : other > 0.0f;
            }
        }
    }
    if (time > firstExit) {
        return false;
    }

    const float t = time;
    if (contactAxis == 0) {
        point = 0.5f * (c + (p0 + p1 + p2) * 0.33333334f);
    } else if (contactAxis == 1) {
        point = c + t * v0;
        for (unsigned int i = 0; i < 3; ++i) {
            point +=
                (side * box.GetExtent(i) * BoxTriSign(normal.Dot(box.GetAxis(i)))) * box.GetAxis(i);
        }
    } else if (contactAxis <= 4) {
        point = *vertices[leadVertex] + t * v1;
    } else {
        // The point of the box edge along A_i in the plane through the triangle's leading
        // line spanned by that line and the axis.
        const unsigned int i = (contactAxis - 5) / 3;
        const int m = (contactAxis - 5) % 3;
        const unsigned int i1 = (i + 1) % 3;
        const unsigned int i2 = (i + 2) % 3;
        const NiPoint3& e = edges[m];
        const NiPoint3& ai = box.GetAxis(i);
        const NiPoint3& ai1 = box.GetAxis(i1);
        const NiPoint3& ai2 = box.GetAxis(i2);
        const NiPoint3 l = ai.Cross(e);
        float x[3];
        x[i1] = -side * box.GetExtent(i1) * BoxTriSign(ai2.Dot(e));
        x[i2] = side * box.GetExtent(i2) * BoxTriSign(ai1.Dot(e));
        const NiPoint3& q = !otherGroup ? p0 : (m == 0 ? p2 : p1);
        const NiPoint3 dt0 = (q - c) + t * w;
        x[i] = (dt0.Cross(e).Dot(l) - x[i1] * ai1.Cross(e).Dot(l) - x[i2] * ai2.Cross(e).Dot(l)) /
               l.Dot(l);
        point = c + t * v0;
        for (unsigned int k = 0; k < 3; ++k) {
            point += x[k] * box.GetAxis(k);
        }
    }
    if (calcNormals) {
        NiPoint3 unit = normal;
        unit.Normalize();
        normal1 = unit;
        normal0 = -unit;
    }
    return true;
}

} // namespace NiPairTests
