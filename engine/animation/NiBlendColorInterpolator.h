#pragma once
// Blends colour interpolators: the weighted mean of the slots that give a value, the
// weights of failing slots taken out of the divisor. Keeps the last value (the invalid
// colour when none), which is also what a file stores.

#include "engine/animation/NiBlendInterpolator.h"

class NiBlendColorInterpolator : public NiBlendInterpolator {
    NiDeclareRTTI;

public:
    NiBlendColorInterpolator() = default;
    NiBlendColorInterpolator(bool managerControlled, float weightThreshold, unsigned char arraySize)
        : NiBlendInterpolator(managerControlled, weightThreshold, arraySize) {}
    static NiObject* CreateObject() { return new NiBlendColorInterpolator; }

    const NiColorA& GetValue() const { return m_kColorValue; }
    bool IsValueValid() const { return m_bValidValue; }

    bool UpdateColor(float time, NiObjectNET* target, NiColorA& value) override;
    bool IsColorValueSupported() const override { return true; }
    bool InterpolatorIsCorrectType(NiInterpolator* interpolator) const override {
        return interpolator && interpolator->IsColorValueSupported();
    }

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    NiColorA m_kColorValue = NiColorA::INVALID_COLOR;
    bool m_bValidValue = false;
};

NiSmartPointer(NiBlendColorInterpolator);
