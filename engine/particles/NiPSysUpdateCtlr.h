#pragma once
// The two time controllers that tie a particle system to the animation clock.
// NiPSysUpdateCtlr turns the scene-graph update into the system's UpdateSystem, after
// every other controller of the system has run (it keeps itself last in the chain).
// NiPSysResetOnLoopCtlr asks the system to reset whenever its own looping time wraps.

#include "engine/core/NiTimeController.h"

class NiPSysUpdateCtlr : public NiTimeController {
    NiDeclareRTTI;

public:
    // Key times 0 and 0: the controller never widens the time range of a sequence.
    NiPSysUpdateCtlr();
    static NiObject* CreateObject();

    // The system's update with the scaled time, unlooped and unclamped.
    void Update(float time) override;
    // Joins the target's chain, then moves itself to its end.
    void SetTarget(NiObjectNET* target) override;
    bool TargetIsRequiredType() const override;

    NiObject* MakeClone(NiCloneContext& context) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
};

NiSmartPointer(NiPSysUpdateCtlr);

class NiPSysResetOnLoopCtlr : public NiTimeController {
    NiDeclareRTTI;

public:
    NiPSysResetOnLoopCtlr() = default;
    static NiObject* CreateObject();

    // Loops its time over the key range; a scaled time below the last one asks the target
    // system for a reset at its next update. The first update never resets.
    void Update(float time) override;
    bool TargetIsRequiredType() const override;

    NiObject* MakeClone(NiCloneContext& context) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    float m_fLastLoopTime = UNSET_HIGH;
};

NiSmartPointer(NiPSysResetOnLoopCtlr);
