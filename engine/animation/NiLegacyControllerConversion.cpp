/*
 * Rewrites the look-at, roll and path controllers of an old file as interpolators on transform
 * controllers. The entry point checks the file version, then the walk goes down the node tree and
 * along each scene object's controller chain from front to back, handing each old controller to
 * the converter for its type. A converter builds the interpolator, finds or makes the transform
 * controller that plays it, and last takes the old controller off the target. Chain order matters:
 * a roll can only join a look-at interpolator that is already on the target.
 */
#include "engine/animation/NiLegacyControllerConversion.h"

#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiLookAtController.h"
#include "engine/animation/NiLookAtInterpolator.h"
#include "engine/animation/NiPathController.h"
#include "engine/animation/NiPathInterpolator.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiRollController.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/core/NiAVObject.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiStream.h"

namespace {

constexpr std::uint16_t kLegacyTimingBits = 0x1F; // anim type, cycle type, active, backwards

// The lookup is by this very RTTI, which is what allows the static cast. The result is null when
// the target has no such controller, and both callers test for that.
NiTransformController* LegacyFirstTransformController(NiObjectNET* target) {
    return static_cast<NiTransformController*>(
        target->GetController(&NiTransformController::ms_RTTI));
}

// Takes the old controller off its target (the caller still holds it).
void LegacyRemove(NiTimeController* controller) {
    controller->SetTarget(nullptr);
}

} // namespace

void NiCopyControllerTiming(const NiTimeController* from, NiTimeController* to) {
    // Only the low five bits are replaced; the higher ones stay those of `to`. For example, 0x0028
    // on `to` and 0x000B on `from` give 0x002B.
    to->SetFlags(static_cast<std::uint16_t>((to->GetFlags() & ~kLegacyTimingBits) |
                                            (from->GetFlags() & kLegacyTimingBits)));
    to->SetFrequency(from->GetFrequency());
    to->SetBeginKeyTime(from->GetBeginKeyTime());
    to->SetEndKeyTime(from->GetEndKeyTime());
}

void NiConvertLookAtController(NiLookAtController* controller) {
    // The target's chain may own the last reference, so this one keeps the controller alive past
    // its removal at the end.
    NiLookAtControllerPtr held = controller;
    NiObjectNET* target = controller->GetTarget();
    if (!target) {
        return;
    }
    NiTransformControllerPtr transform = LegacyFirstTransformController(target);
    // Only a controller playing a plain transform interpolator is taken over, and it keeps its own
    // timing. One that holds, say, a path interpolator is left alone, and the look-at gets a new
    // controller with the look-at's timing.
    const bool reused =
        transform && NiDynamicCast<NiTransformInterpolator>(transform->GetInterpolator());
    if (!reused) {
        transform = new NiTransformController;
        NiCopyControllerTiming(controller, transform);
    }
    NiLookAtInterpolatorPtr lookAt = new NiLookAtInterpolator;
    lookAt->SetLookAt(controller->GetLookAt());
    lookAt->SetLookAtName(nullptr);
    lookAt->SetFlip(controller->GetFlip());
    lookAt->SetAxis(static_cast<NiLookAtInterpolator::Axis>(controller->GetAxis()));

    // Position and scale keys move to the look-at interpolator; the rotation keys are
    // what the look-at replaces and go with the old interpolator.
    NiInterpolatorPtr old = transform->GetInterpolator();
    auto* keyframes = NiDynamicCast<NiTransformInterpolator>(old.Get());
    // Without transform data there are no keys to move, and the look-at gets no translate or scale
    // interpolator here.
    if (NiTransformData* data = keyframes ? keyframes->GetTransformData() : nullptr) {
        unsigned int count = 0;
        NiKeyType type = NOINTERPKEY;
        unsigned char size = 0;
        if (NiAnimKey* keys = keyframes->GetPosKeys(count, type, size); keys && count > 0) {
            NiPoint3InterpolatorPtr translate = new NiPoint3Interpolator;
            translate->SetKeys(keys, count, type);
            // The data gives up its keys only after the new interpolator has been given them;
            // clearing first would leave nothing to move.
            data->SetPosKeys(nullptr, 0, NOINTERPKEY);
            lookAt->SetTranslateInterpolator(translate);
        }
        if (NiAnimKey* keys = keyframes->GetScaleKeys(count, type, size); keys && count > 0) {
            NiFloatInterpolatorPtr scale = new NiFloatInterpolator;
            scale->SetKeys(keys, count, type);
            data->SetScaleKeys(nullptr, 0, NOINTERPKEY);
            lookAt->SetScaleInterpolator(scale);
        }
    }
    // The old interpolator is replaced only now, after its keys were read. `old` has kept it, and
    // so `keyframes`, valid until this point.
    transform->SetInterpolator(lookAt, 0);
    old = nullptr;
    // Collapse comes after the translate and scale parts are installed, so that it works on the
    // complete look-at.
    lookAt->Collapse();
    // A reused controller is already on the target; only a new one has to be attached.
    if (!reused) {
        transform->SetTarget(target);
    }
    LegacyRemove(controller);
}

void NiConvertRollController(NiRollController* controller) {
    NiRollControllerPtr held = controller;
    NiObjectNET* target = controller->GetTarget();
    if (!target) {
        return;
    }
    // A roll without keys never turned anything; as a roll interpolator without a value
    // it would stop the look-at from answering at all.
    const NiFloatData* keys = controller->GetFloatData();
    const bool rolls = keys && keys->GetNumKeys() > 0;
    // Searches the whole chain for the first transform controller that plays a look-at
    // interpolator. Without roll keys the loop does not run at all, and the roll controller is
    // just removed.
    for (NiTimeController* walk = target->GetControllers(); rolls && walk; walk = walk->GetNext()) {
        auto* transform = NiDynamicCast<NiTransformController>(walk);
        auto* lookAt =
            transform ? NiDynamicCast<NiLookAtInterpolator>(transform->GetInterpolator()) : nullptr;
        if (!lookAt) {
            continue;
        }
        lookAt->SetRollInterpolator(new NiFloatInterpolator(controller->GetFloatData()));
        // The roll's timing overwrites what the transform controller had, including timing copied
        // earlier from the look-at controller.
        NiCopyControllerTiming(controller, transform);
        float low = 0.0f;
        float high = 0.0f;
        // The range is asked for with the roll already in place, so that the roll's keys count in
        // it; the controller's time extrema are then reset to match.
        lookAt->GetActiveTimeRange(low, high);
        lookAt->GuaranteeTimeRange(low, high);
        transform->ResetTimeExtrema();
        lookAt->Collapse();
        break;
    }
    LegacyRemove(controller);
}

void NiConvertPathController(NiPathController* controller) {
    NiPathControllerPtr held = controller;
    NiObjectNET* target = controller->GetTarget();
    if (!target) {
        return;
    }
    NiTransformController* existing = LegacyFirstTransformController(target);
    // A reference into the old controller, valid only while `held` keeps that controller alive.
    const NiPathCurve& from = controller->GetPath();
    NiPathInterpolatorPtr path = new NiPathInterpolator(from.GetPathData(), from.GetPercentData());
    path->GetPath().CopySettings(from);
    // Prepare follows CopySettings because it has to work with the copied settings.
    path->GetPath().Prepare();

    // An interpolator already on the first transform controller must not be overwritten, so the
    // path then gets a controller of its own.
    if (!existing || existing->GetInterpolator()) {
        NiTransformControllerPtr transform = new NiTransformController(path);
        transform->SetTarget(target);
        NiCopyControllerTiming(controller, transform);
        // Into the path controller's place in the chain.
        target->RemoveController(transform);
        // With a chain A, path, B, these two calls give A, path, transform, B, and the removal
        // below leaves A, transform, B. Swapping them would lose B and link the new controller to
        // itself.
        transform->SetNext(controller->GetNext());
        controller->SetNext(transform);
    } else {
        // The existing controller had nothing to play, so it takes the path and the path
        // controller's timing and keeps its place in the chain.
        existing->SetInterpolator(path, 0);
        NiCopyControllerTiming(controller, existing);
    }
    path->Collapse();
    LegacyRemove(controller);
}

void NiConvertLegacyControllersInTree(NiStream& stream, NiObject* object) {
    if (auto* scene = NiDynamicCast<NiAVObject>(object)) {
        NiTimeControllerPtr controller = scene->GetControllers();
        while (controller) {
            // A conversion takes the controller out of the chain: step on first.
            NiTimeControllerPtr next = controller->GetNext();
            // Controllers of other types stay as they are. Transform controllers added by a
            // conversion need no visit, since none of these three tests is meant for them.
            if (auto* roll = NiDynamicCast<NiRollController>(controller.Get())) {
                NiConvertRollController(roll);
            } else if (auto* lookAt = NiDynamicCast<NiLookAtController>(controller.Get())) {
                NiConvertLookAtController(lookAt);
            } else if (auto* path = NiDynamicCast<NiPathController>(controller.Get())) {
                NiConvertPathController(path);
            }
            controller = next;
        }
    }
    if (auto* node = NiDynamicCast<NiNode>(object)) {
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
            NiConvertLegacyControllersInTree(stream, node->GetAt(i));
        }
    }
}

void NiConvertLegacyControllers(NiStream& stream, NiObject* object) {
    if (!object || stream.GetFileVersion() >= NiStream::GetVersion(10, 1, 0, 104)) {
        return;
    }
    // The walk changes only the chains of NiAVObjects, so any other NiObjectNET passes this test
    // and keeps its controllers unchanged.
    if (NiDynamicCast<NiObjectNET>(object)) {
        NiConvertLegacyControllersInTree(stream, object);
    }
}
