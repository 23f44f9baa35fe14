#pragma once
// Blends rotation interpolators: a running weighted mean of unit quaternions, each one
// first turned into the hemisphere of the mean so far (q and -q are the same rotation),
// normalised after every step. Keeps the last value (four -FLT_MAX when none).

#include "engine/animation/NiBlendValueInterpolator.h"

class NiBlendQuaternionInterpolator
    : public NiBlendValueInterpolator<NiQuaternion, NiBlendQuaternionInterpolator> {
    NiDeclareRTTI;

public:
    NiBlendQuaternionInterpolator() = default;
    static NiObject* CreateObject() { return new NiBlendQuaternionInterpolator; }

    bool UpdateQuaternion(float time, NiObjectNET* target, NiQuaternion& value) override;
    bool IsQuaternionValueSupported() const override { return true; }
    bool InterpolatorIsCorrectType(NiInterpolator* interpolator) const override {
        return interpolator && interpolator->IsQuaternionValueSupported();
    }
};

NiSmartPointer(NiBlendQuaternionInterpolator);
