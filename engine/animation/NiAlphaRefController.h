#pragma once
// Animates the alpha-test reference of its target alpha property from a float
// interpolator: a fading object whose cut-out edges must shrink with its alpha.

#include "engine/animation/NiSingleInterpController.h"

class NiAlphaRefController : public NiFloatInterpController {
    NiDeclareRTTI;

public:
    NiAlphaRefController() = default;

    // Through the update gate, the interpolator's value becomes the property's test
    // reference, truncated to a byte (values outside 0..255 are held at the nearer end).
    // Nothing without an alpha-property target.
    void Update(float time) override;
    bool InterpTargetIsCorrectType(NiObjectNET* target) const override;
    // The reference as it stands.
    void GetTargetFloatValue(float& value) const override;
    NiObject* MakeClone(NiCloneContext& context) override;
};

NiSmartPointer(NiAlphaRefController);
