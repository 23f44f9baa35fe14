#pragma once
// Shows and hides its target object from a bool interpolator (true shows it).

#include "engine/animation/NiSingleInterpController.h"

class NiVisController : public NiBoolInterpController {
    NiDeclareRTTI;

public:
    NiVisController() = default;
    static NiObject* CreateObject() { return new NiVisController; }

    // Through the update gate: true clears the object's app-culled flag, false sets it.
    void Update(float time) override;
    bool InterpTargetIsCorrectType(NiObjectNET* target) const override;
    // Whether the object is shown.
    void GetTargetBoolValue(bool& value) const override;

    NiObject* MakeClone(NiCloneContext& context) override;
    // Older files follow with the link of bool data, made an interpolator when linking.
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
};

NiSmartPointer(NiVisController);
