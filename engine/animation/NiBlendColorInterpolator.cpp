/*
 * Averages colours by handing the shared mean routine a callback that asks a slot for its colour.
 */
#include "engine/animation/NiBlendColorInterpolator.h"

NiImplementRTTI(NiBlendColorInterpolator, NiBlendInterpolator);

bool NiBlendColorInterpolator::UpdateColor(float time, NiObjectNET* target, NiColorA& value) {
    return UpdateMean(time, value, [target](NiInterpolator* interp, float at, NiColorA& result) {
        return interp->UpdateColor(at, target, result);
    });
}
