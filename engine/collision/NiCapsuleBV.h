#pragma once
// Capsule volume: the points within the radius of a segment. Kept as centre, unit axis,
// extent (half the total length, caps included) and radius; the segment is derived:
// origin = centre - axis (extent - radius), direction = 2 axis (extent - radius).
// Default: centre (0, 0, 0), axis x, extent 1, radius 1 (a zero-length segment, so a
// unit sphere). File fields: centre, axis (3 × float32 each), extent, radius (float32).

#include "engine/collision/NiBoundingVolume.h"
#include "engine/collision/NiSqrDistance.h"
#include "engine/core/NiPoint3.h"

class NiCapsuleBV : public NiBoundingVolume {
public:
    NiCapsuleBV() = default;
    NiCapsuleBV(const NiPoint3& center, const NiPoint3& axis, float extent, float radius);
    NiCapsuleBV(const NiCapsuleBV&) = default;
    NiCapsuleBV& operator=(const NiCapsuleBV&) = default;

    const NiPoint3& GetCenter() const { return m_kCenter; }
    const NiPoint3& GetAxis() const { return m_kAxis; }
    float GetExtent() const { return m_fExtent; }
    float GetRadius() const { return m_fRadius; }
    const NiSegment& GetSegment() const { return m_kSegment; }
    // Each setter recomputes the segment.
    void SetCenter(const NiPoint3& center);
    void SetAxis(const NiPoint3& axis);
    void SetExtent(float extent);
    void SetRadius(float radius);

    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) const override;
    int Type() const override { return CAPSULE_BV; }
    // centre as a point; axis' = R axis; extent and radius times s.
    void UpdateWorldData(const NiBoundingVolume& model, const NiTransform& world) override;
    std::unique_ptr<NiBoundingVolume> CreateEmpty() const override;
    std::unique_ptr<NiBoundingVolume> Clone() const override;
    void Copy(const NiBoundingVolume& other) override;
    // Compares the segments and radii.
    bool IsEqual(const NiBoundingVolume& other) const override;
    void AddDebugStrings(const char* name, NiDebugStringArray& strings) const override;

private:
    void UpdateSegment();

    NiPoint3 m_kCenter;
    NiPoint3 m_kAxis = NiPoint3::UNIT_X;
    float m_fExtent = 1.0f;
    NiSegment m_kSegment;
    float m_fRadius = 1.0f;
};
