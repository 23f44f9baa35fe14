#pragma once
// A wind: particles slower than the wind along its direction are carried towards its
// velocity. The friction, the inherited share of the field object's motion and the
// spread are what the air-field controllers animate (each held to 0..1). The wind can
// turn with the field object, add a share of the object's own motion, and spread into a
// cone blowing out from the object. The friction may carry a particle past the wind's
// speed in one long step: nothing clamps it.

#include "engine/core/NiPoint3.h"
#include "engine/particles/NiPSysFieldModifier.h"

#include <cfloat>

class NiPSysAirFieldModifier : public NiPSysFieldModifier {
    NiDeclareRTTI;

public:
    NiPSysAirFieldModifier() = default;
    static NiObject* CreateObject();

    const NiPoint3& GetDirection() const { return m_kDirection; }
    const NiPoint3& GetUnitDirection() const { return m_kUnitDirection; }
    // Stores the direction and its unit form ((1, 0, 0) for a null direction).
    void SetDirection(const NiPoint3& direction);
    float GetAirFriction() const { return m_fAirFriction; }
    void SetAirFriction(float friction) { m_fAirFriction = friction; }
    float GetInheritVelocity() const { return m_fInheritVelocity; }
    void SetInheritVelocity(float share) { m_fInheritVelocity = share; }
    bool GetInheritRotation() const { return m_bInheritRotation; }
    void SetInheritRotation(bool inherit) { m_bInheritRotation = inherit; }
    bool GetComponentOnly() const { return m_bComponentOnly; }
    void SetComponentOnly(bool componentOnly) { m_bComponentOnly = componentOnly; }
    bool GetEnableSpread() const { return m_bEnableSpread; }
    void SetEnableSpread(bool enable) { m_bEnableSpread = enable; }
    float GetSpread() const { return m_fSpread; }
    void SetSpread(float spread) { m_fSpread = spread; }

    void Update(float time, NiPSysData* data) override;
    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    NiPoint3 m_kLastFieldPosition{FLT_MAX, FLT_MAX, FLT_MAX};
    float m_fLastFieldTime = FLT_MAX;
    NiPoint3 m_kDirection{-1.0f, 0.0f, 0.0f};
    NiPoint3 m_kUnitDirection{-1.0f, 0.0f, 0.0f};
    float m_fAirFriction = 0.0f;
    float m_fInheritVelocity = 0.0f;
    bool m_bInheritRotation = false;
    bool m_bComponentOnly = false;
    bool m_bEnableSpread = false;
    float m_fSpread = 0.0f;
};

NiSmartPointer(NiPSysAirFieldModifier);
