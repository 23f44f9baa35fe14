// The animation library's loader registration.

#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiColorInterpolator.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiQuaternionInterpolator.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "tests/engine/animation/AnimationTestSupport.h"

#include <gtest/gtest.h>

TEST_F(AnimationTest, RegistersItsNamesOnceAndRemovesThemAtShutdown) {
    NiAnimationInit(); // a second init changes nothing
    NiObjectPtr keyframes = NiStream::CreateObjectByName("NiKeyframeData");
    EXPECT_TRUE(NiDynamicCast<NiTransformData>(keyframes.Get()));
    NiObjectPtr floats = NiStream::CreateObjectByName("NiFloatData");
    EXPECT_TRUE(NiDynamicCast<NiFloatData>(floats.Get()));

    NiAnimationShutdown();
    EXPECT_EQ(NiStream::CreateObjectByName("NiFloatData"), nullptr);
    EXPECT_FALSE(LoadBody(NiStream::GetCurrentVersion(), "NiFloatData", NifBytes().U32(0).Bytes()));
    NiAnimationInit();
    EXPECT_TRUE(LoadBody(NiStream::GetCurrentVersion(), "NiFloatData", NifBytes().U32(0).Bytes()));
}

TEST_F(AnimationTest, InterpolatorAndDataNamesCreateTheirClasses) {
    const struct {
        const char* m_pcName;
        const NiRTTI* m_pkType;
    } names[] = {
        {"NiBoolData", &NiBoolData::ms_RTTI},
        {"NiVisData", &NiBoolData::ms_RTTI},
        {"NiBoolInterpolator", &NiBoolInterpolator::ms_RTTI},
        {"NiBoolTimelineInterpolator", &NiBoolTimelineInterpolator::ms_RTTI},
        {"NiColorInterpolator", &NiColorInterpolator::ms_RTTI},
        {"NiFloatInterpolator", &NiFloatInterpolator::ms_RTTI},
        {"NiPoint3Interpolator", &NiPoint3Interpolator::ms_RTTI},
        {"NiPosData", &NiPosData::ms_RTTI},
        {"NiQuaternionInterpolator", &NiQuaternionInterpolator::ms_RTTI},
        {"NiRotData", &NiRotData::ms_RTTI},
        {"NiTransformInterpolator", &NiTransformInterpolator::ms_RTTI},
    };
    for (const auto& n : names) {
        NiObjectPtr object = NiStream::CreateObjectByName(n.m_pcName);
        ASSERT_TRUE(object) << n.m_pcName;
        EXPECT_EQ(object->GetTypeObject(), n.m_pkType) << n.m_pcName;
    }
}
