#pragma once
// A colour with alpha from one B-spline curve (or the pose value without one). The compressed
// class reads compact control points.

#include "engine/animation/NiBSplineValueInterpolator.h"

class NiBSplineColorInterpolator
    : public NiBSplineValueInterpolator<NiColorA, NiBSplineColorInterpolator> {
    NiDeclareRTTI;

public:
    // No data, no basis, no curve.
    NiBSplineColorInterpolator() = default;
    NiBSplineColorInterpolator(NiBSplineData* data, unsigned int handle, NiBSplineBasisData* basis)
        : NiBSplineValueInterpolator(data, handle, basis) {}
    static NiObject* CreateObject() { return new NiBSplineColorInterpolator; }

    bool UpdateColor(float time, NiObjectNET*, NiColorA& value) override {
        return UpdateValue(time, value);
    }
    bool IsColorValueSupported() const override { return true; }
};

NiSmartPointer(NiBSplineColorInterpolator);

class NiBSplineCompColorInterpolator
    : public NiBSplineCompact<NiBSplineColorInterpolator, 1, NiBSplineCompColorInterpolator> {
    NiDeclareRTTI;

public:
    using NiBSplineCompact::NiBSplineCompact;
    static NiObject* CreateObject() { return new NiBSplineCompColorInterpolator; }
};

NiSmartPointer(NiBSplineCompColorInterpolator);
