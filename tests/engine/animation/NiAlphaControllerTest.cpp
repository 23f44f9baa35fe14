/*
 * Checks when an alpha controller writes into its material and when it holds back. AlphaFixture
 * joins a ramp interpolator, the key range 0 to 1 and a material to one controller. The tests then
 * call Update with chosen times and read the alpha and the revision number, which goes up by one
 * with each write seen here, so that even a write of an unchanged value can be told from no write.
 */
#include "engine/animation/NiAlphaController.h"
#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiNode.h"
#include "tests/engine/animation/InterpolatorTestSupport.h"
#include "tests/engine/animation/KeyMakers.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

// A ramp from alpha 0 at 0 s to 1 at 1 s.
NiFloatInterpolatorPtr AlphaRamp() {
    NiFloatDataPtr data = new NiFloatData;
    data->ReplaceKeys(KeyArrayOf({FloatKey(0.0f, 0.0f), FloatKey(1.0f, 1.0f)}), 2, LINKEY);
    return new NiFloatInterpolator(data);
}

struct AlphaFixture {
    AlphaFixture() {
        controller->SetInterpolator(AlphaRamp());
        controller->SetBeginKeyTime(0.0f);
        controller->SetEndKeyTime(1.0f);
        controller->SetTarget(material);
    }
    // Both members are built before the constructor body runs, so the body can already hand the
    // material to the controller.
    NiMaterialPropertyPtr material = new NiMaterialProperty;
    NiAlphaControllerPtr controller = new NiAlphaController;
};

TEST(NiAlphaControllerTest, WritesTheAlphaOnlyWhenTheGateOpens) {
    AlphaFixture f;
    f.controller->Update(0.25f);
    EXPECT_FLOAT_EQ(f.material->GetAlpha(), 0.25f);
    const std::uint32_t revision = f.material->GetRevisionID();

    // The same time again: nothing is written; a forced update writes once more.
    f.controller->Update(0.25f);
    EXPECT_EQ(f.material->GetRevisionID(), revision);
    // The force flag lasts for one update: the call below uses it up, which is why GetForceUpdate
    // is false afterwards.
    f.controller->SetForceUpdate(true);
    f.controller->Update(0.25f);
    EXPECT_EQ(f.material->GetRevisionID(), revision + 1);
    EXPECT_FALSE(f.controller->GetForceUpdate());

    // A stopped controller writes nothing.
    f.controller->Stop();
    f.controller->Update(0.75f);
    EXPECT_FLOAT_EQ(f.material->GetAlpha(), 0.25f);

    // The -1 is no alpha the ramp can give, so reading 0.25 proves that the getter filled it in,
    // even on a stopped controller.
    float value = -1.0f;
    f.controller->GetTargetFloatValue(value);
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST(NiAlphaControllerTest, ASequenceDrivenControllerAsksAtTheLowestTimeEveryUpdate) {
    AlphaFixture f;
    // A constant 0.4 takes the time out of the result. Both updates then write the same alpha, and
    // only the revision, up by 2, shows that neither was skipped although the time did not change
    // and the controller is stopped.
    f.controller->SetInterpolator(new NiFloatInterpolator(0.4f));
    f.controller->SetManagerControlled(true);
    f.controller->Stop();
    const std::uint32_t revision = f.material->GetRevisionID();
    f.controller->Update(5.0f);
    f.controller->Update(5.0f);
    EXPECT_FLOAT_EQ(f.material->GetAlpha(), 0.4f);
    EXPECT_EQ(f.material->GetRevisionID(), revision + 2);
    EXPECT_EQ(f.controller->GetLastScaledTime(), -FLT_MAX);

    // Its key times are the sequence's business.
    f.controller->ResetTimeExtrema();
    EXPECT_EQ(f.controller->GetEndKeyTime(), 1.0f);
    // Once the manager flag is off, ResetTimeExtrema takes the end from the interpolator again:
    // the 7 set by hand falls back to the ramp's last key at 1.
    f.controller->SetManagerControlled(false);
    f.controller->SetInterpolator(AlphaRamp());
    f.controller->SetEndKeyTime(7.0f);
    f.controller->ResetTimeExtrema();
    EXPECT_EQ(f.controller->GetEndKeyTime(), 1.0f);
}

TEST(NiAlphaControllerTest, TargetsAndInterpolatorsOfTheWrongKindAreHarmless) {
    AlphaFixture f;
    EXPECT_TRUE(f.controller->TargetIsRequiredType());
    EXPECT_TRUE(f.controller->InterpolatorIsCorrectType(AlphaRamp(), 0));
    NiInterpolatorPtr flag = new NiBoolInterpolator(true);
    EXPECT_FALSE(f.controller->InterpolatorIsCorrectType(flag, 0));
    EXPECT_FALSE(f.controller->InterpolatorIsCorrectType(nullptr, 0));

    // A node is no material: nothing to write into.
    NiNodePtr node = new NiNode;
    NiAlphaControllerPtr other = new NiAlphaController;
    other->SetInterpolator(AlphaRamp());
    other->SetTarget(node);
    EXPECT_FALSE(other->TargetIsRequiredType());
    other->Update(0.5f);
    float value = -1.0f;
    other->GetTargetFloatValue(value);
    EXPECT_EQ(value, -1.0f);

    // Without an interpolator the material keeps its alpha.
    f.controller->SetInterpolator(nullptr);
    f.controller->Update(0.5f);
    // No update ran before the interpolator was removed, so 1 is the alpha the material started
    // with; the ramp would have made it 0.5.
    EXPECT_EQ(f.material->GetAlpha(), 1.0f);
    other->SetTarget(nullptr);
}

} // namespace
