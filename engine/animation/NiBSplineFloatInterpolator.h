#pragma once
// A float from one B-spline curve (or the pose value without one). The compressed
// class reads compact control points.

#include "engine/animation/NiBSplineValueInterpolator.h"

class NiBSplineFloatInterpolator
    : public NiBSplineValueInterpolator<float, NiBSplineFloatInterpolator> {
    NiDeclareRTTI;

public:
    // No data, no basis, no curve.
    NiBSplineFloatInterpolator() = default;
    NiBSplineFloatInterpolator(NiBSplineData* data, unsigned int handle, NiBSplineBasisData* basis)
        : NiBSplineValueInterpolator(data, handle, basis) {}
    static NiObject* CreateObject() { return new NiBSplineFloatInterpolator; }

    bool UpdateFloat(float time, NiObjectNET*, float& value) override {
        return UpdateValue(time, value);
    }
    bool IsFloatValueSupported() const override { return true; }
};

NiSmartPointer(NiBSplineFloatInterpolator);

class NiBSplineCompFloatInterpolator
    : public NiBSplineCompact<NiBSplineFloatInterpolator, 1, NiBSplineCompFloatInterpolator> {
    NiDeclareRTTI;

public:
    using NiBSplineCompact::NiBSplineCompact;
    static NiObject* CreateObject() { return new NiBSplineCompFloatInterpolator; }
};

NiSmartPointer(NiBSplineCompFloatInterpolator);
