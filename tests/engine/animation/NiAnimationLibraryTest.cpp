// The animation library's loader registration.

#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiAlphaController.h"
#include "engine/animation/NiBoneLODController.h"
#include "engine/animation/NiControllerManager.h"
#include "engine/animation/NiFlipController.h"
#include "engine/animation/NiFloatExtraDataController.h"
#include "engine/animation/NiGeomMorpherController.h"
#include "engine/animation/NiKeyframeManager.h"
#include "engine/animation/NiLightColorController.h"
#include "engine/animation/NiLookAtController.h"
#include "engine/animation/NiLookAtInterpolator.h"
#include "engine/animation/NiMaterialColorController.h"
#include "engine/animation/NiMorphData.h"
#include "engine/animation/NiMultiTargetTransformController.h"
#include "engine/animation/NiPathController.h"
#include "engine/animation/NiPathInterpolator.h"
#include "engine/animation/NiRollController.h"
#include "engine/animation/NiSequence.h"
#include "engine/animation/NiTextureTransformController.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiUVController.h"
#include "engine/animation/NiVisController.h"
#include "engine/animation/NiBSplineColorInterpolator.h"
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
#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiColorInterpolator.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiQuaternionInterpolator.h"
#include "engine/animation/NiStringPalette.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "tests/engine/animation/AnimationTestSupport.h"

#include <gtest/gtest.h>

TEST_F(AnimationTest, RegistersItsNamesOnceAndRemovesThemAtShutdown) {
    NiAnimationInit(); // a second init changes nothing
    // An older name may stand for a newer class: asking for NiKeyframeData yields an object that
    // casts to NiTransformData.
    NiObjectPtr keyframes = NiStream::CreateObjectByName("NiKeyframeData");
    EXPECT_TRUE(NiDynamicCast<NiTransformData>(keyframes.Get()));
    NiObjectPtr floats = NiStream::CreateObjectByName("NiFloatData");
    EXPECT_TRUE(NiDynamicCast<NiFloatData>(floats.Get()));

    // Shutting down takes the names out of the registry that NiStream looks them up in, so
    // creation by name gives null and a body of that type no longer loads.
    NiAnimationShutdown();
    EXPECT_EQ(NiStream::CreateObjectByName("NiFloatData"), nullptr);
    // The same four zero bytes are loaded here and again after the init below. As only the
    // registration differs between the two calls, it alone accounts for the failure and the later
    // success.
    EXPECT_FALSE(LoadBody(NiStream::GetCurrentVersion(), "NiFloatData", NifBytes().U32(0).Bytes()));
    // The registry is shared by the whole process, so it has to be filled again here, both for the
    // last check and for whatever runs after this test.
    NiAnimationInit();
    EXPECT_TRUE(LoadBody(NiStream::GetCurrentVersion(), "NiFloatData", NifBytes().U32(0).Bytes()));
}

// Each row pairs a registered name with the RTTI object of the class it must create. Names need
// not be unique per class: NiBoolData and NiVisData both lead to NiBoolData. A newly registered
// class is covered only once a row is added for it.
TEST_F(AnimationTest, InterpolatorAndDataNamesCreateTheirClasses) {
    const struct {
        const char* m_pcName;
        const NiRTTI* m_pkType;
    } names[] = {
        {"NiBoolData", &NiBoolData::ms_RTTI},
        {"NiVisData", &NiBoolData::ms_RTTI},
        {"NiBoolInterpolator", &NiBoolInterpolator::ms_RTTI},
        {"NiBoolTimelineInterpolator", &NiBoolTimelineInterpolator::ms_RTTI},
        {"NiColorData", &NiColorData::ms_RTTI},
        {"NiColorInterpolator", &NiColorInterpolator::ms_RTTI},
        {"NiFloatInterpolator", &NiFloatInterpolator::ms_RTTI},
        {"NiPoint3Interpolator", &NiPoint3Interpolator::ms_RTTI},
        {"NiPosData", &NiPosData::ms_RTTI},
        {"NiQuaternionInterpolator", &NiQuaternionInterpolator::ms_RTTI},
        {"NiRotData", &NiRotData::ms_RTTI},
        {"NiTransformData", &NiTransformData::ms_RTTI},
        {"NiTransformInterpolator", &NiTransformInterpolator::ms_RTTI},
        {"NiTextKeyExtraData", &NiTextKeyExtraData::ms_RTTI},
        {"NiStringPalette", &NiStringPalette::ms_RTTI},
        {"NiBlendAccumTransformInterpolator", &NiBlendAccumTransformInterpolator::ms_RTTI},
        {"NiBlendBoolInterpolator", &NiBlendBoolInterpolator::ms_RTTI},
        {"NiBlendColorInterpolator", &NiBlendColorInterpolator::ms_RTTI},
        {"NiBlendFloatInterpolator", &NiBlendFloatInterpolator::ms_RTTI},
        {"NiBlendPoint3Interpolator", &NiBlendPoint3Interpolator::ms_RTTI},
        {"NiBlendQuaternionInterpolator", &NiBlendQuaternionInterpolator::ms_RTTI},
        {"NiBlendTransformInterpolator", &NiBlendTransformInterpolator::ms_RTTI},
        {"NiBSplineBasisData", &NiBSplineBasisData::ms_RTTI},
        {"NiBSplineData", &NiBSplineData::ms_RTTI},
        {"NiBSplineColorInterpolator", &NiBSplineColorInterpolator::ms_RTTI},
        {"NiBSplineCompColorInterpolator", &NiBSplineCompColorInterpolator::ms_RTTI},
        {"NiBSplineCompFloatInterpolator", &NiBSplineCompFloatInterpolator::ms_RTTI},
        {"NiBSplineCompPoint3Interpolator", &NiBSplineCompPoint3Interpolator::ms_RTTI},
        {"NiBSplineCompTransformInterpolator", &NiBSplineCompTransformInterpolator::ms_RTTI},
        {"NiBSplineFloatInterpolator", &NiBSplineFloatInterpolator::ms_RTTI},
        {"NiBSplinePoint3Interpolator", &NiBSplinePoint3Interpolator::ms_RTTI},
        {"NiBSplineTransformInterpolator", &NiBSplineTransformInterpolator::ms_RTTI},
    };
    for (const auto& n : names) {
        NiObjectPtr object = NiStream::CreateObjectByName(n.m_pcName);
        // This must be an ASSERT, since the next line dereferences the object. The name is
        // streamed into the message because the loop would otherwise not tell which row failed.
        ASSERT_TRUE(object) << n.m_pcName;
        // Comparing RTTI addresses demands the exact class. A dynamic cast would also accept a
        // class derived from the expected one and so hide a name bound to the wrong creator.
        EXPECT_EQ(object->GetTypeObject(), n.m_pkType) << n.m_pcName;
    }
}

// Works like the table above for controllers, sequences and their data, with NiKeyframeController
// as an older name that must give a NiTransformController. It then uses the same table again to
// show that shutting down removes every one of these names.
TEST_F(AnimationTest, ControllerAndOlderNamesCreateTheirClasses) {
    const struct {
        const char* m_pcName;
        const NiRTTI* m_pkType;
    } names[] = {
        {"NiAlphaController", &NiAlphaController::ms_RTTI},
        {"NiBoneLODController", &NiBoneLODController::ms_RTTI},
        {"NiColorExtraDataController", &NiColorExtraDataController::ms_RTTI},
        {"NiControllerManager", &NiControllerManager::ms_RTTI},
        {"NiControllerSequence", &NiControllerSequence::ms_RTTI},
        {"NiFlipController", &NiFlipController::ms_RTTI},
        {"NiFloatExtraDataController", &NiFloatExtraDataController::ms_RTTI},
        {"NiFloatsExtraDataController", &NiFloatsExtraDataController::ms_RTTI},
        {"NiFloatsExtraDataPoint3Controller", &NiFloatsExtraDataPoint3Controller::ms_RTTI},
        {"NiGeomMorpherController", &NiGeomMorpherController::ms_RTTI},
        {"NiKeyframeController", &NiTransformController::ms_RTTI},
        {"NiKeyframeManager", &NiKeyframeManager::ms_RTTI},
        {"NiLightColorController", &NiLightColorController::ms_RTTI},
        {"NiLightDimmerController", &NiLightDimmerController::ms_RTTI},
        {"NiLookAtController", &NiLookAtController::ms_RTTI},
        {"NiLookAtInterpolator", &NiLookAtInterpolator::ms_RTTI},
        {"NiMaterialColorController", &NiMaterialColorController::ms_RTTI},
        {"NiMorphData", &NiMorphData::ms_RTTI},
        {"NiMultiTargetTransformController", &NiMultiTargetTransformController::ms_RTTI},
        {"NiPathController", &NiPathController::ms_RTTI},
        {"NiPathInterpolator", &NiPathInterpolator::ms_RTTI},
        {"NiRollController", &NiRollController::ms_RTTI},
        {"NiSequence", &NiSequence::ms_RTTI},
        {"NiSequenceStreamHelper", &NiSequenceStreamHelper::ms_RTTI},
        {"NiTextureTransformController", &NiTextureTransformController::ms_RTTI},
        {"NiTransformController", &NiTransformController::ms_RTTI},
        {"NiUVController", &NiUVController::ms_RTTI},
        {"NiUVData", &NiUVData::ms_RTTI},
        {"NiVisController", &NiVisController::ms_RTTI},
    };
    for (const auto& n : names) {
        NiObjectPtr object = NiStream::CreateObjectByName(n.m_pcName);
        ASSERT_TRUE(object) << n.m_pcName;
        // Here too the exact type is compared, so the NiKeyframeController row passes only if the
        // object reports itself as NiTransformController.
        EXPECT_EQ(object->GetTypeObject(), n.m_pkType) << n.m_pcName;
    }
    // After shut-down none of them can be made; a file holding one fails to load.
    NiAnimationShutdown();
    NiAnimationShutdown(); // a second shut-down changes nothing
    for (const auto& n : names) {
        // The names are checked one by one because a single creator left behind would still let
        // files with that class load after the library is gone.
        EXPECT_EQ(NiStream::CreateObjectByName(n.m_pcName), nullptr) << n.m_pcName;
    }
    // Building the sequence with new works while the library is shut down, as only creation by
    // name needs the registry.
    NiControllerSequencePtr sequence = new NiControllerSequence("walk", 0);
    NiAnimationInit();
    // The bytes are saved while the library is registered and loaded after it has been shut down
    // again, so the load is the only step that meets the missing names.
    const std::vector<std::uint8_t> bytes = Save({sequence});
    NiAnimationShutdown();
    NiStream stream;
    EXPECT_FALSE(stream.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())));
    // The error code matters as much as the false result: it tells a type without a creator from
    // bytes that are damaged or cut short.
    EXPECT_EQ(stream.GetLastError(), NiStream::NO_CREATE_FUNCTION);
    // Registers the library again, since the test would otherwise leave the process without its
    // loaders.
    NiAnimationInit();
}

// The timeline pool is one shared object that outlives init and shutdown. A record taken from it
// stands in for a living timeline: while it is out, shutting down must keep the blocks, and once
// it is back, the next shutdown must release them all.
TEST_F(AnimationTest, ShutDownGivesTheTimelinePoolBackOnlyWhenNoTimelineHoldsRecords) {
    NiTNodeBlockPool& pool = NiActorManager::GetTimelinePool();
    void* record = pool.Take(); // a timeline still alive
    NiAnimationShutdown();
    EXPECT_GT(pool.GetBlockCount(), 0u) << "its memory stays while it is in use";
    // The record can be given back only because the shutdown kept its block; had the memory been
    // released, this pointer would dangle.
    pool.Give(record);
    // The library has to be started again first, because a second shutdown in a row does nothing
    // and the pool would keep its blocks.
    NiAnimationInit();
    NiAnimationShutdown();
    EXPECT_EQ(pool.GetBlockCount(), 0u);
    // The free count must reach zero together with the block count, as a free record left on the
    // list would point into released memory.
    EXPECT_EQ(pool.GetFreeCount(), 0u);
    // Leaves the library registered again, as the test found it.
    NiAnimationInit();
}
