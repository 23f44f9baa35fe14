/*
 * Connects a float interpolator to a material's alpha: the update writes the value, and the getter
 * reads the present one back. Loading takes two steps, as the legacy data link read from the
 * stream can become an interpolator only when links are resolved.
 */
#include "engine/animation/NiAlphaController.h"

#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiLegacyDataLink.h"
#include "engine/core/NiMaterialProperty.h"

NiImplementRTTI(NiAlphaController, NiFloatInterpController);

void NiAlphaController::Update(float time) {
    float value = 0.0f;
    // False means there is no value to apply, so the alpha keeps what it had.
    if (!UpdateFloatValue(time, value)) {
        return;
    }
    if (auto* material = NiDynamicCast<NiMaterialProperty>(GetTarget())) {
        material->SetAlpha(value);
    }
}

bool NiAlphaController::InterpTargetIsCorrectType(NiObjectNET* target) const {
    return IsKindOf(&NiMaterialProperty::ms_RTTI, target);
}

void NiAlphaController::GetTargetFloatValue(float& value) const {
    // Without a material target the caller's value stays as it was.
    if (auto* material = NiDynamicCast<NiMaterialProperty>(GetTarget())) {
        value = material->GetAlpha();
    }
}

NiObject* NiAlphaController::MakeClone(NiCloneContext& context) {
    auto* clone = new NiAlphaController;
    CopyFieldsInto(clone, context);
    return clone;
}

bool NiAlphaController::LoadBinary(NiStream& stream) {
    // The base fields come first in the stream; if they fail, the link is not read.
    return NiFloatInterpController::LoadBinary(stream) && NiLoadLegacyDataLink(stream);
}

void NiAlphaController::ResolveLinks(NiStream& stream) {
    NiFloatInterpController::ResolveLinks(stream);
    NiResolveLegacyInterpolator<NiFloatInterpolator, NiFloatData>(stream, this);
}

void NiAlphaController::GetDebugStrings(NiDebugStringArray& strings) const {
    NiFloatInterpController::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiAlphaController"));
}
