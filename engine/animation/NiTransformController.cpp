/*
 * Moves an NiAVObject by the transform its interpolator yields. Update asks the interpolator and
 * hands the result to ApplyTransform; PoseOf goes the other way and reads the object's present
 * transform for the pose interpolators. Files from before the interpolator link carry transform
 * data instead, which LoadBinary and ResolveLinks turn into an interpolator in two steps.
 */
#include "engine/animation/NiTransformController.h"

#include "engine/animation/NiBlendAccumTransformInterpolator.h"
#include "engine/animation/NiBlendTransformInterpolator.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/core/NiAVObject.h"
#include "engine/core/NiStream.h"

#include <cmath>

NiImplementRTTI(NiTransformController, NiSingleInterpController);

namespace {

// LoadBinary and ResolveLinks must test the same bound: a link read by one and not taken by the
// other would shift the links that follow.
constexpr std::uint32_t kTransformControllerDataVersion = NiStream::GetVersion(10, 1, 0, 104);

} // namespace

NiTransformController::~NiTransformController() = default;

void NiTransformController::Update(float time) {
    // Also answers false without an interpolator, so m_spInterpolator can be used below unchecked.
    if (!ShouldAskInterpolator(time)) {
        return;
    }
    auto* target = NiDynamicCast<NiAVObject>(GetTarget());
    NiQuatTransform value;
    if (target && m_spInterpolator->UpdateTransform(m_fLastScaledTime, target, value)) {
        ApplyTransform(target, value);
    }
}

// Writes just the parts marked valid: an interpolator that yields only a rotation leaves the
// target's translation and scale alone.
void NiTransformController::ApplyTransform(NiAVObject* target, const NiQuatTransform& transform) {
    if (transform.IsTranslateValid()) {
        target->SetTranslate(transform.GetTranslate());
    }
    if (transform.IsRotateValid()) {
        NiMatrix3 rotation;
        transform.GetRotate().ToRotation(rotation);
        target->SetRotate(rotation);
    }
    if (transform.IsScaleValid()) {
        // The sign is dropped, so a scale of -2 is set as 2.
        target->SetScale(std::fabs(transform.GetScale()));
    }
}

// The target must not be null; both callers check it. The rotation matrix becomes a quaternion
// here, and ApplyTransform converts it back.
NiQuatTransform NiTransformController::PoseOf(const NiAVObject* target) {
    NiQuaternion rotation;
    rotation.FromRotation(target->GetRotate());
    return NiQuatTransform(target->GetTranslate(), rotation, target->GetScale());
}

NiInterpolatorPtr NiTransformController::CreatePoseInterpolator(unsigned short) {
    const auto* target = NiDynamicCast<NiAVObject>(GetTarget());
    return target ? new NiTransformInterpolator(PoseOf(target)) : new NiTransformInterpolator;
}

void NiTransformController::SynchronizePoseInterpolator(NiInterpolator* interpolator,
                                                        unsigned short) {
    auto* pose = NiDynamicCast<NiTransformInterpolator>(interpolator);
    const auto* target = NiDynamicCast<NiAVObject>(GetTarget());
    // Does nothing when the interpolator is of another kind or the target is not an NiAVObject.
    if (pose && target) {
        pose->SetPoseValue(PoseOf(target));
    }
}

NiBlendInterpolatorPtr
NiTransformController::CreateBlendInterpolator(unsigned short, bool managerControlled,
                                               bool accumulate, float weightThreshold,
                                               unsigned char arraySize) const {
    if (accumulate) {
        return new NiBlendAccumTransformInterpolator(managerControlled, weightThreshold, arraySize);
    }
    return new NiBlendTransformInterpolator(managerControlled, weightThreshold, arraySize);
}

bool NiTransformController::InterpolatorIsCorrectType(NiInterpolator* interpolator,
                                                      unsigned short) const {
    // Judged by the value it supports and not by its class, so blend interpolators with transform
    // support pass too; null is refused.
    return interpolator && interpolator->IsTransformValueSupported();
}

bool NiTransformController::InterpTargetIsCorrectType(NiObjectNET* target) const {
    return NiDynamicCast<NiAVObject>(target) != nullptr;
}

NiObject* NiTransformController::MakeClone(NiCloneContext& context) {
    auto* clone = new NiTransformController;
    CopyFieldsInto(clone, context);
    return clone;
}

bool NiTransformController::LoadBinary(NiStream& stream) {
    if (!NiSingleInterpController::LoadBinary(stream)) {
        return false;
    }
    // The extra link id is read only for older files, as the version test settles the newer ones
    // first.
    return stream.GetFileVersion() >= kTransformControllerDataVersion || stream.ReadLinkId();
}

void NiTransformController::ResolveLinks(NiStream& stream) {
    NiSingleInterpController::ResolveLinks(stream);
    if (stream.GetFileVersion() >= kTransformControllerDataVersion) {
        return;
    }
    NiObject* linked = stream.TakeNextLinkedObject();
    auto* data = NiDynamicCast<NiTransformData>(linked);
    // An empty link is allowed and gives an interpolator without data. Only an object of the wrong
    // kind marks the stream as damaged, and the interpolator is then left as it was.
    if (linked && !data) {
        stream.MarkDamaged("transform controller's data link names another kind of object");
        return;
    }
    NiTransformInterpolatorPtr interpolator = new NiTransformInterpolator(data);
    SetInterpolator(interpolator);
    interpolator->Collapse();
}

void NiTransformController::GetDebugStrings(NiDebugStringArray& strings) const {
    NiSingleInterpController::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiTransformController"));
}
