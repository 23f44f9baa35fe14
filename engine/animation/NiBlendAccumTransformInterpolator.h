#pragma once
// A transform blend that accumulates motion: the motion of its slots since their last
// evaluation is added to a growing transform every update, so a looping walk keeps
// moving forward instead of jumping back at each loop (one whole cycle's motion is added
// at each wrap). Changes between one slot and several re-base the accumulated transform,
// so the output continues without a jump.

#include "engine/animation/NiBlendInterpolator.h"
#include "engine/core/NiMatrix3.h"

// The accumulation state of one slot.
class NiBlendAccumItem {
public:
    // Time unset, value and delta invalid, frame the identity.
    void ClearValues();

    float m_fLastTime = NI_INVALID_FLOAT;
    // The slot's transform at the last time.
    NiQuatTransform m_kLastValue;
    // Its motion since the evaluation before, the translation in the accumulated frame.
    NiQuatTransform m_kDeltaValue;
    // From the slot's animation frame into the accumulated frame.
    NiMatrix3 m_kRefFrame = NiMatrix3::IDENTITY;
};

class NiBlendAccumTransformInterpolator : public NiBlendInterpolator {
    NiDeclareRTTI;

public:
    NiBlendAccumTransformInterpolator() = default;
    NiBlendAccumTransformInterpolator(bool managerControlled, float weightThreshold,
                                      unsigned char arraySize);
    static NiObject* CreateObject() { return new NiBlendAccumTransformInterpolator; }

    unsigned char AddInterpItem(NiInterpolator* interpolator, float weight, signed char priority,
                                float easeSpinner) override;
    NiInterpolatorPtr RemoveInterpItem(unsigned char index) override;
    bool GrowInterpArray() override;
    bool InterpolatorIsCorrectType(NiInterpolator* interpolator) const override {
        return interpolator && interpolator->IsTransformValueSupported();
    }

    bool UpdateTransform(float time, NiObjectNET* target, NiQuatTransform& value) override;
    bool IsTransformValueSupported() const override { return true; }
    // The accumulated transform, with the single slot's current value applied while there
    // is exactly one slot; false while nothing has accumulated.
    bool GetAccumulatedTransform(NiQuatTransform& transform) const;

    NiObject* MakeClone(NiCloneContext& context) override;
    // After the blend: per slot its value, delta and frame, then the accumulated transform.
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    // Brings a slot's record to `time`: its value and its motion since the last time.
    void UpdateRecord(NiInterpolator* interp, NiBlendAccumItem& record, float time,
                      NiObjectNET* target);
    // The rotation from a transform's frame into the accumulated frame.
    NiMatrix3 FrameFor(const NiQuatTransform& value) const;

    NiQuatTransform m_kAccumulatedTransform;
    std::unique_ptr<NiBlendAccumItem[]> m_pkAccumArray;
    // Set when the blend enters the single state: the next update re-bases.
    bool m_bReset = false;
};

NiSmartPointer(NiBlendAccumTransformInterpolator);
