/*
 * Holds the settings from which a new particle's spin is drawn, and overrides the two hooks that
 * use them: one fills a new slot, the other turns the live particles. Each particle keeps its own
 * angle and speed in the system's data, so a setter affects the particles prepared afterwards and
 * not those already turning. The setters store values as given, without range checks.
 */
#pragma once
// Gives new particles their spin (speed, angle and axis, each with a variation) and turns
// them every update. The four start values are what the initial-rotation controllers
// animate. Data without rotation angles (or axes) skips the matching step.

#include "engine/core/NiPoint3.h"
#include "engine/particles/NiPSysModifier.h"

class NiPSysRotationModifier : public NiPSysModifier {
    NiDeclareRTTI;

public:
    NiPSysRotationModifier() = default;
    static NiObject* CreateObject();

    float GetInitialRotSpeed() const { return m_fInitialRotSpeed; }
    void SetInitialRotSpeed(float speed) { m_fInitialRotSpeed = speed; }
    float GetInitialRotSpeedVar() const { return m_fInitialRotSpeedVar; }
    void SetInitialRotSpeedVar(float variation) { m_fInitialRotSpeedVar = variation; }
    float GetInitialRotAngle() const { return m_fInitialRotAngle; }
    void SetInitialRotAngle(float angle) { m_fInitialRotAngle = angle; }
    float GetInitialRotAngleVar() const { return m_fInitialRotAngleVar; }
    void SetInitialRotAngleVar(float variation) { m_fInitialRotAngleVar = variation; }
    const NiPoint3& GetInitialAxis() const { return m_kInitialAxis; }
    void SetInitialAxis(const NiPoint3& axis) { m_kInitialAxis = axis; }
    bool GetRandomInitialAxis() const { return m_bRandomInitialAxis; }
    void SetRandomInitialAxis(bool random) { m_bRandomInitialAxis = random; }
    bool GetRandomRotSpeedSign() const { return m_bRandomRotSpeedSign; }
    void SetRandomRotSpeedSign(bool random) { m_bRandomRotSpeedSign = random; }

    void Update(float time, NiPSysData* data) override;
    void PrepareNewParticle(NiPSysData* data, std::uint16_t slot) override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    void AfterResolveLinks(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    // In radians per unit of update time.
    float m_fInitialRotSpeed = 0.0f;
    float m_fInitialRotSpeedVar = 0.0f;
    // In radians, like the angles that Update wraps at two pi.
    float m_fInitialRotAngle = 0.0f;
    float m_fInitialRotAngleVar = 0.0f;
    // Used as it stands, without normalising, and only while the random axis is switched off.
    NiPoint3 m_kInitialAxis{1.0f, 0.0f, 0.0f};
    // On by default, so an axis set by a caller has no effect until this is cleared.
    bool m_bRandomInitialAxis = true;
    // When set, about half of the new particles turn the other way at the same rate.
    bool m_bRandomRotSpeedSign = false;
};

NiSmartPointer(NiPSysRotationModifier);
