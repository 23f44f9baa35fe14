// Controller sequences in files: every layout from 10.1.0.104 on, the older layout that
// names controllers and is rebuilt after linking, text-key rounding, damaged channels,
// loading by file and index (with the legacy road), and clones.

#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiSequence.h"
#include "tests/engine/animation/ControllerTestSupport.h"
#include "tests/support/TestDataRoot.h"

#include <gtest/gtest.h>

namespace {

using SequenceStreamTest = ControllerTest;

// Builds a small file in the given layout and returns its first object, the sequence. Objects
// refer to one another by their position in the list, so the order here is part of the data:
// sequence 0, interpolator 1, text keys 2, and the palette last, where its absence from older
// layouts shifts nothing.
NiObjectPtr LoadSeq(std::uint32_t version) {
    std::vector<HandObject> objects = {{"NiControllerSequence", SeqBody(version).Bytes()},
                                       {"NiFloatInterpolator", BlendFloatBody(version, 3.0f).Bytes()},
                                       {"NiTextKeyExtraData", SeqTextKeysBody(version).Bytes()}};
    if (version >= kSeqV113) {
        objects.push_back({"NiStringPalette", SeqPaletteBody(version).Bytes()});
    }
    return LoadObjects(version, objects);
}

TEST_F(SequenceStreamTest, EveryLayoutFrom10_1_0_104ReadsTheSameSequence) {
    // The list takes versions on both sides of the layout changes and ends with the current one.
    // The expectations below are the same throughout, so a field read in the wrong place for one
    // layout shows up as a wrong value; the version is printed in hex to tell which pass failed.
    const std::uint32_t versions[] = {kSeqV104, NiStream::GetVersion(10, 1, 0, 106), kSeqV107,
                                      NiStream::GetVersion(10, 1, 0, 110), kSeqV111, kSeqV113,
                                      kSeqV10301, NiStream::GetCurrentVersion()};
    for (std::uint32_t version : versions) {
        NiObjectPtr loaded = LoadSeq(version);
        auto* sequence = NiDynamicCast<Seq>(loaded.Get());
        ASSERT_NE(sequence, nullptr) << std::hex << version;
        EXPECT_STREQ(sequence->GetName(), "swing");
        EXPECT_EQ(sequence->GetArraySize(), 1u);
        EXPECT_EQ(sequence->GetArrayGrowBy(), 4u);
        EXPECT_NE(NiDynamicCast<NiFloatInterpolator>(sequence->GetInterpolatorAt(0)), nullptr);
        const Seq::IDTag* tag = sequence->GetIDTagAt(0);
        EXPECT_STREQ(tag->GetAVObjectName(), "Arm") << std::hex << version;
        // The parts of the tag that have no value must come back as null pointers, not as empty
        // strings, whether the layout stores names directly or through the palette.
        EXPECT_EQ(tag->GetPropertyType(), nullptr);
        EXPECT_STREQ(tag->GetControllerType(), "NiTransformController");
        EXPECT_EQ(tag->GetControllerID(), nullptr);
        EXPECT_EQ(tag->GetInterpolatorID(), nullptr);
        EXPECT_FLOAT_EQ(sequence->GetSequenceWeight(), 0.5f);
        EXPECT_EQ(sequence->GetCycleType(), Seq::CLAMP);
        EXPECT_FLOAT_EQ(sequence->GetFrequency(), 2.0f);
        EXPECT_FLOAT_EQ(sequence->GetBeginKeyTime(), 0.25f);
        EXPECT_FLOAT_EQ(sequence->GetEndKeyTime(), 1.75f);
        EXPECT_STREQ(sequence->GetAccumRootName(), "Bip01");
        EXPECT_EQ(sequence->GetOwner(), nullptr);
        ASSERT_NE(sequence->GetTextKeys(), nullptr);
        // Key times are cut to four decimals, towards zero.
        EXPECT_FLOAT_EQ(sequence->GetTextKeys()->GetKeys()[0].GetTime(), 0.1234f);
        EXPECT_FLOAT_EQ(sequence->GetTextKeys()->GetKeys()[1].GetTime(), -0.9876f);

        // Saved again in the current layout, it loads back equal. A palette the load
        // made (before 10.1.0.113) has room to spare, which a file does not keep.
        NiObjectPtr again = RoundTrip(sequence);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->EqualsObject(sequence), version >= kSeqV113) << std::hex << version;
        // A second save starts from a sequence that was itself read from the current layout, so
        // the spare palette room is already gone. Equality must therefore hold here for the old
        // layouts too, which shows that saving settles after one pass.
        NiObjectPtr third = RoundTrip(again);
        ASSERT_NE(third, nullptr);
        EXPECT_TRUE(third->EqualsObject(again)) << std::hex << version;
    }
}

TEST_F(SequenceStreamTest, OlderFilesNameControllersAndAreRebuiltOnceLinked) {
    const std::uint32_t version = NiStream::GetVersion(10, 1, 0, 103);
    NifBytes body = ObjectBody(version);
    // Name, accumulation root, link to the text keys (object 3 in the list below) and the number
    // of channels. Then comes a pair for each channel: the name of the object it moves and a link
    // to its controller.
    body.Str("walk").Str("Bip01").Link(3).U32(3);
    body.Str("Arm").Link(1).Str("Spine").Link(2).Str("Hand").Link(NiStream::NULL_LINKID);
    // Makes the bytes of one keyframe controller. The two controllers get different flags, ranges
    // and frequencies, so the checks can tell whose values the rebuilt sequence took.
    const auto keyframe = [&](std::uint16_t flags, float low, float high, float frequency) {
        NifBytes controller = SingleInterpControllerBody(version, flags, 0, NiStream::NULL_LINKID,
                                                   NiStream::NULL_LINKID, low, high, frequency);
        return controller.Link(NiStream::NULL_LINKID).Bytes();
    };
    NiObjectPtr loaded = LoadObjects(version, {{"NiControllerSequence", body.Bytes()},
                                               {"NiKeyframeController", keyframe(0x0C, 0.5f, 2.0f, 1.5f)},
                                               {"NiKeyframeController", keyframe(0x1A, 0.0f, 3.0f, 1.0f)},
                                               {"NiTextKeyExtraData", SeqTextKeysBody(version).Bytes()}});
    auto* sequence = NiDynamicCast<Seq>(loaded.Get());
    ASSERT_NE(sequence, nullptr);
    EXPECT_STREQ(sequence->GetName(), "walk");
    EXPECT_STREQ(sequence->GetAccumRootName(), "Bip01");
    EXPECT_EQ(sequence->GetArraySize(), 3u);
    EXPECT_EQ(sequence->GetArrayGrowBy(), 12u);
    // The first controller gives the playback rules; the range spans them all.
    EXPECT_EQ(sequence->GetCycleType(), Seq::CLAMP);
    // The frequency is the first controller's 1.5, not the second's 1.0. The ranges are [0.5, 2]
    // and [0, 3], so the span runs from the lower start, 0, to the higher end, 3, both of which
    // happen to be the second controller's.
    EXPECT_FLOAT_EQ(sequence->GetFrequency(), 1.5f);
    EXPECT_FLOAT_EQ(sequence->GetBeginKeyTime(), 0.0f);
    EXPECT_FLOAT_EQ(sequence->GetEndKeyTime(), 3.0f);
    // Two channels, each with its controller's interpolator; the third had none.
    const char* names[] = {"Arm", "Spine"};
    for (unsigned int i = 0; i < 2; ++i) {
        const Seq::InterpItem* item = sequence->GetItemAt(i);
        ASSERT_NE(item->m_spController, nullptr);
        // Compared by identity: the item must refer to the very interpolator its controller uses,
        // not to a copy.
        EXPECT_EQ(item->m_spInterpolator, item->m_spController->GetInterpolator(0));
        EXPECT_STREQ(sequence->GetIDTagAt(i)->GetAVObjectName(), names[i]);
        EXPECT_STREQ(sequence->GetIDTagAt(i)->GetControllerType(), "NiTransformController");
        // The second controller's flags differed from the first's, yet after the rebuild both
        // controllers clamp and run forwards. The cycle now belongs to the sequence, which hands
        // its channels a time it has already mapped.
        EXPECT_EQ(item->m_spController->GetCycleType(), NiTimeController::CLAMP);
        EXPECT_FALSE(item->m_spController->GetPlayBackwards());
    }
    // A null controller link does not fail the load. The slot still counts towards the array size
    // of 3, but it stays empty, and the name "Hand" read with it is dropped.
    EXPECT_EQ(sequence->GetInterpolatorAt(2), nullptr);
    EXPECT_EQ(sequence->GetIDTagAt(2)->GetAVObjectName(), nullptr);
    // This layout's key times are kept as they are.
    EXPECT_FLOAT_EQ(sequence->GetTextKeys()->GetKeys()[0].GetTime(), 0.123456f);
}

TEST_F(SequenceStreamTest, DamagedChannelsFailTheLoad) {
    // The other objects of this file are the ones that load in the first test, with only the
    // interpolator replaced, so the refusal comes from the blend. Blends are what a sequence's
    // channels feed into at play, not a source of values.
    const std::uint32_t version = NiStream::GetCurrentVersion();
    // A blend as a channel's interpolator.
    EXPECT_EQ(LoadObjects(version, {{"NiControllerSequence", SeqBody(version).Bytes()},
                                    {"NiBlendFloatInterpolator",
                                     BlendBody(version, NiStream::NULL_LINKID, 0, 255,
                                               NiStream::NULL_LINKID)
                                         .F32(0)
                                         .Bytes()},
                                    {"NiTextKeyExtraData", SeqTextKeysBody(version).Bytes()},
                                    {"NiStringPalette", SeqPaletteBody(version).Bytes()}}),
              nullptr);
    // More channels than the data holds.
    NifBytes truncated = ObjectBody(version);
    // The count claims 0x40000000 channels, over a thousand million, but the data ends after a
    // single null link. The load has to give up and return null.
    truncated.Str("big").U32(0x40000000).U32(1).Link(NiStream::NULL_LINKID);
    EXPECT_EQ(LoadBody(version, "NiControllerSequence", truncated.Bytes()), nullptr);
}

TEST_F(SequenceStreamTest, FilesLoadByIndexAndOldFilesTakeTheLegacyRoad) {
    TestDataRoot root("sequence_files");
    std::filesystem::create_directories(root.Root() / "Anim");
    // The folder was created directly on disk, so directory listings the resolver may already hold
    // are dropped before a path is looked up.
    platform::PathResolver::Instance().ForgetListings();
    KfWriter writer("walk");
    writer.AddChannel(SlideChannel("Arm", 0, 1));
    writer.AddTextKey(0.5f, "step");
    ASSERT_TRUE(writer.Write("Anim/walk.kf"));
    // Written as "Anim/walk.kf" but asked for with a backslash and in capitals: the lookup must
    // find the file whichever separator or case the caller uses.
    NiControllerSequencePtr walk = Seq::LoadFromFile("Anim\\WALK.kf");
    ASSERT_NE(walk, nullptr);
    EXPECT_STREQ(walk->GetName(), "walk");
    EXPECT_FLOAT_EQ(walk->GetTextKeyTime("step"), 0.5f);
    EXPECT_EQ(Seq::LoadFromFile("Anim\\walk.kf", 1), nullptr) << "past the top objects";
    EXPECT_EQ(Seq::LoadFromFile("Anim\\missing.kf"), nullptr);

    // A streamed legacy sequence (before 5.0.0.0) becomes a controller sequence.
    const std::uint32_t legacy = NiStream::GetVersion(4, 2, 2, 0);
    NifBytes sequence = ObjectBody(legacy);
    // One entry, "Arm", linked to the controller at index 1, and a null link for the text keys.
    // Nothing here gives a time range or a cycle, so those must come from the controller.
    sequence.Str("run").U32(0).Link(NiStream::NULL_LINKID).U32(1).Str("Arm").Link(1);
    NifBytes controller = ObjectBody(legacy);
    // The four floats are frequency 1, phase 0, low key 0 and high key 4; the last one is the end
    // time expected of the converted sequence.
    controller.Link(NiStream::NULL_LINKID).U16(0x08).F32(1).F32(0).F32(0).F32(4)
        .Link(NiStream::NULL_LINKID).Link(NiStream::NULL_LINKID);
    root.WriteBytes("Anim/run.kf", WholeFile(legacy, {{"NiSequence", sequence.Bytes()},
                                                      {"NiKeyframeController", controller.Bytes()}}));
    NiControllerSequencePtr run = Seq::LoadFromFile("Anim\\run.kf");
    ASSERT_NE(run, nullptr);
    EXPECT_STREQ(run->GetName(), "run");
    EXPECT_EQ(run->GetCycleType(), Seq::LOOP);
    EXPECT_FLOAT_EQ(run->GetEndKeyTime(), 4.0f);
    EXPECT_STREQ(run->GetIDTagAt(0)->GetAVObjectName(), "Arm");

    // A file whose top object is something else.
    NiNodePtr node = new NiNode;
    // The file itself is sound and loads, so what is tested is the type of its top object: a node
    // gives null instead of being taken for a sequence.
    NiStream stream;
    stream.InsertObject(node);
    ASSERT_TRUE(stream.Save("Anim/node.nif"));
    EXPECT_EQ(Seq::LoadFromFile("Anim\\node.nif"), nullptr);
}

TEST_F(SequenceStreamTest, ClonesShareDataAndOnlyAClonedManagerOwnsAClone) {
    NiPointer<TestFloatController> controller = new TestFloatController;
    controller->SetInterpolator(new NiFloatInterpolator(1.0f));
    NiControllerSequencePtr free = new Seq("free", 1);
    free->AddController("Box", controller);
    // The temporary sequence lives until the end of this statement, so its text keys are still
    // there when they are handed over.
    free->SetTextKeys(KeyedSequence("keys", 0, 1, {{0.5f, "x"}})->GetTextKeys());
    NiObjectPtr cloned = free->Clone();
    // A plain pointer into the object held by `cloned`, which must stay in scope for as long as
    // `copy` is used.
    auto* copy = static_cast<Seq*>(cloned.Get());
    EXPECT_TRUE(copy->EqualsObject(free));
    EXPECT_EQ(copy->GetTextKeys(), free->GetTextKeys());
    EXPECT_EQ(copy->GetStringPalette(), free->GetStringPalette());
    // Text keys and palette are shared, as the two checks above show, but interpolators are
    // duplicated, so the two sequences do not evaluate through the same object.
    EXPECT_NE(copy->GetInterpolatorAt(0), free->GetInterpolatorAt(0));
    ASSERT_NE(copy->GetItemAt(0)->m_spController, nullptr) << "a free sequence clones its controllers";
    EXPECT_NE(copy->GetItemAt(0)->m_spController, controller);
    EXPECT_EQ(copy->GetState(), Seq::INACTIVE);

    // A sequence cloned without its manager: the manager does not hold the clone, so
    // the clone is free to join another.
    TestSkeleton skeleton;
    // Declared after the skeleton, so it is destroyed before it: locals go in reverse order. The
    // second manager below keeps to the same order.
    NiControllerManagerPtr manager = new NiControllerManager(skeleton.m_spRoot, false);
    NiControllerSequencePtr owned = SlideSequence("owned", {"Arm"}, 0, 1);
    manager->AddSequence(owned);
    // The original is playing when it is cloned. The clone must not inherit that state, nor the
    // owner.
    owned->Activate(0, true, 1.0f, 0.0f, nullptr, false);
    NiObjectPtr lone = owned->Clone();
    auto* loneCopy = static_cast<Seq*>(lone.Get());
    EXPECT_EQ(loneCopy->GetOwner(), nullptr);
    EXPECT_EQ(loneCopy->GetState(), Seq::INACTIVE);
    TestSkeleton other;
    NiControllerManagerPtr second = new NiControllerManager(other.m_spRoot, false);
    EXPECT_TRUE(second->AddSequence(loneCopy));
    // Joining binds the clone's channel to a blend of the new manager, found here as the first
    // interpolator of the controller that follows the manager in its chain. If nothing follows,
    // the comparison is with null rather than through a null pointer.
    EXPECT_EQ(loneCopy->GetItemAt(0)->m_pkBlendInterp,
              second->GetNext() ? static_cast<NiInterpController*>(second->GetNext())->GetInterpolator(0)
                                : nullptr);
}

} // namespace
