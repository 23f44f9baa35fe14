// Interpolator controllers: the manager-controlled flag in every file layout, the pose
// and blend interpolators made for sequences, the time range, the extra-data
// controller's name rules and the float-key controller.

#include "engine/animation/NiBlendAccumTransformInterpolator.h"
#include "engine/animation/NiBlendBoolInterpolator.h"
#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiBlendPoint3Interpolator.h"
#include "engine/animation/NiBlendTransformInterpolator.h"
#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/core/NiIntegerExtraData.h"
#include "tests/engine/animation/ControllerTestSupport.h"
#include "tests/engine/animation/KeyMakers.h"
#include "tests/engine/animation/KeyTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using InterpControllerTest = ControllerTest;

TEST_F(InterpControllerTest, ManagerControlTravelsByVersion) {
    struct Case {
        std::uint32_t version;
        std::uint16_t flags;
        std::uint8_t byte; // where the layout has it
        bool managed;
    };
    // 0x28 is 0x08 with bit 0x20 added. From 109 on that bit decides: 0x28 loads as managed and
    // 0x08 does not. At 104 and 105 the flag word is 0x08 and the byte 1 makes the controller
    // managed, while at 108 the byte 0 wins over the set bit.
    const Case cases[] = {
        {NiStream::GetVersion(10, 1, 0, 103), 0x28, 0, false}, // cleared in old flag words
        {NiStream::GetVersion(10, 1, 0, 104), 0x08, 1, true},
        {NiStream::GetVersion(10, 1, 0, 105), 0x08, 1, true},
        {NiStream::GetVersion(10, 1, 0, 108), 0x28, 0, false},
        {NiStream::GetVersion(10, 1, 0, 109), 0x28, 0, true}, // no byte: the flag word holds it
        {NiStream::GetVersion(10, 1, 0, 110), 0x28, 0, true},
        {NiStream::GetVersion(10, 1, 0, 110), 0x08, 0, false},
    };
    for (const Case& c : cases) {
        NifBytes body = SingleInterpControllerBody(c.version, c.flags, c.byte);
        if (c.version < NiStream::GetVersion(10, 1, 0, 104)) {
            body.Link(NiStream::NULL_LINKID); // the old transform data link
        }
        NiObjectPtr loaded = LoadBody(c.version, "NiTransformController", body.Bytes());
        auto* controller = NiDynamicCast<NiTransformController>(loaded.Get());
        ASSERT_NE(controller, nullptr) << std::hex << c.version;
        EXPECT_EQ(controller->GetManagerControlled(), c.managed) << std::hex << c.version;
        // The save writes the flag word only, so the flag survives the current layout.
        NiObjectPtr again = RoundTrip(controller);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(static_cast<NiInterpController*>(again.Get())->GetManagerControlled(), c.managed);
    }
}

TEST_F(InterpControllerTest, OldTransformControllersMakeTheirInterpolatorFromTheirData) {
    const std::uint32_t version = NiStream::GetVersion(10, 1, 0, 103);
    NiTransformDataPtr data = new NiTransformData;
    data->ReplacePosKeys(KeyArrayOf({PosKey(0, NiPoint3(1, 2, 3))}), 1, LINKEY);
    NifBytes controller = SingleInterpControllerBody(version, 0x08);
    // Links are positions in the list given to LoadObjects: the controller is 0 and the transform
    // data is 1.
    controller.Link(1);
    KeyStream written;
    ASSERT_TRUE(data->SaveBinary(written));
    // The key bytes come from the data's own SaveBinary and are put behind the start that
    // ObjectBody makes for this version, so the key layout is not spelled out by hand here.
    NifBytes dataBody = ObjectBody(version);
    dataBody.Append(written.Written());
    NiObjectPtr loaded = LoadObjects(version, {{"NiKeyframeController", controller.Bytes()},
                                               {"NiTransformData", dataBody.Bytes()}});
    auto* transform = NiDynamicCast<NiTransformController>(loaded.Get());
    ASSERT_NE(transform, nullptr);
    auto* interp = NiDynamicCast<NiTransformInterpolator>(transform->GetInterpolator());
    ASSERT_NE(interp, nullptr);
    // One constant key collapses into the pose.
    EXPECT_EQ(interp->GetTransformData(), nullptr);
    // The single key at time 0 has the value (1, 2, 3), and with the data gone the pose is where
    // that value has to be found.
    EXPECT_EQ(interp->GetPoseValue().GetTranslate(), NiPoint3(1, 2, 3));
}

// The controller is object 0 and its last argument links it to object 1, which is float data and
// no interpolator. The data has a count of 0 and is well formed, so the kind of the linked object
// is what makes the whole load return null.
TEST_F(InterpControllerTest, AnInterpolatorLinkToAnotherKindDamagesTheFile) {
    const std::uint32_t version = NiStream::GetCurrentVersion();
    NiObjectPtr loaded =
        LoadObjects(version, {{"NiTransformController", SingleInterpControllerBody(version, 8, 0, 1).Bytes()},
                              {"NiFloatData", ObjectBody(version).U32(0).Bytes()}});
    EXPECT_EQ(loaded, nullptr);
}

// A pose interpolator freezes the controller's present value, and a blend interpolator is the
// empty mixer that a sequence manager fills. Both are made by the controller because it alone
// knows the value type; the test runs the same checks over four kinds of controller.
TEST_F(InterpControllerTest, PoseAndBlendInterpolatorsFollowTheControllersKind) {
    NiNodePtr node = new NiNode;
    NiNodePtr target = new NiNode;
    target->SetTranslate(NiPoint3(1, 2, 3));
    target->SetScale(2.0f);

    NiPointer<TestFloatController> floats = new TestFloatController;
    floats->m_fValue = 0.25f;
    NiPointer<TestPoint3Controller> points = new TestPoint3Controller;
    points->m_kValue = NiPoint3(4, 5, 6);
    NiPointer<TestBoolController> bools = new TestBoolController;
    bools->m_bValue = true;
    NiTransformControllerPtr transforms = new NiTransformController;
    // Unlike the three test controllers, which hold their value in a member, the transform
    // controller reads its pose from the target. The target must be set before
    // CreatePoseInterpolator is called.
    transforms->SetTarget(target);

    NiInterpolatorPtr pose = floats->CreatePoseInterpolator(0);
    float f = 0;
    // The time 7 is arbitrary. A pose has no keys, so the answer at any time is the value the
    // controller had when the pose was made.
    ASSERT_TRUE(pose->UpdateFloat(7.0f, nullptr, f));
    EXPECT_FLOAT_EQ(f, 0.25f);
    pose = points->CreatePoseInterpolator(0);
    NiPoint3 p;
    ASSERT_TRUE(pose->UpdatePoint3(7.0f, nullptr, p));
    EXPECT_EQ(p, NiPoint3(4, 5, 6));
    pose = bools->CreatePoseInterpolator(0);
    bool b = false;
    ASSERT_TRUE(pose->UpdateBool(7.0f, nullptr, b));
    EXPECT_TRUE(b);
    pose = transforms->CreatePoseInterpolator(0);
    NiQuatTransform t;
    ASSERT_TRUE(pose->UpdateTransform(7.0f, nullptr, t));
    EXPECT_EQ(t.GetTranslate(), NiPoint3(1, 2, 3));
    EXPECT_FLOAT_EQ(t.GetScale(), 2.0f);

    struct Case {
        NiInterpController* controller;
        bool accumulate;
        const NiRTTI* blend;
    };
    // The transform controller appears twice because the accumulate flag changes the type it
    // makes. The float controller is given the same flag and still has to return its ordinary
    // blend type.
    const Case cases[] = {
        {floats, true, NiGetRTTI(NiBlendFloatInterpolator)}, // the flag is the transforms' only
        {points, false, NiGetRTTI(NiBlendPoint3Interpolator)},
        {bools, false, NiGetRTTI(NiBlendBoolInterpolator)},
        {transforms, false, NiGetRTTI(NiBlendTransformInterpolator)},
        {transforms, true, NiGetRTTI(NiBlendAccumTransformInterpolator)},
    };
    for (const Case& c : cases) {
        // The arguments after the index 0 are the manager flag, the accumulate flag, the weight
        // threshold and the array size. The checks below read each of them back, the accumulate
        // flag through the type that was made.
        NiBlendInterpolatorPtr blend = c.controller->CreateBlendInterpolator(0, true, c.accumulate, 0.25f, 3);
        ASSERT_NE(blend, nullptr);
        // Comparing the type objects asks for the exact class. A cast would also accept a derived
        // class and could miss the wrong choice between the two transform blends.
        EXPECT_EQ(blend->GetTypeObject(), c.blend) << c.blend->GetName();
        EXPECT_TRUE(blend->GetManagerControlled());
        EXPECT_FLOAT_EQ(blend->GetWeightThreshold(), 0.25f);
        EXPECT_EQ(blend->GetArraySize(), 3);
        EXPECT_TRUE(c.controller->InterpolatorIsCorrectType(pose = c.controller->CreatePoseInterpolator(0), 0));
    }
    // A type check has to refuse as well as accept: the float controller turns down a bool
    // interpolator, and the transform controller turns down null.
    NiBoolInterpolatorPtr wrong = new NiBoolInterpolator(true);
    EXPECT_FALSE(floats->InterpolatorIsCorrectType(wrong, 0));
    EXPECT_FALSE(transforms->InterpolatorIsCorrectType(nullptr, 0));
}

// Synchronising copies the controller's present value into an existing pose, but first the
// interpolator must be of the matching kind. The float pose goes from 1 to 3, while the point pose
// given to the same controller keeps (1, 1, 1).
TEST_F(InterpControllerTest, SynchronisingRefreshesOnlyPosesOfTheControllersKind) {
    NiPointer<TestFloatController> floats = new TestFloatController;
    NiFloatInterpolatorPtr pose = new NiFloatInterpolator(1.0f);
    floats->m_fValue = 3.0f;
    floats->SynchronizePoseInterpolator(pose, 0);
    EXPECT_FLOAT_EQ(pose->GetPoseValue(), 3.0f);
    NiPoint3InterpolatorPtr other = new NiPoint3Interpolator(NiPoint3(1, 1, 1));
    floats->SynchronizePoseInterpolator(other, 0);
    EXPECT_EQ(other->GetPoseValue(), NiPoint3(1, 1, 1));

    // A transform pose takes the target's current parts and drops their keys.
    NiNodePtr target = new NiNode;
    target->SetTranslate(NiPoint3(0, 5, 0));
    NiTransformControllerPtr transforms = new NiTransformController;
    transforms->SetTarget(target);
    NiTransformDataPtr data = new NiTransformData;
    // Neither key value, (0, 0, 0) or (1, 0, 0), equals the target's (0, 5, 0), so the pose check
    // cannot pass by reading a key.
    data->ReplacePosKeys(KeyArrayOf({PosKey(0, NiPoint3()), PosKey(1, NiPoint3(1, 0, 0))}), 2, LINKEY);
    NiTransformInterpolatorPtr keyed = new NiTransformInterpolator(data);
    transforms->SynchronizePoseInterpolator(keyed, 0);
    EXPECT_EQ(keyed->GetPoseValue().GetTranslate(), NiPoint3(0, 5, 0));
    // The keys are removed from the data object itself, as the test's own pointer to it shows.
    // Anything else that shares this data loses its position keys too.
    EXPECT_EQ(data->GetPosChannel().GetNumKeys(), 0u);
}

// A managed controller gets its times from its manager, so ResetTimeExtrema must leave them alone.
// Once the flag is cleared, the same call takes the range from the interpolator's keys.
TEST_F(InterpControllerTest, OnlyFreeControllersResetTheirTimeRange) {
    NiFloatDataPtr data = new NiFloatData;
    data->ReplaceKeys(KeyArrayOf({FloatKey(0.5f, 0), FloatKey(3.0f, 1)}), 2, LINKEY);
    NiPointer<TestFloatController> controller = new TestFloatController;
    controller->SetInterpolator(new NiFloatInterpolator(data));
    // 9 and 10 lie outside the key times 0.5 and 3, so a range that was reset cannot be mistaken
    // for one that was kept.
    controller->SetBeginKeyTime(9.0f);
    controller->SetEndKeyTime(10.0f);
    controller->SetManagerControlled(true);
    controller->ResetTimeExtrema();
    EXPECT_FLOAT_EQ(controller->GetBeginKeyTime(), 9.0f);
    EXPECT_FLOAT_EQ(controller->GetEndKeyTime(), 10.0f);
    controller->SetManagerControlled(false);
    controller->ResetTimeExtrema();
    EXPECT_FLOAT_EQ(controller->GetBeginKeyTime(), 0.5f);
    EXPECT_FLOAT_EQ(controller->GetEndKeyTime(), 3.0f);
    // Without an interpolator there are no keys to measure, and the end time falls back to 0
    // instead of staying at 3.
    controller->SetInterpolator(nullptr);
    controller->ResetTimeExtrema();
    EXPECT_FLOAT_EQ(controller->GetEndKeyTime(), 0.0f);
}

// The interpolator belongs to the controller's state: it is saved with it, compared by
// EqualsObject and copied by Clone.
TEST_F(InterpControllerTest, SingleControllersStreamAndCloneTheirInterpolator) {
    NiPointer<TestFloatController> controller = new TestFloatController;
    controller->SetInterpolator(new NiFloatInterpolator(0.5f));
    controller->SetManagerControlled(true);
    NiObjectPtr loaded = RoundTrip(controller);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(controller->EqualsObject(loaded));
    EXPECT_NE(static_cast<TestFloatController*>(loaded.Get())->GetInterpolator(), nullptr);

    NiPointer<NiObject> clone = controller->Clone();
    auto* copy = static_cast<TestFloatController*>(clone.Get());
    ASSERT_NE(copy->GetInterpolator(), nullptr);
    // The clone needs an interpolator of its own. A shared one would carry changes made through
    // one controller over to the other.
    EXPECT_NE(copy->GetInterpolator(), controller->GetInterpolator());
    EXPECT_TRUE(copy->EqualsObject(controller));
    // Taking the interpolator away from the copy must break the equality. This shows that
    // EqualsObject looks at the interpolator, which gives the equality checks above their meaning.
    copy->SetInterpolator(nullptr);
    EXPECT_FALSE(copy->EqualsObject(controller));
}

// Two rules differ on purpose of the call: finding the extra data ignores letter case, while the
// target type check compares the name exactly. The name \"glow\" therefore finds the data of
// \"Glow\" on a target that is reported as unfit.
TEST_F(InterpControllerTest, ExtraDataIsFoundInAnyCaseButOnlyAnExactNameMakesAFitTarget) {
    NiNodePtr target = new NiNode;
    NiFloatExtraDataPtr glow = new NiFloatExtraData(1.0f);
    target->AddExtraData("Glow", glow);

    struct Case {
        const char* name;
        bool fits;
        bool found;
    };
    const Case cases[] = {
        {"Glow", true, true},
        {"glow", false, true}, // differs in letter case only
        {"Glo", false, false},
        {nullptr, false, false},
    };
    for (const Case& c : cases) {
        NiPointer<TestExtraDataController> controller = new TestExtraDataController(c.name);
        // The fit is asked before SetTarget, so the answer has to come from the target passed in
        // and not from a stored one.
        EXPECT_EQ(controller->InterpTargetIsCorrectType(target), c.fits) << (c.name ? c.name : "null");
        controller->SetTarget(target);
        EXPECT_EQ(controller->GetExtraData() == glow, c.found) << (c.name ? c.name : "null");
        // The controller ID is null exactly when the controller has no name. A name that finds
        // nothing, such as \"Glo\", still gives an ID.
        EXPECT_EQ(controller->GetControllerID() == nullptr, c.name == nullptr);
        EXPECT_EQ(controller->TargetIsRequiredType(), c.fits);
    }

    // The extra data follows the target.
    NiPointer<TestExtraDataController> controller = new TestExtraDataController("Glow");
    controller->SetTarget(target);
    NiNodePtr other = new NiNode;
    // The new target has no extra data, so the pointer found on the old target must be dropped.
    // Going back to the first target makes the controller search again and find the same object.
    controller->SetTarget(other);
    EXPECT_EQ(controller->GetExtraData(), nullptr);
    controller->SetTarget(target);
    EXPECT_EQ(controller->GetExtraData(), glow);
}

// The pointer to the extra data has to be found anew after a load and after a clone. In both cases
// it must lead to the data on the new node, since a pointer kept from the source would animate the
// wrong object.
TEST_F(InterpControllerTest, ExtraDataControllersFindTheirDataAfterLoadingAndCloning) {
    NiNodePtr target = new NiNode;
    target->SetName("Box");
    target->AddExtraData("Glow", new NiFloatExtraData(1.0f));
    NiPointer<TestExtraDataController> controller = new TestExtraDataController("Glow");
    controller->SetTarget(target);

    // Saving the node is enough to bring the controller along, because SetTarget put the
    // controller on the node's list, where GetControllers finds it after the load.
    NiObjectPtr loaded = RoundTrip(target);
    ASSERT_NE(loaded, nullptr);
    auto* loadedNode = static_cast<NiNode*>(loaded.Get());
    auto* loadedController = NiDynamicCast<TestExtraDataController>(loadedNode->GetControllers());
    ASSERT_NE(loadedController, nullptr);
    EXPECT_STREQ(loadedController->GetExtraDataName(), "Glow");
    EXPECT_EQ(loadedController->GetExtraData(), loadedNode->GetExtraData("Glow"));

    NiPointer<NiObject> clone = target->Clone();
    auto* cloneNode = static_cast<NiNode*>(clone.Get());
    auto* cloneController = NiDynamicCast<TestExtraDataController>(cloneNode->GetControllers());
    ASSERT_NE(cloneController, nullptr);
    ASSERT_NE(cloneController->GetExtraData(), nullptr);
    EXPECT_EQ(cloneController->GetExtraData(), cloneNode->GetExtraData("Glow"));
    // The copy must not point at the source's data. The check above alone would also pass if the
    // clone node shared its extra data with the source.
    EXPECT_NE(cloneController->GetExtraData(), controller->GetExtraData());
}

// A file names the extra data and the controller's data "\0low": both read as the empty
// name. The clone carries the empty name as it is, so the object takes the clone of the
// extra data and the clone's controller is handed that copy, never the source's.
TEST_F(InterpControllerTest, AnEmptyNamedExtraDataIsClonedAndHandedToTheClonesController) {
    NiNodePtr target = new NiNode;
    target->AddExtraData("Glow", new NiFloatExtraData(1.0f));
    NiPointer<TestExtraDataController> controller = new TestExtraDataController("Glow");
    controller->SetTarget(target);
    std::vector<std::uint8_t> bytes = Save({target});
    int renamed = 0;
    // Writing i + 4 on the left keeps the four-byte compare inside the buffer and avoids
    // subtracting from an unsigned size. Overwriting just the first letter leaves the stored
    // length and all later offsets as they were.
    for (std::size_t i = 0; i + 4 <= bytes.size(); ++i) {
        if (std::memcmp(&bytes[i], "Glow", 4) == 0) {
            bytes[i] = 0;
            ++renamed;
        }
    }
    // One hit is the name of the extra data and the other is the name held by the controller. Any
    // other count means the saved layout is not the one this test relies on, so it stops here.
    ASSERT_EQ(renamed, 2);
    NiStream stream;
    ASSERT_TRUE(stream.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())));
    // This is a plain pointer without a reference of its own. The stream is declared in the test's
    // scope and outlives each use of it.
    auto* loaded = static_cast<NiNode*>(stream.GetObjectAt(0));
    auto* loadedController = NiDynamicCast<TestExtraDataController>(loaded->GetControllers());
    ASSERT_NE(loadedController, nullptr);
    ASSERT_NE(loadedController->GetExtraData(), nullptr);

    const NiObjectPtr clone = loaded->Clone();
    auto* cloneNode = static_cast<NiNode*>(clone.Get());
    ASSERT_EQ(cloneNode->GetExtraDataCount(), 1u);
    auto* cloneController = NiDynamicCast<TestExtraDataController>(cloneNode->GetControllers());
    ASSERT_NE(cloneController, nullptr);
    // The copy is fetched by index, as the count of 1 was checked first and the name is empty.
    EXPECT_EQ(cloneController->GetExtraData(), cloneNode->GetExtraDataAt(0));
    EXPECT_NE(cloneController->GetExtraData(), loadedController->GetExtraData());
}

TEST_F(InterpControllerTest, FloatKeyControllersHandOutTheirKeys) {
    NiPointer<TestFloatKeysController> controller = new TestFloatKeysController;
    // The outputs start at values that a controller without data must not return, so the checks
    // prove that GetKeys writes all three even when it returns null.
    unsigned int count = 9;
    NiKeyType type = LINKEY;
    unsigned char size = 9;
    EXPECT_EQ(controller->GetKeys(count, type, size), nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(type, NOINTERPKEY);
    EXPECT_EQ(size, 0);

    NiFloatDataPtr data = new NiFloatData;
    data->ReplaceKeys(KeyArrayOf({FloatKey(0, 1), FloatKey(1, 2)}), 2, LINKEY);
    controller->SetFloatData(data);
    // The controller returns the data's own key array and no copy, so the pointer is good only as
    // long as the data keeps that array.
    EXPECT_EQ(controller->GetKeys(count, type, size), data->GetKeys());
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(type, LINKEY);
    EXPECT_EQ(size, data->GetKeySize());

    NiObjectPtr loaded = RoundTrip(controller);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->EqualsObject(controller));
    NiPointer<NiObject> clone = controller->Clone();
    auto* copy = static_cast<TestFloatKeysController*>(clone.Get());
    EXPECT_EQ(copy->GetFloatData(), data.Get()) << "key data is shared by clones";
    // Sharing the key data must not upset the comparison: the copy is a separate controller but
    // still equal to its source.
    EXPECT_TRUE(copy->EqualsObject(controller));
}

} // namespace
