/*
 * Builds a looping alpha controller from a small key table: the keys are copied into a new array,
 * wrapped in float data and an interpolator, and the loop's range is taken from the table's first
 * and last times.
 */
#include "ui/BlinkAlphaController.h"

#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiFloatKey.h"

namespace {

struct BlinkKey {
    float m_fTime;
    float m_fAlpha;
};
// The first and last alphas match, so the loop passes from 1.4 s back to 0 s without a jump.
constexpr BlinkKey kBlinkKeys[] = {{0.0f, 0.2f}, {0.7f, 1.0f}, {1.4f, 0.2f}};

} // namespace

NiAlphaControllerPtr CreateBlinkAlphaController() {
    constexpr unsigned int count = sizeof(kBlinkKeys) / sizeof(kBlinkKeys[0]);
    auto* keys = new NiFloatKeyLin[count];
    for (unsigned int i = 0; i < count; ++i) {
        keys[i].m_fTime = kBlinkKeys[i].m_fTime;
        keys[i].m_fValue = kBlinkKeys[i].m_fAlpha;
    }
    NiFloatDataPtr data = new NiFloatData;
    data->ReplaceKeys(keys, count, LINKEY);

    NiAlphaControllerPtr controller = new NiAlphaController;
    controller->SetInterpolator(new NiFloatInterpolator(data));
    controller->SetAnimType(NiTimeController::APP_INIT);
    controller->SetActive(false);
    controller->SetCycleType(NiTimeController::LOOP);
    controller->SetBeginKeyTime(kBlinkKeys[0].m_fTime);
    controller->SetEndKeyTime(kBlinkKeys[count - 1].m_fTime);
    return controller;
}
