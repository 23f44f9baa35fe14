/*
 * Each update writes the inverse of the interpolator's bool into the target's app-culled flag.
 * When the gate refuses the time, or the interpolator gives no value, the object stays as it was.
 * Older files take two steps: LoadBinary reads their data link, and ResolveLinks later makes an
 * interpolator of it, after the base class has resolved its own links.
 */
#include "engine/animation/NiVisController.h"

#include "engine/animation/NiBoolData.h"
#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiLegacyDataLink.h"
#include "engine/core/NiAVObject.h"

NiImplementRTTI(NiVisController, NiBoolInterpController);

void NiVisController::Update(float time) {
    bool visible = false;
    // The gate has to come first: the interpolator is dereferenced only once it has agreed.
    if (!ShouldAskInterpolator(time) ||
        !m_spInterpolator->UpdateBool(m_fLastScaledTime, GetTarget(), visible)) {
        return;
    }
    if (auto* object = NiDynamicCast<NiAVObject>(GetTarget())) {
        object->SetAppCulled(!visible);
    }
}

bool NiVisController::InterpTargetIsCorrectType(NiObjectNET* target) const {
    return IsKindOf(&NiAVObject::ms_RTTI, target);
}

void NiVisController::GetTargetBoolValue(bool& value) const {
    // With a target that is not an NiAVObject, value keeps what the caller put in it.
    if (const auto* object = NiDynamicCast<NiAVObject>(GetTarget())) {
        value = !object->GetAppCulled();
    }
}

NiObject* NiVisController::MakeClone(NiCloneContext& context) {
    auto* clone = new NiVisController;
    CopyFieldsInto(clone, context);
    return clone;
}

bool NiVisController::LoadBinary(NiStream& stream) {
    return NiBoolInterpController::LoadBinary(stream) && NiLoadLegacyDataLink(stream);
}

void NiVisController::ResolveLinks(NiStream& stream) {
    NiBoolInterpController::ResolveLinks(stream);
    NiResolveLegacyInterpolator<NiBoolInterpolator, NiBoolData>(stream, this);
}

void NiVisController::GetDebugStrings(NiDebugStringArray& strings) const {
    NiBoolInterpController::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiVisController"));
}
