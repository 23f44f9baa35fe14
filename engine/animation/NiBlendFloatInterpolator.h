#pragma once
// Blends float interpolators: the weighted mean of the slots that give a value, the
// weights of failing slots taken out of the divisor. Keeps the last value (-FLT_MAX when
// none), which is also what a file stores.

#include "engine/animation/NiBlendInterpolator.h"

class NiBlendFloatInterpolator : public NiBlendInterpolator {
    NiDeclareRTTI;

public:
    NiBlendFloatInterpolator() = default;
    NiBlendFloatInterpolator(bool managerControlled, float weightThreshold, unsigned char arraySize)
        : NiBlendInterpolator(managerControlled, weightThreshold, arraySize) {}
    static NiObject* CreateObject() { return new NiBlendFloatInterpolator; }

    float GetValue() const { return m_fFloatValue; }

    bool UpdateFloat(float time, NiObjectNET* target, float& value) override;
    bool IsFloatValueSupported() const override { return true; }
    bool InterpolatorIsCorrectType(NiInterpolator* interpolator) const override {
        return interpolator && interpolator->IsFloatValueSupported();
    }

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    float m_fFloatValue = NI_INVALID_FLOAT;
};

NiSmartPointer(NiBlendFloatInterpolator);
