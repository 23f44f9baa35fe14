#pragma once
// A 3-vector from one B-spline curve (or the pose value without one). The compressed
// class reads compact control points.

#include "engine/animation/NiBSplineValueInterpolator.h"

class NiBSplinePoint3Interpolator
    : public NiBSplineValueInterpolator<NiPoint3, NiBSplinePoint3Interpolator> {
    NiDeclareRTTI;

public:
    // No data, no basis, no curve.
    NiBSplinePoint3Interpolator() = default;
    NiBSplinePoint3Interpolator(NiBSplineData* data, unsigned int handle, NiBSplineBasisData* basis)
        : NiBSplineValueInterpolator(data, handle, basis) {}
    static NiObject* CreateObject() { return new NiBSplinePoint3Interpolator; }

    bool UpdatePoint3(float time, NiObjectNET*, NiPoint3& value) override {
        return UpdateValue(time, value);
    }
    bool IsPoint3ValueSupported() const override { return true; }
};

NiSmartPointer(NiBSplinePoint3Interpolator);

class NiBSplineCompPoint3Interpolator
    : public NiBSplineCompact<NiBSplinePoint3Interpolator, 1, NiBSplineCompPoint3Interpolator> {
    NiDeclareRTTI;

public:
    using NiBSplineCompact::NiBSplineCompact;
    static NiObject* CreateObject() { return new NiBSplineCompPoint3Interpolator; }
};

NiSmartPointer(NiBSplineCompPoint3Interpolator);
