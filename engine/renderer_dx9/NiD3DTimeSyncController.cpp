/*
 * Copies the update time of a geometry's controller into a float extra data on that geometry.
 * SetTarget finds or adds the extra data and keeps a pointer to it, and Update then writes through
 * that pointer without another lookup by name. Cloning repeats the search on the cloned target.
 */
#include "engine/renderer_dx9/NiD3DTimeSyncController.h"

#include "engine/core/NiDebugString.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiIntegerExtraData.h"
#include "engine/core/NiStream.h"

#include <cfloat>

NiImplementRTTI(NiD3DController, NiTimeController);
NiImplementRTTI(NiD3DTimeSyncController, NiD3DController);

NiD3DController::NiD3DController() {
    SetBeginKeyTime(-FLT_MAX);
    SetEndKeyTime(FLT_MAX);
}

NiD3DController::~NiD3DController() = default;

NiD3DTimeSyncController::NiD3DTimeSyncController() {
    // Replaces the unlimited span that the NiD3DController constructor has just set.
    SetBeginKeyTime(0.0f);
    SetEndKeyTime(0.0f);
    // The time is written as it comes; there is no scaled time to compare.
    m_bComputeScaledTime = false;
}

NiD3DTimeSyncController::~NiD3DTimeSyncController() = default;

void NiD3DTimeSyncController::TakeTimeExtraData(NiObjectNET* target) {
    // Dropped first, so a failed search can't leave the controller writing into the former
    // target's time.
    m_spTimeExtraData = nullptr;
    if (!target) {
        return;
    }
    NiExtraData* existing = target->GetExtraData(TIME_EXTRA_DATA_NAME);
    // An entry of this name but of another type is not taken. An add is tried then, and if it is
    // refused the pointer stays null and Update does nothing.
    if (NiDynamicCast<NiFloatExtraData>(existing)) {
        m_spTimeExtraData = existing;
        return;
    }
    NiExtraDataPtr time = new NiFloatExtraData(0.0f);
    if (target->AddExtraData(TIME_EXTRA_DATA_NAME, time)) {
        m_spTimeExtraData = time;
    }
}

void NiD3DTimeSyncController::SetTarget(NiObjectNET* target) {
    NiD3DController::SetTarget(target);
    if (target) {
        TakeTimeExtraData(target);
    }
}

void NiD3DTimeSyncController::Update(float time) {
    if (!GetTarget() || !m_spTimeExtraData || ShouldSkipUpdate(time)) {
        return;
    }
    // The cast holds because TakeTimeExtraData stores nothing but a NiFloatExtraData or null.
    static_cast<NiFloatExtraData*>(m_spTimeExtraData.Get())->SetValue(time);
}

bool NiD3DTimeSyncController::TargetIsRequiredType() const {
    return NiDynamicCast<NiGeometry>(GetTarget()) != nullptr;
}

NiFloatExtraData* NiD3DTimeSyncController::GetTimeExtraData() const {
    return NiDynamicCast<NiFloatExtraData>(m_spTimeExtraData.Get());
}

NiObject* NiD3DTimeSyncController::MakeClone(NiCloneContext& context) {
    auto* clone = new NiD3DTimeSyncController;
    CopyFieldsInto(clone, context);
    // The clone of a geometry's controller targets the cloned geometry, which carries a
    // copy of the time: without taking it the clone would write nowhere.
    if (clone->GetTarget()) {
        clone->TakeTimeExtraData(clone->GetTarget());
    }
    return clone;
}

bool NiD3DTimeSyncController::RegisterForSaving(NiStream& stream) {
    if (NiTimeController* next = GetNext()) {
        next->RegisterForSaving(stream);
    }
    return true;
}

void NiD3DTimeSyncController::GetDebugStrings(NiDebugStringArray& strings) const {
    strings.push_back(NiMakeDebugHeader("NiD3DTimeSyncController"));
}
