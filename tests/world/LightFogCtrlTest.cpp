// The day cycle's light and fog controller: the materials it takes from the animation,
// the frequency that spreads ten seconds of keys over one game day, and the game clock
// that drives them.

#include "engine/animation/NiMaterialColorController.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/core/NiFogProperty.h"
#include "engine/core/NiMaterialProperty.h"
#include "tests/engine/collision/CollisionMeshes.h"
#include "tests/world/FieldSceneTestSupport.h"
#include "world/LightFogCtrl.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// An object of the animation: a node named `name` over a geometry whose material's
// diffuse colour a controller sets to `colour`.
NiNode* AnimatedMaterial(const char* name, const NiPoint3& colour) {
    auto* node = new NiNode;
    node->SetName(name);
    NiTriShape* shape = MakeCollisionTriangle(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(0, 1, 0));
    auto* material = new NiMaterialProperty;
    shape->AddProperty(material);
    auto* controller = new NiMaterialColorController;
    controller->SetSelector(NiMaterialColorController::DIFF);
    controller->SetInterpolator(new NiPoint3Interpolator(colour));
    controller->SetTarget(material);
    controller->SetBeginKeyTime(0.0f);
    controller->SetEndKeyTime(10.0f);
    node->AttachChild(shape);
    return node;
}

TEST(LightFogCtrl, TenSecondsOfKeysSpanOneGameDay) {
    EXPECT_FLOAT_EQ(LightFogCtrl::FrequencyFor(14400.0f), 1.0f / 1440.0f);
    EXPECT_FLOAT_EQ(LightFogCtrl::FrequencyFor(7200.0f), 1.0f / 720.0f);
    LightFogCtrl ctrl;
    EXPECT_FLOAT_EQ(ctrl.GetFrequency(), 1.0f / 1440.0f) << "the default day";
}

// Without "BackGround" the attach fails, but fog and light animate.
TEST(LightFogCtrl, AMissingObjectKeepsWhatWasTaken) {
    InitDecalEngine();
    WorldServicesReset reset;
    float dayLength = 14400.0f;
    float askedAt = -1.0f;
    GetWorldServices().m_kGameDayLength = [&] { return dayLength; };
    GetWorldServices().m_kUpdateGameClock = [&](float now) {
        askedAt = now;
        return 5000.0f;
    };
    NiNodePtr animation = new NiNode;
    animation->AttachChild(AnimatedMaterial("Fog", NiPoint3(0.5f, 0.6f, 0.7f)));
    animation->AttachChild(AnimatedMaterial("Light", NiPoint3(0.2f, 0.3f, 0.4f)));
    LightFogCtrl ctrl;
    EXPECT_FALSE(ctrl.Attach(animation));
    EXPECT_FALSE(ctrl.Attach(nullptr));
    ASSERT_NE(ctrl.GetFogMaterial(), nullptr);
    ASSERT_NE(ctrl.GetLightMaterial(), nullptr);
    EXPECT_EQ(ctrl.GetBackgroundMaterial(), nullptr);
    ASSERT_EQ(ctrl.GetControllers().size(), 2u);
    for (NiTimeController* controller : ctrl.GetControllers()) {
        EXPECT_EQ(controller->GetFlags() & 0xFu, 0x8u) << "active, application time, looping";
        EXPECT_FLOAT_EQ(controller->GetFrequency(), 1.0f / 1440.0f);
    }

    // A new day length reaches every controller at the next update, which runs on the
    // game clock.
    dayLength = 7200.0f;
    ctrl.Update(12.0f);
    EXPECT_EQ(askedAt, 12.0f);
    for (NiTimeController* controller : ctrl.GetControllers()) {
        EXPECT_FLOAT_EQ(controller->GetFrequency(), 1.0f / 720.0f);
    }
    EXPECT_EQ(ctrl.GetFogMaterial()->GetDiffuseColor(), NiColor(0.5f, 0.6f, 0.7f));
    EXPECT_EQ(ctrl.GetLightMaterial()->GetDiffuseColor(), NiColor(0.2f, 0.3f, 0.4f));

    // The field scene takes the colours for its fog and ambient light.
    FieldSceneData data("light_fog");
    TestFieldScene scene;
    ASSERT_TRUE(scene.Init(640.0f, 480.0f));
    animation->AttachChild(AnimatedMaterial("BackGround", NiPoint3(0.1f, 0.1f, 0.1f)));
    EXPECT_TRUE(scene.GetLightFogCtrl().Attach(animation));
    scene.UpdateEnvironment(1.0f);
    EXPECT_EQ(scene.GetFogProperty()->GetFogColor(), NiColor(0.5f, 0.6f, 0.7f));
    EXPECT_EQ(scene.GetAmbientLight()->GetAmbientColor(), NiColor(0.2f, 0.3f, 0.4f));
    EXPECT_EQ(scene.GetBackgroundColor(), NiColor(0.1f, 0.1f, 0.1f));
    scene.ClearLightFogAnimation();
    EXPECT_EQ(scene.GetLightFogCtrl().GetFogMaterial(), nullptr);
    scene.Release();
}

} // namespace
