#pragma once
// Blends on/off interpolators: the weighted share of the slots saying true, over the
// weights of the slots that gave a value; a share of 0.5 or more is true. Keeps the last
// value as a byte (0, 1, or INVALID_BOOL when none).

#include "engine/animation/NiBlendInterpolator.h"

class NiBlendBoolInterpolator : public NiBlendInterpolator {
    NiDeclareRTTI;

public:
    NiBlendBoolInterpolator() = default;
    NiBlendBoolInterpolator(bool managerControlled, float weightThreshold, unsigned char arraySize)
        : NiBlendInterpolator(managerControlled, weightThreshold, arraySize) {}
    static NiObject* CreateObject() { return new NiBlendBoolInterpolator; }

    unsigned char GetValue() const { return m_bBoolValue; }

    bool UpdateBool(float time, NiObjectNET* target, bool& value) override;
    bool IsBoolValueSupported() const override { return true; }
    bool InterpolatorIsCorrectType(NiInterpolator* interpolator) const override {
        return interpolator && interpolator->IsBoolValueSupported();
    }

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    unsigned char m_bBoolValue = INVALID_BOOL;
};

NiSmartPointer(NiBlendBoolInterpolator);
