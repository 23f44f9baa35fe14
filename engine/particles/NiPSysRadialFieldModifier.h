#pragma once
// Pushes particles along the line from the field object (a negative magnitude pulls them
// in); unattenuated, the push grows with the distance.

#include "engine/particles/NiPSysFieldModifier.h"

class NiPSysRadialFieldModifier : public NiPSysFieldModifier {
    NiDeclareRTTI;

public:
    NiPSysRadialFieldModifier() = default;
    static NiObject* CreateObject();

    float GetRadialType() const { return m_fRadialType; }
    void SetRadialType(float weight) { m_fRadialType = weight; }

    void Update(float time, NiPSysData* data) override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    float m_fRadialType = 0.0f;
};

NiSmartPointer(NiPSysRadialFieldModifier);
