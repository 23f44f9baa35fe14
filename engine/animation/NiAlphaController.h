#pragma once
// Animates the alpha of its target material from a float interpolator: a fading or
// pulsing picture (the loading screen's blinking bar, effect pieces that fade out).

#include "engine/animation/NiSingleInterpController.h"

class NiAlphaController : public NiFloatInterpController {
    NiDeclareRTTI;

public:
    NiAlphaController() = default;

    // Through the update gate, the interpolator's value becomes the material's alpha (not
    // clamped; the material's revision grows). Nothing without a material target.
    void Update(float time) override;
    bool InterpTargetIsCorrectType(NiObjectNET* target) const override;
    void GetTargetFloatValue(float& value) const override;
};

NiSmartPointer(NiAlphaController);
