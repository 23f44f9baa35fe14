#include "engine/animation/NiInterpController.h"

#include <cfloat>

NiImplementRTTI(NiInterpController, NiTimeController);
NiImplementRTTI(NiSingleInterpController, NiInterpController);
NiImplementRTTI(NiFloatInterpController, NiSingleInterpController);

NiInterpController::NiInterpController() {
    SetManagerControlled(false);
}

void NiInterpController::SetManagerControlled(bool managed) {
    const std::uint16_t flags = GetFlags();
    SetFlags(static_cast<std::uint16_t>(managed ? flags | MANAGER_CONTROLLED_MASK
                                                : flags & ~MANAGER_CONTROLLED_MASK));
}

void NiInterpController::ResetTimeExtrema() {
    if (!GetManagerControlled()) {
        SetBeginKeyTime(0.0f);
        SetEndKeyTime(0.0f);
    }
}

NiInterpolator* NiSingleInterpController::GetInterpolator(unsigned short) const {
    return m_spInterpolator;
}

void NiSingleInterpController::SetInterpolator(NiInterpolator* interpolator, unsigned short) {
    m_spInterpolator = interpolator;
}

void NiSingleInterpController::ResetTimeExtrema() {
    if (GetManagerControlled()) {
        return;
    }
    NiInterpController::ResetTimeExtrema();
    if (m_spInterpolator) {
        float low = 0.0f;
        float high = 0.0f;
        m_spInterpolator->GetActiveTimeRange(low, high);
        SetBeginKeyTime(low);
        SetEndKeyTime(high);
    }
}

bool NiSingleInterpController::ShouldAskInterpolator(float time) {
    if (GetManagerControlled()) {
        m_fLastScaledTime = -FLT_MAX;
    } else if (ShouldSkipUpdate(time) &&
               !(m_spInterpolator && m_spInterpolator->NeedsConstantUpdate())) {
        return false;
    }
    return m_spInterpolator != nullptr;
}

bool NiFloatInterpController::InterpolatorIsCorrectType(NiInterpolator* interpolator,
                                                        unsigned short) const {
    return interpolator && interpolator->IsFloatValueSupported();
}

bool NiFloatInterpController::UpdateFloatValue(float time, float& value) {
    return ShouldAskInterpolator(time) &&
           m_spInterpolator->UpdateFloat(m_fLastScaledTime, GetTarget(), value);
}
