#pragma once
// Bounding sphere: centre and radius. The default (centre (0, 0, 0), radius 0) is the
// empty bound.

#include "engine/core/NiPoint3.h"

#include <string>

class NiBinaryStream;
class NiTransform;

class NiBound {
public:
    constexpr NiBound() = default;
    constexpr NiBound(const NiPoint3& center, float radius)
        : m_kCenter(center), m_fRadius(radius) {}

    const NiPoint3& GetCenter() const { return m_kCenter; }
    void SetCenter(const NiPoint3& center) { m_kCenter = center; }
    float GetRadius() const { return m_fRadius; }
    void SetRadius(float radius) { m_fRadius = radius; }
    void SetCenterAndRadius(const NiPoint3& center, float radius) {
        m_kCenter = center;
        m_fRadius = radius;
    }

    // For count <= 0 (or no points) the zero bound; otherwise the centre is the middle of
    // the points' axis-aligned extent and the radius the largest distance from it.
    void ComputeFromData(int count, const NiPoint3* points);
    // Grows this sphere to enclose `other`: when one lies inside the other the larger one
    // is kept; otherwise the smallest sphere around both.
    void Merge(const NiBound& other);
    // `bound` under the transform: centre T + s (R c), radius r s.
    void SetTransformed(const NiBound& bound, const NiTransform& transform);

    // Whether two spheres moving with constant velocities touch at some time in [0, time].
    static bool TestIntersect(float time, const NiBound& bound0, const NiPoint3& velocity0,
                              const NiBound& bound1, const NiPoint3& velocity1);
    // As TestIntersect, and where: the first time of contact (0 when they already
    // overlap), the contact point, and on request the unit normals from each centre
    // towards the other at that time (zero when the centres coincide).
    static bool FindIntersect(float time, const NiBound& bound0, const NiPoint3& velocity0,
                              const NiBound& bound1, const NiPoint3& velocity1,
                              float& intersectTime, NiPoint3& intersectPoint, bool calcNormals,
                              NiPoint3& normal0, NiPoint3& normal1);

    // Exact comparison of centre and radius.
    constexpr bool operator==(const NiBound& b) const {
        return m_fRadius == b.m_fRadius && m_kCenter == b.m_kCenter;
    }
    constexpr bool operator!=(const NiBound& b) const { return !(*this == b); }

    // Centre (three float32), then radius (float32).
    bool LoadBinary(NiBinaryStream& stream);
    bool SaveBinary(NiBinaryStream& stream) const;

    NiPoint3 m_kCenter;
    float m_fRadius = 0.0f;
};

// "%s = (%g, %g, %g) , %g": centre and radius.
std::string NiMakeDebugBound(const char* name, const NiBound& bound);
