// The animation library's loader registration.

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
        ASSERT_TRUE(object) << n.m_pcName;
        EXPECT_EQ(object->GetTypeObject(), n.m_pkType) << n.m_pcName;
    }
}
