/*
 * Averages floats by handing the shared mean routine a callback that asks a slot for its number.
 */
#include "engine/animation/NiBlendFloatInterpolator.h"

NiImplementRTTI(NiBlendFloatInterpolator, NiBlendInterpolator);

bool NiBlendFloatInterpolator::UpdateFloat(float time, NiObjectNET* target, float& value) {
    return UpdateMean(time, value, [target](NiInterpolator* interp, float at, float& result) {
        return interp->UpdateFloat(at, target, result);
    });
}
