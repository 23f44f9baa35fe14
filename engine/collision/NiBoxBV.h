#pragma once
// Oriented box volume: centre, three mutually perpendicular unit axes and the
// half-lengths along them. A point inside has box coordinates (c0, c1, c2),
// ck = axis k · (point - centre), with |ck| <= extent k.
// Default: centre (0, 0, 0), axes x, y, z, extents (1, 1, 1).
// File fields: centre, axis 0, axis 1, axis 2, extents (3 × float32 each).

#include "engine/collision/NiBoundingVolume.h"
#include "engine/core/NiPoint3.h"

class NiBoxBV : public NiBoundingVolume {
public:
    NiBoxBV() = default;
    NiBoxBV(const NiPoint3& center, const NiPoint3& axis0, const NiPoint3& axis1,
            const NiPoint3& axis2, const NiPoint3& extents)
        : m_kCenter(center), m_akAxis{axis0, axis1, axis2}, m_afExtent{extents.x, extents.y,
                                                                       extents.z} {}
    NiBoxBV(const NiBoxBV&) = default;
    NiBoxBV& operator=(const NiBoxBV&) = default;

    const NiPoint3& GetCenter() const { return m_kCenter; }
    void SetCenter(const NiPoint3& center) { m_kCenter = center; }
    const NiPoint3& GetAxis(unsigned int i) const { return m_akAxis[i]; }
    void SetAxis(unsigned int i, const NiPoint3& axis) { m_akAxis[i] = axis; }
    float GetExtent(unsigned int i) const { return m_afExtent[i]; }
    void SetExtent(unsigned int i, float extent) { m_afExtent[i] = extent; }

    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) const override;
    int Type() const override { return BOX_BV; }
    // centre as a point; each axis' = R axis (not renormalised); extent' = s extent.
    void UpdateWorldData(const NiBoundingVolume& model, const NiTransform& world) override;
    std::unique_ptr<NiBoundingVolume> CreateEmpty() const override;
    std::unique_ptr<NiBoundingVolume> Clone() const override;
    void Copy(const NiBoundingVolume& other) override;
    bool IsEqual(const NiBoundingVolume& other) const override;
    void AddDebugStrings(const char* name, NiDebugStringArray& strings) const override;

private:
    NiPoint3 m_kCenter;
    NiPoint3 m_akAxis[3] = {NiPoint3::UNIT_X, NiPoint3::UNIT_Y, NiPoint3::UNIT_Z};
    float m_afExtent[3] = {1.0f, 1.0f, 1.0f};
};
