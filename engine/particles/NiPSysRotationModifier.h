#pragma once
// Gives new particles their spin (speed, angle and axis, each with a variation) and turns
// them every update. The four start values are what the initial-rotation controllers
// animate.
//
// Only the parameters exist so far: the spin itself (the update, the new particle's
// values and the NIF layout) is not built yet, and until it is, the modifier leaves
// particles alone.

#include "engine/core/NiPoint3.h"
#include "engine/particles/NiPSysModifier.h"

class NiPSysRotationModifier : public NiPSysModifier {
    NiDeclareRTTI;

public:
    NiPSysRotationModifier() = default;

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
    NiObject* MakeClone(NiCloneContext& context) override;

private:
    float m_fInitialRotSpeed = 0.0f;
    float m_fInitialRotSpeedVar = 0.0f;
    float m_fInitialRotAngle = 0.0f;
    float m_fInitialRotAngleVar = 0.0f;
    NiPoint3 m_kInitialAxis{1.0f, 0.0f, 0.0f};
    bool m_bRandomInitialAxis = true;
    bool m_bRandomRotSpeedSign = false;
};

NiSmartPointer(NiPSysRotationModifier);
