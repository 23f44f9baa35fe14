#pragma once
// Controllers that read one interpolator, and the three typed families under them that
// animate a float, a 3-vector or a bool of their target. A sequence replaces the
// interpolator by a blend interpolator of the matching kind; the pose interpolators hold
// the target's current value.

#include "engine/animation/NiInterpController.h"

class NiPoint3;

class NiSingleInterpController : public NiInterpController {
    NiDeclareRTTI;

public:
    ~NiSingleInterpController() override;

    unsigned short GetInterpolatorCount() const override { return 1; }
    const char* GetInterpolatorID(unsigned short) const override { return nullptr; }
    unsigned short GetInterpolatorIndex(const char*) const override { return 0; }
    // The one interpolator, whatever the index.
    NiInterpolator* GetInterpolator(unsigned short = 0) const override { return m_spInterpolator; }
    void SetInterpolator(NiInterpolator* interpolator, unsigned short = 0) override {
        m_spInterpolator = interpolator;
    }
    // Without a manager: the interpolator's active range, (0, 0) without one.
    void ResetTimeExtrema() override;
    void GuaranteeTimeRange(float start, float end) override;

    // Whether an object can be this controller's target.
    virtual bool InterpTargetIsCorrectType(NiObjectNET* target) const = 0;
    bool TargetIsRequiredType() const override { return InterpTargetIsCorrectType(GetTarget()); }

    // From 10.1.0.104 the controller part is followed by the interpolator's link.
    bool LoadBinary(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
    void FinishClone(NiCloneContext& context) override;

protected:
    NiSingleInterpController() = default;
    void CopyFieldsInto(NiSingleInterpController* clone, NiCloneContext& context) const;
    // Whether the interpolator is to be asked at all this time: a controller driven by a
    // sequence always (at the invalid time, which its blend interpolator ignores); others
    // when the update gate lets them through, or when their interpolator must update
    // whatever the time (at the unchanged scaled time). False without an interpolator.
    bool ShouldAskInterpolator(float time);

    NiInterpolatorPtr m_spInterpolator;
};

NiSmartPointer(NiSingleInterpController);

class NiFloatInterpController : public NiSingleInterpController {
    NiDeclareRTTI;

public:
    // The animated float of the target as it stands.
    virtual void GetTargetFloatValue(float& value) const = 0;

    NiInterpolatorPtr CreatePoseInterpolator(unsigned short index) override;
    void SynchronizePoseInterpolator(NiInterpolator* interpolator, unsigned short index) override;
    NiBlendInterpolatorPtr CreateBlendInterpolator(unsigned short index, bool managerControlled,
                                                   bool accumulate, float weightThreshold,
                                                   unsigned char arraySize) const override;
    bool InterpolatorIsCorrectType(NiInterpolator* interpolator,
                                   unsigned short index) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    NiFloatInterpController() = default;
    // The shared step of the float controllers' Update: true with the interpolator's
    // value when there is one to write.
    bool UpdateFloatValue(float time, float& value);
};

class NiPoint3InterpController : public NiSingleInterpController {
    NiDeclareRTTI;

public:
    virtual void GetTargetPoint3Value(NiPoint3& value) const = 0;

    NiInterpolatorPtr CreatePoseInterpolator(unsigned short index) override;
    void SynchronizePoseInterpolator(NiInterpolator* interpolator, unsigned short index) override;
    NiBlendInterpolatorPtr CreateBlendInterpolator(unsigned short index, bool managerControlled,
                                                   bool accumulate, float weightThreshold,
                                                   unsigned char arraySize) const override;
    bool InterpolatorIsCorrectType(NiInterpolator* interpolator,
                                   unsigned short index) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    NiPoint3InterpController() = default;
};

class NiBoolInterpController : public NiSingleInterpController {
    NiDeclareRTTI;

public:
    virtual void GetTargetBoolValue(bool& value) const = 0;

    NiInterpolatorPtr CreatePoseInterpolator(unsigned short index) override;
    void SynchronizePoseInterpolator(NiInterpolator* interpolator, unsigned short index) override;
    NiBlendInterpolatorPtr CreateBlendInterpolator(unsigned short index, bool managerControlled,
                                                   bool accumulate, float weightThreshold,
                                                   unsigned char arraySize) const override;
    bool InterpolatorIsCorrectType(NiInterpolator* interpolator,
                                   unsigned short index) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    NiBoolInterpController() = default;
};
