#pragma once
// Controllers that take their values from interpolators. A controller reports its
// interpolator slots and their ids, through which a controller sequence binds to it, and
// makes the pose and blend interpolators the sequence installs in its place. While a
// sequence drives it through blend interpolators the controller is "manager controlled"
// (flag bit 5): it then leaves its own time range alone and evaluates whatever time the
// sequences gave the blends.

#include "engine/animation/NiBlendInterpolator.h"
#include "engine/core/NiTimeController.h"

class NiInterpController : public NiTimeController {
    NiDeclareRTTI;

public:
    // The slot index that names no slot.
    static constexpr unsigned short INVALID_INDEX = 0xFFFF;
    static constexpr std::uint16_t MANAGER_CONTROLLED_MASK = 0x20;

    virtual unsigned short GetInterpolatorCount() const = 0;
    // The id of a slot (what GetInterpolatorIndex answers to); null when it has none.
    virtual const char* GetInterpolatorID(unsigned short index) const = 0;
    virtual unsigned short GetInterpolatorIndex(const char* id) const = 0;
    virtual NiInterpolator* GetInterpolator(unsigned short index) const = 0;
    virtual void SetInterpolator(NiInterpolator* interpolator, unsigned short index) = 0;
    // Without a manager: the key range becomes (0, 0); subclasses then widen it to what
    // their interpolators cover. A manager-controlled controller keeps its range.
    virtual void ResetTimeExtrema();
    // Tells apart controllers of one class on one target; null in the base.
    virtual const char* GetControllerID() const { return nullptr; }
    // An interpolator holding the target's current value, without keys.
    virtual NiInterpolatorPtr CreatePoseInterpolator(unsigned short index) = 0;
    // Refreshes such an interpolator from the target.
    virtual void SynchronizePoseInterpolator(NiInterpolator* interpolator,
                                             unsigned short index) = 0;
    virtual NiBlendInterpolatorPtr CreateBlendInterpolator(unsigned short index,
                                                           bool managerControlled, bool accumulate,
                                                           float weightThreshold,
                                                           unsigned char arraySize) const = 0;
    virtual void GuaranteeTimeRange(float start, float end) = 0;
    virtual bool InterpolatorIsCorrectType(NiInterpolator* interpolator,
                                           unsigned short index) const = 0;

    bool GetManagerControlled() const { return (GetFlags() & MANAGER_CONTROLLED_MASK) != 0; }
    void SetManagerControlled(bool on);

    // Files of 10.1.0.104 to 10.1.0.108 follow the controller part with a byte that sets
    // or clears manager control; later files carry it in the flag word. The save writes
    // the controller part only.
    bool LoadBinary(NiStream& stream) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    NiInterpController() { SetManagerControlled(false); }
};

NiSmartPointer(NiInterpController);
