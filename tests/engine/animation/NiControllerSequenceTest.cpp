// Controller sequences at play: the time mapping, activation and its restart offsets,
// ease and transition ramps, transitions and morphs, synchronisation through "morph:"
// keys, and the text-key searches.

#include "tests/engine/animation/ControllerTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

using SequenceTest = ControllerTest;

// A skeleton with a controller manager on its root, and sequences bound to it.
class SequencePlayTest : public ControllerTest {
protected:
    // The base fixture comes first, then the skeleton, because the manager is built on the
    // skeleton's root.
    void SetUp() override {
        ControllerTest::SetUp();
        m_pkSkeleton = std::make_unique<TestSkeleton>();
        m_spManager = new NiControllerManager(m_pkSkeleton->m_spRoot, false);
    }
    // The reverse of the setup: the manager reference is dropped while the skeleton still exists,
    // and the base fixture goes last.
    void TearDown() override {
        m_spManager = nullptr;
        m_pkSkeleton.reset();
        ControllerTest::TearDown();
    }
    // Returns a plain pointer, often to a sequence passed in as a temporary. Once this returns,
    // the manager's reference is what keeps the sequence alive, so the pointer must not be used
    // after the manager is gone.
    NiControllerSequence* Add(NiControllerSequencePtr sequence) {
        EXPECT_TRUE(m_spManager->AddSequence(sequence));
        return sequence;
    }
    // The blend slot of a sequence's first channel.
    static NiBlendInterpolator* Blend(const Seq* sequence) { return sequence->GetItemAt(0)->m_pkBlendInterp; }
    // Sequences that move the same object share one blend, and this index tells their entries in
    // it apart. `Weight` and `Ease` look it up afresh at each call; the tests use them while the
    // sequence has its place in the blend.
    static unsigned char Slot(const Seq* sequence) { return sequence->GetItemAt(0)->m_ucBlendIdx; }
    static float Weight(const Seq* sequence) { return Blend(sequence)->GetWeight(Slot(sequence)); }
    // Ease and weight are two separate numbers for the same slot: easing in or out ramps this one,
    // while a transition ramps the weight.
    static float Ease(const Seq* sequence) { return Blend(sequence)->GetEaseSpinner(Slot(sequence)); }

    std::unique_ptr<TestSkeleton> m_pkSkeleton;
    NiControllerManagerPtr m_spManager;
};

TEST_F(SequenceTest, TimeMapsIntoTheKeyRange) {
    struct Case {
        Seq::CycleType cycle;
        float low, high, time, expected;
    };
    const Case cases[] = {
        {Seq::LOOP, 0, 2, 5, 1},
        {Seq::LOOP, 0, 2, 2, 2}, // the high key time itself stays put
        {Seq::LOOP, 0, 2, 4, 0},
        {Seq::LOOP, 0, 2, -0.5f, 1.5f},
        {Seq::CLAMP, 0, 2, 5, 2},
        {Seq::REVERSE, 0, 2, 5, 2}, // only a loop loops
        {Seq::CLAMP, 0, 2, -1, 0},
        {Seq::LOOP, 1, 1, 7, 1}, // zero span
    };
    for (const Case& c : cases) {
        NiControllerSequencePtr sequence = KeyedSequence("clip", c.low, c.high, {}, c.cycle);
        EXPECT_FLOAT_EQ(sequence->ComputeScaledTime(c.time, false), c.expected)
            << "cycle " << c.cycle << " time " << c.time;
    }
    // Remembered times accumulate at the frequency.
    NiControllerSequencePtr fast = KeyedSequence("fast", 0, 10, {}, Seq::CLAMP);
    fast->SetFrequency(2.0f);
    // The first call counts from zero: 1.0 x 2 = 2. The second adds only the 0.5 that has passed
    // since, 2 + 0.5 x 2 = 3. The third would reach 3 + 7.5 x 2 = 18 and is clamped to 10, but as
    // it is not remembered, the stored time stays 3.
    EXPECT_FLOAT_EQ(fast->ComputeScaledTime(1.0f, true), 2.0f);
    EXPECT_FLOAT_EQ(fast->ComputeScaledTime(1.5f, true), 3.0f);
    EXPECT_FLOAT_EQ(fast->ComputeScaledTime(9.0f, false), 10.0f);
    EXPECT_FLOAT_EQ(fast->GetLastScaledTime(), 3.0f) << "asking without remembering changes nothing";
}

TEST_F(SequenceTest, StartingOverPlaysFromTheStartAndAResumedClipGoesOnAsIfItHadPlayed) {
    NiControllerSequencePtr clip = KeyedSequence("clip", 0, 10, {}, Seq::CLAMP);
    ASSERT_TRUE(clip->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    EXPECT_FALSE(clip->Activate(0, true, 1.0f, 0.0f, nullptr, false)) << "already active";
    // Starting over fixes the offset at the first update, not at activation. That update comes at
    // 100, so the offset becomes -100 and the clip stands at 0.
    clip->Update(100.0f, true);
    EXPECT_FLOAT_EQ(clip->GetTimeOffset(), -100.0f);
    EXPECT_FLOAT_EQ(clip->GetLastScaledTime(), 0.0f);

    NiControllerSequencePtr resumed = KeyedSequence("resumed", 0, 10, {}, Seq::CLAMP);
    ASSERT_TRUE(resumed->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    // This first update sets the start to 17, so 20 gives clip time 3.
    resumed->Update(17.0f, true);
    resumed->Update(20.0f, true);
    EXPECT_FLOAT_EQ(resumed->GetLastScaledTime(), 3.0f);
    ASSERT_TRUE(resumed->Deactivate(0.0f, false));
    EXPECT_FALSE(resumed->Deactivate(0.0f, false)) << "already inactive";
    // The second argument is false: do not start over. The old start at 17 is kept, so at 25 the
    // clip stands at 25 - 17 = 8, as though the 5 seconds since the last update had been played.
    // Starting over would give 0.
    ASSERT_TRUE(resumed->Activate(0, false, 1.0f, 0.0f, nullptr, false));
    resumed->Update(25.0f, true);
    EXPECT_FLOAT_EQ(resumed->GetLastScaledTime(), 8.0f);
}

TEST_F(SequencePlayTest, EaseInRampsTheEaseFactorFromTheFirstUpdate) {
    Seq* base = Add(SlideSequence("base", {"Spine"}, 0, 1));
    Seq* eased = Add(SlideSequence("eased", {"Spine"}, 0, 1));
    ASSERT_TRUE(base->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    ASSERT_TRUE(eased->Activate(0, true, 1.0f, 0.5f, nullptr, false));
    EXPECT_EQ(eased->GetState(), Seq::EASINGIN);
    // Both sequences move "Spine", so they must meet in one blend. The ramp can then be read from
    // the second slot while the first plays at full strength.
    ASSERT_EQ(Blend(base), Blend(eased));

    struct Step {
        float time, ease;
        Seq::AnimState state;
    };
    const Step steps[] = {
        {10.0f, 0.0f, Seq::EASINGIN},
        {10.25f, 0.5f, Seq::EASINGIN},
        {10.5f, 1.0f, Seq::ANIMATING},
        {11.0f, 1.0f, Seq::ANIMATING},
    };
    // The ramp of 0.5 begins at the update at 10.0, whatever time passed since activation: at
    // 10.25 it is 0.25 / 0.5 = 0.5, and at 10.5 it is complete and the state changes. The weight
    // stays at 1 throughout.
    for (const Step& step : steps) {
        m_spManager->Update(step.time);
        EXPECT_FLOAT_EQ(Ease(eased), step.ease) << step.time;
        EXPECT_EQ(eased->GetState(), step.state) << step.time;
        EXPECT_FLOAT_EQ(Weight(eased), 1.0f);
    }
}

TEST_F(SequencePlayTest, EaseOutEndsInactiveAndLeavesTheBlends) {
    Seq* base = Add(SlideSequence("base", {"Spine"}, 0, 1));
    Seq* leaving = Add(SlideSequence("leaving", {"Spine"}, 0, 1));
    base->Activate(0, true, 1.0f, 0.0f, nullptr, false);
    leaving->Activate(0, true, 1.0f, 0.0f, nullptr, false);
    m_spManager->Update(19.0f);
    EXPECT_EQ(Blend(base)->GetInterpCount(), 2);
    // Asked for after the update at 19, but the ramp of one second starts with the next update, at
    // 20. Counted from 19 it would already be over there; instead the ease is still 1 at 20, then
    // 0.5 at 20.5.
    ASSERT_TRUE(leaving->Deactivate(1.0f, false));
    EXPECT_EQ(leaving->GetState(), Seq::EASINGOUT);
    m_spManager->Update(20.0f);
    EXPECT_FLOAT_EQ(Ease(leaving), 1.0f);
    m_spManager->Update(20.5f);
    EXPECT_FLOAT_EQ(Ease(leaving), 0.5f);
    m_spManager->Update(21.0f);
    EXPECT_EQ(leaving->GetState(), Seq::INACTIVE);
    // Going inactive also takes the sequence out of the blend, which is left with the base alone.
    EXPECT_EQ(Blend(base)->GetInterpCount(), 1);
}

TEST_F(SequencePlayTest, TransitionsRampTheWeightsAndAZeroDurationIsTheShortest) {
    Seq* source = Add(SlideSequence("source", {"Spine"}, 0, 1));
    Seq* target = Add(SlideSequence("target", {"Spine"}, 0, 1));
    source->Activate(0, true, 1.0f, 0.0f, nullptr, false);
    m_spManager->Update(9.0f);

    // Duration 1.0 and a target frame of 1.5. Both sequences must be able to change state: the
    // source is playing, and the target is inactive, as a target has to be.
    ASSERT_TRUE(source->StartTransition(target, 1.0f, 1.5f, 0, 1.0f, 1.0f, nullptr));
    EXPECT_EQ(source->GetState(), Seq::TRANSSOURCE);
    EXPECT_EQ(target->GetState(), Seq::TRANSDEST);
    EXPECT_EQ(source->GetTargetFrame(), Seq::INVALID_TIME) << "the source plays on";
    EXPECT_FLOAT_EQ(target->GetTargetFrame(), 1.5f);
    m_spManager->Update(10.0f);
    EXPECT_FLOAT_EQ(Weight(source), 1.0f);
    EXPECT_FLOAT_EQ(Weight(target), 0.0f);
    EXPECT_FLOAT_EQ(target->GetLastScaledTime(), 1.5f) << "held at the target frame";
    // A quarter of the way through the ramp, the weights are 1 - 0.25 and 0.25, so the two sum to
    // 1.
    m_spManager->Update(10.25f);
    EXPECT_FLOAT_EQ(Weight(source), 0.75f);
    EXPECT_FLOAT_EQ(Weight(target), 0.25f);
    EXPECT_FLOAT_EQ(target->GetLastScaledTime(), 1.5f);
    m_spManager->Update(11.0f);
    EXPECT_EQ(source->GetState(), Seq::INACTIVE);
    EXPECT_EQ(target->GetState(), Seq::ANIMATING);
    // The target was held at 1.5 until the ramp ended at 11.0, so 0.25 later it stands at 1.75,
    // not at the 2.75 it would have reached by playing since 10.0.
    m_spManager->Update(11.25f);
    EXPECT_FLOAT_EQ(target->GetLastScaledTime(), 1.75f) << "then it plays on from there";

    // No duration: the shortest ramp there is.
    ASSERT_TRUE(target->StartTransition(source, 0.0f, 0.0f, 0, 1.0f, 1.0f, nullptr));
    EXPECT_EQ(target->GetState(), Seq::TRANSSOURCE);
    // Until an update supplies a start, the ramp end holds the length of the ramp rather than a
    // point in time.
    for (const Seq* ramped : {source, target}) {
        EXPECT_EQ(ramped->GetRampStart(), Seq::INVALID_TIME) << "pending until the next update";
        EXPECT_FLOAT_EQ(ramped->GetRampEnd(), Seq::MIN_TRANSITION);
    }
    // Two updates are needed: the first gives the ramp its start, the second finds it finished.
    // The shortest ramp must therefore fit within the step of 0.001 for both states to change
    // here.
    m_spManager->Update(12.0f);
    m_spManager->Update(12.001f);
    EXPECT_EQ(target->GetState(), Seq::INACTIVE);
    EXPECT_EQ(source->GetState(), Seq::ANIMATING);
}

TEST_F(SequenceTest, ATransitionSourceOfAnyFrequencyPlaysOn) {
    NiControllerSequencePtr source = KeyedSequence("source", 0, 4, {});
    NiControllerSequencePtr target = KeyedSequence("target", 0, 4, {{1.0f, "land"}});
    source->SetFrequency(2.0f);
    target->SetFrequency(2.0f);
    source->Activate(0, true, 1.0f, 0.0f, nullptr, false);
    source->Update(1.0f, true);
    // The first update, at 1.0, puts the clip at 0; half a second at frequency 2 brings it to 1.0.
    source->Update(1.5f, true);
    EXPECT_FLOAT_EQ(source->GetLastScaledTime(), 1.0f);
    ASSERT_TRUE(source->StartTransitionAtKey(target, 1.0f, "land", 0, 1.0f, 1.0f, nullptr));
    // An unset time divided by the frequency is no frame to hold.
    EXPECT_EQ(source->GetTargetFrame(), Seq::INVALID_TIME);
    // Frames to hold are kept in time before the frequency is applied. The key at 1.0 becomes 1.0
    // / 2 = 0.5, and the update below multiplies it back: 0.5 x 2 = 1.0.
    EXPECT_FLOAT_EQ(target->GetTargetFrame(), 0.5f) << "the key time over the frequency";
    source->Update(1.75f, true);
    // The source is not held: 0.75 since its start at 1.0, times 2, is 1.5. Had the unset time
    // been taken for a frame, the clip would have stopped moving here.
    EXPECT_FLOAT_EQ(source->GetLastScaledTime(), 1.5f);
    target->Update(1.75f, true);
    EXPECT_FLOAT_EQ(target->GetLastScaledTime(), 1.0f);

    // A missing key starts the target at its beginning.
    NiControllerSequencePtr other = KeyedSequence("other", 0, 4, {});
    // The sequence used as source here is itself the target of the transition above, with one
    // update behind it; that does not keep it from starting another.
    ASSERT_TRUE(target->StartTransitionAtKey(other, 1.0f, "absent", 0, 1.0f, 1.0f, nullptr));
    EXPECT_FLOAT_EQ(other->GetTargetFrame(), 0.0f);
    // A target that is already active refuses.
    NiControllerSequencePtr busy = KeyedSequence("busy", 0, 4, {});
    busy->Activate(0, true, 1.0f, 0.0f, nullptr, false);
    EXPECT_FALSE(other->StartTransition(busy, 1.0f, 0.0f, 0, 1.0f, 1.0f, nullptr));
}

TEST_F(SequenceTest, TextKeySearches) {
    NiControllerSequencePtr walk =
        KeyedSequence("walk", 0, 2, {{0.5f, "step"}, {1.0f, "mid"}, {1.5f, "step"}});
    // The earliest match wins when a text occurs twice. Matching is case-sensitive, and a null
    // text or a clip without such a key gives INVALID_TIME.
    EXPECT_FLOAT_EQ(walk->GetTextKeyTime("step"), 0.5f);
    EXPECT_EQ(walk->GetTextKeyTime("Step"), Seq::INVALID_TIME);
    EXPECT_EQ(walk->GetTextKeyTime(static_cast<const char*>(nullptr)), Seq::INVALID_TIME);
    EXPECT_EQ(KeyedSequence("bare", 0, 2, {})->GetTextKeyTime("step"), Seq::INVALID_TIME);

    walk->Activate(0, true, 1.0f, 0.0f, nullptr, false);
    walk->Update(10.0f, true); // clip time 0 at absolute 10
    struct Case {
        const char* text;
        float now, next;
    };
    // Absolute times map back to the clip through the start at 10. For the third case, 11.75 is
    // clip time 1.75, past both "step" keys, so the answer is the first of them one span of 2
    // later: 10 + 2 + 0.5 = 12.5.
    const Case cases[] = {
        {"step", 10.25f, 10.5f},
        {"step", 10.75f, 11.5f},
        {"step", 11.75f, 12.5f}, // passed: the first one of the next cycle
        {"mid", 10.0f, 11.0f},
        {"none", 10.0f, Seq::INVALID_TIME},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(walk->FindNextKeyTime(c.text, c.now), c.next) << c.text << " " << c.now;
    }
    // Asking does not move the clip.
    EXPECT_FLOAT_EQ(walk->GetLastScaledTime(), 0.0f);
    // A frequency of 2 reaches keys in half the time.
    walk->SetFrequency(2.0f);
    // The query is at 10.0, the time of the last update, so no time has passed and the new
    // frequency does not move the clip from 0. The key at 1.0 is then 1.0 / 2 = 0.5 away.
    EXPECT_FLOAT_EQ(walk->FindNextKeyTime("mid", 10.0f), 10.5f);
}

TEST_F(SequenceTest, SynchronisationNeedsCorrespondingMorphKeysAndNoCycle) {
    // The "hit" key has no partner in the other clips, and "morph:b" sits at 1 here but at 2 in
    // `b`. Neither stops them from matching: what counts is the morph keys and their order, not
    // other keys or times.
    const std::vector<KfWriter::TextKey> both = {{0, "morph:a"}, {1, "morph:b"}, {1.5f, "hit"}};
    NiControllerSequencePtr a = KeyedSequence("a", 0, 2, both);
    NiControllerSequencePtr b = KeyedSequence("b", 0, 4, {{0, "morph:a"}, {2, "morph:b"}});
    NiControllerSequencePtr c = KeyedSequence("c", 0, 2, {{0, "morph:a"}, {1, "morph:b"}});
    NiControllerSequencePtr fewer = KeyedSequence("fewer", 0, 2, {{0, "morph:a"}});
    NiControllerSequencePtr plain = KeyedSequence("plain", 0, 2, {{0, "hit"}});
    NiControllerSequencePtr bare = KeyedSequence("bare", 0, 2, {});

    EXPECT_TRUE(a->CanSyncTo(b));
    EXPECT_TRUE(b->CanSyncTo(a));
    EXPECT_FALSE(a->CanSyncTo(fewer)) << "a has a key the other lacks";
    EXPECT_FALSE(fewer->CanSyncTo(a));
    EXPECT_FALSE(plain->CanSyncTo(plain)) << "no morph keys at all";
    EXPECT_FALSE(a->CanSyncTo(bare));
    EXPECT_FALSE(bare->CanSyncTo(a));

    // The sequence to follow is passed in the call, and it need not be playing: `b` is inactive at
    // this point.
    ASSERT_TRUE(a->Activate(0, true, 1, 0, b, false));
    EXPECT_EQ(a->GetSyncSequence(), b.Get());
    // A refused activation must leave the sequence inactive, as checked on the next line, so that
    // a caller can try again without the sync.
    EXPECT_FALSE(b->Activate(0, true, 1, 0, a, false)) << "b would follow a that follows b";
    EXPECT_EQ(b->GetState(), Seq::INACTIVE);
    ASSERT_TRUE(c->Activate(0, true, 1, 0, a, false)) << "a chain without a cycle";
    // The direct partner is not enough to look at. The chain c, a, b has to be walked to its end
    // to find that it leads back to the sequence being activated.
    EXPECT_FALSE(b->Activate(0, true, 1, 0, c, false)) << "c follows a, which follows b";
    // Refused for its keys, not for a cycle: it lacks "morph:b".
    EXPECT_FALSE(fewer->Activate(0, true, 1, 0, a, false));
    NiControllerSequencePtr self = KeyedSequence("self", 0, 2, both);
    EXPECT_FALSE(self->Activate(0, true, 1, 0, self, false));
}

TEST_F(SequenceTest, MorphFramesMatchTheSegmentsBetweenMorphKeys) {
    // Source: keys at 0 and 1 over [0, 2]; target: the same keys at 0 and 2 over [0, 4].
    NiControllerSequencePtr source = KeyedSequence("source", 0, 2, {{0, "morph:a"}, {1, "morph:b"}});
    NiControllerSequencePtr target = KeyedSequence("target", 0, 4, {{0, "morph:a"}, {2, "morph:b"}});
    struct Case {
        float sourceTime, targetTime;
    };
    const Case cases[] = {
        {0.0f, 4.0f},  // at a, reached from b round the loop: the end of the target
        {0.5f, 1.0f},  // half way from a to b
        {1.0f, 2.0f},  // at b
        {1.5f, 3.0f},  // half way from b round to a
        {2.5f, 1.0f},  // the loop wraps the source first
    };
    // The position is carried over as a fraction of the segment between neighbouring morph keys.
    // At 1.5 the source is halfway through b-to-a, which runs from 1 to 2; the same segment of the
    // target runs from 2 to 4, so the result is 2 + 0.5 x 2 = 3. The method is called on the
    // target and given the source.
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(target->FindMorphFrame(source, c.sourceTime), c.targetTime) << c.sourceTime;
    }
    // One morph key: both wrap round it.
    NiControllerSequencePtr one = KeyedSequence("one", 0, 2, {{0.5f, "morph:a"}});
    NiControllerSequencePtr other = KeyedSequence("other", 0, 4, {{1.0f, "morph:a"}});
    // With a single key the segment is the whole loop. The source is 1.5 - 0.5 = 1.0 past its key,
    // half of its span of 2; half of the target's span of 4 after its key at 1 is 1 + 2 = 3.
    EXPECT_FLOAT_EQ(other->FindMorphFrame(one, 1.5f), 3.0f);
}

TEST_F(SequencePlayTest, AMorphStartsTheTargetAtTheMatchingFrameAndTheSourceFollowsIt) {
    KfWriter source("source");
    source.AddChannel(SlideChannel("Spine", 0, 2));
    source.AddTextKey(0, "morph:a");
    source.AddTextKey(1, "morph:b");
    // The range is set explicitly because the segment from the last morph key round to the first
    // depends on where the clip ends, beyond the last text key.
    source.SetKeyRange(0, 2);
    KfWriter target("target");
    target.AddChannel(SlideChannel("Spine", 0, 4, 4.0f));
    target.AddTextKey(0, "morph:a");
    target.AddTextKey(2, "morph:b");
    target.SetKeyRange(0, 4);
    Seq* from = Add(source.Build());
    Seq* to = Add(target.Build());
    from->Activate(0, true, 1.0f, 0.0f, nullptr, false);
    m_spManager->Update(10.0f);
    m_spManager->Update(10.5f); // source at 0.5

    // The call only marks the source and links it to the target. The matching frame is worked out
    // at the next update, from where the source stands then.
    ASSERT_TRUE(m_spManager->Morph(from, to, 1.0f, 0, 1.0f, 1.0f));
    EXPECT_EQ(from->GetState(), Seq::MORPHSOURCE);
    EXPECT_EQ(from->GetSyncSequence(), to);
    // The source is 0.75 of the way from a to b, and that segment is 2 long in the target, hence
    // 1.5. A frame fixed at the time of the call would have been 1.0.
    m_spManager->Update(10.75f); // source at 0.75: the target starts at 1.5
    EXPECT_EQ(from->GetState(), Seq::TRANSSOURCE);
    EXPECT_FLOAT_EQ(to->GetLastScaledTime(), 1.5f);
    EXPECT_FLOAT_EQ(from->GetLastScaledTime(), 0.75f);
    // Unlike a plain transition's target, this one plays during the ramp: 1.5 + 0.5 = 2.0, which
    // is at "morph:b". The source is placed at its own "morph:b", at 1.0, where its own clock
    // would have given 1.25.
    m_spManager->Update(11.25f);
    EXPECT_FLOAT_EQ(to->GetLastScaledTime(), 2.0f);
    EXPECT_FLOAT_EQ(from->GetLastScaledTime(), 1.0f) << "the source follows the target";
    // The ramp of one second began at 10.75, so it is over by this update.
    m_spManager->Update(12.0f);
    EXPECT_EQ(from->GetState(), Seq::INACTIVE);
    EXPECT_EQ(to->GetState(), Seq::ANIMATING);
    EXPECT_FALSE(m_spManager->Morph(to, to, 1.0f)) << "not onto itself";
}

} // namespace
