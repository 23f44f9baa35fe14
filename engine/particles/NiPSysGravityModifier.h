/*
 * Declares a modifier whose settings are plain values plus one uncounted pointer to a scene
 * object. The setters store what they get without checks, and Update reads the settings on each
 * call, so a change counts from the next update. Loading and cloning set the pointer in stages, so
 * it is final only after AfterResolveLinks or FinishClone.
 */
#pragma once
// Gravity towards a scene object (spherical) or along an axis of it (planar), with decay
// over distance and random turbulence. The strength is what NiPSysGravityStrengthCtlr
// animates. Without a gravity object the modifier does nothing.

#include "engine/core/NiPoint3.h"
#include "engine/particles/NiPSysModifier.h"

#include <cstdint>

class NiPSysGravityModifier : public NiPSysModifier {
    NiDeclareRTTI;

public:
    // These numbers are stored in files, so renumbering them would change the meaning of existing
    // data.
    enum ForceType : std::uint32_t { FORCE_PLANAR = 0, FORCE_SPHERICAL = 1 };

    NiPSysGravityModifier() = default;
    static NiObject* CreateObject();

    NiAVObject* GetGravityObject() const { return m_pkGravityObject; }
    // Takes no reference, so the object has to stay alive while it is set here.
    void SetGravityObject(NiAVObject* object) { m_pkGravityObject = object; }
    const NiPoint3& GetGravityAxis() const { return m_kGravityAxis; }
    // The length of the axis has no effect on the pull, since Update normalizes it after rotation.
    void SetGravityAxis(const NiPoint3& axis) { m_kGravityAxis = axis; }
    float GetDecay() const { return m_fDecay; }
    void SetDecay(float decay) { m_fDecay = decay; }
    float GetStrength() const { return m_fStrength; }
    void SetStrength(float strength) { m_fStrength = strength; }
    std::uint32_t GetForceType() const { return m_eForceType; }
    void SetForceType(std::uint32_t type) { m_eForceType = type; }
    float GetTurbulence() const { return m_fTurbulence; }
    void SetTurbulence(float turbulence) { m_fTurbulence = turbulence; }
    float GetTurbulenceScale() const { return m_fTurbulenceScale; }
    void SetTurbulenceScale(float scale) { m_fTurbulenceScale = scale; }

    void Update(float time, NiPSysData* data) override;
    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    void AfterResolveLinks(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
    void FinishClone(NiCloneContext& context) override;

private:
    NiAVObject* m_pkGravityObject = nullptr;
    NiPoint3 m_kGravityAxis{1.0f, 0.0f, 0.0f};
    float m_fDecay = 0.0f;
    float m_fStrength = 1.0f;
    // Held as a raw number so that ReadUInt32 can fill it and an unknown value is saved again
    // unchanged.
    std::uint32_t m_eForceType = FORCE_PLANAR;
    float m_fTurbulence = 0.0f;
    float m_fTurbulenceScale = 1.0f;
};

NiSmartPointer(NiPSysGravityModifier);
