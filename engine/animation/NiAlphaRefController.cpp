/*
 * Drives an alpha property's test reference from a float interpolator, converting between the
 * float of the curve and the byte of the property in both directions.
 */
#include "engine/animation/NiAlphaRefController.h"

#include "engine/core/NiAlphaProperty.h"

#include <algorithm>
#include <cstdint>

NiImplementRTTI(NiAlphaRefController, NiFloatInterpController);

void NiAlphaRefController::Update(float time) {
    float value = 0.0f;
    if (!UpdateFloatValue(time, value)) {
        return;
    }
    if (auto* property = NiDynamicCast<NiAlphaProperty>(GetTarget())) {
        // A curve may overshoot the byte's range (or be NaN); the cast alone would be
        // undefined there.
        const float held = value >= 0.0f ? std::min(value, 255.0f) : 0.0f;
        // The cast drops the fraction, so 127.9 becomes 127.
        property->SetTestRef(static_cast<std::uint8_t>(held));
    }
}

bool NiAlphaRefController::InterpTargetIsCorrectType(NiObjectNET* target) const {
    return IsKindOf(&NiAlphaProperty::ms_RTTI, target);
}

void NiAlphaRefController::GetTargetFloatValue(float& value) const {
    // With another kind of target, or none, the caller's value is left alone.
    if (auto* property = NiDynamicCast<NiAlphaProperty>(GetTarget())) {
        value = static_cast<float>(property->GetTestRef());
    }
}

NiObject* NiAlphaRefController::MakeClone(NiCloneContext& context) {
    // The new controller starts with defaults; CopyFieldsInto then fills it using the clone
    // context.
    auto* clone = new NiAlphaRefController;
    CopyFieldsInto(clone, context);
    return clone;
}
