#pragma once
// Moves every live particle by its velocity over its elapsed time and stamps its update
// time: what makes particles move at all. It runs after the modifiers that change
// velocities and after the collider manager.

#include "engine/particles/NiPSysModifier.h"

class NiPSysPositionModifier : public NiPSysModifier {
    NiDeclareRTTI;

public:
    NiPSysPositionModifier() = default;
    static NiObject* CreateObject();

    void Update(float time, NiPSysData* data) override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
};

NiSmartPointer(NiPSysPositionModifier);
