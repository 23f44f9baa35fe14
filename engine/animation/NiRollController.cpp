/*
 * Rolls a scene object about its own z axis by an angle sampled from float keys. Update leaves the
 * target untouched when it has the wrong type, the update is skipped or there are no keys.
 */
#include "engine/animation/NiRollController.h"

#include "engine/animation/NiFloatKey.h"
#include "engine/core/NiAVObject.h"

NiImplementRTTI(NiRollController, NiFloatController);

NiRollController::~NiRollController() = default;

void NiRollController::Update(float time) {
    auto* target = NiDynamicCast<NiAVObject>(GetTarget());
    if (!target || ShouldSkipUpdate(time)) {
        return;
    }
    unsigned int count = 0;
    NiKeyType type = NOINTERPKEY;
    unsigned char size = 0;
    NiAnimKey* keys = GetKeys(count, type, size);
    if (!keys || count == 0) {
        return;
    }
    const float roll =
        NiFloatKey::InterpolateAt(GetLastScaledTime(), keys, type, count, m_uiLastIdx, size);
    NiMatrix3 spin;
    spin.MakeZRotation(-roll);
    // Multiplying on the right makes the spin act in local space. It accumulates: a constant roll
    // of 0.1 applied twice without the rotation being set in between turns the target by 0.2.
    target->SetRotate(target->GetRotate() * spin);
}

bool NiRollController::TargetIsRequiredType() const {
    return NiDynamicCast<NiAVObject>(GetTarget()) != nullptr;
}

NiObject* NiRollController::MakeClone(NiCloneContext& context) {
    auto* clone = new NiRollController;
    CopyFieldsInto(clone, context);
    return clone;
}

void NiRollController::GetDebugStrings(NiDebugStringArray& strings) const {
    NiFloatController::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiRollController"));
}
