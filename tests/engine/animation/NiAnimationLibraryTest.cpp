// The animation library's loader registration.

#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiTransformData.h"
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
