// Controllers of files before 10.1.0.104 link key data instead of an interpolator: the
// link step makes the interpolator of the controller's kind over it and collapses it.

#include "engine/animation/NiAlphaController.h"
#include "engine/animation/NiFloatExtraDataController.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiMaterialColorController.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiTextureTransformController.h"
#include "tests/engine/animation/ControllerTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kLegacyDataVersion = NiStream::GetVersion(10, 0, 1, 0);

class NiLegacyControllerDataTest : public AnimationTest {};

// Float data of one linear key (time 0, value 0.75), as object 1 of the file.
HandObject LegacyFloatData() {
    return {"NiFloatData", ObjectBody(kLegacyDataVersion).U32(1).U32(LINKEY).F32(0).F32(0.75f).Bytes()};
}

TEST_F(NiLegacyControllerDataTest, FloatControllersGetACollapsedInterpolatorOverTheirData) {
    const struct {
        const char* m_pcClass;
        std::vector<std::uint8_t> m_kFields; // between the controller part and the data link
    } cases[] = {
        {"NiAlphaController", {}},
        {"NiTextureTransformController", NifBytes().U8(0).U32(0).U32(2).Bytes()},
        {"NiFloatExtraDataController", NifBytes().Str("Glow").Bytes()},
        {"NiFloatsExtraDataController", NifBytes().Str("Array").U32(1).Bytes()},
    };
    for (const auto& c : cases) {
        for (const std::uint32_t link : {1u, NiStream::NULL_LINKID}) {
            NifBytes body = SingleInterpControllerBody(kLegacyDataVersion, 0x0C);
            body.Append(c.m_kFields).Link(link);
            NiObjectPtr loaded = LoadObjects(kLegacyDataVersion,
                                             {{c.m_pcClass, body.Bytes()}, LegacyFloatData()});
            auto* controller = NiDynamicCast<NiSingleInterpController>(loaded.Get());
            ASSERT_NE(controller, nullptr) << c.m_pcClass;
            EXPECT_STREQ(controller->GetTypeObject()->GetName(), c.m_pcClass);
            auto* interpolator = NiDynamicCast<NiFloatInterpolator>(controller->GetInterpolator());
            ASSERT_NE(interpolator, nullptr) << c.m_pcClass << " " << link;
            float value = 0.0f;
            if (link == 1) {
                // One key collapses to a pose value.
                EXPECT_EQ(interpolator->GetFloatData(), nullptr) << c.m_pcClass;
                EXPECT_TRUE(interpolator->UpdateFloat(0.5f, nullptr, value)) << c.m_pcClass;
                EXPECT_EQ(value, 0.75f) << c.m_pcClass;
            } else {
                EXPECT_FALSE(interpolator->UpdateFloat(0.5f, nullptr, value)) << c.m_pcClass;
            }
        }
    }
}

TEST_F(NiLegacyControllerDataTest, TheMaterialColourTakesItsSelectorFromTheFlagsAndPositionData) {
    // Files before 10.0.1.1 keep the selector above the four low flag bits.
    NifBytes body = SingleInterpControllerBody(kLegacyDataVersion, 0x0C | (2 << 4));
    body.Link(1);
    const HandObject data{"NiPosData", ObjectBody(kLegacyDataVersion)
                                           .U32(2).U32(LINKEY).F32(0).F32(0).F32(0).F32(0)
                                           .F32(1).F32(1).F32(0.5f).F32(0.25f).Bytes()};
    NiObjectPtr loaded =
        LoadObjects(kLegacyDataVersion, {{"NiMaterialColorController", body.Bytes()}, data});
    auto* controller = NiDynamicCast<NiMaterialColorController>(loaded.Get());
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetSelector(), NiMaterialColorController::SPEC);
    auto* interpolator = NiDynamicCast<NiPoint3Interpolator>(controller->GetInterpolator());
    ASSERT_NE(interpolator, nullptr);
    NiPoint3 value;
    EXPECT_TRUE(interpolator->UpdatePoint3(0.5f, nullptr, value));
    EXPECT_EQ(value, NiPoint3(0.5f, 0.25f, 0.125f));

    // A link to another kind of object fails the load.
    NifBytes wrong = SingleInterpControllerBody(kLegacyDataVersion, 0x0C);
    wrong.Link(1);
    EXPECT_EQ(LoadObjects(kLegacyDataVersion,
                          {{"NiAlphaController", wrong.Bytes()}, data}),
              nullptr);
}

} // namespace
