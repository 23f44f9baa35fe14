/*
 * Treats the first triangle as standing still: Init reduces the corners to edges, normals and the
 * offset and velocity of triangle 1 relative to triangle 0, and FindContact projects these onto
 * one axis after another. UpdateAxis either ends the query or keeps the latest entry time together
 * with the sorted projections of that axis. ComputePoint then reads from ties among those
 * projections which features meet and passes edge and face pairs to the matching helper. The
 * helpers compare positions in triangle 0's frame and add the real motion only to the resulting
 * point. The normals must be tested first, since they decide between TestEdgeAxes and
 * TestInPlaneAxes, and the latter fills the values that FaceToFace reads.
 */
#include "engine/collision/NiTriTriContact.h"

#include <cmath>

namespace {

// An absolute bound shared by unlike quantities: the squared length of N0 × N1, dot products with
// unnormalised normals, and the scaled plane coordinates in FaceToFace. Changing it shifts all of
// these decisions together.
constexpr float kTriTriParallel = 1e-5f;
constexpr float kTriTriThird = 0.33333334f;

// Whether r lies between 0 and d, both included, whatever the sign of d.
bool TriTriBetween(float r, float d) {
    // Tells whether r / d lies in [0, 1] without dividing. For r = -1 and d = -4 the second branch
    // checks -4 <= -1 <= 0, matching the ratio 0.25. With d = 0 only r = 0 passes.
    return d > 0.0f ? (0.0f <= r && r <= d) : (d <= r && r <= 0.0f);
}

// A triangle as an edge is placed against it: its first corner, its edges from there,
// its normal and the normal's squared length.
struct TriTriFace {
    // Held by value because callers pass a freshly computed sum. The edges and the normal are
    // references to the contact object's members, so a face must not outlive that object.
    NiPoint3 m_kBase;
    const NiPoint3& m_kE0;
    const NiPoint3& m_kE1;
    const NiPoint3& m_kN;
    float m_fNSqr;

    // Writing p as a E0 + b E1, the two products are a |N|² and b |N|², so the inside test needs
    // no division. Any offset along the normal drops out. With E0 = (2,0,0), E1 = (0,2,0) and p =
    // (0.5,1,0), |N|² is 16, s is 4 and u is 8; 12 <= 16, so the point is inside.
    bool Holds(const NiPoint3& point) const {
        const NiPoint3 p = point - m_kBase;
        const float s = p.Cross(m_kE1).Dot(m_kN);
        const float u = m_kE0.Cross(p).Dot(m_kN);
        return s >= 0.0f && u >= 0.0f && s + u <= m_fNSqr;
    }
};

// The contact of the edge p-q of one triangle with the face of the other (both placed as
// they meet): a corner of the edge inside the face (given moved to the contact time);
// else where an edge of the face from its base crosses the edge triangle's plane (normal
// `edgeNormal`), starting from the face's base moved; else that base.
NiPoint3 TriTriEdgeOnFace(const TriTriFace& face, const NiPoint3& edgeNormal, const NiPoint3& p,
                          const NiPoint3& q, const NiPoint3& pMoved, const NiPoint3& qMoved,
                          const NiPoint3& baseMoved) {
    if (face.Holds(p)) {
        return pMoved;
    }
    if (face.Holds(q)) {
        return qMoved;
    }
    // A point base + x * edge reaches the edge triangle's plane when x * d equals r, so x = r / d.
    // This fraction is the same in either frame, which allows it to be applied from the base's
    // moved position.
    const float r = edgeNormal.Dot(p - face.m_kBase);
    for (const NiPoint3* edge : {&face.m_kE0, &face.m_kE1}) {
        const float d = edgeNormal.Dot(*edge);
        if (std::fabs(d) > kTriTriParallel && TriTriBetween(r, d)) {
            return baseMoved + (r / d) * *edge;
        }
    }
    return baseMoved;
}

} // namespace

// Reads through all eight pointers at once, so none may be null. The pointers are kept as well
// because the contact point is later built from the original corners and velocities.
void NiTriTriContact::Init(const NiPoint3* a0, const NiPoint3* a1, const NiPoint3* a2,
                           const NiPoint3* velocity0, const NiPoint3* b0, const NiPoint3* b1,
                           const NiPoint3* b2, const NiPoint3* velocity1) {
    m_apkTri0[0] = a0;
    m_apkTri0[1] = a1;
    m_apkTri0[2] = a2;
    m_pkVelocity0 = velocity0;
    m_apkTri1[0] = b0;
    m_apkTri1[1] = b1;
    m_apkTri1[2] = b2;
    m_pkVelocity1 = velocity1;
    m_kD = *b0 - *a0;
    // Only the relative velocity enters the axis tests; its projection on an axis is the speed
    // given to UpdateAxis.
    m_kW = *velocity1 - *velocity0;
    m_kE0 = *a1 - *a0;
    m_kE1 = *a2 - *a0;
    m_kE2 = m_kE1 - m_kE0;
    // Left unnormalised on purpose of the later arithmetic: the in-plane projections and the plane
    // coordinates are all scaled by the squared length stored beside it.
    m_kN0 = m_kE0.Cross(m_kE1);
    m_fN0Sqr = m_kN0.SqrLength();
    m_kF0 = *b1 - *b0;
    m_kF1 = *b2 - *b0;
    m_kF2 = m_kF1 - m_kF0;
    m_kN1 = m_kF0.Cross(m_kF1);
    m_fN1Sqr = m_kN1.SqrLength();
    m_uiContactAxis = AXIS_NONE;
}

// Orders the values together with their corner numbers: Sort(2, 5, 1) gives values 1, 2, 5 and
// corners 2, 0, 1. Equal values end up next to each other, which ComputePoint relies on to
// recognise edges and faces.
NiTriTriContact::Config NiTriTriContact::Sort(float a, float b, float c) {
    Config config;
    auto set = [&config](float v0, float v1, float v2, int i0, int i1, int i2) {
        config.m_afValue[0] = v0;
        config.m_afValue[1] = v1;
        config.m_afValue[2] = v2;
        config.m_aiCorner[0] = i0;
        config.m_aiCorner[1] = i1;
        config.m_aiCorner[2] = i2;
    };
    if (b <= c) {
        if (b < a && c < a) {
            set(b, c, a, 1, 2, 0);
        } else if (b < a) {
            set(b, a, c, 1, 0, 2);
        } else {
            set(a, b, c, 0, 1, 2);
        }
    } else {
        if (c < a && b < a) {
            set(c, b, a, 2, 1, 0);
        } else if (c < a) {
            set(c, a, b, 2, 0, 1);
        } else {
            set(a, c, b, 0, 2, 1);
        }
    }
    return config;
}

// The axis need not have unit length: gaps and speed scale by the same factor, so their quotient
// is still a time.
bool NiTriTriContact::UpdateAxis(std::uint32_t axis, float a0, float a1, float a2, float b0,
                                 float b1, float b2, float speed) {
    const Config config0 = Sort(a0, a1, a2);
    const Config config1 = Sort(b0, b1, b2);
    const float lo0 = config0.m_afValue[0];
    const float hi0 = config0.m_afValue[2];
    const float lo1 = config1.m_afValue[0];
    const float hi1 = config1.m_afValue[2];
    float t = 0.0f;
    if (hi0 < lo1) {
        // The gap must close within the step, which needs a negative speed here. Passing this
        // check with a step of zero or more therefore also rules out a zero divisor below.
        if (hi0 < lo1 + speed * m_fTMax) {
            return false;
        }
        // With hi0 = 1, lo1 = 3 and speed = -4, the time is (1 - 3) / -4 = 0.5.
        t = (hi0 - lo1) / speed;
    } else if (lo0 > hi1) {
        if (lo0 > hi1 + speed * m_fTMax) {
            return false;
        }
        t = (lo0 - hi1) / speed;
    } else {
        return true; // overlapping (or touching) at the start
    }
    // The comparison is strict, so on a tie the axis tested earlier keeps its configurations. If
    // no axis starts with a gap, the time stays 0 and the axis stays AXIS_NONE.
    if (t > m_fTFirst) {
        m_fTFirst = t;
        m_uiContactAxis = axis;
        m_kConfig0 = config0;
        m_kConfig1 = config1;
    }
    return true;
}

bool NiTriTriContact::TestEdgeAxes() {
    // On Ei × Fj the two corners of each edge share a projection; the third corner's
    // follows from the normals: (Ei × Fj)·E = ±N0·Fj, (Ei × Fj)·F = ±N1·Ei.
    const float n0f[3] = {m_kN0.Dot(m_kF0), m_kN0.Dot(m_kF1), 0.0f};
    const float n1e[3] = {m_kN1.Dot(m_kE0), m_kN1.Dot(m_kE1), 0.0f};
    const float n0f2 = n0f[1] - n0f[0];
    const float n1e2 = n1e[1] - n1e[0];
    const NiPoint3* edges0[3] = {&m_kE0, &m_kE1, &m_kE2};
    const NiPoint3* edges1[3] = {&m_kF0, &m_kF1, &m_kF2};
    for (unsigned int i = 0; i < 3; ++i) {
        const float me = i == 2 ? n1e2 : n1e[i];
        for (unsigned int j = 0; j < 3; ++j) {
            const float nf = j == 2 ? n0f2 : n0f[j];
            const NiPoint3 axis = edges0[i]->Cross(*edges1[j]);
            const float ld = axis.Dot(m_kD);
            const float lw = axis.Dot(m_kW);
            float a[3] = {0.0f, 0.0f, 0.0f};
            // Triangle 0's first corner is the origin of the projection, so its entries are 0,
            // axis·E0 and axis·E1. The entries of a shared edge are set to the same value rather
            // than computed separately, so they compare exactly equal later.
            if (i == 0) {
                a[2] = -nf;
            } else if (i == 1) {
                a[1] = nf;
            } else {
                a[1] = nf;
                a[2] = nf;
            }
            // Triangle 1's entries are ld, ld + axis·F0 and ld + axis·F1; swapping factors in the
            // triple product gives the signs of me.
            float b[3] = {ld, ld, ld};
            if (j == 0) {
                b[2] = ld + me;
            } else if (j == 1) {
                b[1] = ld - me;
            } else {
                b[1] = ld - me;
                b[2] = ld - me;
            }
            // The nine identifiers are consecutive bits: E1 × F2 has i = 1 and j = 2, so 4 << 5 =
            // 128.
            const std::uint32_t id = static_cast<std::uint32_t>(AXIS_E0F0) << (3 * i + j);
            if (!UpdateAxis(id, a[0], a[1], a[2], b[0], b[1], b[2], lw)) {
                return false;
            }
        }
    }
    return true;
}

bool NiTriTriContact::TestInPlaneAxes() {
    // Coplanar from here on: move both triangles to the moment their planes meet.
    const float n0w = m_kN0.Dot(m_kW);
    // Solves N0·(D + t W) = 0: with N0·D = 6 and N0·W = -3 the planes meet at t = 2.
    if (std::fabs(n0w) > kTriTriParallel) {
        const float t = -m_kN0.Dot(m_kD) / n0w;
        m_kD = m_kD + t * m_kW;
        // With D already moved, W must be zero or later uses of D + t W would apply the motion
        // twice. The in-plane axes then have speed 0, so they can only accept or reject and leave
        // the contact time as the normals set it.
        m_kW = NiPoint3::ZERO;
    }

    // N1 × Fj: the corners of Fj share a projection, the third lies |N1|² from it.
    const NiPoint3 g0 = m_kN1.Cross(m_kF0);
    const NiPoint3 g1 = m_kN1.Cross(m_kF1);
    const float ge[2][2] = {{g0.Dot(m_kE0), g0.Dot(m_kE1)}, {g1.Dot(m_kE0), g1.Dot(m_kE1)}};
    const float gd[2] = {g0.Dot(m_kD), g1.Dot(m_kD)};
    const float gw[2] = {g0.Dot(m_kW), g1.Dot(m_kW)};
    const float k1 = m_fN1Sqr;
    if (!UpdateAxis(AXIS_N1F0, 0.0f, ge[0][0], ge[0][1], gd[0], gd[0], gd[0] + k1, gw[0]) ||
        !UpdateAxis(AXIS_N1F1, 0.0f, ge[1][0], ge[1][1], gd[1], gd[1] - k1, gd[1], gw[1])) {
        return false;
    }
    // N1 × F2 equals g1 - g0, so every projection on it is a difference of values already at hand.
    const float gd2 = gd[1] - gd[0];
    if (!UpdateAxis(AXIS_N1F2, 0.0f, ge[1][0] - ge[0][0], ge[1][1] - ge[0][1], gd2, gd2 - k1,
                    gd2 - k1, gw[1] - gw[0])) {
        return false;
    }

    // N0 × Ei: the same for triangle 0's edges, with |N0|².
    const NiPoint3 l0 = m_kN0.Cross(m_kE0);
    const NiPoint3 l1 = m_kN0.Cross(m_kE1);
    // These have to be taken after the move above, so that FaceToFace sees the same D and W as the
    // axis tests.
    m_fL0D = l0.Dot(m_kD);
    m_fL0W = l0.Dot(m_kW);
    m_fL0F0 = l0.Dot(m_kF0);
    m_fL0F1 = l0.Dot(m_kF1);
    m_fL1D = l1.Dot(m_kD);
    m_fL1W = l1.Dot(m_kW);
    m_fL1F0 = l1.Dot(m_kF0);
    m_fL1F1 = l1.Dot(m_kF1);
    const float k0 = m_fN0Sqr;
    if (!UpdateAxis(AXIS_N0E0, 0.0f, 0.0f, k0, m_fL0D, m_fL0D + m_fL0F0, m_fL0D + m_fL0F1,
                    m_fL0W) ||
        !UpdateAxis(AXIS_N0E1, 0.0f, -k0, 0.0f, m_fL1D, m_fL1D + m_fL1F0, m_fL1D + m_fL1F1,
                    m_fL1W)) {
        return false;
    }
    const float l2d = m_fL1D - m_fL0D;
    return UpdateAxis(AXIS_N0E2, 0.0f, -k0, -k0, l2d, l2d + (m_fL1F0 - m_fL0F0),
                      l2d + (m_fL1F1 - m_fL0F1), m_fL1W - m_fL0W);
}

// TestInPlaneAxes may overwrite D and W, which is why a further query needs Init again. The
// outputs are assigned only after every axis has passed.
bool NiTriTriContact::FindContact(float step, float& time, NiPoint3& point, bool calcNormals,
                                  NiPoint3& normal0, NiPoint3& normal1) {
    m_fTMax = step;
    m_fTFirst = 0.0f;
    m_uiContactAxis = AXIS_NONE;

    const float n0d = m_kN0.Dot(m_kD);
    if (!UpdateAxis(AXIS_N0, 0.0f, 0.0f, 0.0f, n0d, n0d + m_kN0.Dot(m_kF0), n0d + m_kN0.Dot(m_kF1),
                    m_kN0.Dot(m_kW))) {
        return false;
    }
    const float n1d = m_kN1.Dot(m_kD);
    if (!UpdateAxis(AXIS_N1, 0.0f, m_kN1.Dot(m_kE0), m_kN1.Dot(m_kE1), n1d, n1d, n1d,
                    m_kN1.Dot(m_kW))) {
        return false;
    }
    // The squared length is |N0|² |N1|² sin² of the angle between the planes; with both normals of
    // length 1 the limit is about 0.18 degrees. A triangle with a zero normal also takes the
    // in-plane branch.
    const bool parallel = m_kN0.Cross(m_kN1).SqrLength() <= kTriTriParallel;
    if (!(parallel ? TestInPlaneAxes() : TestEdgeAxes())) {
        return false;
    }

    // Needs the final time and configurations, so it has to follow all axis tests.
    ComputePoint();
    time = m_fTFirst;
    point = m_kPoint;
    if (calcNormals) {
        normal0 = m_kN0;
        normal0.Normalize();
        normal1 = m_kN1;
        normal1.Normalize();
    }
    return true;
}

// World position of a corner at the contact time, moved by its own triangle's velocity rather than
// the relative one.
NiPoint3 NiTriTriContact::Moved0(int corner) const {
    return *m_apkTri0[corner] + m_fTFirst * *m_pkVelocity0;
}

NiPoint3 NiTriTriContact::Moved1(int corner) const {
    return *m_apkTri1[corner] + m_fTFirst * *m_pkVelocity1;
}

void NiTriTriContact::ComputePoint() {
    if (m_uiContactAxis == AXIS_NONE) {
        // Overlapping at the start: the centroid of the smaller triangle.
        if (m_fN0Sqr <= m_fN1Sqr) {
            // The start positions serve unmoved, as the contact time is 0 in this case. Comparing
            // squared normal lengths orders the triangles by area without a square root.
            m_kPoint = (*m_apkTri0[2] + (*m_apkTri0[0] + *m_apkTri0[1])) * kTriTriThird;
        } else {
            m_kPoint = (*m_apkTri1[2] + (*m_apkTri1[0] + *m_apkTri1[1])) * kTriTriThird;
        }
        return;
    }
    // The feature is read from ties on the facing side. For the lower triangle, sorted values 0,
    // 0, 1 mean a single top corner, 0, 1, 1 an edge at the top, and three equal values the whole
    // face.
    enum Feature { CORNER, EDGE, FACE };
    const float* v0 = m_kConfig0.m_afValue;
    const float* v1 = m_kConfig1.m_afValue;
    const int* c0 = m_kConfig0.m_aiCorner;
    const int* c1 = m_kConfig1.m_aiCorner;
    Feature f0 = FACE;
    Feature f1 = FACE;
    int corner0 = 0, edge0[2] = {0, 0};
    int corner1 = 0, edge1[2] = {0, 0};
    // Configurations are stored only for an axis on which the intervals were apart at the start,
    // so if triangle 0 is not the lower one, triangle 1 is.
    if (v0[2] < v1[0]) {
        // Triangle 0 below triangle 1: its top meets triangle 1's bottom.
        if (v0[2] > v0[1]) {
            f0 = CORNER;
            corner0 = c0[2];
        } else if (v0[0] < v0[1]) {
            f0 = EDGE;
            edge0[0] = c0[1];
            edge0[1] = c0[2];
        }
        if (v1[0] < v1[1]) {
            f1 = CORNER;
            corner1 = c1[0];
        } else if (v1[1] < v1[2]) {
            f1 = EDGE;
            edge1[0] = c1[0];
            edge1[1] = c1[1];
        }
    } else {
        // Triangle 1 below triangle 0.
        if (v0[0] < v0[1]) {
            f0 = CORNER;
            corner0 = c0[0];
        } else if (v0[1] < v0[2]) {
            f0 = EDGE;
            edge0[0] = c0[0];
            edge0[1] = c0[1];
        }
        if (v1[1] < v1[2]) {
            f1 = CORNER;
            corner1 = c1[2];
        } else if (v1[0] < v1[1]) {
            f1 = EDGE;
            edge1[0] = c1[1];
            edge1[1] = c1[2];
        }
    }
    // A single corner is itself the contact point, whatever feature it meets, so corners are
    // handled before the helpers are needed.
    if (f0 == CORNER) {
        m_kPoint = Moved0(corner0);
    } else if (f1 == CORNER) {
        m_kPoint = Moved1(corner1);
    } else if (f0 == EDGE && f1 == EDGE) {
        EdgeToEdge(edge0[0], edge0[1], edge1[0], edge1[1]);
    } else if (f0 == EDGE) {
        EdgeToFace(edge0[0], edge0[1]);
    } else if (f1 == EDGE) {
        FaceToEdge(edge1[0], edge1[1]);
    } else {
        FaceToFace();
    }
}

void NiTriTriContact::EdgeToEdge(int p, int q, int r, int s) {
    const NiPoint3& pp = *m_apkTri0[p];
    const NiPoint3 e = *m_apkTri0[q] - pp;
    const float t = m_fTFirst;
    const NiPoint3 rMoved = *m_apkTri1[r] + t * m_kW; // triangle 1 seen from triangle 0
    const NiPoint3 sMoved = *m_apkTri1[s] + t * m_kW;
    const float n1e = m_kN1.Dot(e);
    // Keeps the division below away from an edge that runs nearly parallel to triangle 1's plane.
    if (std::fabs(n1e) > kTriTriParallel) {
        // Where the edge line of triangle 0 crosses triangle 1's plane.
        const float along = m_kN1.Dot(rMoved - pp) / n1e;
        // The fraction was found with triangle 0 at rest, so its motion up to the contact is added
        // here.
        m_kPoint = pp + t * *m_pkVelocity0 + along * e;
        return;
    }
    const float h = e.Dot(sMoved - *m_apkTri0[q]);
    const float c = e.Dot(rMoved - pp);
    if (h >= c) {
        m_kPoint = c >= 0.0f ? Moved1(r) : Moved0(p);
    } else {
        m_kPoint = h >= 0.0f ? Moved1(s) : Moved0(p);
    }
}

// The edge corners are passed twice: at rest to be compared with the shifted face, and moved to
// serve as the result.
void NiTriTriContact::EdgeToFace(int p, int q) {
    // Triangle 1 seen from triangle 0 at the contact time.
    const TriTriFace face{*m_apkTri1[0] + m_fTFirst * m_kW, m_kF0, m_kF1, m_kN1, m_fN1Sqr};
    m_kPoint = TriTriEdgeOnFace(face, m_kN0, *m_apkTri0[p], *m_apkTri0[q], Moved0(p), Moved0(q),
                                Moved1(0));
}

// Here the face belongs to triangle 0 and stays at rest, so the edge takes the relative motion
// instead.
void NiTriTriContact::FaceToEdge(int p, int q) {
    const TriTriFace face{*m_apkTri0[0], m_kE0, m_kE1, m_kN0, m_fN0Sqr};
    m_kPoint = TriTriEdgeOnFace(face, m_kN1, *m_apkTri1[p] + m_fTFirst * m_kW,
                                *m_apkTri1[q] + m_fTFirst * m_kW, Moved1(p), Moved1(q), Moved0(0));
}

// Depends on the projections that TestInPlaneAxes stores, so it is only meaningful after that
// branch has run.
void NiTriTriContact::FaceToFace() {
    // Triangle 1's corners in triangle 0's plane coordinates (a, b): a point A0 + X of
    // the plane is A0 + (a/K) E0 + (b/K) E1 with a = -(N0 × E1)·X, b = (N0 × E0)·X.
    const float k = m_fN0Sqr;
    const NiPoint3 base = Moved0(0);
    if (k == 0.0f) {
        m_kPoint = base; // a degenerate triangle 0 has no plane coordinates
        return;
    }
    const float t = m_fTFirst;
    // Coordinates of triangle 1's first corner at the contact time. They stay multiplied by k, so
    // the inside test below compares with k instead of 1.
    const float a0 = -(m_fL1D + t * m_fL1W);
    const float b0 = m_fL0D + t * m_fL0W;
    const float a[3] = {a0, a0 - m_fL1F0, a0 - m_fL1F1};
    const float b[3] = {b0, b0 + m_fL0F0, b0 + m_fL0F1};
    for (int i = 0; i < 3; ++i) {
        if (a[i] >= 0.0f && b[i] >= 0.0f && a[i] + b[i] <= k) {
            m_kPoint = Moved1(i);
            return;
        }
    }
    // Triangle 1's edge lines against triangle 0's edges along E0 (b = 0) and E1 (a = 0).
    const int edges[3][2] = {{0, 1}, {0, 2}, {2, 1}};
    for (const auto& edge : edges) {
        const float as = a[edge[0]];
        const float bs = b[edge[0]];
        const float da = a[edge[1]] - as;
        const float db = b[edge[1]] - bs;
        if (db != 0.0f) {
            // On the line b = 0 the edge line has a = q / db, so q / (db * k) is the fraction
            // along E0. From (4, -4) to (4, 4) with k = 16, db is 8 and q is 32, giving 32 / 128 =
            // 0.25. The range check flips with the sign of db to avoid dividing first.
            const float q = as * db - bs * da;
            if (db > 0.0f ? (0.0f <= q && q <= db * k) : (0.0f >= q && q >= db * k)) {
                m_kPoint = base + (q / (db * k)) * m_kE0;
                return;
            }
        } else if (std::fabs(bs) <= kTriTriParallel) {
            const float s = (da > 0.0f && as < 0.0f) || (da < 0.0f && as > k) ? as + da : as;
            m_kPoint = base + (s / k) * m_kE0;
            return;
        }
        if (da != 0.0f) {
            // The same with the roles of a and b exchanged: the crossing with a = 0 gives the
            // fraction along E1.
            const float q = bs * da - as * db;
            if (da > 0.0f ? (0.0f <= q && q <= da * k) : (0.0f >= q && q >= da * k)) {
                m_kPoint = base + (q / (da * k)) * m_kE1;
                return;
            }
        } else if (std::fabs(as) <= kTriTriParallel) {
            const float s = (db > 0.0f && bs < 0.0f) || (db < 0.0f && bs > k) ? bs + db : bs;
            m_kPoint = base + (s / k) * m_kE1;
            return;
        }
    }
    // Reached when no corner lies inside and no edge line gave a point; triangle 0's moved first
    // corner is the fallback.
    m_kPoint = base;
}
