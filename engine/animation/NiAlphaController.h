#pragma once
// Animates the alpha of its target material from a float interpolator: a fading or
// pulsing picture (the loading screen's blinking bar, effect pieces that fade out).

#include "engine/animation/NiSingleInterpController.h"

class NiAlphaController : public NiFloatInterpController {
    NiDeclareRTTI;

public:
    NiAlphaController() = default;
    static NiObject* CreateObject() { return new NiAlphaController; }

    // Through the update gate, the interpolator's value becomes the material's alpha (not
    // clamped; the material's revision grows). Nothing without a material target.
    void Update(float time) override;
    bool InterpTargetIsCorrectType(NiObjectNET* target) const override;
    void GetTargetFloatValue(float& value) const override;

    NiObject* MakeClone(NiCloneContext& context) override;
    // Older files follow with the link of float data, made an interpolator when linking.
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
};

NiSmartPointer(NiAlphaController);
