// Light colours and the dimmer written from interpolators.

#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiLightColorController.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/core/NiPointLight.h"
#include "tests/engine/animation/ControllerTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Drives a point light through its colour and dimmer controllers and checks what reaches the
// light. In ambient mode the interpolated colour goes to the ambient term and the other two become
// black; in diffuse mode it goes to diffuse and specular, and ambient becomes black. Colours are
// clamped to 0..1 on the way, while the dimmer is written as it comes. The light's revision
// counter tells whether anything was written.
class NiLightColorControllerTest : public AnimationTest {};

TEST_F(NiLightColorControllerTest, AmbientAndDiffuseModesWriteTheirColoursAndBlackenTheRest) {
    const NiColor black(0, 0, 0);
    const NiColor clamped(1.0f, 0.5f, 0.0f);
    for (const bool ambient : {true, false}) {
        NiPointer<NiPointLight> light = new NiPointLight;
        light->SetAmbientColor(NiColor(0.2f, 0.2f, 0.2f));
        light->SetDiffuseColor(NiColor(0.3f, 0.3f, 0.3f));
        light->SetSpecularColor(NiColor(0.4f, 0.4f, 0.4f));
        NiLightColorControllerPtr controller = new NiLightColorController;
        controller->SetAmbient(ambient);
        // Two components lie out of range, so (1.5, 0.5, -1) has to arrive as (1, 0.5, 0).
        controller->SetInterpolator(new NiPoint3Interpolator(NiPoint3(1.5f, 0.5f, -1.0f)));
        controller->SetTarget(light);
        OpenKeyRange(controller);
        const std::int32_t revision = light->GetRevision();
        controller->Update(0.5f);
        EXPECT_EQ(light->GetAmbientColor(), ambient ? clamped : black) << ambient;
        EXPECT_EQ(light->GetDiffuseColor(), ambient ? black : clamped) << ambient;
        EXPECT_EQ(light->GetSpecularColor(), ambient ? black : clamped) << ambient;
        // Three colours are written, black ones included, and each raises the revision by one.
        EXPECT_EQ(light->GetRevision(), revision + 3) << ambient;
        EXPECT_STREQ(controller->GetControllerID(), ambient ? "Ambient" : "Diffuse");
        NiPoint3 value;
        // Reads back from the light, so the value is the clamped one.
        controller->GetTargetPoint3Value(value);
        EXPECT_EQ(value, NiPoint3(1.0f, 0.5f, 0.0f));

        NiObjectPtr loaded = RoundTrip(controller);
        ASSERT_TRUE(NiDynamicCast<NiLightColorController>(loaded.Get()));
        EXPECT_EQ(static_cast<NiLightColorController*>(loaded.Get())->GetAmbient(), ambient);
    }
}

TEST_F(NiLightColorControllerTest, TheDimmerIsWrittenUnclampedOnlyWhenTheInterpolatorAnswers) {
    NiPointer<NiPointLight> light = new NiPointLight;
    NiLightDimmerControllerPtr controller = new NiLightDimmerController;
    controller->SetTarget(light);
    OpenKeyRange(controller);
    controller->SetInterpolator(new NiFloatInterpolator(2.5f));
    controller->Update(0.5f);
    EXPECT_EQ(light->GetDimmer(), 2.5f);
    const std::int32_t revision = light->GetRevision();
    // Without a value the update must not touch the light: the old 2.5 stays and the revision does
    // not move.
    controller->SetInterpolator(new NiFloatInterpolator); // no value
    controller->Update(0.6f);
    EXPECT_EQ(light->GetDimmer(), 2.5f);
    EXPECT_EQ(light->GetRevision(), revision);
    // A null target is refused rather than accepted as a light still to come.
    EXPECT_FALSE(controller->InterpTargetIsCorrectType(nullptr));
    EXPECT_TRUE(controller->InterpTargetIsCorrectType(light));
}

} // namespace
