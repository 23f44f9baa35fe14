/*
 * Takes the weighted mean of the slots' vectors through UpdateMean, asking each slot with the same
 * target object.
 */
#include "engine/animation/NiBlendPoint3Interpolator.h"

NiImplementRTTI(NiBlendPoint3Interpolator, NiBlendInterpolator);

bool NiBlendPoint3Interpolator::UpdatePoint3(float time, NiObjectNET* target, NiPoint3& value) {
    return UpdateMean(time, value, [target](NiInterpolator* interp, float at, NiPoint3& result) {
        return interp->UpdatePoint3(at, target, result);
    });
}
