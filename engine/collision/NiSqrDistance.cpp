#include "engine/collision/NiSqrDistance.h"

#include "engine/collision/NiBoxBV.h"

#include <algorithm>
#include <cmath>

// Every distance here is a convex quadratic of the parameters over a convex domain. Its
// minimum is the unconstrained one when that lies inside the domain; otherwise it lies
// on the domain's boundary, so the routines try the interior solution (only when the
// system is well conditioned) and else the edges, each a clamped one-dimensional
// problem. That is exact for every shape, also degenerate ones, and the distance is
// always measured between the two returned points.

namespace {

// The interior solution is used only when the Gram determinant is not tiny relative to
// the squared edge lengths (the edges are far from parallel).
constexpr float kSqrDistanceGramEpsilon = 1e-6f;
// A segment whose direction is this close to a plane's (relative to their lengths)
// is parallel to it.
constexpr float kSqrDistanceParallelEpsilon = 1e-5f;

// numerator / denominator clamped to [0, 1]; 0 for a non-positive denominator.
float SqrDistanceClampRatio(float numerator, float denominator) {
    if (numerator <= 0.0f || denominator <= 0.0f) {
        return 0.0f;
    }
    if (numerator >= denominator) {
        return 1.0f;
    }
    return numerator / denominator;
}

// The point-triangle interior solution: the triangle parameters of the projection of
// `point` into the triangle's plane. False when the triangle is too thin to solve.
bool SqrDistancePlaneParameters(const NiPoint3& point, const NiPoint3& origin,
                                const NiPoint3& edge0, const NiPoint3& edge1, float& s, float& t) {
    const float a = edge0.Dot(edge0);
    const float b = edge0.Dot(edge1);
    const float c = edge1.Dot(edge1);
    const float det = a * c - b * b;
    if (!(det > kSqrDistanceGramEpsilon * a * c) || det <= 0.0f) {
        return false;
    }
    const NiPoint3 q = point - origin;
    const float d = edge0.Dot(q);
    const float e = edge1.Dot(q);
    s = (c * d - b * e) / det;
    t = (a * e - b * d) / det;
    return true;
}

// Whether a segment's direction is parallel to a plane with normal `normal` (also when
// either is zero).
bool SqrDistanceIsParallel(const NiPoint3& direction, const NiPoint3& normal) {
    const float dn = direction.Dot(normal);
    return dn * dn <= kSqrDistanceParallelEpsilon * kSqrDistanceParallelEpsilon *
                          direction.SqrLength() * normal.SqrLength();
}

// A box coordinate moved onto [-extent, extent] (no assumption about the extent's sign,
// which comes from data).
float SqrDistanceClampToExtent(float x, float extent) {
    if (x > extent) {
        return extent;
    }
    if (x < -extent) {
        return -extent;
    }
    return x;
}

// Keeps a candidate when it is strictly closer than the best so far.
struct SqrDistanceBest {
    float m_fSqrDist = 0.0f;
    bool m_bSet = false;

    bool Offer(float sqrDist) {
        if (!m_bSet || sqrDist < m_fSqrDist) {
            m_fSqrDist = sqrDist;
            m_bSet = true;
            return true;
        }
        return false;
    }
};

// The three edges of a triangle: P0 + r E0, P0 + r E1 and P1 + r (E1 - E0), and the
// triangle parameters of the point at r on edge i.
struct SqrDistanceTriangleEdges {
    NiSegment m_akEdge[3];

    explicit SqrDistanceTriangleEdges(const NiTrigon& triangle)
        : m_akEdge{
              {triangle.m_kOrigin, triangle.m_kEdge0},
              {triangle.m_kOrigin, triangle.m_kEdge1},
              {triangle.m_kOrigin + triangle.m_kEdge0, triangle.m_kEdge1 - triangle.m_kEdge0}} {}

    static void Parameters(int i, float r, float& s, float& t) {
        s = i == 0 ? r : (i == 1 ? 0.0f : 1.0f - r);
        t = i == 0 ? 0.0f : r;
    }
};

// The four edges of a parallelogram: O + u E0, O + v E1, O + E0 + v E1, O + E1 + u E0,
// and the parallelogram parameters of the point at r on edge i.
struct SqrDistanceParallelogramEdges {
    NiSegment m_akEdge[4];

    explicit SqrDistanceParallelogramEdges(const NiParallelogram& g)
        : m_akEdge{{g.m_kOrigin, g.m_kEdge0},
                   {g.m_kOrigin, g.m_kEdge1},
                   {g.m_kOrigin + g.m_kEdge0, g.m_kEdge1},
                   {g.m_kOrigin + g.m_kEdge1, g.m_kEdge0}} {}

    static void Parameters(int i, float r, float& u, float& v) {
        const float params[4][2] = {{r, 0.0f}, {0.0f, r}, {1.0f, r}, {r, 1.0f}};
        u = params[i][0];
        v = params[i][1];
    }
};

// Where the segment crosses the plane spanned by two edges from an origin: its own
// parameter and the plane parameters of the crossing. False when the segment runs
// parallel to the plane, or the crossing lies beyond the segment's ends.
bool SqrDistanceCrossing(const NiSegment& segment, const NiPoint3& origin, const NiPoint3& edge0,
                         const NiPoint3& edge1, float& lambda, float& p, float& q) {
    const NiPoint3 normal = edge0.Cross(edge1);
    if (SqrDistanceIsParallel(segment.m_kDirection, normal)) {
        return false;
    }
    lambda = (origin - segment.m_kOrigin).Dot(normal) / segment.m_kDirection.Dot(normal);
    return lambda >= 0.0f && lambda <= 1.0f &&
           SqrDistancePlaneParameters(GetSegmentPoint(segment, lambda), origin, edge0, edge1, p, q);
}

} // namespace

float SqrDistPointSegment(const NiPoint3& point, const NiSegment& segment, float& s) {
    const NiPoint3& direction = segment.m_kDirection;
    s = SqrDistanceClampRatio((point - segment.m_kOrigin).Dot(direction), direction.SqrLength());
    return (point - GetSegmentPoint(segment, s)).SqrLength();
}

float SqrDistSegmentSegment(const NiSegment& segment0, const NiSegment& segment1, float& s0,
                            float& s1) {
    const NiPoint3& e0 = segment0.m_kDirection;
    const NiPoint3& e1 = segment1.m_kDirection;
    const NiPoint3 diff = segment0.m_kOrigin - segment1.m_kOrigin;
    const float a = e0.Dot(e0);
    const float b = e0.Dot(e1);
    const float c = e1.Dot(e1);
    const float d = e0.Dot(diff);
    const float e = e1.Dot(diff);
    auto measure = [&](float p0, float p1) {
        return (GetSegmentPoint(segment0, p0) - GetSegmentPoint(segment1, p1)).SqrLength();
    };

    const float det = a * c - b * b;
    if (det > kSqrDistanceGramEpsilon * a * c && det > 0.0f) {
        const float p0 = (b * e - c * d) / det;
        const float p1 = (a * e - b * d) / det;
        if (p0 >= 0.0f && p0 <= 1.0f && p1 >= 0.0f && p1 <= 1.0f) {
            s0 = p0;
            s1 = p1;
            return measure(p0, p1);
        }
    }
    // The four edges of the parameter square; s1 = 0 first, so parallel segments keep
    // the second parameter at 0 where that is a closest pair.
    const float candidates[4][2] = {
        {SqrDistanceClampRatio(-d, a), 0.0f},
        {SqrDistanceClampRatio(b - d, a), 1.0f},
        {0.0f, SqrDistanceClampRatio(e, c)},
        {1.0f, SqrDistanceClampRatio(e + b, c)},
    };
    SqrDistanceBest best;
    for (const auto& candidate : candidates) {
        if (best.Offer(measure(candidate[0], candidate[1]))) {
            s0 = candidate[0];
            s1 = candidate[1];
        }
    }
    return best.m_fSqrDist;
}

float SqrDistPointTriangle(const NiPoint3& point, const NiTrigon& triangle, float& s, float& t) {
    float ps = 0.0f;
    float pt = 0.0f;
    if (SqrDistancePlaneParameters(point, triangle.m_kOrigin, triangle.m_kEdge0, triangle.m_kEdge1,
                                   ps, pt) &&
        ps >= 0.0f && pt >= 0.0f && ps + pt <= 1.0f) {
        s = ps;
        t = pt;
        return (point - triangle.GetPoint(s, t)).SqrLength();
    }
    const SqrDistanceTriangleEdges edges(triangle);
    SqrDistanceBest best;
    for (int i = 0; i < 3; ++i) {
        float r = 0.0f;
        if (best.Offer(SqrDistPointSegment(point, edges.m_akEdge[i], r))) {
            SqrDistanceTriangleEdges::Parameters(i, r, s, t);
        }
    }
    return best.m_fSqrDist;
}

float SqrDistSegmentTriangle(const NiSegment& segment, const NiTrigon& triangle, float& sSegment,
                             float& s, float& t) {
    float lambda = 0.0f;
    float ps = 0.0f;
    float pt = 0.0f;
    if (SqrDistanceCrossing(segment, triangle.m_kOrigin, triangle.m_kEdge0, triangle.m_kEdge1,
                            lambda, ps, pt) &&
        ps >= 0.0f && pt >= 0.0f && ps + pt <= 1.0f) {
        sSegment = lambda;
        s = ps;
        t = pt;
        return (GetSegmentPoint(segment, lambda) - triangle.GetPoint(ps, pt)).SqrLength();
    }
    // Apart: a closest pair has the segment against an edge, or an end against the face.
    const SqrDistanceTriangleEdges edges(triangle);
    SqrDistanceBest best;
    for (int i = 0; i < 3; ++i) {
        float q = 0.0f;
        float r = 0.0f;
        if (best.Offer(SqrDistSegmentSegment(segment, edges.m_akEdge[i], q, r))) {
            sSegment = q;
            SqrDistanceTriangleEdges::Parameters(i, r, s, t);
        }
    }
    for (float end : {0.0f, 1.0f}) {
        if (best.Offer(SqrDistPointTriangle(GetSegmentPoint(segment, end), triangle, ps, pt))) {
            sSegment = end;
            s = ps;
            t = pt;
        }
    }
    return best.m_fSqrDist;
}

float SqrDistPointParallelogram(const NiPoint3& point, const NiParallelogram& parallelogram,
                                float& u, float& v) {
    float pu = 0.0f;
    float pv = 0.0f;
    if (SqrDistancePlaneParameters(point, parallelogram.m_kOrigin, parallelogram.m_kEdge0,
                                   parallelogram.m_kEdge1, pu, pv) &&
        pu >= 0.0f && pu <= 1.0f && pv >= 0.0f && pv <= 1.0f) {
        u = pu;
        v = pv;
        return (point - parallelogram.GetPoint(u, v)).SqrLength();
    }
    const SqrDistanceParallelogramEdges edges(parallelogram);
    SqrDistanceBest best;
    for (int i = 0; i < 4; ++i) {
        float r = 0.0f;
        if (best.Offer(SqrDistPointSegment(point, edges.m_akEdge[i], r))) {
            SqrDistanceParallelogramEdges::Parameters(i, r, u, v);
        }
    }
    return best.m_fSqrDist;
}

float SqrDistSegmentParallelogram(const NiSegment& segment, const NiParallelogram& parallelogram,
                                  float& sSegment, float& u, float& v) {
    const NiParallelogram& g = parallelogram;
    float lambda = 0.0f;
    float pu = 0.0f;
    float pv = 0.0f;
    if (SqrDistanceCrossing(segment, g.m_kOrigin, g.m_kEdge0, g.m_kEdge1, lambda, pu, pv) &&
        pu >= 0.0f && pu <= 1.0f && pv >= 0.0f && pv <= 1.0f) {
        sSegment = lambda;
        u = pu;
        v = pv;
        return (GetSegmentPoint(segment, lambda) - g.GetPoint(pu, pv)).SqrLength();
    }
    const SqrDistanceParallelogramEdges edges(g);
    SqrDistanceBest best;
    for (int i = 0; i < 4; ++i) {
        float q = 0.0f;
        float r = 0.0f;
        if (best.Offer(SqrDistSegmentSegment(segment, edges.m_akEdge[i], q, r))) {
            sSegment = q;
            SqrDistanceParallelogramEdges::Parameters(i, r, u, v);
        }
    }
    for (float end : {0.0f, 1.0f}) {
        if (best.Offer(SqrDistPointParallelogram(GetSegmentPoint(segment, end), g, pu, pv))) {
            sSegment = end;
            u = pu;
            v = pv;
        }
    }
    return best.m_fSqrDist;
}

float SqrDistTriangleParallelogram(const NiTrigon& triangle, const NiParallelogram& parallelogram,
                                   float& s, float& t, float& u, float& v) {
    SqrDistanceBest best;
    // The triangle's edges against the parallelogram, then the parallelogram's edges
    // against the triangle.
    const SqrDistanceTriangleEdges triangleEdges(triangle);
    for (int i = 0; i < 3; ++i) {
        float r = 0.0f;
        float pu = 0.0f;
        float pv = 0.0f;
        if (best.Offer(
                SqrDistSegmentParallelogram(triangleEdges.m_akEdge[i], parallelogram, r, pu, pv))) {
            SqrDistanceTriangleEdges::Parameters(i, r, s, t);
            u = pu;
            v = pv;
        }
    }
    const SqrDistanceParallelogramEdges edges(parallelogram);
    for (int i = 0; i < 4; ++i) {
        float r = 0.0f;
        float ps = 0.0f;
        float pt = 0.0f;
        if (best.Offer(SqrDistSegmentTriangle(edges.m_akEdge[i], triangle, r, ps, pt))) {
            s = ps;
            t = pt;
            SqrDistanceParallelogramEdges::Parameters(i, r, u, v);
        }
    }
    return best.m_fSqrDist;
}

float SqrDistPointBox(const NiPoint3& point, const NiBoxBV& box, float& c0, float& c1, float& c2) {
    const NiPoint3 offset = point - box.GetCenter();
    float* coordinates[3] = {&c0, &c1, &c2};
    float sqrDist = 0.0f;
    for (unsigned int k = 0; k < 3; ++k) {
        const float d = box.GetAxis(k).Dot(offset);
        const float clamped = SqrDistanceClampToExtent(d, box.GetExtent(k));
        sqrDist += (d - clamped) * (d - clamped);
        *coordinates[k] = clamped;
    }
    return sqrDist;
}

float SqrDistSegmentBox(const NiSegment& segment, const NiBoxBV& box, float& sSegment, float& c0,
                        float& c1, float& c2) {
    // In box coordinates the squared distance of the point at s is the sum, over the
    // axes, of the squared excess of o_k + s d_k beyond its extent: a convex piecewise
    // quadratic whose pieces end where a coordinate crosses a face. Each piece is
    // minimised exactly.
    float origin[3];
    float direction[3];
    float extent[3];
    float breaks[8];
    int breakCount = 0;
    breaks[breakCount++] = 0.0f;
    breaks[breakCount++] = 1.0f;
    const NiPoint3 offset = segment.m_kOrigin - box.GetCenter();
    for (unsigned int k = 0; k < 3; ++k) {
        origin[k] = box.GetAxis(k).Dot(offset);
        direction[k] = box.GetAxis(k).Dot(segment.m_kDirection);
        extent[k] = box.GetExtent(k);
        if (direction[k] != 0.0f) {
            for (float face : {extent[k], -extent[k]}) {
                const float s = (face - origin[k]) / direction[k];
                if (s > 0.0f && s < 1.0f) {
                    breaks[breakCount++] = s;
                }
            }
        }
    }
    // At most eight values: an insertion sort.
    for (int i = 1; i < breakCount; ++i) {
        const float value = breaks[i];
        int j = i;
        for (; j > 0 && breaks[j - 1] > value; --j) {
            breaks[j] = breaks[j - 1];
        }
        breaks[j] = value;
    }

    auto evaluate = [&](float s, float(&clamped)[3]) {
        float sum = 0.0f;
        for (unsigned int k = 0; k < 3; ++k) {
            const float x = origin[k] + s * direction[k];
            clamped[k] = SqrDistanceClampToExtent(x, extent[k]);
            sum += (x - clamped[k]) * (x - clamped[k]);
        }
        return sum;
    };

    SqrDistanceBest best;
    float bestCoordinates[3] = {};
    for (int i = 0; i + 1 < breakCount; ++i) {
        const float low = breaks[i];
        const float high = breaks[i + 1];
        const float middle = 0.5f * (low + high);
        // On this piece every coordinate stays above, below or within its extent.
        float a = 0.0f;
        float b = 0.0f;
        for (unsigned int k = 0; k < 3; ++k) {
            const float x = origin[k] + middle * direction[k];
            const float face = SqrDistanceClampToExtent(x, extent[k]);
            if (face == x) {
                continue;
            }
            a += direction[k] * direction[k];
            b += direction[k] * (origin[k] - face);
        }
        const float s = a > 0.0f ? std::clamp(-b / a, low, high) : low;
        float clamped[3];
        if (best.Offer(evaluate(s, clamped))) {
            sSegment = s;
            std::copy(clamped, clamped + 3, bestCoordinates);
        }
        if (best.m_fSqrDist == 0.0f) {
            break; // the segment meets the box here
        }
    }
    c0 = bestCoordinates[0];
    c1 = bestCoordinates[1];
    c2 = bestCoordinates[2];
    return best.m_fSqrDist;
}
