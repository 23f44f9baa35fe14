/*
 * Stops every controller of the collected set, or starts and stops just those whose runtime type
 * is the particle emitter controller or derives from it, leaving the other controllers as they
 * were.
 */
#include "effects/EffectCtrl.h"

#include "engine/particles/NiPSysEmitterCtlr.h"

void EffectCtrl::StopAll() {
    for (NiTimeController* pkController : GetControllers()) {
        pkController->Stop();
    }
}

void EffectCtrl::StartEmitters(float fTime) {
    for (NiTimeController* pkController : GetControllers()) {
        if (IsKindOf(&NiPSysEmitterCtlr::ms_RTTI, pkController)) {
            pkController->Start(fTime);
        }
    }
}

void EffectCtrl::StopEmitters() {
    for (NiTimeController* pkController : GetControllers()) {
        if (IsKindOf(&NiPSysEmitterCtlr::ms_RTTI, pkController)) {
            pkController->Stop();
        }
    }
}
