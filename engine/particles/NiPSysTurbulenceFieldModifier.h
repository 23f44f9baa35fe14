#pragma once
// Kicks particles in random directions a given number of times a second (at most once an
// update), weaker with distance by the attenuation. A kick changes the velocity by the
// same amount however long the step was.

#include "engine/particles/NiPSysFieldModifier.h"

#include <cfloat>

class NiPSysTurbulenceFieldModifier : public NiPSysFieldModifier {
    NiDeclareRTTI;

public:
    NiPSysTurbulenceFieldModifier() = default;
    static NiObject* CreateObject();

    float GetFrequency() const { return m_fFrequency; }
    // Stores the frequency and the period between kicks (10000 s below 0.0001 Hz).
    void SetFrequency(float frequency);
    float GetPeriod() const { return m_fPeriod; }
    float GetLastKickTime() const { return m_fLastKickTime; }

    void Update(float time, NiPSysData* data) override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    float m_fFrequency = 0.0f;
    float m_fPeriod = 10000.0f;
    float m_fLastKickTime = -FLT_MAX;
};

NiSmartPointer(NiPSysTurbulenceFieldModifier);
