// The actor manager over a model, KF files and an animation set written by our writers:
// loading, target changes through every kind of transition and a chain, layered
// sequences, the callbacks of its timeline, clones and unloading.

#include "engine/animation/NiActorManager.h"
#include "engine/core/NiStream.h"
#include "tests/engine/animation/ControllerTestSupport.h"
#include "tests/support/TestDataRoot.h"
#include "tools/kfm/KfmWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Actor = NiActorManager;

// These are the ids under which SetUp registers the clips in the animation set, so they are keys
// into the set and not positions in a KF file. Id 40 must stay free, because the unloading test
// puts the idle clip back under it.
enum : std::uint32_t {
    kActorIdle = 1,   // "hit" at 0.5, "end" at 2
    kActorWalk = 2,   // "hit" at 0.5 and 1.5, "end" at 2
    kActorGoal = 3,   // the chain's target
    kActorFade = 6,   // reached by cross-fade
    kActorNever = 7,  // reached by a blend whose start key the source lacks
    kActorX = 10,     // chain element played 1.5 s
    kActorY = 11,     // chain element played to its "end" (at 1.0)
    kActorLayer = 20, // moves the arm
    kActorMissing = 30, // its KF file does not exist
};

// Builds a clip with a single channel that slides `object` from 0 to `slideTo` over 0 to `end`
// seconds. A caller that passes a shorter `end` must also place its "end" text key there, as "y"
// does with 1.0 for both, because the chain tests time that clip by its key.
KfWriter ActorClip(const char* name, float slideTo, std::vector<KfWriter::TextKey> keys,
                   const char* object = "Bip01", float end = 2.0f) {
    KfWriter writer(name);
    writer.AddChannel(SlideChannel(object, 0.0f, slideTo, end));
    for (const KfWriter::TextKey& key : keys) {
        writer.AddTextKey(key.m_fTime, key.m_kText);
    }
    // The key range is set by hand to the same length as the channel. The clips loop over it:
    // walk's "hit" at 0.5 comes round again at 2.5 because its range is 2 s long.
    writer.SetKeyRange(0.0f, end);
    return writer;
}

// What the game hears, in order.
struct ActorEvent {
    std::string m_kKind;
    std::uint32_t m_uiID;
    std::string m_kKey;
    // The time passed to the update that delivered the event. It is later than the event time for
    // anything read off the timeline, such as 1.8 for an activation planned at 1.75.
    float m_fCurrent;
    // The time at which the event was planned on the timeline, whichever update delivers it.
    float m_fEvent;
};

// Turns the callbacks into one flat list, so a test can check kind, order and both times together.
// The actor pointer is dropped, so events of a clone and of its original look the same here; the
// clone test relies on the original standing still.
class ActorRecorder : public Actor::CallbackObject {
public:
    void OnSequenceActivated(Actor*, std::uint32_t id, float current, float event) override {
        m_kEvents.push_back({"on", id, "", current, event});
    }
    void OnSequenceDeactivated(Actor*, std::uint32_t id, float current, float event) override {
        m_kEvents.push_back({"off", id, "", current, event});
    }
    void OnTextKey(Actor*, std::uint32_t id, const char* key, const NiTextKeyMatch*, float current,
                   float event) override {
        // A null key is stored as a visible text, since building a std::string from a null pointer
        // is undefined.
        m_kEvents.push_back({"key", id, key ? key : "(null)", current, event});
    }
    void OnSequenceEnd(Actor*, std::uint32_t id, float current, float event) override {
        m_kEvents.push_back({"end", id, "", current, event});
    }
    // Hands over the events gathered so far and leaves an empty list behind, so a later check sees
    // just what arrived after the previous call.
    std::vector<ActorEvent> Take() { return std::exchange(m_kEvents, {}); }

    std::vector<ActorEvent> m_kEvents;
};

// Writes a complete actor to disk for each test (model, two KF files and the set that ties them
// together) and loads it through Actor::Create, so the tests run on data that went through the
// real readers. No callback is registered here: a test hears just the events it asks for.
class NiActorManagerTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        m_pkRoot = std::make_unique<TestDataRoot>("actor_manager");
        std::filesystem::create_directories(m_pkRoot->Root() / "Char" / "kf");
        // The folders were created a moment ago, and the resolver is a singleton that outlives a
        // single test, so its remembered listings are dropped before the first file is saved or
        // opened by path.
        platform::PathResolver::Instance().ForgetListings();
        {
            // The skeleton and the stream live in this inner scope alone, so the actor created
            // below works on nodes loaded from the file and not on these objects.
            TestSkeleton skeleton;
            NiStream stream;
            stream.InsertObject(skeleton.m_spRoot);
            ASSERT_TRUE(stream.Save("Char/model.nif"));
        }
        // Idle and fade both carry "morph:a" and "morph:b", at 0 and 1 here but at 0 and 1.5 in
        // fade. The morph transition from fade to idle depends on these shared names; without them
        // the morph test could not expect idle to start at once.
        const KfWriter idle = ActorClip("idle", 1.0f, {{0, "start"}, {0, "morph:a"}, {0.5f, "hit"}, {1, "morph:b"}, {2, "end"}});
        const KfWriter walk =
            ActorClip("walk", 2.0f, {{0, "start"}, {0.5f, "hit"}, {1.5f, "hit"}, {2, "end"}});
        // The order in the list fixes the index of each sequence in its file: idle is 0 and walk
        // is 1. The last argument of AddSequence below refers to these indexes, so reordering the
        // list would bind ids to the wrong clips.
        ASSERT_TRUE(KfmWriter::WriteSequences("Char/kf/moves.kf", {&idle, &walk}));
        const KfWriter goal = ActorClip("goal", 3.0f, {{0, "start"}, {2, "end"}});
        // "ping" and "pong" lie at the same time on purpose; the test of keys at one time needs
        // two keys that no update can separate.
        const KfWriter fade = ActorClip("fade", 4.0f, {{0, "start"}, {0, "morph:a"}, {1, "ping"}, {1, "pong"}, {1.5f, "morph:b"}, {2, "end"}});
        const KfWriter never = ActorClip("never", 5.0f, {{0, "start"}, {2, "end"}});
        const KfWriter x = ActorClip("x", 6.0f, {{0, "start"}, {2, "end"}});
        const KfWriter y = ActorClip("y", 7.0f, {{0, "start"}, {1, "end"}}, "Bip01", 1.0f);
        // The layer moves "Arm" while the other clips move "Bip01", so it can play beside any of
        // them without both driving the same node.
        const KfWriter layer = ActorClip("layer", 8.0f, {{0, "start"}, {2, "end"}}, "Arm");
        ASSERT_TRUE(KfmWriter::WriteSequences("Char/kf/more.kf", {&goal, &fade, &never, &x, &y, &layer}));

        KfmWriter set;
        set.m_kModelPath = "model.nif";
        set.m_kModelRoot = "Scene Root";
        set.AddSequence(kActorIdle, "kf\\moves.kf", 0);
        set.AddSequence(kActorWalk, "kf\\moves.kf", 1);
        set.AddSequence(kActorGoal, "kf\\more.kf", 0);
        set.AddSequence(kActorFade, "kf\\more.kf", 1);
        set.AddSequence(kActorNever, "kf\\more.kf", 2);
        set.AddSequence(kActorX, "kf\\more.kf", 3);
        set.AddSequence(kActorY, "kf\\more.kf", 4);
        set.AddSequence(kActorLayer, "kf\\more.kf", 5);
        // The set names a KF file that was not written. Creation must still succeed and leave just
        // this id without a sequence.
        set.AddSequence(kActorMissing, "kf\\gone.kf", 0);
        // A blend with no key pairs, which therefore starts at the update that notices the new
        // target.
        set.AddTransition(kActorIdle, kActorWalk, NiKFMTool::TRANS_BLEND, 0.5f);
        // Two pairs give the blend two possible starting points in walk, "end" at 2 and "hit" at
        // 0.5 and 1.5. The earliest one after the update wins, whatever the order of the pairs.
        set.AddTransition(kActorWalk, kActorIdle, NiKFMTool::TRANS_BLEND, 0.25f).m_kPairs = {
            {"end", "start"}, {"hit", "start"}};
        // Walk has no key called "nothing", so this pair can't be met and the blend has to fall
        // back to starting at once.
        set.AddTransition(kActorWalk, kActorNever, NiKFMTool::TRANS_BLEND, 0.25f).m_kPairs = {
            {"nothing", "start"}};
        set.AddTransition(kActorIdle, kActorFade, NiKFMTool::TRANS_CROSSFADE, 0.5f);
        set.AddTransition(kActorFade, kActorIdle, NiKFMTool::TRANS_MORPH, 0.25f);
        // The number beside each element is its stay in seconds. A negative one asks for playing
        // up to the "end" key, so X stays 1.5 s and Y leaves shortly before its own end.
        set.AddTransition(kActorIdle, kActorGoal, NiKFMTool::TRANS_CHAIN, 0.0f).m_kChain = {
            {kActorX, 1.5f}, {kActorY, -1.0f}};
        // A chain has no blend of its own: each step uses the ordinary transition between its two
        // neighbours. Idle to X, X to Y and Y to goal are therefore all defined, with lengths of
        // 0.1, 0.2 and 0.2 s that the chain tests count on.
        set.AddTransition(kActorIdle, kActorX, NiKFMTool::TRANS_BLEND, 0.1f);
        set.AddTransition(kActorX, kActorY, NiKFMTool::TRANS_CROSSFADE, 0.2f);
        set.AddTransition(kActorY, kActorGoal, NiKFMTool::TRANS_BLEND, 0.2f);
        // This transition is defined although its target has no file, so when the target is
        // refused the cause is the absent sequence and not an absent transition.
        set.AddTransition(kActorIdle, kActorMissing, NiKFMTool::TRANS_BLEND, 0.2f);
        ASSERT_TRUE(KfmWriter::WriteFile("Char/actor.kfm", set.SaveBinary("2.0.0.0")));

        m_spActor = Actor::Create("Char\\actor.kfm");
        ASSERT_NE(m_spActor, nullptr);
        m_spActor->SetCallbackObject(&m_kRecorder);
    }
    void TearDown() override {
        // The actor is released before the data folder it was loaded from and before the base
        // fixture is torn down.
        m_spActor = nullptr;
        m_pkRoot.reset();
        ControllerTest::TearDown();
    }

    // Plays `id` from time `t` as the current sequence.
    void Start(std::uint32_t id, float t) {
        // This works from an actor with nothing playing, where a target starts within a single
        // update; from a running sequence a transition would still be under way at the last check.
        // A failed ASSERT here leaves this helper but not the test that called it.
        ASSERT_TRUE(m_spActor->SetTargetSequence(id));
        m_spActor->Update(t);
        ASSERT_EQ(m_spActor->GetCurrentSequenceID(), id);
    }

    // One frame as the game runs it: the actor manager, then the model's animation.
    void Tick(float t) {
        // The actor goes first, so sequences it starts or stops at `t` are evaluated by the
        // controller manager in the same frame. Tests that look just at the plan call the actor's
        // Update alone; those that need sequences to advance, such as a layer easing in, use this.
        m_spActor->Update(t);
        m_spActor->GetControllerManager()->Update(t);
    }

    std::unique_ptr<TestDataRoot> m_pkRoot;
    NiActorManagerPtr m_spActor;
    ActorRecorder m_kRecorder;
};

TEST_F(NiActorManagerTest, LoadsTheModelAndEverySequenceOfTheSet) {
    ASSERT_NE(m_spActor->GetNIFRoot(), nullptr);
    ASSERT_NE(m_spActor->GetControllerManager(), nullptr);
    EXPECT_STREQ(m_spActor->GetControllerManager()->GetTarget()->GetName(), "Scene Root");
    const std::pair<std::uint32_t, const char*> expected[] = {
        {kActorIdle, "idle"}, {kActorWalk, "walk"}, {kActorGoal, "goal"},  {kActorFade, "fade"},
        {kActorNever, "never"}, {kActorX, "x"},      {kActorY, "y"},      {kActorLayer, "layer"},
    };
    // Looks up both ways, from id to sequence and from name to id, which also proves that the file
    // indexes given in SetUp picked the intended clips.
    for (const auto& [id, name] : expected) {
        ASSERT_NE(m_spActor->GetSequence(id), nullptr) << name;
        EXPECT_STREQ(m_spActor->GetSequence(id)->GetName(), name);
        EXPECT_EQ(m_spActor->LookupSequenceId(name), id);
    }
    EXPECT_EQ(m_spActor->GetSequence(kActorMissing), nullptr) << "its KF file is missing";
    EXPECT_EQ(m_spActor->LookupSequenceId("Idle"), Actor::SEQUENCE_NONE) << "names match exactly";
    EXPECT_FALSE(m_spActor->SetTargetSequence(kActorMissing));
    EXPECT_EQ(m_spActor->GetBoneLODController(), nullptr);

    EXPECT_EQ(Actor::Create("Char\\nothing.kfm"), nullptr);
    // The same writer fails for two reasons in turn: first the model file does not exist, then the
    // model exists but holds no node of the given root name. These sets are saved as text, while
    // the fixture's own is binary, so both forms are read.
    KfmWriter broken;
    broken.m_kModelPath = "absent.nif";
    broken.m_kModelRoot = "Scene Root";
    ASSERT_TRUE(KfmWriter::WriteFile("Char/broken.kfm", broken.SaveText()));
    EXPECT_EQ(Actor::Create("Char\\broken.kfm"), nullptr);
    broken.m_kModelPath = "model.nif";
    broken.m_kModelRoot = "No Such Node";
    ASSERT_TRUE(KfmWriter::WriteFile("Char/broken.kfm", broken.SaveText()));
    EXPECT_EQ(Actor::Create("Char\\broken.kfm"), nullptr);
    // With the last argument false the set is read but no model is loaded, so the animation tool
    // is there while the root is null. The base path keeps its trailing separator, ready for a
    // file name to be appended.
    NiActorManagerPtr bare = Actor::Create("Char\\actor.kfm", false, false);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetNIFRoot(), nullptr);
    EXPECT_STREQ(bare->GetKFMTool()->GetBasePath(), "Char\\");
}

TEST_F(NiActorManagerTest, TheFirstTargetStartsAtOnceAndABlendWithoutStartKeysTooOnTheNextChange) {
    ASSERT_TRUE(m_spActor->RegisterCallback(Actor::EVENT_ACTIVATED, Actor::SEQUENCE_ANY));
    ASSERT_TRUE(m_spActor->RegisterCallback(Actor::EVENT_DEACTIVATED, Actor::SEQUENCE_ANY));
    Start(kActorIdle, 1.0f);
    // The very first start is reported within the same update, with 1.0 as its event time. It does
    // not wait for a later update as the planned events of a transition do.
    std::vector<ActorEvent> events = m_kRecorder.Take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].m_kKind, "on");
    EXPECT_EQ(events[0].m_fEvent, 1.0f);
    EXPECT_EQ(m_spActor->GetSequence(kActorIdle)->GetState(), NiControllerSequence::ANIMATING);

    ASSERT_TRUE(m_spActor->SetTargetSequence(kActorWalk));
    // The blend from idle to walk lasts 0.5 s and has no start keys, so its window is 1.25 to
    // 1.75, counted from this update and not from the moment the target was set.
    m_spActor->Update(1.25f);
    EXPECT_EQ(m_spActor->GetTransitionState(), Actor::TRANSITION_BLEND);
    EXPECT_FALSE(m_spActor->GetBlendPending());
    EXPECT_EQ(m_spActor->GetTransStartTime(), 1.25f);
    EXPECT_EQ(m_spActor->GetTransEndTime(), 1.75f);
    EXPECT_EQ(m_spActor->GetNextSequenceID(), kActorWalk);
    EXPECT_NE(m_spActor->GetSequence(kActorWalk)->GetState(), NiControllerSequence::INACTIVE);
    // The plan's two events: idle stops as the blend starts, walk starts as it ends.
    m_spActor->Update(1.75f);
    EXPECT_EQ(m_spActor->GetCurrentSequenceID(), kActorIdle) << "the end time itself is not past";
    m_spActor->Update(1.8f);
    EXPECT_EQ(m_spActor->GetCurrentSequenceID(), kActorWalk);
    EXPECT_EQ(m_spActor->GetTransitionState(), Actor::TRANSITION_NONE);
    // An event is delivered by the first update strictly later than its time. Idle's stop, planned
    // at 1.25, is not yet past in the update at 1.25 and comes with the one at 1.75; walk's start,
    // planned at 1.75, comes with the one at 1.8.
    events = m_kRecorder.Take();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].m_kKind, "off");
    EXPECT_EQ(events[0].m_uiID, kActorIdle);
    EXPECT_FLOAT_EQ(events[0].m_fEvent, 1.25f);
    EXPECT_FLOAT_EQ(events[0].m_fCurrent, 1.75f);
    EXPECT_EQ(events[1].m_kKind, "on");
    EXPECT_EQ(events[1].m_uiID, kActorWalk);
    EXPECT_FLOAT_EQ(events[1].m_fEvent, 1.75f);
    EXPECT_FLOAT_EQ(events[1].m_fCurrent, 1.8f);

    // Undefined transitions never start; the target waits.
    ASSERT_TRUE(m_spActor->SetTargetSequence(kActorGoal));
    // The set defines nothing from walk to goal. Two updates show that the wait is not a mere
    // delay of one frame, and the target id is kept meanwhile.
    m_spActor->Update(2.0f);
    m_spActor->Update(2.5f);
    EXPECT_EQ(m_spActor->GetCurrentSequenceID(), kActorWalk);
    EXPECT_EQ(m_spActor->GetTransitionState(), Actor::TRANSITION_NONE);
    EXPECT_EQ(m_spActor->GetTargetSequenceID(), kActorGoal);

    // Nothing wanted: the current one stops at once.
    ASSERT_TRUE(m_spActor->SetTargetSequence(Actor::SEQUENCE_NONE));
    // Dropping to no sequence needs no transition, so walk is inactive and its stop has been
    // reported when this single update returns.
    m_spActor->Update(3.0f);
    EXPECT_EQ(m_spActor->GetCurrentSequenceID(), Actor::SEQUENCE_NONE);
    EXPECT_EQ(m_spActor->GetSequence(kActorWalk)->GetState(), NiControllerSequence::INACTIVE);
    events = m_kRecorder.Take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].m_kKind, "off");
    EXPECT_EQ(events[0].m_uiID, kActorWalk);
}

TEST_F(NiActorManagerTest, ABlendWithStartKeysWaitsForTheEarliestOne) {
    Start(kActorWalk, 0.0f);
    m_spActor->Update(0.75f);
    // walk's "hit" keys lie at 0.5 and 1.5, its "end" at 2: from 0.8 the next is 1.5.
    ASSERT_TRUE(m_spActor->SetTargetSequence(kActorIdle));
    // The window is planned from the key and the blend length, 1.5 to 1.5 + 0.25 = 1.75. Until
    // then the blend is pending: the transition state is already set, but idle has not been
    // activated.
    m_spActor->Update(0.8f);
    EXPECT_EQ(m_spActor->GetTransitionState(), Actor::TRANSITION_BLEND);
    EXPECT_TRUE(m_spActor->GetBlendPending());
    EXPECT_NEAR(m_spActor->GetTransStartTime(), 1.5f, 1e-5f);
    EXPECT_NEAR(m_spActor->GetTransEndTime(), 1.75f, 1e-5f);
    EXPECT_EQ(m_spActor->GetSequence(kActorIdle)->GetState(), NiControllerSequence::INACTIVE);
    m_spActor->Update(1.4f);
    EXPECT_TRUE(m_spActor->GetBlendPending());
    // The first update past the key is at 1.6, 0.1 s late. The blend keeps its full 0.25 s by
    // moving its window to 1.6 to 1.85, so the next check at 1.9 finds it finished.
    m_spActor->Update(1.6f);
    EXPECT_FALSE(m_spActor->GetBlendPending());
    EXPECT_NEAR(m_spActor->GetTransStartTime(), 1.6f, 1e-5f) << "the window moves to the update";
    EXPECT_NEAR(m_spActor->GetTransEndTime(), 1.85f, 1e-5f);
    EXPECT_EQ(m_spActor->GetSequence(kActorIdle)->GetState(), NiControllerSequence::TRANSDEST);
    EXPECT_EQ(m_spActor->GetSequence(kActorWalk)->GetState(), NiControllerSequence::TRANSSOURCE);
    m_spActor->Update(1.9f);
    EXPECT_EQ(m_spActor->GetCurrentSequenceID(), kActorIdle);
}

TEST_F(NiActorManagerTest, ABlendWhoseStartKeyNeverComesStartsAtOnce) {
    Start(kActorWalk, 0.0f);
    ASSERT_TRUE(m_spActor->SetTargetSequence(kActorNever));
    // With no key to wait for, the window is 0.5 to 0.75, which the update at 0.8 has passed.
    m_spActor->Update(0.5f);
    EXPECT_EQ(m_spActor->GetTransitionState(), Actor::TRANSITION_BLEND);
    EXPECT_FALSE(m_spActor->GetBlendPending());
    EXPECT_EQ(m_spActor->GetTransStartTime(), 0.5f);
    m_spActor->Update(0.8f);
    EXPECT_EQ(m_spActor->GetCurrentSequenceID(), kActorNever);
}

TEST_F(NiActorManagerTest, ATargetSetDuringACrossFadeWaitsForItsEnd) {
    Start(kActorIdle, 0.0f);
    ASSERT_TRUE(m_spActor->SetTargetSequence(kActorFade));
    // The cross-fade runs from 0.1 to 0.6. The target set below does not cut it short; it is
    // looked at again when the cross-fade is over.
    m_spActor->Update(0.1f);
    EXPECT_EQ(m_spActor->GetTransitionState(), Actor::TRANSITION_CROSSFADE);
    EXPECT_EQ(m_spActor->GetSequence(kActorFade)->GetState(), NiControllerSequence::TRANSDEST);
    ASSERT_TRUE(m_spActor->SetTargetSequence(kActorIdle));
    m_spActor->Update(0.3f);
    m_spActor->Update(0.6f);
    EXPECT_EQ(m_spActor->GetTransitionState(), Actor::TRANSITION_CROSSFADE) << "0.6 is the end itself";
    // Ending a transition and beginning the next take separate updates: this one makes fade
    // current with no transition running, and the one at 0.62 starts the morph back to idle, which
    // ends at 0.62 + 0.25 = 0.87.
    m_spActor->Update(0.61f);
    EXPECT_EQ(m_spActor->GetCurrentSequenceID(), kActorFade);
    EXPECT_EQ(m_spActor->GetTransitionState(), Actor::TRANSITION_NONE);
    m_spActor->Update(0.62f);
    EXPECT_EQ(m_spActor->GetTransitionState(), Actor::TRANSITION_MORPH);
    EXPECT_EQ(m_spActor->GetNextSequenceID(), kActorIdle);
    EXPECT_NEAR(m_spActor->GetTransEndTime(), 0.87f, 1e-5f);
    EXPECT_NE(m_spActor->GetSequence(kActorIdle)->GetState(), NiControllerSequence::INACTIVE)
        << "the two sequences share their morph keys";
}

TEST_F(NiActorManagerTest, AChainPassesThroughItsElementsOnTime) {
    Start(kActorIdle, 0.0f);
    ASSERT_TRUE(m_spActor->SetTargetSequence(kActorGoal));
    // The target is goal but the next sequence is X, since the chain enters its elements one after
    // another. The step into X is the 0.1 s blend, 1.0 to 1.1.
    m_spActor->Update(1.0f);
    EXPECT_TRUE(m_spActor->IsChainActive());
    EXPECT_EQ(m_spActor->GetNextSequenceID(), kActorX);
    EXPECT_EQ(m_spActor->GetTransitionState(), Actor::TRANSITION_BLEND);
    m_spActor->Update(1.2f); // the step into X (0.1 s) is over
    EXPECT_EQ(m_spActor->GetCurrentSequenceID(), kActorX);
    // The lowest float marks an element whose stay has not been timed. The update that enters an
    // element leaves this mark, and the following one works out when to move on.
    EXPECT_EQ(m_spActor->GetChainNextTime(), -FLT_MAX);
    m_spActor->Update(1.25f); // times X: 1.5 s from here
    EXPECT_FLOAT_EQ(m_spActor->GetChainNextTime(), 2.75f);
    m_spActor->Update(2.75f);
    EXPECT_EQ(m_spActor->GetTransitionState(), Actor::TRANSITION_NONE) << "not yet past";
    m_spActor->Update(2.8f);
    EXPECT_EQ(m_spActor->GetTransitionState(), Actor::TRANSITION_CROSSFADE);
    EXPECT_EQ(m_spActor->GetNextSequenceID(), kActorY);
    m_spActor->Update(3.1f); // the cross-fade (0.2 s) is over
    EXPECT_EQ(m_spActor->GetCurrentSequenceID(), kActorY);
    m_spActor->Update(3.15f);
    // Y is left 0.0333 s before its next "end" key.
    NiControllerSequence* y = m_spActor->GetSequence(kActorY);
    // The end of Y's stay depends on where its loop stands, so the test asks the sequence for its
    // next "end" key instead of assuming a fixed time.
    const float end = y->FindNextKeyTime("end", 3.15f);
    ASSERT_NE(end, NiControllerSequence::INVALID_TIME);
    // The subtraction is done in double and rounded to float once. The exact value matters because
    // the test then updates at precisely this time and expects no transition yet; a result one
    // step too high would already count as past.
    const float expected = 3.15f + static_cast<float>(static_cast<double>(end - 3.15f) -
                                                      static_cast<double>(0.0333f));
    EXPECT_FLOAT_EQ(m_spActor->GetChainNextTime(), expected);
    m_spActor->Update(expected);
    EXPECT_EQ(m_spActor->GetTransitionState(), Actor::TRANSITION_NONE);
    m_spActor->Update(expected + 0.01f);
    EXPECT_EQ(m_spActor->GetTransitionState(), Actor::TRANSITION_BLEND);
    EXPECT_EQ(m_spActor->GetNextSequenceID(), kActorGoal);
    // The blend into goal takes 0.2 s from expected + 0.01, so it is over at + 0.3 and goal is
    // current. The chain itself is closed by the update after that.
    m_spActor->Update(expected + 0.3f);
    EXPECT_EQ(m_spActor->GetCurrentSequenceID(), kActorGoal);
    m_spActor->Update(expected + 0.31f);
    EXPECT_FALSE(m_spActor->IsChainActive());
    EXPECT_EQ(m_spActor->GetCurrentSequenceID(), kActorGoal);
}

TEST_F(NiActorManagerTest, AChainElementCloseToItsEndMovesOnAtTheNextUpdate) {
    Start(kActorIdle, 0.0f);
    ASSERT_TRUE(m_spActor->SetTargetSequence(kActorGoal));
    // These frames bring the chain to Y: the step into X starts at 1.0, X is current at 1.2 and
    // timed at 1.25 to last until 2.75, and the cross-fade to Y starts at 2.8 and ends at 3.0.
    Tick(1.0f);
    Tick(1.2f);
    Tick(1.25f);
    Tick(2.8f);
    ASSERT_EQ(m_spActor->GetNextSequenceID(), kActorY);
    // Y entered; its stay is timed just before its "end" key comes round.
    Tick(3.1f);
    ASSERT_EQ(m_spActor->GetCurrentSequenceID(), kActorY);
    NiControllerSequence* y = m_spActor->GetSequence(kActorY);
    const float end = y->FindNextKeyTime("end", 3.1f);
    // At 0.01 s before the key the stay would be 0.01 - 0.0333 = -0.0233 s. It is raised to zero,
    // so the time to move on is this update's own time and the next update, however close, is past
    // it.
    const float nearEnd = end - 0.01f;
    ASSERT_GT(nearEnd, 3.1f);
    Tick(nearEnd);
    EXPECT_EQ(m_spActor->GetChainNextTime(), nearEnd) << "a negative stay counts as none";
    Tick(nearEnd + 0.001f);
    EXPECT_EQ(m_spActor->GetTransitionState(), Actor::TRANSITION_BLEND);
}

TEST_F(NiActorManagerTest, AChainElementWithoutSequenceStopsEverything) {
    ASSERT_TRUE(m_spActor->RegisterCallback(Actor::EVENT_DEACTIVATED, kActorIdle));
    Start(kActorIdle, 0.0f);
    m_spActor->UnloadSequence(kActorX); // not in play: nothing else changes
    EXPECT_EQ(m_spActor->GetCurrentSequenceID(), kActorIdle);
    ASSERT_TRUE(m_spActor->SetTargetSequence(kActorGoal));
    // The first step of the chain has no sequence to go to, so the chain is given up and idle is
    // stopped in the same update. The wanted target survives this, which is why the following
    // update starts goal directly, without the chain.
    m_spActor->Update(0.5f);
    EXPECT_EQ(m_spActor->GetCurrentSequenceID(), Actor::SEQUENCE_NONE);
    EXPECT_FALSE(m_spActor->IsChainActive());
    EXPECT_EQ(m_spActor->GetSequence(kActorIdle)->GetState(), NiControllerSequence::INACTIVE);
    const std::vector<ActorEvent> events = m_kRecorder.Take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].m_kKind, "off");
    // The target is still wanted: from nothing it starts at once.
    m_spActor->Update(0.6f);
    EXPECT_EQ(m_spActor->GetCurrentSequenceID(), kActorGoal);
}

TEST_F(NiActorManagerTest, LayersPlayBesideTheCurrentSequence) {
    Start(kActorIdle, 0.0f);
    EXPECT_FALSE(m_spActor->ActivateLayeredSequence(kActorMissing, 1, true, 1.0f, 0.5f,
                                                    Actor::SEQUENCE_NONE));
    // The last argument names a second sequence for the layer to go with. It must exist as well,
    // and SEQUENCE_NONE means there is none.
    EXPECT_FALSE(m_spActor->ActivateLayeredSequence(kActorLayer, 1, true, 1.0f, 0.5f, kActorMissing));
    ASSERT_TRUE(m_spActor->ActivateLayeredSequence(kActorLayer, 1, true, 1.0f, 0.5f,
                                                   Actor::SEQUENCE_NONE));
    // The layer is listed as soon as it is activated, before any update has run.
    EXPECT_EQ(m_spActor->GetLayeredSequences(), std::vector<std::uint32_t>{kActorLayer});
    Tick(0.1f);
    EXPECT_EQ(m_spActor->GetSequence(kActorLayer)->GetState(), NiControllerSequence::EASINGIN);
    EXPECT_FALSE(m_spActor->DeactivateLayeredSequence(kActorLayer, 0.0f)) << "still easing in";
    // The ease-in takes 0.5 s; whether counted from 0 or from the first frame at 0.1, it is over
    // before 0.7. Until the layer is fully animating, a request to stop it is refused.
    Tick(0.7f);
    Tick(0.8f);
    ASSERT_EQ(m_spActor->GetSequence(kActorLayer)->GetState(), NiControllerSequence::ANIMATING);
    EXPECT_TRUE(m_spActor->DeactivateLayeredSequence(kActorLayer, 0.0f));
    EXPECT_TRUE(m_spActor->GetLayeredSequences().empty());
    EXPECT_EQ(m_spActor->GetCurrentSequenceID(), kActorIdle);
}

TEST_F(NiActorManagerTest, CallbacksComeInTimelineOrderStrictlyAfterTheirTime) {
    NiTextKeyMatchPtr hit = new NiTextKeyMatch("hit");
    NiTextKeyMatchPtr ping = new NiTextKeyMatch("ping");
    // A text-key registration without a matcher is refused, as there would be nothing to compare
    // the keys with.
    EXPECT_FALSE(m_spActor->RegisterCallback(Actor::EVENT_TEXT_KEY, kActorWalk, nullptr));
    ASSERT_TRUE(m_spActor->RegisterCallback(Actor::EVENT_TEXT_KEY, kActorWalk, hit));
    ASSERT_TRUE(m_spActor->RegisterCallback(Actor::EVENT_END_OF_SEQUENCE, Actor::SEQUENCE_ANY));
    ASSERT_TRUE(m_spActor->RegisterCallback(Actor::EVENT_TEXT_KEY, kActorFade, ping));
    Start(kActorWalk, 0.0f);
    ASSERT_FALSE(m_spActor->GetTimeline().IsEmpty());
    m_spActor->Update(0.5f);
    EXPECT_TRUE(m_kRecorder.Take().empty()) << "a key at the update time waits for the next one";
    m_spActor->Update(0.51f);
    std::vector<ActorEvent> events = m_kRecorder.Take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].m_kKind, "key");
    EXPECT_EQ(events[0].m_kKey, "hit");
    EXPECT_NEAR(events[0].m_fEvent, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(events[0].m_fCurrent, 0.51f);
    // The two updates step over one event each: the "hit" at 1.5 is delivered at 1.6 and the end
    // at 2.0 is delivered at 2.1.
    m_spActor->Update(1.6f); // the second "hit"
    m_spActor->Update(2.1f); // the "end" of walk
    events = m_kRecorder.Take();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].m_kKey, "hit");
    EXPECT_NEAR(events[0].m_fEvent, 1.5f, 1e-5f);
    EXPECT_EQ(events[1].m_kKind, "end");
    EXPECT_EQ(events[1].m_uiID, kActorWalk);
    EXPECT_NEAR(events[1].m_fEvent, 2.0f, 1e-5f);

    // Only the sequences of the plan report their end: walk, then idle after the blend.
    ASSERT_TRUE(m_spActor->SetTargetSequence(kActorIdle));
    // Walk loops every 2 s, so its next "hit" is 0.5 + 2 = 2.5 and the blend would end at 2.75.
    // Walk's next end, at 4, lies beyond that and has no place in the plan, which leaves idle's
    // end alone.
    m_spActor->Update(2.2f); // waits for walk's "hit" at 2.5
    const auto& timeline = m_spActor->GetTimeline();
    std::vector<std::uint32_t> ends;
    for (auto pos = timeline.GetHeadPos(); pos; pos = timeline.GetNextPos(pos)) {
        const Actor::TimelineData* event = timeline.GetAt(pos);
        if (event->m_eEventType == Actor::EVENT_END_OF_SEQUENCE) {
            ends.push_back(event->m_uiSequenceID);
        }
    }
    EXPECT_EQ(ends, std::vector<std::uint32_t>{kActorIdle}) << "walk's end lies after its blend";
    // Starts below any event time so the first entry passes. Equal neighbours are allowed, since
    // several events may share one time.
    float previous = -FLT_MAX;
    for (auto pos = timeline.GetHeadPos(); pos; pos = timeline.GetNextPos(pos)) {
        EXPECT_GE(timeline.GetAt(pos)->m_fEventTime, previous);
        previous = timeline.GetAt(pos)->m_fEventTime;
    }
}

TEST_F(NiActorManagerTest, KeysAtOneTimeGiveOneCallEach) {
    NiTextKeyMatchPtr ping = new NiTextKeyMatch("ping");
    ASSERT_TRUE(m_spActor->RegisterCallback(Actor::EVENT_TEXT_KEY, kActorFade, ping));
    ASSERT_TRUE(m_spActor->SetTargetSequence(kActorFade));
    m_spActor->Update(0.0f);
    m_spActor->Update(1.1f);
    // Just "ping" is registered, yet two calls are expected: fade has "pong" at the same time, and
    // the second call carries that text with an equal event time.
    const std::vector<ActorEvent> events = m_kRecorder.Take();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].m_kKey, "ping");
    EXPECT_EQ(events[1].m_kKey, "pong");
    EXPECT_EQ(events[0].m_fEvent, events[1].m_fEvent);
}

TEST_F(NiActorManagerTest, ACrossFadeAnnouncesBothSidesAtItsEnds) {
    ASSERT_TRUE(m_spActor->RegisterCallback(Actor::EVENT_ACTIVATED, kActorFade));
    ASSERT_TRUE(m_spActor->RegisterCallback(Actor::EVENT_DEACTIVATED, kActorIdle));
    Start(kActorIdle, 0.0f);
    ASSERT_TRUE(m_spActor->SetTargetSequence(kActorFade));
    m_spActor->Update(0.5f);
    // The deactivation lies at the start (0.5, not passed yet), the activation at 1.0.
    std::vector<std::pair<std::uint32_t, float>> planned;
    for (auto pos = m_spActor->GetTimeline().GetHeadPos(); pos;
         pos = m_spActor->GetTimeline().GetNextPos(pos)) {
        const Actor::TimelineData* event = m_spActor->GetTimeline().GetAt(pos);
        planned.emplace_back(event->m_eEventType, event->m_fEventTime);
    }
    // Both times can be compared exactly, because 0.5 and 0.5 + 0.5 = 1.0 have exact float values.
    const std::vector<std::pair<std::uint32_t, float>> expected = {
        {Actor::EVENT_DEACTIVATED, 0.5f}, {Actor::EVENT_ACTIVATED, 1.0f}};
    EXPECT_EQ(planned, expected);
    m_spActor->Update(0.6f);
    m_spActor->Update(1.1f);
    const std::vector<ActorEvent> events = m_kRecorder.Take();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].m_kKind, "off");
    EXPECT_EQ(events[1].m_kKind, "on");
    EXPECT_EQ(events[1].m_uiID, kActorFade);
}

TEST_F(NiActorManagerTest, SettingTheCurrentTargetAgainEmptiesAndRebuildsTheTimeline) {
    ASSERT_TRUE(m_spActor->RegisterCallback(Actor::EVENT_END_OF_SEQUENCE, kActorIdle));
    Start(kActorIdle, 0.0f);
    ASSERT_FALSE(m_spActor->GetTimeline().IsEmpty());
    // Naming the current sequence as target again clears the plan without starting a transition.
    // The timeline stays empty until the next update fills it again, so reading it in between
    // shows nothing.
    ASSERT_TRUE(m_spActor->SetTargetSequence(kActorIdle));
    EXPECT_TRUE(m_spActor->GetTimeline().IsEmpty());
    m_spActor->Update(0.1f);
    EXPECT_FALSE(m_spActor->GetTimeline().IsEmpty());
    EXPECT_EQ(m_spActor->GetTransitionState(), Actor::TRANSITION_NONE);
    EXPECT_EQ(m_spActor->GetCurrentSequenceID(), kActorIdle);
}

TEST_F(NiActorManagerTest, AClonePlaysItsOwnSequencesAndSharesRegistrations) {
    ASSERT_TRUE(m_spActor->RegisterCallback(Actor::EVENT_ACTIVATED, Actor::SEQUENCE_ANY));
    NiActorManagerPtr clone = m_spActor->Clone();
    ASSERT_NE(clone, nullptr);
    // The tool with the set's data is one shared object, while the model and the sequences are
    // separate copies. Each copied sequence must belong to the clone's own controller manager, or
    // playing it would move the original model.
    EXPECT_EQ(clone->GetKFMTool(), m_spActor->GetKFMTool());
    ASSERT_NE(clone->GetNIFRoot(), nullptr);
    EXPECT_NE(clone->GetNIFRoot(), m_spActor->GetNIFRoot());
    for (std::uint32_t id : {kActorIdle, kActorWalk, kActorGoal, kActorLayer}) {
        ASSERT_NE(clone->GetSequence(id), nullptr) << id;
        EXPECT_NE(clone->GetSequence(id), m_spActor->GetSequence(id));
        EXPECT_STREQ(clone->GetSequence(id)->GetName(), m_spActor->GetSequence(id)->GetName());
        EXPECT_EQ(clone->GetSequence(id)->GetOwner(), clone->GetControllerManager());
    }
    EXPECT_EQ(clone->GetCallbackObject(), &m_kRecorder);
    ASSERT_TRUE(clone->SetTargetSequence(kActorWalk));
    clone->Update(0.0f);
    // The registration was made on the original before cloning, and the clone reports to the same
    // recorder. One event proves that the clone took the registration over and that the original
    // did not react too.
    const std::vector<ActorEvent> events = m_kRecorder.Take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].m_uiID, kActorWalk);
    EXPECT_EQ(m_spActor->GetCurrentSequenceID(), Actor::SEQUENCE_NONE) << "the original is untouched";
    EXPECT_EQ(m_spActor->GetSequence(kActorWalk)->GetState(), NiControllerSequence::INACTIVE);
}

TEST_F(NiActorManagerTest, UnloadingTheCurrentSequenceResetsEverything) {
    Start(kActorIdle, 0.0f);
    ASSERT_TRUE(m_spActor->ActivateLayeredSequence(kActorLayer, 1, true, 1.0f, 0.0f,
                                                   Actor::SEQUENCE_NONE));
    NiControllerSequencePtr layer = m_spActor->GetSequence(kActorLayer);
    // Unloading the current sequence also resets the target and stops the layer, although the
    // layer itself stays loaded. Unloading walk further down, which is not in play, removes just
    // that sequence.
    m_spActor->UnloadSequence(kActorIdle);
    EXPECT_EQ(m_spActor->GetSequence(kActorIdle), nullptr);
    EXPECT_EQ(m_spActor->GetCurrentSequenceID(), Actor::SEQUENCE_NONE);
    EXPECT_EQ(m_spActor->GetTargetSequenceID(), Actor::SEQUENCE_NONE);
    EXPECT_TRUE(m_spActor->GetLayeredSequences().empty());
    EXPECT_EQ(layer->GetState(), NiControllerSequence::INACTIVE);
    EXPECT_EQ(m_spActor->LookupSequenceId("idle"), Actor::SEQUENCE_NONE);
    // Put back under another id, it plays again.
    NiControllerSequencePtr idle = NiControllerSequence::LoadFromFile("Char\\kf\\moves.kf", 0);
    ASSERT_NE(idle, nullptr);
    ASSERT_TRUE(m_spActor->SetSequence(40, idle));
    m_spActor->UnloadSequence(kActorWalk); // not in play: no reset needed
    EXPECT_EQ(m_spActor->GetSequence(kActorWalk), nullptr);
    EXPECT_EQ(m_spActor->LookupSequenceId("idle"), 40u);
}

TEST_F(NiActorManagerTest, ANewModelWithoutControllersIsDrivenByTheOldOnes) {
    // A cumulative actor: the accumulation root keeps a transform controller of its own
    // (the other bones share the root's multi-target controller, which binding makes anew).
    const KfWriter drift = [] {
        KfWriter writer = ActorClip("drift", 4.0f, {{0, "start"}, {2, "end"}});
        writer.SetAccumRootName("Bip01");
        return writer;
    }();
    ASSERT_TRUE(KfmWriter::WriteSequences("Char/kf/drift.kf", {&drift}));
    KfmWriter set;
    set.m_kModelPath = "model.nif";
    set.m_kModelRoot = "Scene Root";
    set.AddSequence(50, "kf\\drift.kf", 0);
    ASSERT_TRUE(KfmWriter::WriteFile("Char/drift.kfm", set.SaveBinary("2.0.0.0")));
    // The second argument asks for a cumulative actor, which together with the clip's accumulation
    // root gives "Bip01" its own transform controller.
    NiActorManagerPtr actor = Actor::Create("Char\\drift.kfm", true);
    ASSERT_NE(actor, nullptr);
    NiControllerSequencePtr sequence = actor->GetSequence(50);
    ASSERT_NE(sequence, nullptr);
    ASSERT_NE(sequence->GetItemAt(0)->m_spController, nullptr) << "bound to the old bone's own";

    // The replacement model repeats the names "Scene Root" and "Bip01", by which the actor finds
    // its root and the clip finds its bone.
    NiNodePtr root = new NiNode;
    root->SetName("Scene Root");
    NiNode* bone = new NiNode;
    bone->SetName("Bip01");
    root->AttachChild(bone);
    NiBoneLODControllerPtr lod = new NiBoneLODController;
    lod->SetTarget(root);
    // The new bone starts with no controller, so the one found after the replacement can have come
    // just from the old model.
    ASSERT_EQ(bone->GetControllers(), nullptr);
    ASSERT_TRUE(actor->ReplaceModelRoot(root));
    EXPECT_EQ(actor->GetNIFRoot(), root);
    EXPECT_EQ(actor->GetBoneLODController(), lod) << "the new model's level-of-detail controller";
    EXPECT_EQ(actor->GetSequence(50), sequence) << "the same sequence objects";

    ASSERT_NE(bone->GetController(NiGetRTTI(NiTransformController)), nullptr)
        << "the old model's controller took the new bone over";
    ASSERT_TRUE(actor->SetTargetSequence(50));
    float previous = 0.0f;
    // The clip slides to 4 over 2 s, so the bone has to move forward between these samples. They
    // stay below 2 s, where the loop would begin again, and the first sample merely sets the
    // starting value.
    for (float t : {0.0f, 0.5f, 1.0f, 1.5f}) {
        actor->Update(t);
        root->Update(t); // the manager, then every controller of the model
        if (t > 0.0f) {
            EXPECT_GT(bone->GetTranslate().x, previous) << "at " << t;
        }
        previous = bone->GetTranslate().x;
    }
}

} // namespace
