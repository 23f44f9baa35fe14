// The emitter controller: how many particles fall due in an update, how old they are, and
// how keyed activity, going back in time and old key data are handled.

#include "engine/particles/NiPSysEmitterCtlr.h"
#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/particles/NiPSysEmitterCtlrData.h"
#include "tests/engine/particles/ParticleTestSupport.h"
#include "tools/particlescene/ParticleSceneWriter.h"

#include <algorithm>

namespace {

// Drives an emitter controller over a scene built from a description and checks how many particles
// it emits and with what ages. Build must come first, since it finds the system and the controller
// that the other helpers use. Time is then moved either by LiveAfter, which updates the whole
// scene and reads the live count, or by calling the controller's own Update, after which new
// particles are still counted as added. Both raw pointers lead into the tree that the root pointer
// keeps alive, so they hold only until the next Build or TearDown.
class NiPSysEmitterCtlrTest : public ParticleTest {
protected:
    void Build(const ParticleSceneDesc& desc) {
        m_spRoot = BuildParticleScene(desc);
        m_pkSystem = FindParticleSystem(m_spRoot);
        ASSERT_NE(m_pkSystem, nullptr);
        // The loop runs to the end of the controller list, so with several emitter controllers the
        // last one would be kept.
        for (NiTimeController* c = m_pkSystem->GetControllers(); c; c = c->GetNext()) {
            if (auto* emission = NiDynamicCast<NiPSysEmitterCtlr>(c)) {
                m_pkController = emission;
            }
        }
        ASSERT_NE(m_pkController, nullptr);
    }
    void TearDown() override {
        // The scene is let go before the base class tears down, so the fixture holds no engine
        // object by then.
        m_spRoot = nullptr;
        ParticleTest::TearDown();
    }
    // Live particles after a whole scene update at `time`.
    std::uint16_t LiveAfter(float time) {
        m_spRoot->Update(time);
        return m_pkSystem->GetPSysData()->GetActiveVertexCount();
    }
    // The range is half open: Ages(0, 2) reads slots 0 and 1.
    std::vector<float> Ages(std::uint16_t from, std::uint16_t to) const {
        std::vector<float> ages;
        for (std::uint16_t i = from; i < to; ++i) {
            ages.push_back(m_pkSystem->GetPSysData()->GetParticleInfo()[i].m_fAge);
        }
        // Sorting through reverse iterators puts the oldest first, so expected lists do not depend
        // on which slot a particle landed in.
        std::sort(ages.rbegin(), ages.rend());
        return ages;
    }

    NiNodePtr m_spRoot;
    NiParticleSystem* m_pkSystem = nullptr;
    NiPSysEmitterCtlr* m_pkController = nullptr;
};

void ExpectAges(const std::vector<float>& actual, const std::vector<float>& expected) {
    // A fatal check, because the loop below indexes both lists by the size of the first.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "particle " << i;
    }
}

TEST_F(NiPSysEmitterCtlrTest, AConstantRateCarriesFractionsOverBetweenUpdates) {
    ParticleSceneDesc desc;
    desc.m_fBirthRate = 10.0f;
    Build(desc);
    // At 10 a second, 0.25 s makes 2.5 particles due: 2 are emitted and the half is kept, so the
    // next quarter second brings 3. Dropping the fraction each time would give 2, 4, 6, 8 instead
    // of 2, 5, 7, 10.
    const float times[] = {0.25f, 0.5f, 0.75f, 1.0f};
    const std::uint16_t totals[] = {2, 5, 7, 10};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(LiveAfter(times[i]), totals[i]) << "at " << times[i];
    }
    // The first update's particles were due at 0.1 and 0.2, aged at 0.25.
    ExpectAges(Ages(0, 2), {0.15f, 0.05f});
}

TEST_F(NiPSysEmitterCtlrTest, ARateOfZeroOrBelowEmitsNothing) {
    for (float rate : {0.0f, -3.0f}) {
        ParticleSceneDesc desc;
        desc.m_fBirthRate = rate;
        Build(desc);
        EXPECT_EQ(LiveAfter(0.5f), 0);
        // The second, later update shows that no backlog builds up while the rate is not positive.
        EXPECT_EQ(LiveAfter(2.0f), 0);
    }
}

TEST_F(NiPSysEmitterCtlrTest, KeyedActivityEmitsOnlyInsideTheActiveStretch) {
    ParticleSceneDesc desc;
    desc.m_fBirthRate = 4.0f;
    // Active from 1 to 2 only, so at 4 a second exactly four particles can fall due.
    desc.m_kActiveKeys = {{0.0f, false}, {1.0f, true}, {2.0f, false}};
    Build(desc);
    // This update also sets the start of the next window. Without it the update at 3 would be the
    // first keyed one, which only records its time.
    EXPECT_EQ(LiveAfter(0.5f), 0);
    // Due at 1.25, 1.5, 1.75 and 2, aged at the stretch's end.
    EXPECT_EQ(LiveAfter(3.0f), 4);
    // Ages count back from 2, where the stretch ends, not from the update at 3: 2 - 1.25 = 0.75
    // for the oldest.
    ExpectAges(Ages(0, 4), {0.75f, 0.5f, 0.25f, 0.0f});
    // The window from 3 to 5 lies wholly after the active stretch and adds nothing.
    EXPECT_EQ(LiveAfter(5.0f), 4);
}

TEST_F(NiPSysEmitterCtlrTest, TheFirstKeyedUpdateAndAnUpdateBackInTimeOnlyRecord) {
    ParticleSceneDesc desc;
    desc.m_fBirthRate = 4.0f;
    desc.m_kActiveKeys = {{0.0f, true}, {10.0f, true}};
    Build(desc);
    NiPSysData* data = m_pkSystem->GetPSysData();
    // Only the controller is updated here, not the scene, so new particles can be counted as added
    // ones.
    m_pkController->Update(2.0f);
    EXPECT_EQ(data->GetNumAddedParticles(), 0);
    EXPECT_EQ(m_pkController->GetLastEmissionTime(), 2.0f);
    m_pkController->Update(3.0f);
    // One second since the recorded 2.0 at 4 a second.
    EXPECT_EQ(data->GetNumAddedParticles(), 4);
    // Folding the four into the live particles lets the counts below start from zero again.
    data->FoldInAddedParticles();
    // Going back starts afresh: no backlog of a wrapped window.
    m_pkController->Update(0.5f);
    EXPECT_EQ(data->GetNumAddedParticles(), 0);
    EXPECT_EQ(m_pkController->GetLastEmissionTime(), 0.5f);
    m_pkController->Update(1.0f);
    // The window is 0.5 to 1.0, so 0.5 * 4 = 2.
    EXPECT_EQ(data->GetNumAddedParticles(), 2);
}

TEST_F(NiPSysEmitterCtlrTest, MoreDueThanRoomFillsTheDataAndDropsTheRest) {
    ParticleSceneDesc desc;
    desc.m_usMaxParticles = 5;
    desc.m_fBirthRate = 10.0f;
    Build(desc);
    // Ten are due and five fit.
    EXPECT_EQ(LiveAfter(1.0f), 5);
    EXPECT_EQ(LiveAfter(1.5f), 5);
}

TEST_F(NiPSysEmitterCtlrTest, AStretchPastSixtyFiveThousandParticlesStillAgesThemRight) {
    ParticleSceneDesc desc;
    desc.m_fBirthRate = 50.0f;
    // The end key time lies far beyond the 1400 s that this test runs to.
    desc.m_fEndKeyTime = 10000.0f;
    Build(desc);
    // 1400 s at 50 a second: the stretch's particle index has passed 65,535.
    m_pkController->Update(1400.0f);
    NiPSysData* data = m_pkSystem->GetPSysData();
    // Live and added counts are both cleared, so the next particles start at slot 0 and have room.
    data->SetActiveVertexCount(0);
    data->ClearAddedParticles();
    // A window of 0.1 s at 50 a second holds five particles, none of them older than the window.
    m_pkController->Update(1400.1f);
    ASSERT_EQ(data->GetNumAddedParticles(), 5);
    for (std::uint16_t i = 0; i < 5; ++i) {
        // The slack covers float rounding: near 1400 neighbouring floats lie about 0.00012 apart.
        // An index wrapped at 16 bits would be off by 65,536 / 50, about 1311 s, far outside it.
        EXPECT_GE(data->GetParticleInfo()[i].m_fAge, -1e-3f);
        EXPECT_LE(data->GetParticleInfo()[i].m_fAge, 0.1f + 1e-3f);
    }
}

TEST_F(NiPSysEmitterCtlrTest, StopForgetsTheLastEmission) {
    ParticleSceneDesc desc;
    Build(desc);
    // Called only to run an update; the live count does not matter here.
    LiveAfter(1.0f);
    EXPECT_EQ(m_pkController->GetLastEmissionTime(), 1.0f);
    m_pkController->Stop();
    // The lowest float stands for no emission so far.
    EXPECT_EQ(m_pkController->GetLastEmissionTime(), -FLT_MAX);
}

TEST_F(NiPSysEmitterCtlrTest, ChannelsAreNamedWithoutRegardToCase) {
    NiPSysEmitterCtlrPtr controller = new NiPSysEmitterCtlr("E");
    EXPECT_EQ(controller->GetInterpolatorCount(), 2);
    EXPECT_STREQ(controller->GetInterpolatorID(0), "BirthRate");
    EXPECT_STREQ(controller->GetInterpolatorID(1), "EmitterActive");
    // An index past the last channel gives null, and an unknown name below gives 0xFFFF.
    EXPECT_EQ(controller->GetInterpolatorID(2), nullptr);
    EXPECT_EQ(controller->GetInterpolatorIndex("birthrate"), 0);
    EXPECT_EQ(controller->GetInterpolatorIndex("EMITTERACTIVE"), 1);
    EXPECT_EQ(controller->GetInterpolatorIndex("Speed"), 0xFFFF);
    NiInterpolatorPtr rate = new NiFloatInterpolator(1.0f);
    NiInterpolatorPtr active = new NiBoolInterpolator(true);
    // Channel 0 takes a float interpolator and channel 1 a bool one.
    EXPECT_TRUE(controller->InterpolatorIsCorrectType(rate, 0));
    EXPECT_FALSE(controller->InterpolatorIsCorrectType(rate, 1));
    EXPECT_TRUE(controller->InterpolatorIsCorrectType(active, 1));
}

TEST_F(NiPSysEmitterCtlrTest, OldKeyDataBecomesTwoInterpolators) {
    const std::uint32_t version = NiStream::GetVersion(10, 1, 0, 0);
    NifBytes controller;
    // The calls follow the order in which the fields are read, so none may be moved or left out.
    // The last link, 1, names the key data, which is the second object of the body.
    controller.U32(0); // object group
    controller.Link(NiStream::NULL_LINKID).U16(8).F32(1).F32(0).F32(0).F32(2);
    controller.Link(NiStream::NULL_LINKID).Str("E").Link(1);
    NifBytes data;
    data.U32(0);                                    // object group
    data.U32(2).U32(1).F32(0).F32(1).F32(2).F32(5); // birth rate: linear keys
    // Each activity key is a float time and one byte: off at 0, on at 1.
    data.U32(2).F32(0).U8(0).F32(1).U8(1);          // activity: step keys, no type
    VersionedStream stream(version);
    ASSERT_TRUE(stream.LoadBody(BuildFileBody(
        version,
        {{"NiPSysEmitterCtlr", controller.Bytes()}, {"NiPSysEmitterCtlrData", data.Bytes()}},
        {0, 1})))
        << stream.GetLastErrorMessage();
    auto* loaded = NiDynamicCast<NiPSysEmitterCtlr>(stream.GetObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    auto* rate = NiDynamicCast<NiFloatInterpolator>(loaded->GetBirthRateInterpolator());
    auto* active = NiDynamicCast<NiBoolInterpolator>(loaded->GetEmitterActiveInterpolator());
    ASSERT_NE(rate, nullptr);
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(rate->GetKeyCount(0), 2u);
    EXPECT_EQ(active->GetKeyCount(0), 2u);
    // The stream still lists the old data object, so it can be inspected after the controller has
    // taken its keys.
    auto* old = NiDynamicCast<NiPSysEmitterCtlrData>(stream.GetObjectAt(1));
    ASSERT_NE(old, nullptr);
    // The keys moved: the old object is left empty.
    EXPECT_EQ(old->GetBirthRateKeys().GetNumKeys(), 0u);
    EXPECT_EQ(old->GetEmitterActiveKeys().GetNumKeys(), 0u);
    // Saved again it has the newer layout and the same keys.
    NiObjectPtr again = RoundTrip(loaded);
    auto* copy = NiDynamicCast<NiPSysEmitterCtlr>(again.Get());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetEmitterActiveInterpolator(), nullptr);
    // Compared by value, since the copy has an interpolator object of its own.
    EXPECT_TRUE(copy->GetEmitterActiveInterpolator()->EqualsObject(active));
}

} // namespace
