#pragma once
// Swirls particles around an axis through the field object: each is pushed across the
// axis, at right angles to the line from the axis to it, weaker with distance by the
// attenuation.

#include "engine/core/NiPoint3.h"
#include "engine/particles/NiPSysFieldModifier.h"

class NiPSysVortexFieldModifier : public NiPSysFieldModifier {
    NiDeclareRTTI;

public:
    NiPSysVortexFieldModifier() = default;
    static NiObject* CreateObject();

    const NiPoint3& GetDirection() const { return m_kDirection; }
    void SetDirection(const NiPoint3& direction) { m_kDirection = direction; }

    void Update(float time, NiPSysData* data) override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    NiPoint3 m_kDirection;
};

NiSmartPointer(NiPSysVortexFieldModifier);
