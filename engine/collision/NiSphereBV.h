#pragma once
// Sphere volume: centre and radius. Default: centre (0, 0, 0), radius 1.
// File fields: centre (3 × float32), radius (float32).

#include "engine/collision/NiBoundingVolume.h"
#include "engine/core/NiPoint3.h"

class NiSphereBV : public NiBoundingVolume {
public:
    NiSphereBV() = default;
    NiSphereBV(const NiPoint3& center, float radius) : m_kCenter(center), m_fRadius(radius) {}
    NiSphereBV(const NiSphereBV&) = default;
    NiSphereBV& operator=(const NiSphereBV&) = default;

    const NiPoint3& GetCenter() const { return m_kCenter; }
    void SetCenter(const NiPoint3& center) { m_kCenter = center; }
    float GetRadius() const { return m_fRadius; }
    void SetRadius(float radius) { m_fRadius = radius; }

    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) const override;
    int Type() const override { return SPHERE_BV; }
    // centre' = R (s centre) + t, radius' = s radius.
    void UpdateWorldData(const NiBoundingVolume& model, const NiTransform& world) override;
    std::unique_ptr<NiBoundingVolume> CreateEmpty() const override;
    std::unique_ptr<NiBoundingVolume> Clone() const override;
    void Copy(const NiBoundingVolume& other) override;
    bool IsEqual(const NiBoundingVolume& other) const override;
    // Adds "     center = (x,y,z)" and "     radius = %g", the radius cut to two decimals.
    void AddDebugStrings(const char* name, NiDebugStringArray& strings) const override;

    // Reads the old record of kind 3: centre, two further vectors and three floats, the
    // last of which is the radius; the rest is dropped.
    bool LoadLegacyBinary(NiStream& stream);

private:
    NiPoint3 m_kCenter;
    float m_fRadius = 1.0f;
};
