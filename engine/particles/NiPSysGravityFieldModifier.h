#pragma once
// Accelerates particles along a direction of the field object, weaker with distance by
// the attenuation when one is set.

#include "engine/core/NiPoint3.h"
#include "engine/particles/NiPSysFieldModifier.h"

class NiPSysGravityFieldModifier : public NiPSysFieldModifier {
    NiDeclareRTTI;

public:
    NiPSysGravityFieldModifier() = default;
    static NiObject* CreateObject();

    const NiPoint3& GetDirection() const { return m_kDirection; }
    const NiPoint3& GetUnitDirection() const { return m_kUnitDirection; }
    // Stores the direction and its unit form.
    void SetDirection(const NiPoint3& direction);

    void Update(float time, NiPSysData* data) override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    NiPoint3 m_kDirection{0.0f, -1.0f, 0.0f};
    NiPoint3 m_kUnitDirection{0.0f, -1.0f, 0.0f};
};

NiSmartPointer(NiPSysGravityFieldModifier);
