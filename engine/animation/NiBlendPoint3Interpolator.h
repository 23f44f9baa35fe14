#pragma once
// Blends 3-vector interpolators: the weighted mean of the slots that give a value, the
// weights of failing slots taken out of the divisor. Keeps the last value (the invalid
// vector when none), which is also what a file stores.

#include "engine/animation/NiBlendInterpolator.h"

class NiBlendPoint3Interpolator : public NiBlendInterpolator {
    NiDeclareRTTI;

public:
    NiBlendPoint3Interpolator() = default;
    NiBlendPoint3Interpolator(bool managerControlled, float weightThreshold,
                              unsigned char arraySize)
        : NiBlendInterpolator(managerControlled, weightThreshold, arraySize) {}
    static NiObject* CreateObject() { return new NiBlendPoint3Interpolator; }

    const NiPoint3& GetValue() const { return m_kPoint3Value; }
    bool IsValueValid() const { return m_bValidValue; }

    bool UpdatePoint3(float time, NiObjectNET* target, NiPoint3& value) override;
    bool IsPoint3ValueSupported() const override { return true; }
    bool InterpolatorIsCorrectType(NiInterpolator* interpolator) const override {
        return interpolator && interpolator->IsPoint3ValueSupported();
    }

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    NiPoint3 m_kPoint3Value = NiPoint3::INVALID_POINT;
    bool m_bValidValue = false;
};

NiSmartPointer(NiBlendPoint3Interpolator);
