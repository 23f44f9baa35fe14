#pragma once
// Squared distances between the simple shapes of the collision tests, with the
// parameters of a closest pair. Every routine is exact (up to rounding): degenerate
// shapes (zero-length segments, zero-area triangles, flat parallelograms) still give
// their true distance, and the parameters always lie in their ranges.

#include "engine/core/NiPoint3.h"

class NiBoxBV;

// The points origin + s direction, s in [0, 1].
struct NiSegment {
    NiPoint3 m_kOrigin;
    NiPoint3 m_kDirection;

    // Exact comparison of origin and direction.
    bool operator==(const NiSegment& other) const {
        return m_kOrigin == other.m_kOrigin && m_kDirection == other.m_kDirection;
    }
    bool operator!=(const NiSegment& other) const { return !(*this == other); }
};

// The points origin + s edge0 + t edge1 with s, t >= 0 and s + t <= 1.
struct NiTrigon {
    NiPoint3 m_kOrigin;
    NiPoint3 m_kEdge0;
    NiPoint3 m_kEdge1;

    static NiTrigon FromPoints(const NiPoint3& p0, const NiPoint3& p1, const NiPoint3& p2) {
        return {p0, p1 - p0, p2 - p0};
    }
    NiPoint3 GetPoint(float s, float t) const { return m_kOrigin + s * m_kEdge0 + t * m_kEdge1; }
};

// The points origin + u edge0 + v edge1 with u, v in [0, 1].
struct NiParallelogram {
    NiPoint3 m_kOrigin;
    NiPoint3 m_kEdge0;
    NiPoint3 m_kEdge1;

    NiPoint3 GetPoint(float u, float v) const { return m_kOrigin + u * m_kEdge0 + v * m_kEdge1; }
};

// origin + s direction.
inline NiPoint3 GetSegmentPoint(const NiSegment& segment, float s) {
    return segment.m_kOrigin + s * segment.m_kDirection;
}

float SqrDistPointSegment(const NiPoint3& point, const NiSegment& segment, float& s);
// Parallel segments prefer s1 = 0 where that is a closest pair.
float SqrDistSegmentSegment(const NiSegment& segment0, const NiSegment& segment1, float& s0,
                            float& s1);
float SqrDistPointTriangle(const NiPoint3& point, const NiTrigon& triangle, float& s, float& t);
float SqrDistSegmentTriangle(const NiSegment& segment, const NiTrigon& triangle, float& sSegment,
                             float& s, float& t);
float SqrDistPointParallelogram(const NiPoint3& point, const NiParallelogram& parallelogram,
                                float& u, float& v);
float SqrDistSegmentParallelogram(const NiSegment& segment, const NiParallelogram& parallelogram,
                                  float& sSegment, float& u, float& v);
float SqrDistTriangleParallelogram(const NiTrigon& triangle, const NiParallelogram& parallelogram,
                                   float& s, float& t, float& u, float& v);
// c0..c2: the box coordinates of the box's closest point (each within its extent).
float SqrDistPointBox(const NiPoint3& point, const NiBoxBV& box, float& c0, float& c1, float& c2);
float SqrDistSegmentBox(const NiSegment& segment, const NiBoxBV& box, float& sSegment, float& c0,
                        float& c1, float& c2);
