// The texture transform controller: the member it moves, the transform it gives a map
// that has none, the maps it finds and its ids.

#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiTextureTransformController.h"
#include "engine/core/NiTextureTransform.h"
#include "engine/core/NiTexturingProperty.h"
#include "tests/engine/animation/ControllerTestSupport.h"

#include <gtest/gtest.h>

namespace {

// These tests point a controller at one map of a texturing property by a shader flag, an index and
// a member, then look at what an update leaves in that map. The value flows from a constant
// interpolator through Update into the map's texture transform, and GetTargetFloatValue reads it
// back. An affected map can also be given as a pointer, in which case the controller works out
// flag and index from its target. The last test uses slots that hold no map and expects neither a
// write nor a new array.
class NiTextureTransformControllerTest : public AnimationTest {};

TEST_F(NiTextureTransformControllerTest, EachMemberMovesOnlyItselfOnAFreshTransform) {
    using TTC = NiTextureTransformController;
    // Each row holds the full state expected after one member is set to 3. The other values stay
    // at those of a fresh transform: translation 0, rotation 0, scale 1.
    const struct {
        std::uint32_t m_uiMember;
        NiPoint2 m_kTranslate;
        float m_fRotate;
        NiPoint2 m_kScale;
    } cases[] = {
        {TTC::TT_TRANSLATE_U, {3, 0}, 0, {1, 1}}, {TTC::TT_TRANSLATE_V, {0, 3}, 0, {1, 1}},
        {TTC::TT_ROTATE, {0, 0}, 3, {1, 1}},      {TTC::TT_SCALE_U, {0, 0}, 0, {3, 1}},
        {TTC::TT_SCALE_V, {0, 0}, 0, {1, 3}},
    };
    for (const auto& c : cases) {
        NiTexturingPropertyPtr property = new NiTexturingProperty;
        property->SetMap(NiTexturingProperty::GLOW_INDEX, new NiTexturingProperty::Map(nullptr, 0));
        NiTextureTransformControllerPtr controller = new NiTextureTransformController;
        controller->SetAffectedMap(false, NiTexturingProperty::GLOW_INDEX, c.m_uiMember);
        controller->SetInterpolator(new NiFloatInterpolator(3.0f));
        controller->SetTarget(property);
        OpenKeyRange(controller);
        // The map must have no transform yet, or the check after Update would not prove that the
        // update made it.
        ASSERT_EQ(property->GetGlowMap()->GetTextureTransform(), nullptr);
        controller->Update(0.5f);
        const NiTextureTransform* transform = property->GetGlowMap()->GetTextureTransform();
        ASSERT_NE(transform, nullptr) << c.m_uiMember;
        EXPECT_EQ(transform->GetTranslate(), c.m_kTranslate) << c.m_uiMember;
        EXPECT_EQ(transform->GetRotate(), c.m_fRotate) << c.m_uiMember;
        EXPECT_EQ(transform->GetScale(), c.m_kScale) << c.m_uiMember;
        EXPECT_EQ(transform->GetCenter(), NiPoint2(0.5f, 0.5f)) << c.m_uiMember;
        // Starts away from 3, so the comparison passes only if the call really fills it in.
        float value = 0.0f;
        controller->GetTargetFloatValue(value);
        EXPECT_EQ(value, 3.0f) << c.m_uiMember;
    }
}

TEST_F(NiTextureTransformControllerTest, IDsNameTheArrayTheSlotAndTheMember) {
    NiTextureTransformControllerPtr controller = new NiTextureTransformController;
    controller->SetAffectedMap(false, 4, NiTextureTransformController::TT_ROTATE);
    EXPECT_STREQ(controller->GetControllerID(), "0-4-TT_ROTATE");
    controller->SetAffectedMap(true, 2, NiTextureTransformController::TT_TRANSLATE_U);
    EXPECT_STREQ(controller->GetControllerID(), "1-2-TT_TRANSLATE_U");

    // A map handed over is looked up in the base maps, then in the shader maps.
    NiTexturingPropertyPtr property = new NiTexturingProperty;
    auto* dark = new NiTexturingProperty::Map(nullptr, 0);
    property->SetDarkMap(dark);
    auto* shader = new NiTexturingProperty::ShaderMap;
    property->SetShaderMap(3, shader);
    NiTextureTransformControllerPtr other = new NiTextureTransformController;
    EXPECT_FALSE(other->SetAffectedMap(dark, nullptr)) << "neither a property nor a target";
    EXPECT_TRUE(other->SetAffectedMap(dark, property));
    // Passing a property along with the map also makes that property the target.
    EXPECT_EQ(other->GetTarget(), property.Get());
    // The dark map sits at index 1 of the base maps, and the member is still TT_TRANSLATE_U
    // because nothing has set another.
    EXPECT_STREQ(other->GetControllerID(), "0-1-TT_TRANSLATE_U");
    // With no property given, the search uses the target stored by the previous call.
    EXPECT_TRUE(other->SetAffectedMap(shader, nullptr));
    EXPECT_STREQ(other->GetControllerID(), "1-3-TT_TRANSLATE_U");
    NiTexturingProperty::Map stray;
    EXPECT_FALSE(other->SetAffectedMap(&stray, nullptr));
    EXPECT_EQ(other->FindAffectedMap(), &stray) << "a map in neither array stays cached";
    // A new target forgets the cached map.
    NiTexturingPropertyPtr next = new NiTexturingProperty;
    other->SetTarget(next);
    // The new property has no shader map 3, so a result other than null could only be the stale
    // pointer to stray.
    EXPECT_EQ(other->FindAffectedMap(), nullptr);

    // Flag, index and member travel through a file.
    NiObjectPtr loaded = RoundTrip(controller);
    auto* copy = NiDynamicCast<NiTextureTransformController>(loaded.Get());
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->GetControllerID(), "1-2-TT_TRANSLATE_U");
    EXPECT_TRUE(copy->EqualsObject(controller));
}

TEST_F(NiTextureTransformControllerTest, MissingMapsAreLeftAlone) {
    NiTexturingPropertyPtr property = new NiTexturingProperty;
    NiTextureTransformControllerPtr controller = new NiTextureTransformController;
    controller->SetInterpolator(new NiFloatInterpolator(2.0f));
    controller->SetAffectedMap(true, 7, NiTextureTransformController::TT_SCALE_U);
    controller->SetTarget(property);
    OpenKeyRange(controller);
    controller->Update(0.5f); // no shader maps at all
    controller->SetAffectedMap(false, 40, NiTextureTransformController::TT_SCALE_U);
    controller->Update(0.6f); // past the base maps
    // The marker must survive: without an affected map the call leaves its argument untouched.
    float value = -1.0f;
    controller->GetTargetFloatValue(value);
    EXPECT_EQ(value, -1.0f);
    // Updating for shader slot 7 must not grow the shader array to reach it.
    EXPECT_EQ(property->GetShaderArrayCount(), 0u);
}

} // namespace
