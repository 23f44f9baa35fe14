#pragma once
// Half-space volume: the solid side n·p >= c of a plane with unit normal n and constant
// c, plus a reference point on the plane (used only to draw it). Its outward normal,
// the one contacts report for it, is -n.
// Default: normal (0, 1, 0), constant 0, point (0, 0, 0).
// File fields: normal (3 × float32), constant (float32), point (3 × float32).

#include "engine/collision/NiBoundingVolume.h"
#include "engine/core/NiPlane.h"
#include "engine/core/NiPoint3.h"

class NiHalfSpaceBV : public NiBoundingVolume {
public:
    NiHalfSpaceBV() = default;
    // Through `point` with the direction of `normal`: n = m / |m|, c = (p·m) / |m|.
    NiHalfSpaceBV(const NiPoint3& point, const NiPoint3& normal);
    NiHalfSpaceBV(const NiHalfSpaceBV&) = default;
    NiHalfSpaceBV& operator=(const NiHalfSpaceBV&) = default;

    const NiPlane& GetPlane() const { return m_kPlane; }
    void SetPlane(const NiPlane& plane) { m_kPlane = plane; }
    const NiPoint3& GetCenter() const { return m_kCenter; }
    void SetCenter(const NiPoint3& point) { m_kCenter = point; }

    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) const override;
    int Type() const override { return HALFSPACE_BV; }
    // normal' = R n, constant' = normal'·t + s c. The reference point stays as it was.
    void UpdateWorldData(const NiBoundingVolume& model, const NiTransform& world) override;
    std::unique_ptr<NiBoundingVolume> CreateEmpty() const override;
    // Takes the reference point too and renormalises the plane.
    std::unique_ptr<NiBoundingVolume> Clone() const override;
    // Takes only the plane, renormalised; the reference point stays.
    void Copy(const NiBoundingVolume& other) override;
    // Compares the planes, not the reference points.
    bool IsEqual(const NiBoundingVolume& other) const override;
    void AddDebugStrings(const char* name, NiDebugStringArray& strings) const override;

private:
    NiPlane m_kPlane{NiPoint3::UNIT_Y, 0.0f};
    NiPoint3 m_kCenter;
};
