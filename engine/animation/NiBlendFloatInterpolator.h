#pragma once
// Blends float interpolators: the weighted mean of the slots that give a value, the
// weights of failing slots taken out of the divisor. Keeps the last value (-FLT_MAX when
// none), which is also what a file stores.

#include "engine/animation/NiBlendValueInterpolator.h"

class NiBlendFloatInterpolator : public NiBlendValueInterpolator<float, NiBlendFloatInterpolator> {
    NiDeclareRTTI;

public:
    NiBlendFloatInterpolator() = default;
    NiBlendFloatInterpolator(bool managerControlled, float weightThreshold, unsigned char arraySize)
        : NiBlendValueInterpolator(managerControlled, weightThreshold, arraySize) {}
    static NiObject* CreateObject() { return new NiBlendFloatInterpolator; }

    bool UpdateFloat(float time, NiObjectNET* target, float& value) override;
    bool IsFloatValueSupported() const override { return true; }
    bool InterpolatorIsCorrectType(NiInterpolator* interpolator) const override {
        return interpolator && interpolator->IsFloatValueSupported();
    }
};

NiSmartPointer(NiBlendFloatInterpolator);
