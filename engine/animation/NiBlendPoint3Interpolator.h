#pragma once
// Blends 3-vector interpolators: the weighted mean of the slots that give a value, the
// weights of failing slots taken out of the divisor. Keeps the last value (the invalid
// vector when none), which is also what a file stores.

#include "engine/animation/NiBlendValueInterpolator.h"

class NiBlendPoint3Interpolator
    : public NiBlendValueInterpolator<NiPoint3, NiBlendPoint3Interpolator> {
    NiDeclareRTTI;

public:
    NiBlendPoint3Interpolator() = default;
    NiBlendPoint3Interpolator(bool managerControlled, float weightThreshold,
                              unsigned char arraySize)
        : NiBlendValueInterpolator(managerControlled, weightThreshold, arraySize) {}
    static NiObject* CreateObject() { return new NiBlendPoint3Interpolator; }

    bool UpdatePoint3(float time, NiObjectNET* target, NiPoint3& value) override;
    bool IsPoint3ValueSupported() const override { return true; }
    bool InterpolatorIsCorrectType(NiInterpolator* interpolator) const override {
        return interpolator && interpolator->IsPoint3ValueSupported();
    }
};

NiSmartPointer(NiBlendPoint3Interpolator);
