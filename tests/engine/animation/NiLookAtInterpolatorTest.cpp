// Look-at animation: the aim of each axis (with and without flip, straight above and
// below, under a turned and scaled parent, too close to aim), the translation, roll and
// scale sub-interpolators, binding by name for sequences, clones and files; the older
// look-at and roll controllers.

#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiLookAtController.h"
#include "engine/animation/NiLookAtInterpolator.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiRollController.h"
#include "engine/core/NiAVObjectPalette.h"
#include "tests/engine/animation/BlendTestSupport.h"
#include "tests/engine/animation/ControllerTestSupport.h"
#include "tests/engine/animation/KeyMakers.h"
#include "tests/engine/animation/LegacySceneBodies.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using LookAtTest = AnimationTest;

// A turned, moved and scaled root holding the animated "Eye" at (1, 0, 0) and the
// looked-at "Ball" placed (in world space) by each test.
struct LookAtScene {
    // Gives the root a translation, a turn and a scale of 2, so an aim that confuses parent space
    // with world space cannot pass. The eye sits one unit along the root's x axis, which is two
    // units in the world. The closing Update() computes the world transforms that EyeWorld() and
    // PlaceBall() depend on.
    LookAtScene() {
        m_spRoot = new NiNode;
        m_spRoot->SetName("Root");
        m_spRoot->SetTranslate(NiPoint3(1, 2, 3));
        NiMatrix3 turn;
        turn.MakeZRotation(0.7f);
        m_spRoot->SetRotate(turn);
        m_spRoot->SetScale(2.0f);
        m_pkEye = new NiNode;
        m_pkEye->SetName("Eye");
        m_pkEye->SetTranslate(NiPoint3(1, 0, 0));
        m_spRoot->AttachChild(m_pkEye);
        m_pkBall = new NiNode;
        m_pkBall->SetName("Ball");
        m_spRoot->AttachChild(m_pkBall);
        m_spRoot->Update(0.0f, false);
    }
    // Puts the ball at a world position.
    void PlaceBall(const NiPoint3& world) {
        // Undoes the root's transform: subtract the translation, turn back with the transposed
        // rotation, then halve. The 0.5 is the inverse of the root's scale of 2 and has to change
        // with it.
        const NiPoint3 local =
            m_spRoot->GetRotate().MultiplyVectorTransposed(world - m_spRoot->GetTranslate()) * 0.5f;
        m_pkBall->SetTranslate(local);
        // Without this the ball's world position would still be the old one when the aim is
        // computed.
        m_spRoot->Update(0.0f, false);
    }
    // The position as of the last Update() of the root; moving the eye alone does not change it.
    NiPoint3 EyeWorld() const { return m_pkEye->GetWorldTranslate(); }

    // The root owns both children. The two plain pointers below are valid only while this one
    // holds the scene.
    NiNodePtr m_spRoot;
    NiNode* m_pkEye;
    NiNode* m_pkBall;
};

// Turns the quaternion into a matrix so that its columns can be read as the object's axes. It also
// makes q and -q, which are the same rotation, compare equal.
NiMatrix3 LookAtRotationOf(const NiQuatTransform& value) {
    NiMatrix3 m;
    value.GetRotate().ToRotation(m);
    return m;
}

void LookAtExpectNear(const NiPoint3& actual, const NiPoint3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Compares column by column, that is, by where each local axis ends up.
void LookAtExpectMatrixNear(const NiMatrix3& a, const NiMatrix3& b) {
    for (unsigned int c = 0; c < 3; ++c) {
        LookAtExpectNear(a.GetCol(c), b.GetCol(c));
    }
}

TEST_F(LookAtTest, TheChosenAxisLiesAlongTheLineToTheLookedAtObject) {
    // Each case gives the ball's offset, the axis to aim and the flip. The last four put the ball
    // exactly along world z, where z cannot serve as the up reference because it is parallel to
    // the line of sight.
    const struct {
        NiPoint3 offset; // of the ball from the eye, in world space
        NiLookAtInterpolator::Axis axis;
        bool flip;
    } cases[] = {
        {NiPoint3(5, 0, 0), NiLookAtInterpolator::X, false},
        {NiPoint3(0, 5, 1), NiLookAtInterpolator::Y, false},
        {NiPoint3(3, 4, -2), NiLookAtInterpolator::Z, true},
        {NiPoint3(-2, 1, 0), NiLookAtInterpolator::Z, false},
        // Straight above and below: y stands in as the up reference.
        {NiPoint3(0, 0, 5), NiLookAtInterpolator::Z, false},
        {NiPoint3(0, 0, 5), NiLookAtInterpolator::X, true},
        {NiPoint3(0, 0, -5), NiLookAtInterpolator::Y, true},
        {NiPoint3(0, 0, -5), NiLookAtInterpolator::Z, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.axis << " " << c.flip << " " << c.offset.x << ","
                                        << c.offset.y << "," << c.offset.z);
        // A fresh scene for each case, because the controller at the end of the loop writes to the
        // eye.
        LookAtScene scene;
        scene.PlaceBall(scene.EyeWorld() + c.offset);
        NiLookAtInterpolatorPtr interp = new NiLookAtInterpolator(scene.m_pkBall, c.axis, c.flip);
        NiQuatTransform value;
        ASSERT_TRUE(interp->UpdateTransform(0.0f, scene.m_pkEye, value));
        // A part without an interpolator is marked invalid instead of being filled with a default,
        // so whoever applies the value can leave the target's own translation and scale alone.
        EXPECT_FALSE(value.IsTranslateValid()) << "no translation interpolator";
        EXPECT_FALSE(value.IsScaleValid());
        // The interpolator answers in the parent's space. Putting the root's rotation in front
        // gives the world axes that the offset can be compared with.
        const NiMatrix3 world = scene.m_spRoot->GetWorldRotate() * LookAtRotationOf(value);
        EXPECT_NEAR(world.Determinant(), 1.0f, 1e-4f);
        NiPoint3 line = c.offset;
        line.Normalize();
        // Without flip the axis points away from the ball, with flip towards it. For the offset
        // (5, 0, 0), axis X and no flip, the world x axis must be (-1, 0, 0). The axis value
        // doubles as the column number.
        LookAtExpectNear(world.GetCol(c.axis), c.flip ? line : -line);

        // The controller form turns its target the same way.
        NiLookAtControllerPtr controller = new NiLookAtController;
        // The flags carry both the axis and the flip, so the controller gets the same setup in one
        // call.
        controller->SetLookAtFlags(interp->GetFlags());
        controller->SetLookAt(scene.m_pkBall);
        controller->SetTarget(scene.m_pkEye);
        controller->Update(1.0f);
        // The controller writes the rotation into its target, in the same parent space that the
        // interpolator answers in.
        LookAtExpectMatrixNear(scene.m_pkEye->GetRotate(), LookAtRotationOf(value));
    }
}

TEST_F(LookAtTest, TooCloseToAimLeavesTheIdentity) {
    // The limit applies to the squared distance: 0.02 gives 0.0004, below 0.001, and 0.04 gives
    // 0.0016, above it.
    for (float distance : {0.02f, 0.04f}) {
        SCOPED_TRACE(distance);
        LookAtScene scene;
        scene.PlaceBall(scene.EyeWorld() + NiPoint3(distance, 0, 0));
        NiLookAtInterpolatorPtr interp =
            new NiLookAtInterpolator(scene.m_pkBall, NiLookAtInterpolator::X, false);
        // A roll of one radian that would show in the result if it were still applied when the aim
        // is given up.
        interp->SetRollInterpolator(new NiFloatInterpolator(1.0f));
        NiQuatTransform value;
        ASSERT_TRUE(interp->UpdateTransform(0.0f, scene.m_pkEye, value));
        const bool tooClose = distance * distance < 0.001f;
        // Compares two booleans, so the test works both ways: identity when too close, and
        // anything but identity when far enough.
        EXPECT_EQ(LookAtRotationOf(value) == NiMatrix3::IDENTITY, tooClose)
            << "no aim and no roll when closer than about 0.0316";

        NiLookAtControllerPtr controller = new NiLookAtController;
        controller->SetLookAt(scene.m_pkBall);
        controller->SetTarget(scene.m_pkEye);
        // The eye starts out turned, so that an identity afterwards proves the controller
        // overwrote the rotation and did not merely leave it alone.
        NiMatrix3 turned;
        turned.MakeXRotation(1.0f);
        scene.m_pkEye->SetRotate(turned);
        controller->Update(1.0f);
        EXPECT_EQ(scene.m_pkEye->GetRotate() == NiMatrix3::IDENTITY, tooClose);
        // An inactive controller leaves the rotation alone.
        scene.m_pkEye->SetRotate(turned);
        controller->SetActive(false);
        // A later time than the last update, so it is the inactive state that stops the write and
        // not an unchanged time.
        controller->Update(2.0f);
        EXPECT_EQ(scene.m_pkEye->GetRotate(), turned);
    }
}

TEST_F(LookAtTest, SubInterpolatorsGiveTranslationRollAndScale) {
    LookAtScene scene;
    scene.PlaceBall(NiPoint3(20, -4, 6));
    NiLookAtInterpolatorPtr plain = new NiLookAtInterpolator(scene.m_pkBall, NiLookAtInterpolator::Z, true);
    NiLookAtInterpolatorPtr full = new NiLookAtInterpolator(scene.m_pkBall, NiLookAtInterpolator::Z, true);
    // A quarter turn, which maps one axis exactly onto another and makes the expected columns easy
    // to state.
    const float roll = 0.5f * 3.14159265f;
    full->SetTranslateInterpolator(new NiPoint3Interpolator(NiPoint3(1, 0, 0)));
    full->SetRollInterpolator(new NiFloatInterpolator(roll));
    full->SetScaleInterpolator(new NiFloatInterpolator(2.5f));
    scene.m_pkEye->SetTranslate(NiPoint3(7, 7, 7)); // the translation interpolator wins
    NiQuatTransform base;
    NiQuatTransform value;
    ASSERT_TRUE(full->UpdateTransform(0.0f, scene.m_pkEye, value));
    // Back at (1, 0, 0), the point that the translation interpolator gives, so both interpolators
    // aim from the same place and their rotations differ by the roll alone.
    scene.m_pkEye->SetTranslate(NiPoint3(1, 0, 0));
    ASSERT_TRUE(plain->UpdateTransform(0.0f, scene.m_pkEye, base));
    EXPECT_EQ(value.GetTranslate(), NiPoint3(1, 0, 0));
    EXPECT_FLOAT_EQ(value.GetScale(), 2.5f);
    // The roll turns the object about the aimed axis: x takes y's place, y takes -x's.
    const NiMatrix3 m = LookAtRotationOf(base);
    const NiMatrix3 rolled = LookAtRotationOf(value);
    // The aimed axis is the one the roll turns about, so it must stay where the plain look-at put
    // it.
    LookAtExpectNear(rolled.GetCol(2), m.GetCol(2));
    LookAtExpectNear(rolled.GetCol(0), m.GetCol(1));
    LookAtExpectNear(rolled.GetCol(1), -m.GetCol(0));
    // The last result is also kept inside the interpolator.
    EXPECT_EQ(full->GetTransformValue(), value);

    // A sub-interpolator without a value, or no looked-at object, gives none.
    full->SetScaleInterpolator(new NiFloatInterpolator);
    // One part without a value fails the whole update; the aim and the translation are not handed
    // out on their own.
    EXPECT_FALSE(full->UpdateTransform(1.0f, scene.m_pkEye, value));
    NiLookAtInterpolatorPtr blind = new NiLookAtInterpolator;
    EXPECT_FALSE(blind->UpdateTransform(0.0f, scene.m_pkEye, value));
    EXPECT_TRUE(value.IsTransformInvalid());
    // True even though this look-at has no keys: the result depends on where objects are, so it
    // can change while the time range is empty.
    EXPECT_TRUE(blind->NeedsConstantUpdate());

    // The time range spans the sub-interpolators that move.
    NiFloatDataPtr keys = new NiFloatData;
    keys->ReplaceKeys(KeyArrayOf({FloatKey(0.5f, 0.0f), FloatKey(2.0f, 1.0f)}), 2, LINKEY);
    NiPosDataPtr points = new NiPosData;
    points->ReplaceKeys(KeyArrayOf({PosKey(1.0f, NiPoint3()), PosKey(3.0f, NiPoint3(1, 1, 1))}), 2,
                        LINKEY);
    float start = -1.0f;
    float end = -1.0f;
    // With no sub-interpolators the range is 0 to 0, written over the -1 that both values start
    // with.
    plain->GetActiveTimeRange(start, end);
    EXPECT_EQ(start, 0.0f);
    EXPECT_EQ(end, 0.0f);
    plain->SetScaleInterpolator(new NiFloatInterpolator(keys));
    plain->SetTranslateInterpolator(new NiPoint3Interpolator(points));
    // A constant roll has no keys and must not count. If it added a range of 0 to 0, the start
    // below would be dragged from 0.5 to 0.
    plain->SetRollInterpolator(new NiFloatInterpolator(1.0f));
    plain->GetActiveTimeRange(start, end);
    // The union of 0.5 to 2 from the scale and 1 to 3 from the translation: the earliest start and
    // the latest end.
    EXPECT_FLOAT_EQ(start, 0.5f);
    EXPECT_FLOAT_EQ(end, 3.0f);
}

TEST_F(LookAtTest, SequenceCopiesBindTheLookedAtObjectByName) {
    LookAtScene scene;
    scene.PlaceBall(NiPoint3(9, 9, 9));
    NiLookAtInterpolatorPtr interp = new NiLookAtInterpolator(scene.m_pkBall, NiLookAtInterpolator::Y, false);
    // The copy for a sequence gives up the pointer to the ball and keeps its name, so that it can
    // be bound to whatever scene the sequence is played on.
    NiPointer<NiInterpolator> copy = interp->GetSequenceInterpolator(0.0f, 1.0f);
    auto* named = NiDynamicCast<NiLookAtInterpolator>(copy.Get());
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->GetLookAt(), nullptr);
    EXPECT_STREQ(named->GetLookAtName(), "Ball");
    NiQuatTransform value;
    EXPECT_FALSE(named->UpdateTransform(0.0f, scene.m_pkEye, value)) << "not bound yet";

    // A clone of the copy still knows the name to be bound by.
    NiLookAtInterpolatorPtr cloned = NiDynamicCast<NiLookAtInterpolator>(named->Clone());
    ASSERT_NE(cloned, nullptr);
    EXPECT_STREQ(cloned->GetLookAtName(), "Ball");

    NiDefaultAVObjectPalette empty;
    // A palette that does not know the name makes the binding fail.
    EXPECT_FALSE(named->ResolveObjectReferences(&empty));
    NiDefaultAVObjectPalette palette(scene.m_spRoot);
    ASSERT_TRUE(named->ResolveObjectReferences(&palette));
    // The name is looked up in the palette built over the root, which leads back to the same ball.
    EXPECT_EQ(named->GetLookAt(), scene.m_pkBall);
    ASSERT_TRUE(named->UpdateTransform(0.0f, scene.m_pkEye, value));
    NiQuatTransform original;
    ASSERT_TRUE(interp->UpdateTransform(0.0f, scene.m_pkEye, original));
    // Once bound, the copy gives exactly the value of the look-at it was made from.
    EXPECT_EQ(value, original);

    // An object without a name cannot be named.
    scene.m_pkBall->SetName(nullptr);
    NiLookAtInterpolatorPtr anonymous =
        new NiLookAtInterpolator(scene.m_pkBall, NiLookAtInterpolator::Y, false);
    // Fails and leaves the name null, since there would be nothing to bind by later.
    EXPECT_FALSE(anonymous->PrepareObjectReferences());
    EXPECT_EQ(anonymous->GetLookAtName(), nullptr);
}

TEST_F(LookAtTest, ClonesFollowTheSceneAndFilesKeepEveryPart) {
    LookAtScene scene;
    NiLookAtInterpolatorPtr interp = new NiLookAtInterpolator(scene.m_pkBall, NiLookAtInterpolator::Y, true);
    interp->SetScaleInterpolator(new NiFloatInterpolator(3.0f));
    NiTransformControllerPtr controller = new NiTransformController(interp);
    controller->SetTarget(scene.m_pkEye);
    NiLookAtControllerPtr old = new NiLookAtController;
    old->SetLookAt(scene.m_pkBall);
    // This controller sits on the ball and also looks at it. Both its target and its looked-at
    // object must therefore move to the new ball when the scene is cloned or loaded.
    old->SetTarget(scene.m_pkBall);

    // Cloned with the scene, the clone looks at the cloned ball; cloned alone, at the
    // same ball.
    NiNodePtr copy = NiDynamicCast<NiNode>(CloneKeepingNames(scene.m_spRoot).Get());
    ASSERT_NE(copy, nullptr);
    auto* eye = NiDynamicCast<NiNode>(copy->GetObjectByName("Eye"));
    auto* ball = NiDynamicCast<NiNode>(copy->GetObjectByName("Ball"));
    ASSERT_NE(eye, nullptr);
    ASSERT_NE(ball, nullptr);
    auto* copied = NiDynamicCast<NiTransformController>(eye->GetControllers());
    ASSERT_NE(copied, nullptr);
    auto* copiedInterp = NiDynamicCast<NiLookAtInterpolator>(copied->GetInterpolator());
    ASSERT_NE(copiedInterp, nullptr);
    EXPECT_EQ(copiedInterp->GetLookAt(), ball);
    // Sub-interpolators are cloned along with the look-at, not shared between the two.
    EXPECT_NE(copiedInterp->GetScaleInterpolator(), interp->GetScaleInterpolator());
    auto* copiedOld = NiDynamicCast<NiLookAtController>(ball->GetControllers());
    ASSERT_NE(copiedOld, nullptr);
    EXPECT_EQ(copiedOld->GetLookAt(), ball);
    NiLookAtInterpolatorPtr alone = NiDynamicCast<NiLookAtInterpolator>(interp->Clone());
    // The ball was not part of this cloning, so there is no copy to turn to and the link stays on
    // the scene's own ball.
    EXPECT_EQ(alone->GetLookAt(), scene.m_pkBall);
    EXPECT_TRUE(alone->EqualsObject(interp));

    NiObjectPtr loaded = RoundTrip(scene.m_spRoot);
    auto* root = NiDynamicCast<NiNode>(loaded.Get());
    ASSERT_NE(root, nullptr);
    // From here the two variables refer to the nodes of the loaded scene instead of those of the
    // clone.
    eye = NiDynamicCast<NiNode>(root->GetObjectByName("Eye"));
    ball = NiDynamicCast<NiNode>(root->GetObjectByName("Ball"));
    ASSERT_NE(eye, nullptr);
    auto* loadedController = NiDynamicCast<NiTransformController>(eye->GetControllers());
    ASSERT_NE(loadedController, nullptr);
    auto* loadedInterp = NiDynamicCast<NiLookAtInterpolator>(loadedController->GetInterpolator());
    ASSERT_NE(loadedInterp, nullptr);
    // The link comes back as a pointer to the ball of the loaded scene.
    EXPECT_EQ(loadedInterp->GetLookAt(), ball);
    EXPECT_EQ(loadedInterp->GetFlags(), interp->GetFlags());
    EXPECT_TRUE(loadedInterp->EqualsObject(interp));
    auto* loadedOld = NiDynamicCast<NiLookAtController>(ball->GetControllers());
    ASSERT_NE(loadedOld, nullptr);
    EXPECT_EQ(loadedOld->GetLookAt(), ball);
}

TEST_F(LookAtTest, OldFilesKeepLookAtFlagsInTheControllerFlags) {
    // Before 10.0.1.1 the stored word holds the look-at flags from bit 4: flip + axis z.
    const std::uint32_t version = NiStream::GetVersion(10, 0, 1, 0);
    // The word is 0x5C. Shifted down by four bits it gives 5: bit 0 is the flip, and the 2 left
    // above it is the axis, z. The low 0x0C belongs to the controller.
    NifBytes controller =
        LegacyControllerPart(version, NiStream::NULL_LINKID, NiStream::NULL_LINKID, 0x0C | (0x05 << 4));
    controller.Link(1);
    const std::vector<HandObject> objects = {
        {"NiLookAtController", controller.Bytes()},
        {"NiNode", LegacyNodeBody(version, "Ball", NiStream::NULL_LINKID).Bytes()}};
    VersionedStream stream(version);
    // Both objects are listed as top objects, so the stream itself holds the ball and the link can
    // stay.
    ASSERT_TRUE(stream.LoadBody(BuildFileBody(version, objects, {0, 1})));
    auto* lookAt = NiDynamicCast<NiLookAtController>(stream.GetObjectAt(0));
    ASSERT_NE(lookAt, nullptr);
    EXPECT_TRUE(lookAt->GetFlip());
    EXPECT_EQ(lookAt->GetAxis(), 2u);
    EXPECT_EQ(lookAt->GetLookAt(), stream.GetObjectAt(1));
    EXPECT_TRUE(lookAt->GetActive());
    // The look-at flags that share the stored word must not show up as controller settings.
    EXPECT_FALSE(lookAt->GetComputesScaledTime());

    // A looked-at object that no top object holds would die with the load: it is let
    // go (the interpolator keeps its name to be bound by).
    NiObjectPtr loose = LoadObjects(version, objects);
    lookAt = NiDynamicCast<NiLookAtController>(loose.Get());
    ASSERT_NE(lookAt, nullptr);
    EXPECT_EQ(lookAt->GetLookAt(), nullptr);
    // With nothing to look at, updating the controller leaves its target unturned.
    NiNodePtr target = new NiNode;
    lookAt->SetTarget(target);
    lookAt->Update(1.0f);
    EXPECT_EQ(target->GetRotate(), NiMatrix3::IDENTITY);
    // In order: the flags, the link to the node, the stored name, then a transform of three
    // translation floats, a quaternion with w first, a scale and three validity bytes, and last
    // the three links to sub-interpolators.
    NifBytes interp = ObjectBody(version);
    interp.U16(0).Link(1).U32(0);
    interp.F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0).F32(1).U8(1).U8(1).U8(1);
    interp.Link(NiStream::NULL_LINKID).Link(NiStream::NULL_LINKID).Link(NiStream::NULL_LINKID);
    NiObjectPtr named = LoadObjects(
        version, {{"NiLookAtInterpolator", interp.Bytes()},
                  {"NiNode", LegacyNodeBody(version, "Ball", NiStream::NULL_LINKID).Bytes()}});
    auto* byName = NiDynamicCast<NiLookAtInterpolator>(named.Get());
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->GetLookAt(), nullptr);
    // The name is taken from the linked node before that node goes away with the load.
    EXPECT_STREQ(byName->GetLookAtName(), "Ball");

    // A link to something that is not a scene object damages the file.
    NifBytes wrong = LegacyControllerPart(version, NiStream::NULL_LINKID, NiStream::NULL_LINKID);
    // Link 0 is the controller itself, which is no scene object.
    wrong.Link(0);
    EXPECT_EQ(LoadObjects(version, {{"NiLookAtController", wrong.Bytes()}}), nullptr);
}

// A look-at's parts must not lead back to it: a link to itself, or to a blend that holds
// it (whichever of the two the file gives first), would have the objects hold each other
// and never be freed. Such files are damaged; a part that leads elsewhere loads.
TEST_F(LookAtTest, PartsThatLeadBackToTheLookAtDamageTheFile) {
    const std::uint32_t version = NiStream::GetCurrentVersion();
    // Takes the links of the translation and the roll; the scale stays unlinked. This is the
    // current layout, without the three validity bytes that the older body above writes after the
    // transform.
    const auto lookAt = [&](std::uint32_t translate, std::uint32_t roll) {
        NifBytes body = ObjectBody(version);
        body.U16(0).Link(NiStream::NULL_LINKID).U32(0);
        body.F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0).F32(1);
        return body.Link(translate).Link(roll).Link(NiStream::NULL_LINKID).Bytes();
    };
    // A blend interpolator with a single item, given by its object number.
    const auto blend = [&](std::uint32_t item) {
        return BlendBody(version, item, 1, 0, item).F32(0).Bytes();
    };
    // Links are positions in each case's own object list. In the second case the look-at at 0
    // takes its roll from 1, and the blend at 1 holds 0, which closes the circle. The third case
    // swaps the two in the file. In the last one the chain runs from 0 to 1 to 2 and ends there.
    const struct {
        const char* m_pcWhat;
        std::vector<HandObject> m_kObjects;
        bool m_bLoads;
    } cases[] = {
        {"itself", {{"NiLookAtInterpolator", lookAt(0, NiStream::NULL_LINKID)}}, false},
        {"a blend that holds it, read after it",
         {{"NiLookAtInterpolator", lookAt(NiStream::NULL_LINKID, 1)},
          {"NiBlendFloatInterpolator", blend(0)}},
         false},
        {"a blend that holds it, read before it",
         {{"NiBlendFloatInterpolator", blend(1)},
          {"NiLookAtInterpolator", lookAt(NiStream::NULL_LINKID, 0)}},
         false},
        {"a blend of something else",
         {{"NiLookAtInterpolator", lookAt(NiStream::NULL_LINKID, 1)},
          {"NiBlendFloatInterpolator", blend(2)},
          {"NiFloatInterpolator", BlendFloatBody(version, 1.0f).Bytes()}},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcWhat);
        // Loading gives null for a damaged file, so a circle of links has to fail the whole load
        // instead of dropping one link.
        EXPECT_EQ(LoadObjects(version, c.m_kObjects) != nullptr, c.m_bLoads);
    }
}

TEST_F(LookAtTest, RollControllersTurnOnTopOfTheCurrentRotation) {
    NiNodePtr target = new NiNode;
    NiMatrix3 start;
    // A start rotation about x, which does not commute with the roll about z, so a wrong order of
    // multiplication would show.
    start.MakeXRotation(0.3f);
    target->SetRotate(start);
    NiFloatDataPtr keys = new NiFloatData;
    keys->ReplaceKeys(KeyArrayOf({FloatKey(0.0f, 0.0f), FloatKey(1.0f, 1.0f)}), 2, LINKEY);
    NiRollControllerPtr roll = new NiRollController(keys);
    OpenKeyRange(roll);
    roll->SetTarget(target);
    roll->Update(0.5f);
    NiMatrix3 spin;
    // The key value at time 0.5 is 0.5, and the roll applies it with the opposite sign.
    spin.MakeZRotation(-0.5f);
    // The roll is multiplied on the right, so it turns about the target's own z axis and not the
    // parent's.
    LookAtExpectMatrixNear(target->GetRotate(), start * spin);
    roll->Update(0.5f); // the same time: the gate skips it
    LookAtExpectMatrixNear(target->GetRotate(), start * spin);
    roll->Update(0.75f); // piles up on what the target holds
    NiMatrix3 more;
    more.MakeZRotation(-0.75f);
    // The roll adds to the rotation instead of replacing it: after key values 0.5 and 0.75 the
    // target has turned by 1.25 in all. Something else, such as a look-at, has to set the rotation
    // anew before each roll.
    LookAtExpectMatrixNear(target->GetRotate(), start * spin * more);

    // Taken off the target first, so the comparisons below concern the controller and its keys and
    // not a node that it is attached to.
    roll->SetTarget(nullptr);
    NiObjectPtr clone = roll->Clone();
    EXPECT_TRUE(clone->EqualsObject(roll));
    NiObjectPtr loaded = RoundTrip(roll);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->EqualsObject(roll));
}

} // namespace
