#pragma once
// The older controller that rolls its target about its local z axis by the angle of its
// float keys (radians). The roll is multiplied onto the target's current rotation, so it
// is meant to run after a controller that sets the rotation every frame. Files before
// 10.1.0.104 have it turned into the roll of a look-at interpolator after loading.

#include "engine/animation/NiFloatController.h"

class NiRollController : public NiFloatController {
    NiDeclareRTTI;

public:
    NiRollController() = default;
    explicit NiRollController(NiFloatData* data) { SetFloatData(data); }
    ~NiRollController() override;
    static NiObject* CreateObject() { return new NiRollController; }

    void Update(float time) override;
    bool IsTransformController() const override { return true; }
    bool TargetIsRequiredType() const override;

    NiObject* MakeClone(NiCloneContext& context) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    unsigned int m_uiLastIdx = 0;
};

NiSmartPointer(NiRollController);
