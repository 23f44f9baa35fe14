// Material colours, visibility and extra-data values written from interpolators.

#include "engine/animation/NiFloatExtraDataController.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiColorInterpolator.h"
#include "engine/animation/NiMaterialColorController.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiVisController.h"
#include "engine/core/NiColorExtraData.h"
#include "engine/core/NiFloatsExtraData.h"
#include "engine/core/NiIntegerExtraData.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiNode.h"
#include "tests/engine/animation/ControllerTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Checks that controllers carry interpolator values into the object they target: material colours,
// a node's culled flag and named extra data. Each test gives a controller an interpolator and a
// target, opens its key range with OpenKeyRange, calls Update and then reads the target back. The
// tests also cover the reverse path, where a controller reports the target's current value, and
// the IDs built from a selector or an extra-data name. Selector and name settings go through
// RoundTrip to show that they survive saving and loading. The fixture adds no state of its own to
// AnimationTest.
class NiMaterialColorControllerTest : public AnimationTest {};

// Reads back the colour that a selector writes. Anything but the three named cases falls through
// to the emittance, so 3 gets there by default; callers pass only 0 to 3.
NiColor MaterialColorOf(const NiMaterialProperty& material, std::uint16_t field) {
    switch (field) {
    case NiMaterialColorController::AMB:
        return material.GetAmbientColor();
    case NiMaterialColorController::DIFF:
        return material.GetDiffuseColor();
    case NiMaterialColorController::SPEC:
        return material.GetSpecularColor();
    default:
        return material.GetEmittance();
    }
}

TEST_F(NiMaterialColorControllerTest, EachSelectorWritesItsColourClampedAndNamesIt) {
    // Plain numbers tie each selector value to its ID string, independently of the enum names.
    const struct {
        std::uint16_t m_usSelector;
        const char* m_pcID;
    } cases[] = {{0, "AMB"}, {1, "DIFF"}, {2, "SPEC"}, {3, "SELF_ILLUM"}};
    for (const auto& c : cases) {
        NiMaterialPropertyPtr material = new NiMaterialProperty;
        NiMaterialColorControllerPtr controller = new NiMaterialColorController;
        controller->SetSelector(c.m_usSelector);
        // One component lies above 1 and one below 0, so both ends of the clamp are exercised: 1.2
        // becomes 1, -0.1 becomes 0 and 0.5 stays.
        controller->SetInterpolator(new NiPoint3Interpolator(NiPoint3(1.2f, -0.1f, 0.5f)));
        controller->SetTarget(material);
        OpenKeyRange(controller);
        // Taken after the setup, so the count below covers the Update alone: one colour write
        // raises the revision by exactly one.
        const std::uint32_t revision = material->GetRevisionID();
        controller->Update(0.5f);
        EXPECT_EQ(MaterialColorOf(*material, c.m_usSelector), NiColor(1.0f, 0.0f, 0.5f))
            << c.m_pcID;
        EXPECT_EQ(material->GetRevisionID(), revision + 1) << c.m_pcID;
        EXPECT_STREQ(controller->GetControllerID(), c.m_pcID);
        // The check relies on a new material's default colours differing from the written one; it
        // catches the colour landing in a wrong field.
        for (std::uint16_t other = 0; other < 4; ++other) {
            if (other != c.m_usSelector) {
                EXPECT_NE(MaterialColorOf(*material, other), NiColor(1.0f, 0.0f, 0.5f))
                    << c.m_pcID << " touched " << other;
            }
        }
        NiPoint3 value;
        // The value comes back clamped, not as the 1.2 and -0.1 the interpolator holds.
        controller->GetTargetPoint3Value(value);
        EXPECT_EQ(value, NiPoint3(1.0f, 0.0f, 0.5f));
    }
}

TEST_F(NiMaterialColorControllerTest, SelectorBitFourWritesNothingAndHasNoID) {
    NiMaterialPropertyPtr material = new NiMaterialProperty;
    NiMaterialColorControllerPtr controller = new NiMaterialColorController;
    // The low bits still select diffuse (1), which makes diffuse the colour to watch: the extra
    // bit must win over a valid selector.
    controller->SetSelector(NiMaterialColorController::NO_FIELD_BIT | 1);
    controller->SetInterpolator(new NiPoint3Interpolator(NiPoint3(0.3f, 0.3f, 0.3f)));
    controller->SetTarget(material);
    OpenKeyRange(controller);
    const NiColor diffuse = material->GetDiffuseColor();
    const std::uint32_t revision = material->GetRevisionID();
    controller->Update(0.5f);
    EXPECT_EQ(material->GetDiffuseColor(), diffuse);
    // An equal revision also rules out a write that stored the same colour again.
    EXPECT_EQ(material->GetRevisionID(), revision);
    EXPECT_EQ(controller->GetControllerID(), nullptr);

    // The selector travels through a file (the newer layout) and a clone.
    NiMaterialColorControllerPtr plain = new NiMaterialColorController;
    plain->SetSelector(2);
    NiObjectPtr loaded = RoundTrip(plain);
    ASSERT_TRUE(NiDynamicCast<NiMaterialColorController>(loaded.Get()));
    EXPECT_EQ(static_cast<NiMaterialColorController*>(loaded.Get())->GetSelector(), 2);
    NiObjectPtr clone = plain->Clone();
    EXPECT_TRUE(clone->EqualsObject(plain));
    // Changing the source after cloning shows that the clone keeps its own selector and that
    // EqualsObject compares it.
    plain->SetSelector(3);
    EXPECT_FALSE(clone->EqualsObject(plain));
}

TEST_F(NiMaterialColorControllerTest, VisibilityFollowsTheBool) {
    NiNodePtr node = new NiNode;
    NiVisControllerPtr controller = new NiVisController;
    controller->SetTarget(node);
    OpenKeyRange(controller);
    // The bool means visible while the node stores culled, so the sense is inverted: false must
    // set the culled flag.
    controller->SetInterpolator(new NiBoolInterpolator(false));
    controller->Update(0.1f);
    EXPECT_TRUE(node->GetAppCulled());
    // Starts as the opposite of the expected result, so a call that leaves it untouched fails.
    bool shown = true;
    controller->GetTargetBoolValue(shown);
    EXPECT_FALSE(shown);
    controller->SetInterpolator(new NiBoolInterpolator(true));
    controller->Update(0.2f);
    EXPECT_FALSE(node->GetAppCulled());
}

// Five controllers share one node and three of them name the same array, so their writes must land
// in separate slots.
TEST_F(NiMaterialColorControllerTest, ExtraDataControllersWriteTheirNamedValue) {
    NiNodePtr node = new NiNode;
    const float floats[] = {1, 2, 3, 4, 5};
    node->AddExtraData("Glow", new NiFloatExtraData(0.0f));
    node->AddExtraData("Array", new NiFloatsExtraData(5, floats));
    node->AddExtraData("Tint", new NiColorExtraData);

    NiFloatExtraDataControllerPtr one = new NiFloatExtraDataController("Glow");
    one->SetInterpolator(new NiFloatInterpolator(0.75f));
    one->SetTarget(node);
    NiFloatsExtraDataControllerPtr element = new NiFloatsExtraDataController("Array", 1);
    element->SetInterpolator(new NiFloatInterpolator(-2.0f));
    element->SetTarget(node);
    // The index is the first of three consecutive slots: 7, 8 and 9 go to 2, 3 and 4, which just
    // fills the five-element array.
    NiFloatsExtraDataPoint3ControllerPtr three = new NiFloatsExtraDataPoint3Controller("Array", 2);
    three->SetInterpolator(new NiPoint3Interpolator(NiPoint3(7, 8, 9)));
    three->SetTarget(node);
    NiColorExtraDataControllerPtr tint = new NiColorExtraDataController("Tint");
    tint->SetInterpolator(new NiColorInterpolator(NiColorA(0.1f, 0.2f, 0.3f, 0.4f)));
    tint->SetTarget(node);
    NiFloatsExtraDataControllerPtr outside = new NiFloatsExtraDataController("Array", 9);
    outside->SetInterpolator(new NiFloatInterpolator(99.0f));
    outside->SetTarget(node);
    // Walking the node's own list means a controller is updated only if SetTarget linked it there.
    for (NiTimeController* controller = node->GetControllers(); controller;
         controller = controller->GetNext()) {
        OpenKeyRange(controller);
        controller->Update(0.5f);
    }

    EXPECT_EQ(static_cast<NiFloatExtraData*>(node->GetExtraData("Glow"))->GetValue(), 0.75f);
    const auto* array = static_cast<NiFloatsExtraData*>(node->GetExtraData("Array"));
    // Slot 0 has no controller and keeps 1; slot 1 changes from 2 to -2.
    const float expected[] = {1, -2, 7, 8, 9};
    for (unsigned int i = 0; i < 5; ++i) {
        EXPECT_EQ(array->GetValue(i), expected[i]) << i;
    }
    EXPECT_EQ(array->GetSize(), 5u) << "an index past the array changes nothing";
    EXPECT_EQ(static_cast<NiColorExtraData*>(node->GetExtraData("Tint"))->GetValue(),
              NiColorA(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_STREQ(element->GetControllerID(), "Array[1]");
    EXPECT_STREQ(three->GetControllerID(), "Array[2]");
    EXPECT_STREQ(one->GetControllerID(), "Glow");

    // Pose interpolators hold the current value; without the extra data there is none.
    NiInterpolatorPtr pose = three->CreatePoseInterpolator(0);
    // Stops the test before the unchecked cast below if the pose has another type.
    ASSERT_TRUE(NiDynamicCast<NiPoint3Interpolator>(pose.Get()));
    EXPECT_EQ(static_cast<NiPoint3Interpolator*>(pose.Get())->GetPoseValue(), NiPoint3(7, 8, 9));
    NiFloatExtraDataControllerPtr missing = new NiFloatExtraDataController("Nothing");
    missing->SetTarget(node);
    EXPECT_EQ(missing->CreatePoseInterpolator(0), nullptr);
    // With no name given there is nothing to build an ID from, so the result is null, not an empty
    // string.
    NiFloatsExtraDataControllerPtr unnamed = new NiFloatsExtraDataController;
    EXPECT_EQ(unnamed->GetControllerID(), nullptr);

    NiObjectPtr loaded = RoundTrip(element);
    // A raw pointer into the object that loaded keeps alive, so loaded must outlive it.
    auto* copy = NiDynamicCast<NiFloatsExtraDataController>(loaded.Get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetFloatsExtraDataIndex(), 1);
    EXPECT_STREQ(copy->GetExtraDataName(), "Array");
}

} // namespace
