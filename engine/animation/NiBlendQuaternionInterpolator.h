#pragma once
// Blends rotation interpolators: a running weighted mean of unit quaternions, each one
// first turned into the hemisphere of the mean so far (q and -q are the same rotation),
// normalised after every step. Keeps the last value (four -FLT_MAX when none).

#include "engine/animation/NiBlendInterpolator.h"

class NiBlendQuaternionInterpolator : public NiBlendInterpolator {
    NiDeclareRTTI;

public:
    NiBlendQuaternionInterpolator() = default;
    static NiObject* CreateObject() { return new NiBlendQuaternionInterpolator; }

    const NiQuaternion& GetValue() const { return m_kQuaternionValue; }

    bool UpdateQuaternion(float time, NiObjectNET* target, NiQuaternion& value) override;
    bool IsQuaternionValueSupported() const override { return true; }
    bool InterpolatorIsCorrectType(NiInterpolator* interpolator) const override {
        return interpolator && interpolator->IsQuaternionValueSupported();
    }

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    NiQuaternion m_kQuaternionValue = NiQuaternion::INVALID_QUATERNION;
};

NiSmartPointer(NiBlendQuaternionInterpolator);
