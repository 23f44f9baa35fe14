/*
 * Sorts results of the input service into engine codes: success is tested first, then the
 * lost-device group, and whatever is left counts as a read failure.
 */
#include "engine/devices/InputError.h"

bool IsInputLostResult(platform::InputResult result) {
    return result == platform::kInputErrInputLost || result == platform::kInputErrNotAcquired ||
           result == platform::kInputErrOtherAppHasPriority;
}

InputError InputErrorFromAcquire(platform::InputResult result) {
    if (result == platform::kInputOk || result == platform::kInputNoEffect) {
        return NIIERR_OK;
    }
    return IsInputLostResult(result) ? NIIERR_DEVICELOST : NIIERR_DEVICEREADFAILED;
}
