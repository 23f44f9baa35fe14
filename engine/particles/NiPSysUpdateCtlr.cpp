/*
 * Drives a particle system from the animation clock through two controllers on the same target
 * type. One passes its scaled time to UpdateSystem and keeps itself at the end of the controller
 * chain; the other watches its looped time and requests a reset when that time falls. Both call
 * ShouldSkipUpdate before reading the last scaled time.
 */
#include "engine/particles/NiPSysUpdateCtlr.h"

#include "engine/core/NiObjectNET.h"
#include "engine/particles/NiParticleSystem.h"

#include <cfloat>

NiImplementRTTI(NiPSysUpdateCtlr, NiTimeController);
NiImplementRTTI(NiPSysResetOnLoopCtlr, NiTimeController);

NiPSysUpdateCtlr::NiPSysUpdateCtlr() {
    SetBeginKeyTime(0.0f);
    SetEndKeyTime(0.0f);
}

NiObject* NiPSysUpdateCtlr::CreateObject() {
    return new NiPSysUpdateCtlr;
}

void NiPSysUpdateCtlr::Update(float time) {
    // An unbounded clamped range: the scaled time is never looped or clamped.
    SetBeginKeyTime(-FLT_MAX);
    SetEndKeyTime(FLT_MAX);
    SetCycleType(CLAMP);
    const bool skip = ShouldSkipUpdate(time);
    // Restored before the target is examined, so the range is 0 to 0 again on every path out of
    // here.
    SetBeginKeyTime(0.0f);
    SetEndKeyTime(0.0f);
    auto* system = NiDynamicCast<NiParticleSystem>(GetTarget());
    if (system && !skip) {
        system->UpdateSystem(GetLastScaledTime());
    }
}

void NiPSysUpdateCtlr::SetTarget(NiObjectNET* target) {
    NiTimeController::SetTarget(target);
    NiObjectNET* owner = GetTarget();
    if (!owner || !GetNext()) {
        return;
    }
    // Last in the chain: every other controller of the system runs before the update.
    NiTimeControllerPtr self = this;
    // The self pointer keeps this controller alive while it is out of the chain, where the chain's
    // reference may have been the last. A chain of this, A, B becomes A, B, this.
    owner->RemoveController(this);
    NiTimeController* last = owner->GetControllers();
    // With nothing left in the chain there is no tail to walk to, so it becomes the head.
    if (!last) {
        owner->PrependController(this);
        return;
    }
    while (last->GetNext()) {
        last = last->GetNext();
    }
    last->SetNext(this);
}

bool NiPSysUpdateCtlr::TargetIsRequiredType() const {
    return NiDynamicCast<NiParticleSystem>(GetTarget()) != nullptr;
}

NiObject* NiPSysUpdateCtlr::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPSysUpdateCtlr;
    CopyFieldsInto(clone, context);
    return clone;
}

void NiPSysUpdateCtlr::GetDebugStrings(NiDebugStringArray& strings) const {
    NiTimeController::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysUpdateCtlr"));
}

// --- reset on loop -----------------------------------------------------------------------

NiObject* NiPSysResetOnLoopCtlr::CreateObject() {
    return new NiPSysResetOnLoopCtlr;
}

void NiPSysResetOnLoopCtlr::Update(float time) {
    SetCycleType(LOOP);
    auto* system = NiDynamicCast<NiParticleSystem>(GetTarget());
    if (!system || ShouldSkipUpdate(time)) {
        return;
    }
    const float scaled = GetLastScaledTime();
    // The first time is stored before the comparison, which then finds equal values and requests
    // nothing.
    if (m_fLastLoopTime == UNSET_HIGH) {
        m_fLastLoopTime = scaled;
    }
    // With keys from 0 to 2, a step from 1.8 to 0.1 is a wrap and resets; 0.1 to 0.3 does not.
    // Time running backwards counts as well.
    if (scaled < m_fLastLoopTime) {
        system->SetResetSystem(true);
    }
    m_fLastLoopTime = scaled;
}

bool NiPSysResetOnLoopCtlr::TargetIsRequiredType() const {
    return NiDynamicCast<NiParticleSystem>(GetTarget()) != nullptr;
}

NiObject* NiPSysResetOnLoopCtlr::MakeClone(NiCloneContext& context) {
    // The clone starts without a last time.
    auto* clone = new NiPSysResetOnLoopCtlr;
    CopyFieldsInto(clone, context);
    return clone;
}

void NiPSysResetOnLoopCtlr::GetDebugStrings(NiDebugStringArray& strings) const {
    NiTimeController::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysResetOnLoopCtlr"));
}
