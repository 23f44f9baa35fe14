#pragma once
// A sphere centred on a scene object (the collider object; without one, the system's
// origin). Particles outside bounce off it when they enter; particles inside bounce back
// when they reach its surface. Particles within 0.001 of the surface are not tested.

#include "engine/core/NiTransform.h"
#include "engine/particles/NiPSysCollider.h"

#include <cfloat>

class NiPSysSphericalCollider : public NiPSysCollider {
    NiDeclareRTTI;

public:
    NiPSysSphericalCollider() = default;
    static NiObject* CreateObject();

    NiAVObject* GetColliderObject() const { return m_pkColliderObject; }
    void SetColliderObject(NiAVObject* object) { m_pkColliderObject = object; }
    float GetRadius() const { return m_fRadius; }
    void SetRadius(float radius) { m_fRadius = radius; }
    const NiPoint3& GetCenter() const { return m_kCenter; }
    float GetScaledRadius() const { return m_fScaledRadius; }

    NiPSysCollider* FindCollision(float start, float& best, NiPSysData* data,
                                  std::uint16_t slot) override;
    void ResolveCollision(float time, NiPSysData* data, std::uint16_t slot) override;
    void UpdateColliderTransforms() override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    void AfterResolveLinks(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
    void FinishClone(NiCloneContext& context) override;

private:
    NiAVObject* m_pkColliderObject = nullptr;
    float m_fRadius = 1.0f;
    float m_fScaledRadius = 1.0f;
    float m_fScaledRadiusSqr = 1.0f;
    NiPoint3 m_kCenter;
    // A scale no transform has: the first refresh always computes.
    NiTransform m_kLastObjectTransform{NiMatrix3::IDENTITY, NiPoint3::ZERO, -FLT_MAX};
    NiTransform m_kLastSystemTransform{NiMatrix3::IDENTITY, NiPoint3::ZERO, -FLT_MAX};
};

NiSmartPointer(NiPSysSphericalCollider);
