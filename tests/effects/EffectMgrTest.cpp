// The effect manager: the scene cache, effects bound to nodes, the per-frame removal with
// follow-ups, the held slot, keyed stops, lookups by type, "SizeBound" scaling and the
// abnormal-state timing of effect speeds.

#include "effects/EffectMgr.h"
#include "data/ItemTables.h"
#include "effects/AttachEff.h"
#include "effects/Effect.h"
#include "engine/core/NiTimeController.h"
#include "tests/effects/EffectTestSupport.h"

#include <string>
#include <vector>

namespace {

using EffectMgrTest = EffectTestFixture;

// An effect that writes its name into a log when the manager removes it.
class LoggedEffect : public Effect {
public:
    // A one-second scene.
    LoggedEffect(std::vector<std::string>& log, std::string name)
        : Effect(BuildEffectScene(EffectTestFixture::Scene(1.0f))), m_kLog(log) {
        SetName(std::move(name));
    }
    // The bare name is logged without calling the base method. Together with the prefixed entries
    // from Update, one list then shows removals and updates in their true order.
    void OnRemove(float) override { m_kLog.push_back(GetName()); }
    void Update(float time) override {
        Effect::Update(time);
        m_kLog.push_back("update " + GetName());
    }

private:
    // Held by reference so that several effects write into one list and their order relative to
    // each other can be compared.
    std::vector<std::string>& m_kLog;
};

// A scene that could not be read leaves no cache entry, so the next request goes back to the file.
// Once a read succeeds, the same node is handed out for that name, and that pointer identity is
// what the test compares.
TEST_F(EffectMgrTest, ScenesAreReadOnceAndMissingOnesTriedAgain) {
    EXPECT_EQ(m_pkManager->GetEffectNif("Spark"), nullptr);
    EXPECT_EQ(m_pkManager->GetCachedSceneCount(), 0u) << "a failure is not cached";
    WriteScene("Spark", Scene(1.0f));
    NiNode* first = m_pkManager->GetEffectNif("Spark");
    ASSERT_NE(first, nullptr) << "the file that appeared is read now";
    EXPECT_STREQ(first->GetName(), "Spark");
    // The file is emptied, so a second read could not yield this scene. Getting the same pointer
    // back proves that the answer comes from the cache.
    m_kRoot.WriteBytes("ResEffect/Spark.nif", {}); // a later change is not read again
    EXPECT_EQ(m_pkManager->GetEffectNif("Spark"), first);
    EXPECT_EQ(m_pkManager->GetCachedSceneCount(), 1u);
    // The switch is static and outlives the fixture's manager. While it is off even a cached scene
    // is withheld, and it has to be turned on again below or later tests would get no scenes.
    EffectMgr::SetEffectsEnabled(false);
    EXPECT_EQ(m_pkManager->GetEffectNif("Spark"), nullptr);
    EffectMgr::SetEffectsEnabled(true);
}

// An effect bound to a node follows it below the effect root; hiding with the scene takes
// it off, showing puts it back; only live effects are touched.
TEST_F(EffectMgrTest, EffectsBoundToNodesFollowShowHideAndGo) {
    WriteScene("Spark", Scene(1.0f));
    NiNodePtr node = new NiNode;
    node->SetTranslate(NiPoint3(5, 6, 7));
    // The effect will hang below the effect root and not below this node, so it has to take over
    // the node's position. This update brings the node's world transform in line with the
    // translation just set.
    node->Update(0.0f);
    Effect* effect = nullptr;
    // A missing scene and a null node both make the call return false. In the first case the
    // output pointer also stays null, so a caller can test either one.
    EXPECT_FALSE(m_pkManager->AttachEffectToNode(effect, "Missing", node, 0.0f, true));
    EXPECT_EQ(effect, nullptr);
    EXPECT_FALSE(m_pkManager->AttachEffectToNode(effect, "Spark", nullptr, 0.0f, true));

    ASSERT_TRUE(m_pkManager->AttachEffectToNode(effect, "Spark", node, 2.5f, true));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(m_pkManager->GetLiveCount(), 1u);
    EXPECT_EQ(effect->GetNode()->GetParent(), FieldScene::Instance().GetEffectRoot());
    EXPECT_FLOAT_EQ(effect->GetStartTime(), 2.5f);
    ASSERT_NE(effect->GetScene(), nullptr);
    EXPECT_NE(effect->GetScene(), m_pkManager->GetEffectNif("Spark")) << "a clone";
    // Attaching alone is not what places the effect: the position is checked after a manager
    // update, which carries the node's place (5, 6, 7) over to the effect's own node.
    m_pkManager->Update(3.0f);
    EXPECT_EQ(effect->GetNode()->GetTranslate(), NiPoint3(5, 6, 7));

    // The last argument decides whether the scene link changes too. With false the effect is
    // hidden but stays in the tree; with true hiding detaches it and showing attaches it again.
    m_pkManager->ShowEffect(effect, false, false);
    EXPECT_FALSE(effect->IsVisible());
    EXPECT_TRUE(effect->IsAttachedToScene());
    m_pkManager->ShowEffect(effect, false, true);
    EXPECT_FALSE(effect->IsAttachedToScene());
    m_pkManager->ShowEffect(effect, true, true);
    EXPECT_TRUE(effect->IsVisible());
    EXPECT_TRUE(effect->IsAttachedToScene());

    // This effect was never added to the manager. Showing it must not attach it, and removing it
    // must not disturb the one live effect.
    EffectPtr stranger = new Effect();
    m_pkManager->ShowEffect(stranger, true, true);
    EXPECT_FALSE(stranger->IsAttachedToScene());
    m_pkManager->RemoveEffect(stranger);
    EXPECT_EQ(m_pkManager->GetLiveCount(), 1u);

    // This reference keeps the object alive after the manager drops it, so its state can still be
    // read. The later calls with it check that a second removal and a show do nothing to an effect
    // that is no longer live.
    EffectPtr held = effect;
    m_pkManager->RemoveEffect(effect);
    EXPECT_EQ(m_pkManager->GetLiveCount(), 0u);
    EXPECT_FALSE(m_pkManager->IsLive(held));
    EXPECT_FALSE(held->IsAttachedToScene());
    m_pkManager->RemoveEffect(held);
    m_pkManager->ShowEffect(held, true, true);
    EXPECT_FALSE(held->IsAttachedToScene()) << "not live: left alone";
}

// Effects are added in the order a, b, c, next. Removal runs from the back, giving c, b, a; then
// the follow-up of a is started and updated within the same call, which gives the final log entry.
TEST_F(EffectMgrTest, FinishedEffectsGoInReverseAndTheirFollowUpsStartInTheSameFrame) {
    std::vector<std::string> log;
    // The raw pointer is returned for convenience; ownership passes to the manager with AddEffect.
    auto add = [&](const char* name) {
        Effect* effect = new LoggedEffect(log, name);
        m_pkManager->AddEffect(effect);
        return effect;
    };
    Effect* a = add("a");
    Effect* b = add("b");
    Effect* c = add("c");
    Effect* next = add("next");
    EffectPtr stray = new LoggedEffect(log, "stray"); // never added to the manager
    a->SetFollowUp(next);
    c->SetFollowUp(stray);
    for (Effect* effect : {a, b, c}) {
        m_pkManager->StartEffect(effect);
    }
    EXPECT_FALSE(next->IsStarted());
    // The scenes last one second, so at 0.5 none of the three has ended, while the update at 2.0
    // finds them all over.
    m_pkManager->Update(0.5f);
    EXPECT_TRUE(m_pkManager->IsLive(next)) << "an unstarted follow-up waits";
    // Drops the entries of the first frame, so that the comparison below covers the second frame
    // alone.
    log.clear();
    // The clock (7) and the update argument (2) differ on purpose. The follow-up takes its start
    // time from the clock and its last update time from the argument, and equal values would hide
    // a mix-up.
    m_fNow = 7.0f;
    m_pkManager->Update(2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "a", "update next"}));
    EXPECT_EQ(m_pkManager->GetLiveCount(), 1u);
    EXPECT_TRUE(next->IsStarted());
    EXPECT_FLOAT_EQ(next->GetStartTime(), 7.0f) << "the frame time, not the argument";
    EXPECT_FLOAT_EQ(next->GetLastUpdateTime(), 2.0f);
    EXPECT_TRUE(next->IsAttachedToScene());
    EXPECT_FALSE(stray->IsStarted()) << "a follow-up the manager does not own";
}

TEST_F(EffectMgrTest, HeldSlotStopsItsEffectWhenClearedAndNeverDangles) {
    auto make = [&] {
        Effect* effect = new Effect();
        m_pkManager->AddEffect(effect);
        m_pkManager->StartEffect(effect);
        // An effect without controllers would finish a moment after its start. Keeping it alive
        // means that a disappearance can be put down to the held slot.
        effect->SetKeepAlive(true);
        return effect;
    };
    Effect* first = make();
    Effect* second = make();
    m_pkManager->SetHeldEffect(first);
    // Putting another effect into the slot does not stop the previous one; only clearing the slot
    // with null does. That is why first survives the update and second does not.
    m_pkManager->SetHeldEffect(second);
    m_pkManager->Update(1.0f);
    EXPECT_TRUE(m_pkManager->IsLive(first)) << "replaced, the old one keeps running";
    // Clearing marks the effect as stopped but does not remove it. It stays live until the next
    // Update collects it.
    m_pkManager->SetHeldEffect(nullptr);
    EXPECT_TRUE(m_pkManager->IsLive(second));
    m_pkManager->Update(2.0f);
    EXPECT_FALSE(m_pkManager->IsLive(second)) << "cleared: gone at the next update";
    EXPECT_EQ(m_pkManager->GetHeldEffect(), nullptr);

    m_pkManager->SetHeldEffect(first);
    m_pkManager->DetachAll();
    EXPECT_EQ(m_pkManager->GetLiveCount(), 0u);
    EXPECT_EQ(m_pkManager->GetHeldEffect(), nullptr) << "the slot goes with its effect";
    m_pkManager->SetHeldEffect(nullptr); // nothing to stop: must not touch the old effect
}

TEST_F(EffectMgrTest, KeyedStopsReachTheirKeyOnly) {
    std::vector<Effect*> effects;
    // Key 1 is given twice, so one stop has to reach two effects (indexes 1 and 2) while its
    // neighbours with keys 0 and 2 go on.
    for (int key : {0, 1, 1, 2}) {
        Effect* effect = new Effect();
        m_pkManager->AddEffect(effect);
        m_pkManager->StartEffect(effect);
        effect->SetKeepAlive(true);
        m_pkManager->AddKeyedEffect(key, effect);
        effects.push_back(effect);
    }
    // The key's entries are dropped at once, so its count is already 0 here, but the effects
    // themselves leave the live list only with the Update that follows.
    m_pkManager->StopKeyedEffects(1);
    EXPECT_EQ(m_pkManager->GetKeyedCount(1), 0u);
    EXPECT_EQ(m_pkManager->GetKeyedCount(0), 1u);
    m_pkManager->Update(1.0f);
    EXPECT_TRUE(m_pkManager->IsLive(effects[0]));
    EXPECT_FALSE(m_pkManager->IsLive(effects[1]));
    EXPECT_FALSE(m_pkManager->IsLive(effects[2]));
    EXPECT_TRUE(m_pkManager->IsLive(effects[3]));
    // Forgetting works from the effect, without its key, and clears the entry under key 2. Unlike
    // a keyed stop, it is not a request to end the effect.
    m_pkManager->ForgetKeyedEffect(effects[3]);
    EXPECT_EQ(m_pkManager->GetKeyedCount(2), 0u);
}

TEST_F(EffectMgrTest, LookupsFollowTheTypeChain) {
    EffectPtr plain = new Effect();
    m_pkManager->AddEffect(plain);
    NiPointer<AttachEff> other = new AttachEff();
    other->SetCharHandle(8);
    NiPointer<AttachEff> mine = new AttachEff();
    mine->SetCharHandle(9);
    m_pkManager->AddEffect(other);
    m_pkManager->AddEffect(mine);
    // 0x10009 has the low half 0x0009, so the effect with handle 9 matches and the one with handle
    // 8, added earlier, is passed over.
    EXPECT_EQ(m_pkManager->FindAttachEffect(0x10009), mine.Get()) << "the low 16 bits";
    EXPECT_EQ(m_pkManager->FindAttachEffect(0xFFFF), nullptr) << "a plain effect never";
    EXPECT_EQ(m_pkManager->FindArrowEffect(1, 0xFFFF), nullptr) << "no projectile kind yet";

    // A projectile kind below AttachEff stands in for the projectile class.
    EffectMgr::SetArrowType(&AttachEff::ms_RTTI);
    // The cast relies on the type set just above: the callback may be given only effects whose
    // type chain reaches AttachEff. The plain effect is in the manager too and has no char handle
    // to read.
    EffectMgr::SetArrowAttackId(
        [](const Effect& effect) { return static_cast<const AttachEff&>(effect).GetCharHandle(); });
    EXPECT_EQ(m_pkManager->FindArrowEffect(9, 0xFFFF), mine.Get());
    EXPECT_EQ(m_pkManager->FindArrowEffect(9, 3), nullptr) << "another shooter";
    // Both settings are static and would otherwise carry over into later tests.
    EffectMgr::SetArrowType(nullptr);
    EffectMgr::SetArrowAttackId(nullptr);
}

// The scale is the model's radius divided by the effect's: 75 / 50 = 1.5. When either radius is 0
// the answer is 1, so an effect is neither shrunk to nothing nor divided by zero.
TEST_F(EffectMgrTest, SizeBoundScalesEffectsToTheModel) {
    const struct {
        float m_fEffect;
        float m_fModel;
        float m_fScale;
    } cases[] = {{50.0f, 75.0f, 1.5f}, {50.0f, 0.0f, 1.0f}, {0.0f, 75.0f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_fModel);
        EffectSceneDesc effect = Scene(0.0f);
        effect.m_fSizeBoundRadius = c.m_fEffect;
        EffectSceneDesc model = Scene(0.0f);
        model.m_fSizeBoundRadius = c.m_fModel;
        EXPECT_FLOAT_EQ(
            EffectMgr::ComputeSizeBoundScale(BuildEffectScene(effect), BuildEffectScene(model)),
            c.m_fScale);
    }
    // A radius of 0 is a marker without size (a point): the same answer.
    NiNodePtr point = BuildEffectScene(Scene(0.0f));
    // A bare node carries no geometry, so its bound has radius 0 although the marker's name is
    // found.
    NiNodePtr marker = new NiNode;
    marker->SetName("SizeBound");
    point->AttachChild(marker);
    point->Update(0.0f);
    EffectSceneDesc sized = Scene(0.0f);
    sized.m_fSizeBoundRadius = 50.0f;
    EXPECT_FLOAT_EQ(EffectMgr::ComputeSizeBoundScale(BuildEffectScene(sized), point), 1.0f);
    EXPECT_FLOAT_EQ(m_pkManager->GetSizeBoundScale("Missing", point), 1.0f);
}

TEST_F(EffectMgrTest, AbStateTimingStretchesTheSceneOverTheStatesDuration) {
    ZrnWriter states(AbnormalStateInfoTab::kTableId);
    states.SetRowSize(250);
    // The 40 is the number that the tracked effects and the timing records below refer to, and
    // "Burn" is the text this row shares with the two sub-state rows.
    states.AddRow(ZrnRowBuilder(250).U16(0, 1).U32(34, 40).Text(212, 32, "Burn"));
    m_kRoot.WriteBytes("ResSystem/AbState.zrn", states.Build());
    ASSERT_TRUE(AbnormalStateInfoTab::Load("ResSystem\\AbState.zrn"));
    ZrnWriter subStates(SubAbStateInfoTab::kTableId);
    subStates.SetRowSize(60);
    // The two rows differ in the value at 34 (2 or 3), which the third number of a timing record
    // selects, and in the rate at 51 (1000 or 500). Both give 10000 ms at 43.
    subStates.AddRow(
        ZrnRowBuilder(60).U16(0, 1).Text(2, 32, "Burn").U32(34, 2).U32(43, 10000).U32(51, 1000));
    subStates.AddRow(
        ZrnRowBuilder(60).U16(0, 2).Text(2, 32, "Burn").U32(34, 3).U32(43, 10000).U32(51, 500));
    m_kRoot.WriteBytes("ResSystem/SubAbState.zrn", subStates.Build());
    ASSERT_TRUE(SubAbStateInfoTab::Load("ResSystem\\SubAbState.zrn"));
    WriteScene("Burn", Scene(6.667f));

    auto track = [&](std::int16_t handle) {
        Effect* effect = Create("Burn");
        effect->SetTracking(handle, 40);
        return effect;
    };
    Effect* ann = track(5);
    Effect* bob = track(6);
    m_fNow = 3.0f;
    // The record holds the state, the milliseconds left and the sub-state value. The 6.667 s scene
    // spread over 10 s gives frequency 0.6667. With 4000 of 10000 ms left, 6 s have passed, so the
    // phase is 6 * 0.6667 = 4.0002.
    const std::uint32_t annTiming[3] = {40, 4000, 2};
    m_pkManager->SetAbStateTiming(5, annTiming);
    for (NiTimeController* controller : ann->GetController()->GetControllers()) {
        EXPECT_NEAR(controller->GetFrequency(), 0.6667f, 1e-6f);
        EXPECT_NEAR(controller->GetPhase(), 4.0002f, 1e-4f);
    }
    EXPECT_TRUE(ann->IsTrackStarted());
    EXPECT_FLOAT_EQ(ann->GetStartTime(), 3.0f);
    EXPECT_FALSE(bob->IsTrackStarted()) << "another char's state";

    // A second record of the same state and char replaces the first; another char's
    // record stays beside it. Rate 500 halves the speed.
    const std::uint32_t annAgain[3] = {40, 10000, 3};
    const std::uint32_t bobTiming[3] = {40, 10000, 2};
    m_pkManager->SetAbStateTiming(6, bobTiming);
    // The clock moves on before the second record arrives, so a wrongly repeated start would show
    // as 9 instead of 3.
    m_fNow = 9.0f;
    m_pkManager->SetAbStateTiming(5, annAgain);
    ASSERT_EQ(m_pkManager->GetAbStateTimings().size(), 2u);
    // Row 3 has rate 500, giving 0.6667 * 0.5 = 0.33335. The full 10000 ms are left, so no time
    // has passed and the phase returns to 0.
    for (NiTimeController* controller : ann->GetController()->GetControllers()) {
        EXPECT_NEAR(controller->GetFrequency(), 0.33335f, 1e-6f);
        EXPECT_NEAR(controller->GetPhase(), 0.0f, 1e-6f);
    }
    EXPECT_FLOAT_EQ(ann->GetStartTime(), 3.0f) << "started once";
    for (NiTimeController* controller : bob->GetController()->GetControllers()) {
        EXPECT_NEAR(controller->GetFrequency(), 0.6667f, 1e-6f);
    }
    // The fixture's TearDown does not release these two tables, so the test that loaded them has
    // to.
    AbnormalStateInfoTab::ReleaseInstance();
    SubAbStateInfoTab::ReleaseInstance();
}

} // namespace
