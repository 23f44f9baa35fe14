#pragma once
// A transform from three B-spline channels: translation (3 values), rotation (4 values,
// w x y z, normalised after evaluation) and scale (1 value). A channel without a curve
// keeps its part of the pose value, which is also where each update stores its result.
// The compressed class reads compact control points.

#include "engine/animation/NiBSplineInterpolator.h"

class NiBSplineTransformInterpolator : public NiBSplineInterpolator {
    NiDeclareRTTI;

public:
    enum Channel : unsigned short { POSITION = 0, ROTATION = 1, SCALE = 2 };

    // No data, no basis, no curves, every pose part invalid.
    NiBSplineTransformInterpolator() = default;
    NiBSplineTransformInterpolator(NiBSplineData* data, unsigned int translateHandle,
                                   unsigned int rotateHandle, unsigned int scaleHandle,
                                   NiBSplineBasisData* basis);
    static NiObject* CreateObject() { return new NiBSplineTransformInterpolator; }

    const NiQuatTransform& GetPoseValue() const { return m_kTransformValue; }
    void SetPoseValue(const NiQuatTransform& pose) { m_kTransformValue = pose; }

    // False, with the output still written, when every part is invalid.
    bool UpdateTransform(float time, NiObjectNET* target, NiQuatTransform& value) override;
    bool IsTransformValueSupported() const override { return true; }

    unsigned short GetChannelCount() const override { return 3; }
    unsigned int GetDimension(unsigned short channel) const override;
    // A channel without control points whose pose part is valid.
    bool IsChannelPosed(unsigned short channel) const override;
    unsigned int GetControlHandle(unsigned short channel) const override;
    void SetControlHandle(unsigned int handle, unsigned short channel) override;

    NiObject* MakeClone(NiCloneContext& context) override;
    // The base fields, the pose transform, the three handles.
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    void CopyFieldsInto(NiBSplineTransformInterpolator* clone, NiCloneContext& context) const;

    NiQuatTransform m_kTransformValue;
    unsigned int m_auiHandle[3] = {INVALID_HANDLE, INVALID_HANDLE, INVALID_HANDLE};
};

NiSmartPointer(NiBSplineTransformInterpolator);

class NiBSplineCompTransformInterpolator
    : public NiBSplineCompact<NiBSplineTransformInterpolator, 3,
                              NiBSplineCompTransformInterpolator> {
    NiDeclareRTTI;

public:
    using NiBSplineCompact::NiBSplineCompact;
    static NiObject* CreateObject() { return new NiBSplineCompTransformInterpolator; }
};

NiSmartPointer(NiBSplineCompTransformInterpolator);
