// Files before 10.1.0.104: their look-at, roll and path controllers become look-at and
// path interpolators on transform controllers after loading; newer files are left as
// they are.

#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiLegacyControllerConversion.h"
#include "engine/animation/NiLookAtController.h"
#include "engine/animation/NiLookAtInterpolator.h"
#include "engine/animation/NiPathController.h"
#include "engine/animation/NiPathInterpolator.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiRollController.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "tests/engine/animation/ControllerTestSupport.h"
#include "tests/engine/animation/KeyMakers.h"
#include "tests/engine/animation/LegacySceneBodies.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using LegacyConversionTest = AnimationTest;

// The two versions lie on either side of the conversion limit: a scene of the first is converted
// while it loads, one of the second keeps its old controllers. Most of the tests below build a
// file by hand, load it through LoadConversionScene and inspect the controller chain of the node
// named "Eye"; the last test calls the conversion functions directly on objects it makes itself.
constexpr std::uint32_t kConversionOld = NiStream::GetVersion(10, 1, 0, 103);
// The first version that is left alone.
constexpr std::uint32_t kConversionNew = NiStream::GetVersion(10, 1, 0, 104);

// Loads a whole file of the scene; its root, or null.
NiNodePtr LoadConversionScene(std::uint32_t version, std::uint32_t eyeController,
                              const std::vector<HandObject>& controllers) {
    const std::vector<std::uint8_t> bytes =
        WholeFile(version, LegacySceneObjects(version, eyeController, controllers));
    NiStream stream;
    if (!stream.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size()))) {
        return nullptr;
    }
    // The stream is a local, so the returned smart pointer is what keeps the root, and the scene
    // below it, alive after this function ends.
    return NiDynamicCast<NiNode>(stream.GetObjectAt(0));
}

// The result is a plain pointer that lives only as long as the caller holds the root. It is null
// when no node of that name is found.
NiNode* ConversionEye(NiNode* root) {
    return NiDynamicCast<NiNode>(root->GetObjectByName("Eye"));
}

TEST_F(LegacyConversionTest, LookAtTakesTheKeyframesAndARollThatFollowsIt) {
    // Indexes: 3 look-at, 4 keyframe controller, 5 roll, 6 transform data, 7 float data.
    const HandObject data = {"NiTransformData", LegacyTransformDataBody(kConversionOld).Bytes()};
    const HandObject floats = {"NiFloatData", LegacyFloatDataBody(kConversionOld, 1.0f).Bytes()};
    // The objects stay in the same places in the file; only their next links and the eye's first
    // controller change. The chain runs 3, 4, 5 with the roll last, and 5, 3, 4 with the roll
    // first.
    for (bool rollAfter : {true, false}) {
        SCOPED_TRACE(rollAfter ? "roll after the look-at" : "roll before the look-at");
        const std::uint32_t first = rollAfter ? 3 : 5;
        const HandObject lookAt = LegacyLookAtObject(kConversionOld, 4);
        const HandObject keyframe = {"NiKeyframeController",
                                     LegacyKeyframeBody(kConversionOld, rollAfter ? 5 : NiStream::NULL_LINKID,
                                                        kLegacyEye, 6)
                                         .Bytes()};
        const HandObject roll = LegacyRollObject(kConversionOld, rollAfter ? NiStream::NULL_LINKID : 3, 7);
        // The conversion happens inside this load, so what follows sees the finished chain.
        NiNodePtr root = LoadConversionScene(kConversionOld, first, {lookAt, keyframe, roll, data, floats});
        ASSERT_NE(root, nullptr);
        NiNode* eye = ConversionEye(root);
        ASSERT_NE(eye, nullptr);

        ASSERT_EQ(NiTimeController::CountChain(eye->GetControllers()), 1u)
            << "only the transform controller is left";
        auto* transform = NiDynamicCast<NiTransformController>(eye->GetControllers());
        ASSERT_NE(transform, nullptr);
        auto* look = NiDynamicCast<NiLookAtInterpolator>(transform->GetInterpolator());
        ASSERT_NE(look, nullptr);
        // The looked-at object is held directly, so there is no name left to bind by.
        EXPECT_EQ(look->GetLookAt(), root->GetObjectByName("Ball"));
        EXPECT_EQ(look->GetLookAtName(), nullptr);
        EXPECT_EQ(look->GetAxis(), NiLookAtInterpolator::Y);
        EXPECT_FALSE(look->GetFlip());

        // The position keys drive the translation, the scale keys the scale.
        auto* translate = NiDynamicCast<NiPoint3Interpolator>(look->GetTranslateInterpolator());
        ASSERT_NE(translate, nullptr);
        // Two keys survive as keys; the interpolator has not been reduced to a single value.
        EXPECT_EQ(translate->GetKeyCount(0), 2u);
        NiPoint3 at;
        ASSERT_TRUE(translate->UpdatePoint3(1.0f, eye, at));
        EXPECT_EQ(at, NiPoint3(0, 2, 0));
        auto* scale = NiDynamicCast<NiFloatInterpolator>(look->GetScaleInterpolator());
        ASSERT_NE(scale, nullptr);
        float size = 0.0f;
        ASSERT_TRUE(scale->UpdateFloat(1.0f, eye, size));
        EXPECT_FLOAT_EQ(size, 2.0f);

        // The roll brings its timing along with its keys: the transform controller now runs at
        // frequency 2 and loops over key times 0 to 2.
        if (rollAfter) {
            auto* spin = NiDynamicCast<NiFloatInterpolator>(look->GetRollInterpolator());
            ASSERT_NE(spin, nullptr);
            EXPECT_EQ(spin->GetKeyCount(0), 2u);
            EXPECT_FLOAT_EQ(transform->GetFrequency(), 2.0f) << "the roll's timing";
            EXPECT_EQ(transform->GetCycleType(), NiTimeController::LOOP);
            EXPECT_FLOAT_EQ(transform->GetBeginKeyTime(), 0.0f);
            EXPECT_FLOAT_EQ(transform->GetEndKeyTime(), 2.0f);
        } else {
            // A roll that comes before the look-at in the chain finds nothing to attach to and is
            // removed, keys and timing included. The transform controller therefore stays at
            // frequency 1.
            EXPECT_EQ(look->GetRollInterpolator(), nullptr) << "no look-at yet to roll: dropped";
            EXPECT_FLOAT_EQ(transform->GetFrequency(), 1.0f);
        }

        // The scene plays (with the roll's double speed where it was taken): the eye
        // moves along its keys and turns its y axis away from the ball, rolled about its
        // local z axis by the roll's angle (0.25 at key time 0.5).
        root->Update(0.25f);
        // Scene time 0.25 at frequency 2 is key time 0.5; without the roll's timing it stays 0.25.
        // The expected translation is then (0, 1, 0) or (0, 0.5, 0), and the scale 1.5 or 1.25.
        const float keyTime = rollAfter ? 0.5f : 0.25f;
        EXPECT_EQ(eye->GetTranslate(), NiPoint3(0, 2.0f * keyTime, 0));
        EXPECT_FLOAT_EQ(eye->GetScale(), 1.0f + keyTime);
        // The direction from the parent's origin to the eye, which is the way the y axis should
        // point before any roll.
        NiPoint3 away = eye->GetTranslate();
        away.Normalize();
        const NiPoint3 y = eye->GetRotate().GetCol(1);
        // Rolling about local z swings the y axis out of that direction by the roll angle, so the
        // dot product falls to cos(0.25), about 0.969. That is far outside the tolerance, so a
        // lost roll is noticed.
        EXPECT_NEAR(y.Dot(away), rollAfter ? std::cos(0.25f) : 1.0f, 1e-5f);
        // A determinant of 1 shows that the matrix is a rotation without mirroring, and that the
        // scale has not leaked into it.
        EXPECT_NEAR(eye->GetRotate().Determinant(), 1.0f, 1e-5f);
    }
}

TEST_F(LegacyConversionTest, OnlyFilesBefore10_1_0_104AreConverted) {
    // A look-at controller followed by a roll controller and no transform controller:
    // the old file gets a new transform controller with the old timing.
    for (std::uint32_t version : {kConversionOld, kConversionNew}) {
        SCOPED_TRACE(version);
        // The chain is the look-at followed by the roll, whose float data is object 5. No keyframe
        // controller is present that the conversion could reuse.
        NiNodePtr root = LoadConversionScene(
            version, kLegacyFirstController,
            {LegacyLookAtObject(version, 4), LegacyRollObject(version, NiStream::NULL_LINKID, 5),
             {"NiFloatData", LegacyFloatDataBody(version, 1.0f).Bytes()}});
        ASSERT_NE(root, nullptr);
        NiNode* eye = ConversionEye(root);
        NiTimeController* first = eye->GetControllers();
        // From this version on, both controllers keep their classes and their order in the chain.
        if (version == kConversionNew) {
            ASSERT_NE(NiDynamicCast<NiLookAtController>(first), nullptr);
            EXPECT_NE(NiDynamicCast<NiRollController>(first->GetNext()), nullptr);
            continue;
        }
        ASSERT_EQ(NiTimeController::CountChain(first), 1u);
        auto* transform = NiDynamicCast<NiTransformController>(first);
        ASSERT_NE(transform, nullptr);
        // The new transform controller must be attached to the eye itself, as the look-at it
        // replaces was.
        EXPECT_EQ(transform->GetTarget(), eye);
        auto* look = NiDynamicCast<NiLookAtInterpolator>(transform->GetInterpolator());
        ASSERT_NE(look, nullptr);
        // Translation keys come from a keyframe controller, and there is none here, so that slot
        // stays empty. The roll follows the look-at and is still taken over.
        EXPECT_EQ(look->GetTranslateInterpolator(), nullptr);
        EXPECT_NE(look->GetRollInterpolator(), nullptr);
    }
}

TEST_F(LegacyConversionTest, PathControllersTakeTheirPlaceInTheChain) {
    // Indexes: 3 keyframe controller (animated), 4 path controller, 5 transform data,
    // 6 path data, 7 percentage data.
    const NiNodePtr root = LoadConversionScene(
        kConversionOld, kLegacyFirstController,
        {{"NiKeyframeController", LegacyKeyframeBody(kConversionOld, 4, kLegacyEye, 5).Bytes()},
         LegacyPathObject(kConversionOld, NiStream::NULL_LINKID, 6, 7),
         {"NiTransformData", LegacyTransformDataBody(kConversionOld).Bytes()},
         {"NiPosData", LegacyPathDataBody(kConversionOld).Bytes()},
         {"NiFloatData", LegacyFloatDataBody(kConversionOld, 1.0f).Bytes()}});
    ASSERT_NE(root, nullptr);
    NiNode* eye = ConversionEye(root);
    NiTimeController* first = eye->GetControllers();
    // A keyframe controller that already has keys is not reused for the path, unlike the empty one
    // in the next test, so the chain keeps two entries.
    ASSERT_EQ(NiTimeController::CountChain(first), 2u);
    auto* keyframes = NiDynamicCast<NiTransformController>(first);
    ASSERT_NE(keyframes, nullptr);
    EXPECT_NE(NiDynamicCast<NiTransformInterpolator>(keyframes->GetInterpolator()), nullptr)
        << "the animated controller keeps its keys";
    auto* moved = NiDynamicCast<NiTransformController>(first->GetNext());
    ASSERT_NE(moved, nullptr) << "the new controller stands where the path controller stood";
    EXPECT_EQ(moved->GetTarget(), eye);
    // The frequency comes from the path controller rather than from the keyframe controller ahead
    // of it.
    EXPECT_FLOAT_EQ(moved->GetFrequency(), 3.0f);
    auto* interp = NiDynamicCast<NiPathInterpolator>(moved->GetInterpolator());
    ASSERT_NE(interp, nullptr);
    const NiPathCurve& curve = interp->GetPath();
    // From here on the curve settings of the old controller are checked one by one, since the path
    // interpolator has to carry them over along with the path and percentage data.
    EXPECT_TRUE(curve.GetFlag(NiPathCurve::CONSTANT_VELOCITY));
    EXPECT_TRUE(curve.GetFlag(NiPathCurve::FOLLOW));
    // The flag is clear and the length table filled before any update has run, so the conversion
    // itself has measured the curve.
    EXPECT_FALSE(curve.GetFlag(NiPathCurve::ARC_LENGTH_STALE)) << "measured at once";
    EXPECT_EQ(curve.GetLengthTable().size(), 2u);
    EXPECT_EQ(curve.GetBankDirection(), -1);
    EXPECT_FLOAT_EQ(curve.GetMaxBankAngle(), 0.25f);
    EXPECT_FLOAT_EQ(curve.GetSmoothing(), 0.1f);
    EXPECT_EQ(curve.GetFollowAxis(), 2);
}

TEST_F(LegacyConversionTest, ControllersWithoutKeyframesAreReusedOrLeftBeside) {
    // Both data objects are shared by the two rounds of the loop below; each round makes its own
    // node and controllers.
    NiPosDataPtr points = new NiPosData;
    points->ReplaceKeys(KeyArrayOf({PosKey(0.0f, NiPoint3()), PosKey(1.0f, NiPoint3(2, 0, 0))}), 2,
                        LINKEY);
    NiFloatDataPtr percent = new NiFloatData;
    percent->ReplaceKeys(KeyArrayOf({FloatKey(0.0f, 0.0f), FloatKey(1.0f, 1.0f)}), 2, LINKEY);

    // A path controller over a transform controller without an interpolator fills it.
    for (std::uint32_t version : {kConversionOld, kConversionNew}) {
        NiNodePtr eye = new NiNode;
        NiTransformControllerPtr empty = new NiTransformController;
        empty->SetTarget(eye);
        // The flags start as 0x2C, and the path controller below has 0x0A. The expected result is
        // 0x2A: bit 0x20 stays, and the low bits are replaced. Merging the two with a plain OR
        // would give 0x2E.
        empty->SetFlags(0x20 | 0x0C); // a bit of its own besides the timing
        empty->SetPhase(5.0f);
        NiPathControllerPtr path = new NiPathController;
        path->GetPath().SetPathData(points);
        path->GetPath().SetPercentData(percent);
        path->SetFlags(0x0A); // REVERSE, active
        path->SetFrequency(0.5f);
        path->SetBeginKeyTime(0.0f);
        path->SetEndKeyTime(1.0f);
        // Targeting the eye is what enters a controller in the eye's chain. The path comes second
        // here, so it stands ahead of the empty transform controller.
        path->SetTarget(eye);
        VersionedStream stream(version); // an empty file gives the stream its version
        ASSERT_TRUE(stream.LoadBody(BuildFileBody(version, {}, {})));
        // Called directly instead of through a load. It takes the version from the stream, which
        // is why an otherwise empty file was loaded first.
        NiConvertLegacyControllers(stream, eye);
        if (version == kConversionNew) {
            EXPECT_EQ(NiTimeController::CountChain(eye->GetControllers()), 2u);
            EXPECT_EQ(empty->GetInterpolator(), nullptr);
            continue;
        }
        ASSERT_EQ(NiTimeController::CountChain(eye->GetControllers()), 1u);
        // The transform controller left is the very object made above, filled in place instead of
        // being replaced.
        EXPECT_EQ(eye->GetControllers(), empty.Get());
        EXPECT_NE(NiDynamicCast<NiPathInterpolator>(empty->GetInterpolator()), nullptr);
        EXPECT_EQ(empty->GetFlags(), 0x20 | 0x0A) << "timing bits copied, others kept";
        EXPECT_FLOAT_EQ(empty->GetFrequency(), 0.5f);
        EXPECT_FLOAT_EQ(empty->GetPhase(), 5.0f) << "the phase is not timing";
        // The path controller has been detached from the eye. The local smart pointer keeps it
        // alive, so this can still be asked.
        EXPECT_EQ(path->GetTarget(), nullptr);
    }

    // A look-at over a transform controller that is not driven by keyframes gets a new
    // transform controller; the old one stays.
    NiNodePtr eye = new NiNode;
    NiNodePtr ball = new NiNode;
    // An interpolator that is not a keyframe one. The controller takes hold of it in the next
    // line, and the plain pointer stays for the comparison further down.
    auto* other = new RecordingTransformInterpolator(NiQuatTransform());
    NiTransformControllerPtr driven = new NiTransformController(other);
    driven->SetTarget(eye);
    NiLookAtControllerPtr lookAt = new NiLookAtController;
    lookAt->SetLookAt(ball);
    lookAt->SetFrequency(4.0f);
    lookAt->SetTarget(eye);
    // This function takes no stream, so no version is checked; it converts whatever it is given.
    NiConvertLookAtController(lookAt);
    ASSERT_EQ(NiTimeController::CountChain(eye->GetControllers()), 2u);
    auto* added = NiDynamicCast<NiTransformController>(eye->GetControllers());
    ASSERT_NE(added, nullptr);
    EXPECT_NE(added, driven.Get());
    EXPECT_FLOAT_EQ(added->GetFrequency(), 4.0f);
    EXPECT_NE(NiDynamicCast<NiLookAtInterpolator>(added->GetInterpolator()), nullptr);
    EXPECT_EQ(driven->GetInterpolator(), other);
    // The new controller stands ahead of the older one, where the look-at was.
    EXPECT_EQ(added->GetNext(), driven.Get());

    // A roll controller without keys is only removed: as a roll without a value it would
    // keep the look-at from turning the eye at all.
    NiRollControllerPtr idle = new NiRollController;
    idle->SetTarget(eye);
    NiConvertRollController(idle);
    // Even a roll with nothing to hand over leaves the chain, so the eye does not keep an old
    // controller.
    EXPECT_EQ(idle->GetTarget(), nullptr);
    auto* look = NiDynamicCast<NiLookAtInterpolator>(added->GetInterpolator());
    EXPECT_EQ(look->GetRollInterpolator(), nullptr);
    ball->SetTranslate(NiPoint3(0, 0, 3));
    // Brings the ball's world position up to date for the aim below.
    ball->Update(0.0f);
    NiQuatTransform value;
    // Succeeds because the roll slot is empty. A sub-interpolator that is present but has no value
    // would make the whole update fail.
    EXPECT_TRUE(look->UpdateTransform(0.0f, eye, value));
}

} // namespace
