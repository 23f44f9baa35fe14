#pragma once
// Blends colour interpolators: the weighted mean of the slots that give a value, the
// weights of failing slots taken out of the divisor. Keeps the last value (the invalid
// colour when none), which is also what a file stores.

#include "engine/animation/NiBlendValueInterpolator.h"

class NiBlendColorInterpolator
    : public NiBlendValueInterpolator<NiColorA, NiBlendColorInterpolator> {
    NiDeclareRTTI;

public:
    NiBlendColorInterpolator() = default;
    NiBlendColorInterpolator(bool managerControlled, float weightThreshold, unsigned char arraySize)
        : NiBlendValueInterpolator(managerControlled, weightThreshold, arraySize) {}
    static NiObject* CreateObject() { return new NiBlendColorInterpolator; }

    bool UpdateColor(float time, NiObjectNET* target, NiColorA& value) override;
    bool IsColorValueSupported() const override { return true; }
    bool InterpolatorIsCorrectType(NiInterpolator* interpolator) const override {
        return interpolator && interpolator->IsColorValueSupported();
    }
};

NiSmartPointer(NiBlendColorInterpolator);
