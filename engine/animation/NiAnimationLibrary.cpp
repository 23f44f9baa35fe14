/*
 * Ties the animation classes to the stream through one constant table that pairs class names found
 * in NIF files with functions that create the objects. Init walks the table to register each pair,
 * then adds a post-load step that hands objects to the legacy controller conversion. Shut-down
 * walks the same table to take the names out again, removes that step and releases the timeline
 * pool. A file-level flag makes the two alternate, so repeating either one does nothing. The
 * engine reaches both through function pointers given to its library registry.
 */
#include "engine/animation/NiAnimationLibrary.h"

#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiAlphaController.h"
#include "engine/animation/NiBSplineBasisData.h"
#include "engine/animation/NiBSplineColorInterpolator.h"
#include "engine/animation/NiBSplineData.h"
#include "engine/animation/NiBSplineFloatInterpolator.h"
#include "engine/animation/NiBSplinePoint3Interpolator.h"
#include "engine/animation/NiBSplineTransformInterpolator.h"
#include "engine/animation/NiBlendAccumTransformInterpolator.h"
#include "engine/animation/NiBlendBoolInterpolator.h"
#include "engine/animation/NiBlendColorInterpolator.h"
#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiBlendPoint3Interpolator.h"
#include "engine/animation/NiBlendQuaternionInterpolator.h"
#include "engine/animation/NiBlendTransformInterpolator.h"
#include "engine/animation/NiBoneLODController.h"
#include "engine/animation/NiBoolData.h"
#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiColorInterpolator.h"
#include "engine/animation/NiControllerManager.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiFlipController.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatExtraDataController.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiGeomMorpherController.h"
#include "engine/animation/NiKeyframeManager.h"
#include "engine/animation/NiLegacyControllerConversion.h"
#include "engine/animation/NiLightColorController.h"
#include "engine/animation/NiLookAtController.h"
#include "engine/animation/NiLookAtInterpolator.h"
#include "engine/animation/NiMaterialColorController.h"
#include "engine/animation/NiMorphData.h"
#include "engine/animation/NiMultiTargetTransformController.h"
#include "engine/animation/NiPathController.h"
#include "engine/animation/NiPathInterpolator.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiPosData.h"
#include "engine/animation/NiQuaternionInterpolator.h"
#include "engine/animation/NiRollController.h"
#include "engine/animation/NiRotData.h"
#include "engine/animation/NiSequence.h"
#include "engine/animation/NiStringPalette.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/animation/NiTextureTransformController.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/animation/NiUVController.h"
#include "engine/animation/NiUVData.h"
#include "engine/animation/NiVisController.h"
#include "engine/core/NiInit.h"
#include "engine/core/NiStream.h"

namespace {

// Init passes both members to the stream, while shut-down needs the name alone. Neither function
// names a class itself, so adding or dropping a streamable class means changing just its row.
struct ClassLoader {
    // The name as it stands in a file, which need not be the name of the class created:
    // "NiVisData" makes a NiBoolData. The rows use string literals, so the pointer stays valid for
    // the whole run.
    const char* m_pcName;
    // Called without arguments; NiBSplineData::CreateObject, for one, returns a
    // default-constructed object whose LoadBinary then fills it. Two rows may share a creator, as
    // "NiKeyframeController" and "NiTransformController" do.
    NiCreateFunction m_pfnCreate;
};

// The NIF class names of the animation library, in registration order. The older names
// "NiKeyframeController", "NiKeyframeData" and "NiVisData" load as the transform
// controller, transform data and bool data that replaced them.
const ClassLoader kClassLoaders[] = {
    {"NiAlphaController", &NiAlphaController::CreateObject},
    {"NiBlendAccumTransformInterpolator", &NiBlendAccumTransformInterpolator::CreateObject},
    {"NiBlendBoolInterpolator", &NiBlendBoolInterpolator::CreateObject},
    {"NiBlendColorInterpolator", &NiBlendColorInterpolator::CreateObject},
    {"NiBlendFloatInterpolator", &NiBlendFloatInterpolator::CreateObject},
    {"NiBlendPoint3Interpolator", &NiBlendPoint3Interpolator::CreateObject},
    {"NiBlendQuaternionInterpolator", &NiBlendQuaternionInterpolator::CreateObject},
    {"NiBlendTransformInterpolator", &NiBlendTransformInterpolator::CreateObject},
    {"NiBoneLODController", &NiBoneLODController::CreateObject},
    {"NiBoolData", &NiBoolData::CreateObject},
    {"NiBoolInterpolator", &NiBoolInterpolator::CreateObject},
    {"NiBoolTimelineInterpolator", &NiBoolTimelineInterpolator::CreateObject},
    {"NiBSplineBasisData", &NiBSplineBasisData::CreateObject},
    {"NiBSplineData", &NiBSplineData::CreateObject},
    {"NiBSplineColorInterpolator", &NiBSplineColorInterpolator::CreateObject},
    {"NiBSplineCompColorInterpolator", &NiBSplineCompColorInterpolator::CreateObject},
    {"NiBSplineCompFloatInterpolator", &NiBSplineCompFloatInterpolator::CreateObject},
    {"NiBSplineCompPoint3Interpolator", &NiBSplineCompPoint3Interpolator::CreateObject},
    {"NiBSplineCompTransformInterpolator", &NiBSplineCompTransformInterpolator::CreateObject},
    {"NiBSplineFloatInterpolator", &NiBSplineFloatInterpolator::CreateObject},
    {"NiBSplinePoint3Interpolator", &NiBSplinePoint3Interpolator::CreateObject},
    {"NiBSplineTransformInterpolator", &NiBSplineTransformInterpolator::CreateObject},
    {"NiColorData", &NiColorData::CreateObject},
    {"NiColorExtraDataController", &NiColorExtraDataController::CreateObject},
    {"NiColorInterpolator", &NiColorInterpolator::CreateObject},
    {"NiControllerManager", &NiControllerManager::CreateObject},
    {"NiControllerSequence", &NiControllerSequence::CreateObject},
    {"NiFlipController", &NiFlipController::CreateObject},
    {"NiFloatData", &NiFloatData::CreateObject},
    {"NiFloatExtraDataController", &NiFloatExtraDataController::CreateObject},
    {"NiFloatInterpolator", &NiFloatInterpolator::CreateObject},
    {"NiFloatsExtraDataController", &NiFloatsExtraDataController::CreateObject},
    {"NiFloatsExtraDataPoint3Controller", &NiFloatsExtraDataPoint3Controller::CreateObject},
    {"NiGeomMorpherController", &NiGeomMorpherController::CreateObject},
    {"NiKeyframeController", &NiTransformController::CreateObject},
    {"NiKeyframeData", &NiTransformData::CreateObject},
    {"NiKeyframeManager", &NiKeyframeManager::CreateObject},
    {"NiLightColorController", &NiLightColorController::CreateObject},
    {"NiLightDimmerController", &NiLightDimmerController::CreateObject},
    {"NiLookAtController", &NiLookAtController::CreateObject},
    {"NiLookAtInterpolator", &NiLookAtInterpolator::CreateObject},
    {"NiMaterialColorController", &NiMaterialColorController::CreateObject},
    {"NiMorphData", &NiMorphData::CreateObject},
    {"NiMultiTargetTransformController", &NiMultiTargetTransformController::CreateObject},
    {"NiPathController", &NiPathController::CreateObject},
    {"NiPathInterpolator", &NiPathInterpolator::CreateObject},
    {"NiPoint3Interpolator", &NiPoint3Interpolator::CreateObject},
    {"NiPosData", &NiPosData::CreateObject},
    {"NiQuaternionInterpolator", &NiQuaternionInterpolator::CreateObject},
    {"NiRollController", &NiRollController::CreateObject},
    {"NiRotData", &NiRotData::CreateObject},
    {"NiSequence", &NiSequence::CreateObject},
    {"NiSequenceStreamHelper", &NiSequenceStreamHelper::CreateObject},
    {"NiStringPalette", &NiStringPalette::CreateObject},
    {"NiTextKeyExtraData", &NiTextKeyExtraData::CreateObject},
    {"NiTextureTransformController", &NiTextureTransformController::CreateObject},
    {"NiTransformController", &NiTransformController::CreateObject},
    {"NiTransformData", &NiTransformData::CreateObject},
    {"NiTransformInterpolator", &NiTransformInterpolator::CreateObject},
    {"NiUVController", &NiUVController::CreateObject},
    {"NiUVData", &NiUVData::CreateObject},
    {"NiVisController", &NiVisController::CreateObject},
    {"NiVisData", &NiBoolData::CreateObject},
};

// True from the start of NiAnimationInit's work until the next NiAnimationShutdown. The constant
// initialiser puts it in place before any dynamic initialisation runs, so even a very early call
// reads a proper false.
bool g_bAnimationInitialized = false;

// The stream's post-load fix-up: files before 10.1.0.104 animated transforms with
// controllers that later files replaced by interpolators.
void AnimationPostLoadFixUp(NiStream& stream, NiObject* object) {
    // The wrapper gives the step one fixed address, which NiAnimationShutdown needs in order to
    // remove exactly what NiAnimationInit added.
    NiConvertLegacyControllers(stream, object);
}

} // namespace

// Registers the rows in table order, then adds the fix-up. After a shut-down the flag is false
// again, so a later call does the whole work anew.
void NiAnimationInit() {
    // Without this guard a second call would register every name and add the fix-up again.
    if (g_bAnimationInitialized) {
        return;
    }
    // Set before the work starts, so a nested call made during registration would return at the
    // guard above.
    g_bAnimationInitialized = true;
    for (const ClassLoader& loader : kClassLoaders) {
        // For example, the row "NiKeyframeData" passes NiTransformData's creator, so an object
        // stored under the old name is built as a NiTransformData, just like one stored under the
        // new name.
        NiStream::RegisterLoader(loader.m_pcName, loader.m_pfnCreate);
    }
    // Added once, outside the loop, because the fix-up belongs to the stream as a whole and not to
    // a single class.
    NiStream::AddPostProcessFunction(&AnimationPostLoadFixUp);
}

// Undoes NiAnimationInit step by step and then lets go of the timeline pool.
void NiAnimationShutdown() {
    // With no init before it there is nothing to take back; this return skips the pool release as
    // well.
    if (!g_bAnimationInitialized) {
        return;
    }
    // Cleared so that the next NiAnimationInit registers everything again.
    g_bAnimationInitialized = false;
    for (const ClassLoader& loader : kClassLoaders) {
        // Removal goes by name alone, so an older name needs its own pass: taking out
        // "NiTransformData" does not cover "NiKeyframeData". Using the same table for both
        // directions keeps the two sets of names equal.
        NiStream::UnregisterLoader(loader.m_pcName);
    }
    // Must be the same function address that was added, or the step would not be matched.
    NiStream::RemovePostProcessFunction(&AnimationPostLoadFixUp);
    // Timelines still alive keep their records; the pool's memory then stays.
    NiActorManager::ReleaseTimelinePool();
}

// Only hands over the two function pointers. No class name is registered until NiAnimationInit
// itself runs.
void NiRegisterAnimationLibrary() {
    // A static local is initialised on the first pass only, so AddLibrary runs once however often
    // this function is called. Its result is not examined, and a false does not lead to a second
    // attempt. The cast to void below just quiets the unused-variable warning.
    static const bool registered =
        NiStaticDataRegistry::AddLibrary(&NiAnimationInit, &NiAnimationShutdown);
    (void)registered;
}
