#pragma once
// Blends transform interpolators component by component: translations and scales by the
// weighted mean of the slots that give that component (the weights of the others leave
// the divisor), rotations by the normalised weighted sum of the slots' quaternions, each
// turned into the hemisphere of the sum so far. It keeps no value of its own.

#include "engine/animation/NiBlendInterpolator.h"

// The weighted sums of a transform blend.
class NiTransformBlendSum {
public:
    // A slot that gave no transform: its weight leaves both divisors.
    void AddMissing(float weight) {
        m_fTranslateTotal -= weight;
        m_fScaleTotal -= weight;
    }
    void Add(const NiQuatTransform& transform, float weight);
    // The blended transform, with invalid components where no slot gave one.
    NiQuatTransform GetResult() const;

private:
    NiPoint3 m_kTranslate;
    NiQuaternion m_kRotate{0.0f, 0.0f, 0.0f, 0.0f};
    float m_fScale = 0.0f;
    float m_fTranslateTotal = 1.0f;
    float m_fScaleTotal = 1.0f;
    bool m_bTranslate = false;
    bool m_bRotate = false;
    bool m_bScale = false;
};

class NiBlendTransformInterpolator : public NiBlendInterpolator {
    NiDeclareRTTI;

public:
    NiBlendTransformInterpolator() = default;
    NiBlendTransformInterpolator(bool managerControlled, float weightThreshold,
                                 unsigned char arraySize)
        : NiBlendInterpolator(managerControlled, weightThreshold, arraySize) {}
    static NiObject* CreateObject() { return new NiBlendTransformInterpolator; }

    // The output is written whenever a slot is occupied (invalid when nothing valid came).
    bool UpdateTransform(float time, NiObjectNET* target, NiQuatTransform& value) override;
    bool IsTransformValueSupported() const override { return true; }
    bool InterpolatorIsCorrectType(NiInterpolator* interpolator) const override {
        return interpolator && interpolator->IsTransformValueSupported();
    }

    NiObject* MakeClone(NiCloneContext& context) override;
    // Files before 10.1.0.110 follow the blend with a transform that is read and dropped.
    bool LoadBinary(NiStream& stream) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
};

NiSmartPointer(NiBlendTransformInterpolator);
