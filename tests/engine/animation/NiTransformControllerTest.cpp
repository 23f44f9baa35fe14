// Transform controllers: what an update writes and when, the multi-target controller's
// slots (selective-update gate, exact names, clones, files), the keyframe manager of
// older files in both layouts and the legacy sequences it holds.

#include "engine/animation/NiKeyframeManager.h"
#include "engine/animation/NiMultiTargetTransformController.h"
#include "engine/animation/NiSequence.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/core/NiStringExtraData.h"
#include "tests/engine/animation/ControllerTestSupport.h"
#include "tests/engine/core/NodeBodies.h"
#include "tests/support/TestDataRoot.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

using TransformControllerTest = ControllerTest;

// The tests here build small scenes or hand-written file bodies, run controllers on them and
// compare the nodes, names and links that result. Recording interpolators hand out a fixed
// transform and log the times they are asked for, which shows both what a controller writes and
// how often it evaluates. Multi-target tests fill numbered slots and follow them through updates,
// clones and files. The legacy tests write each object's fields in stream order, with links given
// as indices into the object list, so the order of that list matters as much as the bytes.
NiQuaternion TurnZ(float angle) {
    NiQuaternion q;
    q.FromAngleAxis(angle, NiPoint3::UNIT_Z);
    return q;
}

TEST_F(TransformControllerTest, OnlyValidPartsAreWrittenAndScaleIsNeverNegative) {
    const NiPoint3 move(1, 2, 3);
    const NiQuaternion turn = TurnZ(0.5f);
    // A scale of -2 is expected to arrive as 2, so the sign is dropped and the value is not
    // clamped to 0.
    const float negative = -2.0f;
    struct Case {
        NiQuatTransform value;
        NiPoint3 translate;
        bool rotated;
        float scale;
    };
    const NiPoint3 start(9, 9, 9);
    // A null argument leaves that part of the transform invalid. The expected column then repeats
    // the node's starting value, (9, 9, 9) or scale 3, since an invalid part must not overwrite
    // it.
    const Case cases[] = {
        {PartialTransform(nullptr, &turn, nullptr), start, true, 3.0f},
        {PartialTransform(&move, nullptr, nullptr), move, false, 3.0f},
        {PartialTransform(nullptr, nullptr, &negative), start, false, 2.0f},
        {NiQuatTransform(), start, false, 3.0f}, // nothing valid: nothing written
    };
    for (const Case& c : cases) {
        NiNodePtr target = new NiNode;
        target->SetTranslate(start);
        target->SetScale(3.0f);
        NiTransformControllerPtr controller =
            new NiTransformController(new RecordingTransformInterpolator(c.value));
        controller->SetTarget(target);
        controller->SetBeginKeyTime(0.0f);
        controller->SetEndKeyTime(5.0f);
        controller->Update(1.0f);
        EXPECT_EQ(target->GetTranslate(), c.translate);
        EXPECT_FLOAT_EQ(target->GetScale(), c.scale);
        // A new node has the identity rotation, so this is also the expected result when the
        // rotation part is invalid.
        NiMatrix3 expected = NiMatrix3::IDENTITY;
        if (c.rotated) {
            turn.ToRotation(expected);
        }
        EXPECT_EQ(target->GetRotate(), expected);
    }
}

TEST_F(TransformControllerTest, ManagerControlledControllersEvaluateEveryFrameAtTheInvalidTime) {
    NiNodePtr target = new NiNode;
    auto* interp = new RecordingTransformInterpolator(NiQuatTransform());
    NiTransformControllerPtr controller = new NiTransformController(interp);
    controller->SetTarget(target);
    controller->SetManagerControlled(true);
    controller->Update(1.0f);
    controller->Update(1.0f);
    // Both updates use time 1, yet both reach the interpolator: under a manager the controller
    // does not skip a repeated time, and it passes -FLT_MAX instead of its own time.
    ASSERT_EQ(interp->m_kTimes.size(), 2u);
    EXPECT_EQ(interp->m_kTimes[0], -FLT_MAX);
    EXPECT_EQ(interp->m_kTimes[1], -FLT_MAX);

    // A free controller asks once per new time.
    controller->SetManagerControlled(false);
    controller->SetBeginKeyTime(0.0f);
    controller->SetEndKeyTime(5.0f);
    controller->Update(1.0f);
    controller->Update(1.0f);
    // Two entries remain from the managed phase and the first free update adds one. The second
    // update at time 1 adds none, because the scaled time has not changed.
    EXPECT_EQ(interp->m_kTimes.size(), 3u);
    EXPECT_FLOAT_EQ(interp->m_kTimes.back(), 1.0f);
}

TEST_F(TransformControllerTest, AnInactiveControllerStillTurnsALookAtButNothingElse) {
    const NiPoint3 move(4, 0, 0);
    // The recording interpolator takes this flag as its second argument. With true the inactive
    // controller still applies the transform, with false it must leave the node alone.
    for (bool constant : {true, false}) {
        NiNodePtr target = new NiNode;
        auto* interp = new RecordingTransformInterpolator(PartialTransform(&move, nullptr, nullptr), constant);
        NiTransformControllerPtr controller = new NiTransformController(interp);
        controller->SetTarget(target);
        controller->SetBeginKeyTime(0.0f);
        controller->SetEndKeyTime(5.0f);
        controller->Update(2.0f); // stores scaled time 2
        // Clears the result of the active update, so that a translation of (4, 0, 0) afterwards
        // can only come from the inactive one.
        target->SetTranslate(NiPoint3());
        controller->SetActive(false);
        controller->Update(3.0f);
        EXPECT_EQ(target->GetTranslate(), constant ? move : NiPoint3()) << constant;
        if (constant) {
            // The inactive update at time 3 does not compute a new scaled time, so the last
            // request is still for 2.
            EXPECT_FLOAT_EQ(interp->m_kTimes.back(), 2.0f) << "at the stored scaled time";
        }
    }
}

// --- multi-target -----------------------------------------------------------------------

TEST_F(TransformControllerTest, MultiTargetWritesOnlySelectivelyUpdatedTargets) {
    NiMultiTargetTransformControllerPtr multi = new NiMultiTargetTransformController(3);
    NiNodePtr a = new NiNode;
    NiNodePtr b = new NiNode;
    a->SetFlags(NiAVObject::SELECTIVE_UPDATE_MASK);
    b->SetFlags(0);
    multi->SetTargetAt(0, a);
    // Slot 1 is left without a target although its blend gets an item below, so the update has to
    // step over an empty slot that has a value ready.
    multi->SetTargetAt(2, b);
    const NiPoint3 at(5, 0, 0);
    for (unsigned short i = 0; i < 3; ++i) {
        auto* blend = static_cast<NiBlendInterpolator*>(multi->GetInterpolator(i));
        // A single item in each blend makes the blended translation simply (5, 0, 0).
        blend->AddInterpItem(new RecordingTransformInterpolator(PartialTransform(&at, nullptr, nullptr)), 1, 0, 1);
    }
    multi->Update(1.0f);
    EXPECT_EQ(a->GetTranslate(), at);
    EXPECT_EQ(b->GetTranslate(), NiPoint3()) << "not in selective updates";
    EXPECT_EQ(multi->GetTargetAt(1), nullptr);
    EXPECT_TRUE(multi->IsTransformController());
}

TEST_F(TransformControllerTest, MultiTargetSlotsAnswerExactNamesOnly) {
    NiMultiTargetTransformControllerPtr multi = new NiMultiTargetTransformController(4);
    // "Bip01" appears in slots 1 and 3 to show which duplicate wins, and it is also the beginning
    // of the name in slot 0. The third entry has no name and its node is not put into a slot.
    const char* names[] = {"Bip01 Spine", "Bip01", nullptr, "Bip01"};
    std::vector<NiNodePtr> nodes;
    for (unsigned short i = 0; i < 4; ++i) {
        nodes.push_back(new NiNode);
        nodes.back()->SetName(names[i]);
        if (i != 2) {
            multi->SetTargetAt(i, nodes.back());
        }
    }
    struct Case {
        const char* name;
        unsigned short slot;
    };
    // 0xFFFF is the answer for a name that no slot has. A null name gets it too, even with slot 2
    // empty, so an empty slot does not count as a match for null.
    const Case cases[] = {
        {"Bip01", 1},       // the first exact match, not the name it begins
        {"Bip01 Spine", 0},
        {"bip01", 0xFFFF},  // letter case counts
        {"Bip", 0xFFFF},
        {nullptr, 0xFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(multi->GetInterpolatorIndex(c.name), c.slot) << (c.name ? c.name : "null");
    }
    EXPECT_STREQ(multi->GetInterpolatorID(0), "Bip01 Spine");
    // An empty slot and an index past the four slots both give null, so callers can't tell the two
    // apart by this result.
    EXPECT_EQ(multi->GetInterpolatorID(2), nullptr);
    EXPECT_EQ(multi->GetInterpolatorID(9), nullptr);
    EXPECT_EQ(multi->GetInterpolator(9), nullptr);
    // Slot 1 already has its blend, and the call returns that same object instead of replacing it.
    EXPECT_EQ(multi->CreateBlendInterpolator(1, false, true, 0.5f, 9).Get(), multi->GetInterpolator(1));
    // Targets are found by identity, not by name: this node shares the name "Bip01" with slot 1
    // but sits in slot 3.
    EXPECT_EQ(multi->FindTarget(nodes[3]), 3);
    // Slot 2 is the one slot that was never given a target.
    EXPECT_EQ(multi->FindFreeSlot(), 2);
    NiInterpolatorPtr pose = multi->CreatePoseInterpolator(2);
    EXPECT_EQ(pose, nullptr) << "an empty slot has no pose";
}

TEST_F(TransformControllerTest, MultiTargetClonesKeepOnlyClonedTargets) {
    TestSkeleton skeleton;
    NiMultiTargetTransformControllerPtr multi = new NiMultiTargetTransformController(2);
    multi->SetTarget(skeleton.m_spRoot);
    multi->SetTargetAt(0, skeleton.m_pkSpine);
    multi->SetTargetAt(1, skeleton.m_pkArm);

    // Alone: nothing it points at was cloned with it.
    NiPointer<NiObject> alone = multi->Clone();
    auto* lonely = static_cast<NiMultiTargetTransformController*>(alone.Get());
    // The slot count survives the clone even though the targets do not, so slot indices stay
    // usable.
    ASSERT_EQ(lonely->GetNumInterps(), 2);
    EXPECT_EQ(lonely->GetTargetAt(0), nullptr);
    EXPECT_EQ(lonely->GetTargetAt(1), nullptr);
    EXPECT_NE(lonely->GetInterpolator(0), multi->GetInterpolator(0)) << "blends are its own";

    // With the tree: the clones of the targets.
    NiObjectPtr tree = CloneKeepingNames(skeleton.m_spRoot);
    auto* root = static_cast<NiNode*>(tree.Get());
    auto* copy = NiDynamicCast<NiMultiTargetTransformController>(
        root->GetController(NiGetRTTI(NiMultiTargetTransformController)));
    ASSERT_NE(copy, nullptr);
    // Cloning the whole tree lets each slot be redirected to the clone of its old target, found
    // here by name in the new tree. A slot still pointing into the old skeleton would move the
    // wrong model.
    EXPECT_EQ(copy->GetTargetAt(0), root->GetObjectByName("Spine"));
    EXPECT_EQ(copy->GetTargetAt(1), root->GetObjectByName("Arm"));
    EXPECT_NE(copy->GetTargetAt(0), skeleton.m_pkSpine);
}

TEST_F(TransformControllerTest, MultiTargetFilesKeepTargetsButNotBlends) {
    TestSkeleton skeleton;
    NiMultiTargetTransformControllerPtr multi = new NiMultiTargetTransformController(3);
    multi->SetTarget(skeleton.m_spRoot);
    multi->SetTargetAt(0, skeleton.m_pkArm);
    multi->SetTargetAt(2, skeleton.m_pkBip);
    // Gives the saved controller a blend with one item, so that the count of 0 after loading shows
    // the item was not carried over.
    static_cast<NiBlendInterpolator*>(multi->GetInterpolator(0))
        ->AddInterpItem(new NiTransformInterpolator(NiQuatTransform()), 1, 0, 1);

    NiObjectPtr loaded = RoundTrip(skeleton.m_spRoot);
    ASSERT_NE(loaded, nullptr);
    auto* root = static_cast<NiNode*>(loaded.Get());
    auto* copy = NiDynamicCast<NiMultiTargetTransformController>(
        root->GetController(NiGetRTTI(NiMultiTargetTransformController)));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTargetAt(0), root->GetObjectByName("Arm"));
    // The empty slot in the middle keeps its place. If it were squeezed out, "Bip01" would move
    // from slot 2 to slot 1.
    EXPECT_EQ(copy->GetTargetAt(1), nullptr);
    EXPECT_EQ(copy->GetTargetAt(2), root->GetObjectByName("Bip01"));
    EXPECT_EQ(static_cast<NiBlendInterpolator*>(copy->GetInterpolator(0))->GetInterpCount(), 0)
        << "fresh blends";
    // The original still has an item in its first blend and the copy has none, so blend contents
    // play no part in equality. Targets do, as filling slot 1 shows next.
    EXPECT_TRUE(copy->EqualsObject(multi));
    copy->SetTargetAt(1, static_cast<NiAVObject*>(root->GetObjectByName("Spine")));
    EXPECT_FALSE(copy->EqualsObject(multi));
}

TEST_F(TransformControllerTest, AModelRootAnimatedByItsOwnMultiTargetControllerCompares) {
    TestSkeleton skeleton;
    NiMultiTargetTransformControllerPtr multi = new NiMultiTargetTransformController(2);
    multi->SetTarget(skeleton.m_spRoot);
    // This makes a loop: the root leads to its controller, whose slot 0 leads back to the root.
    // The comparison below has to end in spite of it.
    multi->SetTargetAt(0, skeleton.m_spRoot); // the root itself moves
    multi->SetTargetAt(1, skeleton.m_pkArm);
    NiObjectPtr copy = CloneKeepingNames(skeleton.m_spRoot);
    EXPECT_TRUE(skeleton.m_spRoot->EqualsObject(copy));
    // The renamed node is both a child in the tree and the target of slot 1, and the comparison
    // must notice the difference.
    static_cast<NiAVObject*>(static_cast<NiNode*>(copy.Get())->GetObjectByName("Arm"))
        ->SetName("Hand");
    EXPECT_FALSE(skeleton.m_spRoot->EqualsObject(copy));
}

TEST_F(TransformControllerTest, MultiTargetTargetsMustBeSceneObjects) {
    const std::uint32_t version = NiStream::GetCurrentVersion();
    NifBytes body = InterpControllerBody(version, 8);
    // One slot whose link names object 1. That object is float data and not a scene object, so the
    // whole load is expected to fail.
    body.U16(1).Link(1);
    NiObjectPtr loaded = LoadObjects(version, {{"NiMultiTargetTransformController", body.Bytes()},
                                               {"NiFloatData", ObjectBody(version).U32(0).Bytes()}});
    EXPECT_EQ(loaded, nullptr);

    // A count the data does not hold fails before making slots.
    NifBytes truncated = InterpControllerBody(version, 8);
    // Announces 60000 slots but supplies a single link.
    truncated.U16(60000).Link(NiStream::NULL_LINKID);
    EXPECT_EQ(LoadBody(version, "NiMultiTargetTransformController", truncated.Bytes()), nullptr);
}

// A scene node runs a transform controller whose target link names another node, which
// nothing holds once the load ends and whose own chain does not hold the controller. The
// controller forgets that target, so the scene's updates and clones touch nothing freed;
// a controller in its own target's chain keeps its target.
TEST_F(TransformControllerTest, TargetsThatDoNotHoldTheirControllerAreDropped) {
    const std::uint32_t version = NiStream::GetCurrentVersion();
    // The values are object indices in the list below: 0 is the scene node that runs the
    // controller, 2 is the orphan.
    for (const std::uint32_t target : {0u, 2u}) {
        SCOPED_TRACE(target);
        NifBytes scene;
        NodeBody(scene, version, "Scene", 0, {}, {}, 1);
        NifBytes orphan;
        NodeBody(orphan, version, "Orphan", 0);
        NifBytes interp = ObjectBody(version);
        // The fixed pose starts with the translation (1, 2, 3), followed by an identity rotation
        // and scale 1. The null link means there is no key data, so the pose does not depend on
        // the time.
        interp.F32(1).F32(2).F32(3).F32(1).F32(0).F32(0).F32(0).F32(1).Link(NiStream::NULL_LINKID);
        const NiObjectPtr loaded = LoadObjects(
            version, {{"NiNode", scene.Bytes()},
                      {"NiTransformController",
                       SingleInterpControllerBody(version, 8, 0, 3, target).Bytes()},
                      {"NiNode", orphan.Bytes()},
                      {"NiTransformInterpolator", interp.Bytes()}});
        ASSERT_TRUE(loaded);
        auto* node = static_cast<NiNode*>(loaded.Get());
        NiTimeController* controller = node->GetControllers();
        ASSERT_TRUE(controller);
        // For target 0 the node and its controller point at each other and the link stays. For
        // target 2 the orphan does not have the controller in its chain, so the link becomes null.
        EXPECT_EQ(controller->GetTarget(), target == 0 ? node : nullptr);
        node->Update(0.5f);
        // With the target dropped the update has nowhere to write, and the scene node stays at the
        // origin instead of taking the pose.
        EXPECT_EQ(node->GetTranslate(), target == 0 ? NiPoint3(1, 2, 3) : NiPoint3(0, 0, 0));
        const NiObjectPtr copy = CloneKeepingNames(node);
        EXPECT_TRUE(copy->EqualsObject(node));
    }
}

// --- keyframe managers and legacy sequences ----------------------------------------------

// The body of a streamed legacy sequence: name, value, text-key link, pairs.
NifBytes LegacySequenceBody(std::uint32_t version, const char* name, std::uint32_t keys,
                            const std::vector<std::pair<const char*, std::uint32_t>>& pairs) {
    NifBytes body = ObjectBody(version);
    // The count is taken from the same list the loop writes out, so the header always agrees with
    // the number of name and link pairs that follow.
    body.Str(name).U32(7).Link(keys).U32(static_cast<std::uint32_t>(pairs.size()));
    for (const auto& pair : pairs) {
        body.Str(pair.first).Link(pair.second);
    }
    return body;
}

// Fields in stream order: next controller, flags, frequency, another float, begin and end key
// time, target and a last link. The links are null, so the body can be placed at any index of a
// test file.
NifBytes KeyframeControllerBody(std::uint32_t version) {
    NifBytes body = ObjectBody(version);
    return body.Link(NiStream::NULL_LINKID).U16(8).F32(1).F32(0).F32(0).F32(2).Link(NiStream::NULL_LINKID).Link(NiStream::NULL_LINKID);
}

TEST_F(TransformControllerTest, OldKeyframeManagersLinkEveryEmbeddedSequence) {
    const std::uint32_t version = NiStream::GetVersion(4, 1, 0, 2);
    NifBytes manager = ObjectBody(version);
    manager.Link(NiStream::NULL_LINKID).U16(8).F32(1).F32(0).F32(0).F32(2).Link(NiStream::NULL_LINKID);
    // Two sequences follow. In this version their fields stand directly inside the manager's body,
    // each one after a zero byte that marks it as embedded.
    manager.U32(2);
    // "walk": two objects; "idle": one.
    manager.U8(0).Str("walk").U32(11).Link(NiStream::NULL_LINKID).U32(2).Str("Spine").Link(1).Str("Arm").Link(2);
    // The link to object 3 comes after the two of "walk", so the loader must keep its place in the
    // links from one sequence to the next.
    manager.U8(0).Str("idle").U32(12).Link(NiStream::NULL_LINKID).U32(1).Str("Bip01").Link(3);
    NiObjectPtr loaded = LoadObjects(version, {{"NiKeyframeManager", manager.Bytes()},
                                               {"NiKeyframeController", KeyframeControllerBody(version).Bytes()},
                                               {"NiKeyframeController", KeyframeControllerBody(version).Bytes()},
                                               {"NiKeyframeController", KeyframeControllerBody(version).Bytes()}});
    auto* keyframes = NiDynamicCast<NiKeyframeManager>(loaded.Get());
    ASSERT_NE(keyframes, nullptr);
    ASSERT_EQ(keyframes->GetSequenceCount(), 2u);
    NiSequence* walk = keyframes->GetSequence("walk");
    NiSequence* idle = keyframes->GetSequence("idle");
    ASSERT_NE(walk, nullptr);
    ASSERT_NE(idle, nullptr);
    ASSERT_EQ(walk->GetPairCount(), 2u);
    EXPECT_STREQ(walk->GetNameAt(0), "Spine");
    EXPECT_STREQ(walk->GetNameAt(1), "Arm");
    EXPECT_NE(walk->GetControllerAt(0), nullptr);
    EXPECT_NE(walk->GetControllerAt(0), walk->GetControllerAt(1));
    EXPECT_EQ(walk->GetUnknownValue(), 11u);
    ASSERT_EQ(idle->GetPairCount(), 1u);
    EXPECT_STREQ(idle->GetNameAt(0), "Bip01");
    // If linking started over for each sequence, "idle" would be handed one of the controllers
    // that belong to "walk".
    EXPECT_NE(idle->GetControllerAt(0), walk->GetControllerAt(1));
}

TEST_F(TransformControllerTest, KeyframeManagersLinkEmbeddedSequencesAndReadNamedFiles) {
    TestDataRoot root("keyframe_manager");
    const std::uint32_t version = NiStream::GetVersion(4, 2, 2, 0);
    // Another file holding a streamed sequence "original" at index 0.
    root.WriteBytes("Anim/run.kf",
                    WholeFile(version, {{"NiSequence", LegacySequenceBody(version, "original",
                                                                          NiStream::NULL_LINKID, {})
                                                           .Bytes()}}));
    NifBytes manager = ObjectBody(version);
    manager.Link(NiStream::NULL_LINKID).U16(8).F32(1).F32(0).F32(0).F32(2).Link(NiStream::NULL_LINKID);
    // Five entries are announced and two are kept, the file entry "run" and the embedded one. The
    // other three must be dropped without making the load fail.
    manager.U32(5);
    manager.U8(1).Str("run").Str("Anim\\RUN.kf").U32(0);         // read at once, renamed
    manager.U8(1).Str("missing").Str("Anim\\none.kf").U32(0);    // left out
    // The file does exist and holds a sequence at index 0, so this entry is refused for its path
    // and not for its content.
    manager.U8(1).Str("outside").Str(root.Real("Anim/run.kf")).U32(0); // not below the data
    // The file holds a single object, so index 3 lies past its end.
    manager.U8(1).Str("past").Str("Anim\\run.kf").U32(3);        // no sequence there
    // In this version an embedded sequence is a link to an object of its own, here object 1, and
    // not a run of inline fields.
    manager.U8(0).Link(1);
    NiObjectPtr loaded = LoadObjects(version, {{"NiKeyframeManager", manager.Bytes()},
                                               {"NiSequence", LegacySequenceBody(version, "embedded", NiStream::NULL_LINKID, {{"Arm", NiStream::NULL_LINKID}}).Bytes()}});
    auto* keyframes = NiDynamicCast<NiKeyframeManager>(loaded.Get());
    ASSERT_NE(keyframes, nullptr);
    EXPECT_EQ(keyframes->GetSequenceCount(), 2u);
    ASSERT_NE(keyframes->GetSequence("run"), nullptr);
    // A sequence read from a file is known by the name the manager gives it, so its own name must
    // not find it.
    EXPECT_EQ(keyframes->GetSequence("original"), nullptr);
    ASSERT_NE(keyframes->GetSequence("embedded"), nullptr);
    EXPECT_STREQ(keyframes->GetSequence("embedded")->GetNameAt(0), "Arm");
    EXPECT_EQ(keyframes->GetSequence("outside"), nullptr);
}

TEST_F(TransformControllerTest, KeyframeManagersSaveWhatTheyHold) {
    NiNodePtr node = new NiNode;
    NiKeyframeManagerPtr keyframes = new NiKeyframeManager;
    keyframes->SetTarget(node);
    NiSequencePtr walk = new NiSequence("walk");
    // Another sequence is made just to supply the text keys, here one key "step" at 0.5.
    walk->SetTextKeys(KeyedSequence("keys", 0, 1, {{0.5f, "step"}})->GetTextKeys());
    walk->AddPair("Arm", new NiTransformController);
    // A pair may have a name and no controller. It has to be saved as such, or later pairs would
    // shift and the name would be lost.
    walk->AddPair("Spine", nullptr);
    keyframes->AddSequence(walk);
    keyframes->AddSequence(new NiSequence("idle"));

    // Saving starts at the node. The manager is reached through the node's controller chain, where
    // SetTarget has put it.
    NiObjectPtr loaded = RoundTrip(node);
    ASSERT_NE(loaded, nullptr) << "what was saved loads back";
    auto* copy = NiDynamicCast<NiKeyframeManager>(static_cast<NiNode*>(loaded.Get())->GetControllers());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetSequenceCount(), 2u);
    NiSequence* loadedWalk = copy->GetSequence("walk");
    ASSERT_NE(loadedWalk, nullptr);
    ASSERT_EQ(loadedWalk->GetPairCount(), 2u);
    EXPECT_STREQ(loadedWalk->GetNameAt(1), "Spine");
    EXPECT_NE(loadedWalk->GetControllerAt(0), nullptr);
    EXPECT_EQ(loadedWalk->GetControllerAt(1), nullptr);
    ASSERT_NE(loadedWalk->GetTextKeys(), nullptr);
    EXPECT_NE(copy->GetSequence("idle"), nullptr);
}

TEST_F(TransformControllerTest, AFileThatNamesItselfEnds) {
    TestDataRoot root("keyframe_loop");
    const std::uint32_t version = NiStream::GetVersion(4, 2, 2, 0);
    NifBytes manager = ObjectBody(version);
    manager.Link(NiStream::NULL_LINKID).U16(8).F32(1).F32(0).F32(0).F32(2).Link(NiStream::NULL_LINKID);
    // The one entry refers to object 0 of self.kf, which is this very manager. Reading named files
    // at once would therefore open the same file again and again without end.
    manager.U32(1).U8(1).Str("self").Str("self.kf").U32(0);
    root.WriteBytes("self.kf", WholeFile(version, {{"NiKeyframeManager", manager.Bytes()}}));
    NiStream stream;
    ASSERT_TRUE(stream.Load("self.kf"));
    // The manager itself must still load, even though its entry can't yield a sequence.
    EXPECT_NE(NiDynamicCast<NiKeyframeManager>(stream.GetObjectAt(0)), nullptr);
}

TEST_F(TransformControllerTest, TheOldestRootsBecomeSequencesInChainOrder) {
    const std::uint32_t version = NiStream::GetVersion(4, 1, 0, 2);
    // The root: text keys and three name strings chained as extra data, three keyframe
    // controllers chained, the first with cycle type REVERSE.
    NifBytes helper = ObjectBody(version);
    // Link 1 starts the extra data chain and link 5 the controller chain. Both are indices into
    // the object list further down.
    helper.Str("walk").Link(1).Link(5);
    // Extra data of these files: the next link and a byte count, no name.
    NifBytes keys = ObjectBody(version);
    // The next extra data is object 2. After the byte count come one key, its time 0.5 and its
    // text.
    keys.Link(2).U32(0).U32(1).F32(0.5f).Str("start");
    const auto label = [&](const char* text, std::uint32_t next) {
        NifBytes body = ObjectBody(version);
        body.Link(next).U32(0).Str(text);
        return body;
    };
    const auto keyframe = [&](std::uint16_t flags, float low, float high, std::uint32_t next) {
        NifBytes body = ObjectBody(version);
        // The two floats passed as low and high become the begin and end key times. Link 0 names
        // the root as target.
        body.Link(next).U16(flags).F32(2.0f).F32(0).F32(low).F32(high).Link(0).Link(NiStream::NULL_LINKID);
        return body;
    };
    VersionedStream stream(version);
    // Object 0 is the root, 1 the text keys, 2 to 4 the names and 5 to 7 the controllers. Names
    // and controllers are matched by their position in the two chains, so "Spine" goes with 5,
    // "Arm" with 6 and "Hand" with 7.
    ASSERT_TRUE(stream.LoadBody(BuildFileBody(
        version,
        {{"NiSequenceStreamHelper", helper.Bytes()},
         {"NiTextKeyExtraData", keys.Bytes()},
         {"NiStringExtraData", label("Spine", 3).Bytes()},
         {"NiStringExtraData", label("Arm", 4).Bytes()},
         {"NiStringExtraData", label("Hand", NiStream::NULL_LINKID).Bytes()},
         {"NiKeyframeController", keyframe(0x0A, 0.5f, 3.0f, 6).Bytes()}, // REVERSE, active
         {"NiKeyframeController", keyframe(0x0C, 0.0f, 1.0f, 7).Bytes()},
         {"NiKeyframeController", keyframe(0x0C, 0.0f, 1.0f, NiStream::NULL_LINKID).Bytes()}},
        {0})));
    // A null name keeps the root's own name, while the call with "renamed" further down replaces
    // it.
    NiSequencePtr legacy = NiSequence::LoadFromStream(stream, 0, nullptr);
    ASSERT_NE(legacy, nullptr);
    EXPECT_STREQ(legacy->GetName(), "walk");
    ASSERT_EQ(legacy->GetPairCount(), 3u);
    EXPECT_STREQ(legacy->GetNameAt(0), "Spine");
    EXPECT_STREQ(legacy->GetNameAt(1), "Arm");
    EXPECT_STREQ(legacy->GetNameAt(2), "Hand");
    ASSERT_NE(legacy->GetTextKeys(), nullptr);
    EXPECT_EQ(legacy->GetControllerAt(0)->GetNext(), nullptr) << "taken off the chain";

    NiControllerSequencePtr sequence = NiControllerSequence::CreateFromLegacy(legacy);
    EXPECT_EQ(sequence->GetCycleType(), NiControllerSequence::LOOP) << "REVERSE becomes LOOP";
    EXPECT_FLOAT_EQ(sequence->GetFrequency(), 2.0f);
    // The range 0.5 to 3 is that of the first controller. The other two run from 0 to 1, so the
    // ranges are neither merged nor taken from the last one.
    EXPECT_FLOAT_EQ(sequence->GetBeginKeyTime(), 0.5f);
    EXPECT_FLOAT_EQ(sequence->GetEndKeyTime(), 3.0f);
    EXPECT_EQ(sequence->GetTextKeys(), legacy->GetTextKeys());
    ASSERT_EQ(sequence->GetArraySize(), 3u);
    EXPECT_STREQ(sequence->GetIDTagAt(1)->GetAVObjectName(), "Arm");
    // The file says NiKeyframeController, but the tag carries the newer class name, which is the
    // type a later lookup has to match.
    EXPECT_STREQ(sequence->GetIDTagAt(1)->GetControllerType(), "NiTransformController");
    // The sequence shares the controller with the legacy object and does not clone it, so changes
    // to one are seen through the other.
    EXPECT_EQ(sequence->GetItemAt(1)->m_spController, legacy->GetControllerAt(1));
    EXPECT_EQ(legacy->GetControllerAt(0)->GetCycleType(), NiTimeController::LOOP)
        << "the controllers take the sequence's rules";

    // A streamed sequence (4.1.0.3 on) takes the other road; a pair count of 0 is empty.
    const std::uint32_t streamed = NiStream::GetVersion(4, 1, 0, 3);
    VersionedStream other(streamed);
    ASSERT_TRUE(other.LoadBody(BuildFileBody(
        streamed, {{"NiSequence", LegacySequenceBody(streamed, "none", NiStream::NULL_LINKID, {}).Bytes()}}, {0})));
    NiSequencePtr empty = NiSequence::LoadFromStream(other, 0, "renamed");
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty->GetName(), "renamed");
    EXPECT_EQ(empty->GetPairCount(), 0u);
    // This function handles the helper roots of the oldest files, so it must turn down a root that
    // is a streamed sequence.
    EXPECT_EQ(NiSequence::CreateFromOldRoot(other, 0, nullptr), nullptr);
    // Converted, it has its (empty) string palette, as a sequence of every file layout
    // has, and saves and loads back as itself.
    NiControllerSequencePtr none = NiControllerSequence::CreateFromLegacy(empty);
    ASSERT_NE(none->GetStringPalette(), nullptr);
    const NiObjectPtr back = RoundTrip(none);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(static_cast<NiControllerSequence*>(back.Get())->GetStringPalette(), nullptr);
    // Comparing the two saves also catches differences in what is written that the checks on
    // single members above would miss.
    EXPECT_EQ(Save({none}), Save({back}));
}

} // namespace
