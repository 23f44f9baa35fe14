#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiPairTests.h"
#include "engine/collision/NiPairTestsSupport.h"
#include "engine/collision/NiSphereBV.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr float kBoxRefineRadius = 0.01f;
constexpr float kBoxRefineSnap = 0.99f;
constexpr float kBoxParallelEdges = 1e-6f;

float BoxSign(float x) {
    return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f);
}

bool BoxHoldsPoint(const NiBoxBV& box, const NiPoint3& point) {
    const NiPoint3 d = point - box.GetCenter();
    for (unsigned int i = 0; i < 3; ++i) {
        if (!(std::fabs(box.GetAxis(i).Dot(d)) <= box.GetExtent(i))) {
            return false;
        }
    }
    return true;
}

// Unit length: kept when already unit, normalised when not tiny, else (1, 0, 0).
NiPoint3 BoxUnitRule(NiPoint3 v) {
    const float q = v.SqrLength();
    if (std::fabs(q - 1.0f) <= FLT_EPSILON) {
        return v;
    }
    if (q > FLT_EPSILON) {
        v.Normalize();
        return v;
    }
    return NiPoint3::UNIT_X;
}

// Moves the point onto the box at `time` when it lies more than the refine radius off
// it: each coordinate beyond 99 % of its extent goes to the face.
void BoxClampOnto(const NiBoxBV& box, const NiPoint3& velocity, float time, NiPoint3& point) {
    const NiPoint3 center = box.GetCenter() + time * velocity;
    float c[3];
    NiBoxBV placed(box);
    placed.SetCenter(center);
    if (SqrDistPointBox(point, placed, c[0], c[1], c[2]) <= kBoxRefineRadius * kBoxRefineRadius) {
        return;
    }
    NiPoint3 moved = center;
    for (unsigned int i = 0; i < 3; ++i) {
        const float extent = box.GetExtent(i);
        float d = box.GetAxis(i).Dot(point - center);
        if (d > kBoxRefineSnap * extent) {
            d = extent;
        } else if (d < -kBoxRefineSnap * extent) {
            d = -extent;
        }
        moved += d * box.GetAxis(i);
    }
    point = moved;
}

// The fifteen separating axes of two boxes: the first box's axes, the second's, and
// the nine cross products, in that order. For each, the projection of the centre
// difference and the two boxes' combined radius. The extents are copied once: a swept
// test asks for them on every axis, at its start and at its end.
struct BoxBoxAxes {
    float m_afCij[3][3];
    float m_afAbs[3][3];
    float m_afAD[3];
    float m_afBD[3];
    float m_afExtentA[3];
    float m_afExtentB[3];

    BoxBoxAxes(const NiBoxBV& a, const NiBoxBV& b, const NiPoint3& d) {
        for (unsigned int i = 0; i < 3; ++i) {
            for (unsigned int j = 0; j < 3; ++j) {
                m_afCij[i][j] = a.GetAxis(i).Dot(b.GetAxis(j));
                m_afAbs[i][j] = std::fabs(m_afCij[i][j]);
            }
            m_afExtentA[i] = a.GetExtent(i);
            m_afExtentB[i] = b.GetExtent(i);
        }
        Project(a, b, d, m_afAD, m_afBD);
    }

    static void Project(const NiBoxBV& a, const NiBoxBV& b, const NiPoint3& d, float (&ad)[3],
                        float (&bd)[3]) {
        for (unsigned int i = 0; i < 3; ++i) {
            ad[i] = a.GetAxis(i).Dot(d);
            bd[i] = b.GetAxis(i).Dot(d);
        }
    }

    // Axis k (1 to 15): the projection given the centre difference's projections on
    // both boxes' axes.
    float Projection(int k, const float (&ad)[3], const float (&bd)[3]) const {
        if (k <= 3) {
            return ad[k - 1];
        }
        if (k <= 6) {
            return bd[k - 4];
        }
        const unsigned int i = (k - 7) / 3;
        const unsigned int j = (k - 7) % 3;
        const unsigned int i1 = (i + 1) % 3;
        const unsigned int i2 = (i + 2) % 3;
        return m_afCij[i1][j] * ad[i2] - m_afCij[i2][j] * ad[i1];
    }

    // Axis k (1 to 15): the two boxes' combined radius, the same at both ends of a step.
    float Radius(int k) const {
        if (k <= 3) {
            const unsigned int i = k - 1;
            float r = m_afExtentA[i];
            for (unsigned int j = 0; j < 3; ++j) {
                r += m_afExtentB[j] * m_afAbs[i][j];
            }
            return r;
        }
        if (k <= 6) {
            const unsigned int j = k - 4;
            float r = m_afExtentB[j];
            for (unsigned int i = 0; i < 3; ++i) {
                r += m_afExtentA[i] * m_afAbs[i][j];
            }
            return r;
        }
        const unsigned int i = (k - 7) / 3;
        const unsigned int j = (k - 7) % 3;
        const unsigned int i1 = (i + 1) % 3;
        const unsigned int i2 = (i + 2) % 3;
        const unsigned int j1 = (j + 1) % 3;
        const unsigned int j2 = (j + 2) % 3;
        return m_afExtentA[i1] * m_afAbs[i2][j] + m_afExtentA[i2] * m_afAbs[i1][j] +
               m_afExtentB[j1] * m_afAbs[i][j2] + m_afExtentB[j2] * m_afAbs[i][j1];
    }
};

} // namespace

namespace NiPairTests {

bool TestBoxSphere(float dt, const NiBoxBV& box, const NiPoint3& v0, const NiSphereBV& sphere,
                   const NiPoint3& v1) {
    if (BoxHoldsPoint(box, sphere.GetCenter())) {
        return true;
    }
    const NiPoint3 w = v1 - v0;
    float s = 0.0f;
    float c[3];
    const float sqrDist =
        w != NiPoint3::ZERO
            ? SqrDistSegmentBox({sphere.GetCenter(), dt * w}, box, s, c[0], c[1], c[2])
            : SqrDistPointBox(sphere.GetCenter(), box, c[0], c[1], c[2]);
    return sqrDist <= sphere.GetRadius() * sphere.GetRadius();
}

bool FindBoxSphere(float dt, const NiBoxBV& box, const NiPoint3& v0, const NiSphereBV& sphere,
                   const NiPoint3& v1, float& time, NiPoint3& point, bool calcNormals,
                   NiPoint3& normal0, NiPoint3& normal1) {
    NiBoxSphereIntersector intersector(box, sphere, dt, kDerivativeStep, kTolerance,
                                       kMaxIterations);
    return FindWithIntersector(intersector, v0, v1, time, point, calcNormals, normal0, normal1);
}

bool TestBoxCapsule(float dt, const NiBoxBV& box, const NiPoint3& v0, const NiCapsuleBV& capsule,
                    const NiPoint3& v1) {
    if (BoxHoldsPoint(box, capsule.GetCenter())) {
        return true;
    }
    NiBoxCapsuleIntersector intersector(box, capsule, dt, kDerivativeStep, kTolerance,
                                        kMaxIterations);
    intersector.Find(v0, v1);
    const int state = intersector.GetState();
    return state == NiIntersector::CONTACT || state == NiIntersector::OVERLAP;
}

bool TestBoxBox(float dt, const NiBoxBV& box0, const NiPoint3& v0, const NiBoxBV& box1,
                const NiPoint3& v1) {
    const NiPoint3 w = v1 - v0;
    const NiPoint3 d = box1.GetCenter() - box0.GetCenter();
    const BoxBoxAxes axes(box0, box1, d);
    float adEnd[3];
    float bdEnd[3];
    BoxBoxAxes::Project(box0, box1, d + dt * w, adEnd, bdEnd);
    for (int k = 1; k <= 15; ++k) {
        const float p0 = axes.Projection(k, axes.m_afAD, axes.m_afBD);
        const float p1 = axes.Projection(k, adEnd, bdEnd);
        const float r = axes.Radius(k);
        if ((p0 > r && p1 > r) || (p0 < -r && p1 < -r)) {
            return false;
        }
    }
    // The relative velocity crossed with each box axis: projections along these do not
    // change during the step, so they separate boxes that only pass each other.
    // For the axis W × (axis i of one box): the other box's axes enter through their
    // cosines with that box's axes (the matrix of cosines, or its transpose).
    const NiPoint3 n = w.Cross(d);
    auto separates = [&](const NiBoxBV& own, const NiBoxBV& other, bool transposed) {
        float wo[3];
        for (unsigned int i = 0; i < 3; ++i) {
            wo[i] = w.Dot(own.GetAxis(i));
        }
        auto cosine = [&](unsigned int i, unsigned int j) {
            return transposed ? axes.m_afCij[j][i] : axes.m_afCij[i][j];
        };
        for (unsigned int i = 0; i < 3; ++i) {
            const unsigned int i1 = (i + 1) % 3;
            const unsigned int i2 = (i + 2) % 3;
            float r = own.GetExtent(i1) * std::fabs(wo[i2]) + own.GetExtent(i2) * std::fabs(wo[i1]);
            for (unsigned int j = 0; j < 3; ++j) {
                r +=
                    other.GetExtent(j) * std::fabs(wo[i2] * cosine(i1, j) - wo[i1] * cosine(i2, j));
            }
            if (std::fabs(own.GetAxis(i).Dot(n)) > r) {
                return true;
            }
        }
        return false;
    };
    return !separates(box0, box1, false) && !separates(box1, box0, true);
}

} // namespace NiPairTests

namespace {

// FindBoxBox, with the step that moves the point onto both boxes when `refine` is set.
bool FindBoxBoxRefined(float dt, const NiBoxBV& box0, const NiPoint3& v0, const NiBoxBV& box1,
                       const NiPoint3& v1, float& time, NiPoint3& point, bool refine,
                       bool calcNormals, NiPoint3& normal0, NiPoint3& normal1) {
    using NiPairTests::RefineBoxBoxContact;
    using NiPairTests::SweepAxis;
    const NiPoint3 w = v1 - v0;
    const NiPoint3 d = box1.GetCenter() - box0.GetCenter();
    const BoxBoxAxes axes(box0, box1, d);
    float adEnd[3];
    float bdEnd[3];
    BoxBoxAxes::Project(box0, box1, d + dt * w, adEnd, bdEnd);
    time = 0.0f;
    int contactAxis = 0;
    float side = 0.0f;
    // Projections overlap on every axis at once only between the latest entry and the
    // earliest exit: an axis left before another is entered means the boxes pass.
    float firstExit = dt;
    for (int k = 1; k <= 15; ++k) {
        const float p0 = axes.Projection(k, axes.m_afAD, axes.m_afBD);
        const float p1 = axes.Projection(k, adEnd, bdEnd);
        const float r = axes.Radius(k);
        const NiPairTests::AxisSweep sweep = SweepAxis(p0, p0, p1, p1, r, dt);
        if (sweep.m_bApart) {
            return false;
        }
        if (sweep.m_fEntry > time) {
            time = sweep.m_fEntry;
            contactAxis = k;
            side = sweep.m_fSide;
        }
        firstExit = std::min(firstExit, sweep.m_fExit);
    }
    if (time > firstExit) {
        return false;
    }

    const float t = time;
    const NiPoint3& c0 = box0.GetCenter();
    const NiPoint3& c1 = box1.GetCenter();
    const float(&cij)[3][3] = axes.m_afCij;
    NiPoint3 normal;
    if (contactAxis == 0) {
        // Overlapping from the start.
        point = 0.5f * (c0 + c1);
        normal = BoxUnitRule(point - c0);
    } else if (contactAxis <= 3) {
        // A face of the first box meets the second box's leading vertex.
        const unsigned int i = contactAxis - 1;
        point = c1 + t * v1;
        for (unsigned int j = 0; j < 3; ++j) {
            point += (-side * box1.GetExtent(j) * BoxSign(cij[i][j])) * box1.GetAxis(j);
        }
        if (refine) {
            RefineBoxBoxContact(dt, box0, v0, box1, v1, t, point);
        }
        normal = side * box0.GetAxis(i);
    } else if (contactAxis <= 6) {
        // A face of the second box meets the first box's leading vertex.
        const unsigned int j = contactAxis - 4;
        point = c0 + t * v0;
        for (unsigned int i = 0; i < 3; ++i) {
            point += (side * box0.GetExtent(i) * BoxSign(cij[i][j])) * box0.GetAxis(i);
        }
        if (refine) {
            RefineBoxBoxContact(dt, box0, v0, box1, v1, t, point);
        }
        normal = side * box1.GetAxis(j);
    } else {
        // An edge of each box: the point on the first box's edge closest to the second's.
        const unsigned int i = (contactAxis - 7) / 3;
        const unsigned int j = (contactAxis - 7) % 3;
        const unsigned int i1 = (i + 1) % 3;
        const unsigned int i2 = (i + 2) % 3;
        const unsigned int j1 = (j + 1) % 3;
        const unsigned int j2 = (j + 2) % 3;
        float x[3];
        x[i1] = -side * box0.GetExtent(i1) * BoxSign(cij[i2][j]);
        x[i2] = side * box0.GetExtent(i2) * BoxSign(cij[i1][j]);
        const float y1 = -side * box1.GetExtent(j1) * BoxSign(cij[i][j2]);
        const float y2 = side * box1.GetExtent(j2) * BoxSign(cij[i][j1]);
        const NiPoint3 dt0 = d + t * w;
        const float parallel = 1.0f - cij[i][j] * cij[i][j];
        if (std::fabs(parallel) <= kBoxParallelEdges) {
            x[i] = 0.0f;
        } else {
            x[i] =
                (box0.GetAxis(i).Dot(dt0) +
                 cij[i][j] * (cij[i1][j] * x[i1] + cij[i2][j] * x[i2] - box1.GetAxis(j).Dot(dt0)) +
                 cij[i][j1] * y1 + cij[i][j2] * y2) /
                parallel;
        }
        point = c0 + t * v0;
        for (unsigned int m = 0; m < 3; ++m) {
            point += x[m] * box0.GetAxis(m);
        }
        if (refine) {
            RefineBoxBoxContact(dt, box0, v0, box1, v1, t, point);
        }
        normal = BoxUnitRule(side * box0.GetAxis(i).Cross(box1.GetAxis(j)));
    }
    if (calcNormals) {
        normal0 = normal;
        normal1 = -normal;
    }
    return true;
}

} // namespace

namespace NiPairTests {

bool FindBoxBox(float dt, const NiBoxBV& box0, const NiPoint3& v0, const NiBoxBV& box1,
                const NiPoint3& v1, float& time, NiPoint3& point, bool calcNormals,
                NiPoint3& normal0, NiPoint3& normal1) {
    return FindBoxBoxRefined(dt, box0, v0, box1, v1, time, point, true, calcNormals, normal0,
                             normal1);
}

bool FindBoxBoxContact(float dt, const NiBoxBV& box0, const NiPoint3& v0, const NiBoxBV& box1,
                       const NiPoint3& v1, float& time, NiPoint3& point) {
    NiPoint3 unused0;
    NiPoint3 unused1;
    return FindBoxBoxRefined(dt, box0, v0, box1, v1, time, point, false, false, unused0, unused1);
}

// The point is checked against each box where it stands at `time`; the step length is
// not needed for that.
void RefineBoxBoxContact(float, const NiBoxBV& box0, const NiPoint3& v0, const NiBoxBV& box1,
                         const NiPoint3& v1, float time, NiPoint3& point) {
    BoxClampOnto(box0, v0, time, point);
    BoxClampOnto(box1, v1, time, point);
}

} // namespace NiPairTests
