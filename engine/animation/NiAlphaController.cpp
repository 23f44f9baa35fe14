#include "engine/animation/NiAlphaController.h"

#include "engine/core/NiMaterialProperty.h"

NiImplementRTTI(NiAlphaController, NiFloatInterpController);

void NiAlphaController::Update(float time) {
    float value = 0.0f;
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
    if (auto* material = NiDynamicCast<NiMaterialProperty>(GetTarget())) {
        value = material->GetAlpha();
    }
}
