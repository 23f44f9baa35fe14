#pragma once
// Controllers that take their values from interpolators. NiInterpController marks, in
// flag bit 5, whether a controller sequence drives it (through blend interpolators);
// NiSingleInterpController owns one interpolator; NiFloatInterpController is the base of
// the controllers that write one float into their target (alpha, texture transforms,
// flip books), with the shared update that asks the interpolator for the value.

#include "engine/animation/NiInterpolator.h"
#include "engine/core/NiTimeController.h"

#include <cstdint>

class NiInterpController : public NiTimeController {
    NiDeclareRTTI;

public:
    static constexpr std::uint16_t MANAGER_CONTROLLED_MASK = 0x20;

    bool GetManagerControlled() const { return (GetFlags() & MANAGER_CONTROLLED_MASK) != 0; }
    void SetManagerControlled(bool managed);

    virtual unsigned short GetInterpolatorCount() const = 0;
    virtual NiInterpolator* GetInterpolator(unsigned short index = 0) const = 0;
    virtual void SetInterpolator(NiInterpolator* interpolator, unsigned short index = 0) = 0;
    // Low and high key times become 0, unless a sequence drives the controller.
    virtual void ResetTimeExtrema();
    virtual bool InterpolatorIsCorrectType(NiInterpolator* interpolator,
                                           unsigned short index) const = 0;

protected:
    NiInterpController();
};

NiSmartPointer(NiInterpController);

class NiSingleInterpController : public NiInterpController {
    NiDeclareRTTI;

public:
    unsigned short GetInterpolatorCount() const override { return 1; }
    // The one interpolator (the index is ignored).
    NiInterpolator* GetInterpolator(unsigned short index = 0) const override;
    void SetInterpolator(NiInterpolator* interpolator, unsigned short index = 0) override;
    // Unless a sequence drives the controller: the interpolator's active time range, or 0
    // and 0 without one.
    void ResetTimeExtrema() override;

    virtual bool InterpTargetIsCorrectType(NiObjectNET* target) const = 0;
    bool TargetIsRequiredType() const override { return InterpTargetIsCorrectType(GetTarget()); }

protected:
    NiSingleInterpController() = default;

    // Whether the interpolator is to be asked at all this time: a controller driven by a
    // sequence always (at the lowest time, which its blend interpolator ignores); others
    // when the update gate lets them through, or when their interpolator must update
    // whatever the time (at the unchanged scaled time). False without an interpolator.
    bool ShouldAskInterpolator(float time);

    NiInterpolatorPtr m_spInterpolator;
};

NiSmartPointer(NiSingleInterpController);

class NiFloatInterpController : public NiSingleInterpController {
    NiDeclareRTTI;

public:
    // The current value of the animated member of the target (left as it is without a
    // target).
    virtual void GetTargetFloatValue(float& value) const = 0;
    bool InterpolatorIsCorrectType(NiInterpolator* interpolator,
                                   unsigned short index) const override;

protected:
    NiFloatInterpController() = default;

    // The shared step of the float controllers' Update: true with the interpolator's
    // value when there is one to write.
    bool UpdateFloatValue(float time, float& value);
};

NiSmartPointer(NiFloatInterpController);
