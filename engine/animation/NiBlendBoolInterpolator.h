#pragma once
// Blends on/off interpolators: the weighted share of the slots saying true, over the
// weights of the slots that gave a value; a share of 0.5 or more is true. Keeps the last
// value as a byte (0, 1, or INVALID_BOOL when none).

#include "engine/animation/NiBlendValueInterpolator.h"

class NiBlendBoolInterpolator
    : public NiBlendValueInterpolator<unsigned char, NiBlendBoolInterpolator> {
    NiDeclareRTTI;

public:
    NiBlendBoolInterpolator() = default;
    NiBlendBoolInterpolator(bool managerControlled, float weightThreshold, unsigned char arraySize)
        : NiBlendValueInterpolator(managerControlled, weightThreshold, arraySize) {}
    static NiObject* CreateObject() { return new NiBlendBoolInterpolator; }

    bool UpdateBool(float time, NiObjectNET* target, bool& value) override;
    bool IsBoolValueSupported() const override { return true; }
    bool InterpolatorIsCorrectType(NiInterpolator* interpolator) const override {
        return interpolator && interpolator->IsBoolValueSupported();
    }
};

NiSmartPointer(NiBlendBoolInterpolator);
