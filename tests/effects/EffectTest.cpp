// One effect on its own: its controllers wait for the start, its end (controllers, life,
// keep-alive, stop, unstarted), the sound and shake cues read from its scene, the owner's
// action that must go on, the repeating sound's restarts, the trail children of its
// after-image nodes and the destroy listeners.

#include "effects/Effect.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "tests/actors/CharTestSupport.h"
#include "tests/effects/EffectTestSupport.h"

#include <cfloat>

namespace {

using EffectTest = EffectTestFixture;

// Creating an effect leaves its controllers inactive. Start activates them and gives them its own
// start time, so the animation begins with the effect and not with the making of the clone.
TEST_F(EffectTest, ControllersWaitForTheStartAndGiveTheLength) {
    WriteScene("Spark", Scene(3.0f));
    Effect* effect = Create("Spark");
    ASSERT_NE(effect, nullptr);
    const std::vector<NiTimeController*>& controllers = effect->GetController()->GetControllers();
    // Without this check an empty list would let both loops below pass without testing anything.
    ASSERT_FALSE(controllers.empty());
    EXPECT_FLOAT_EQ(effect->GetController()->GetEndTime(), 3.0f);
    for (NiTimeController* controller : controllers) {
        EXPECT_FALSE(controller->GetActive()) << "held until the effect starts";
    }
    effect->Start(10.0f);
    for (NiTimeController* controller : controllers) {
        EXPECT_TRUE(controller->GetActive());
        EXPECT_FLOAT_EQ(controller->GetStartTime(), 10.0f);
    }
}

TEST_F(EffectTest, FinishesByControllersLifeOrStopButNotWhileKeptAliveOrUnstarted) {
    WriteScene("Three", Scene(3.0f));
    // Length 0 writes no particles, so this scene has no controllers and its end coincides with
    // its start. It is not finished at exactly that moment, but is 0.01 s later.
    WriteScene("Empty", Scene(0.0f));
    const struct {
        const char* m_pcName;
        const char* m_pcScene;
        float m_fLife;
        // Keeping alive overrides both the life time and the end of the scene: the case with life
        // 0.5 is still unfinished after 100 s.
        bool m_bKeepAlive;
        // A stop outranks the rest. It finishes an effect that is kept alive, and also one that
        // was never started.
        bool m_bStop;
        // Time does not count before the start, so an unstarted effect stays unfinished however
        // late it is asked.
        bool m_bStart;
        float m_fAsk; // seconds after the start at 10
        bool m_bFinished;
    } cases[] = {
        {"no controllers, at the start", "Empty", FLT_MAX, false, false, true, 0.0f, false},
        {"no controllers, a moment later", "Empty", FLT_MAX, false, false, true, 0.01f, true},
        {"life 0.5 on a 3-s scene, before", "Three", 0.5f, false, false, true, 0.4f, false},
        {"life 0.5 on a 3-s scene, after", "Three", 0.5f, false, false, true, 0.6f, true},
        {"endless life, within the scene", "Three", FLT_MAX, false, false, true, 2.9f, false},
        {"endless life, after the scene", "Three", FLT_MAX, false, false, true, 3.1f, true},
        {"kept alive", "Three", 0.5f, true, false, true, 100.0f, false},
        {"stopped though kept alive", "Three", FLT_MAX, true, true, true, 0.0f, true},
        {"never started", "Empty", FLT_MAX, false, false, false, 100.0f, false},
        {"never started but stopped", "Empty", FLT_MAX, false, true, false, 0.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        Effect* effect = Create(c.m_pcScene);
        ASSERT_NE(effect, nullptr);
        effect->SetLifeTime(c.m_fLife);
        effect->SetKeepAlive(c.m_bKeepAlive);
        if (c.m_bStart) {
            effect->Start(10.0f);
        }
        if (c.m_bStop) {
            effect->Stop();
        }
        // IsFinished is asked without a preceding Update, so the answer comes from the given time
        // and the effect's settings alone. For life 0.5 that means false at 10.4 and true at 10.6,
        // although the scene runs until 13.
        EXPECT_EQ(effect->IsFinished(10.0f + c.m_fAsk), c.m_bFinished);
        m_pkManager->RemoveEffect(effect);
    }
}

// A key counts when it is "AE" followed by five digits and the number has a row: AE00017 leads to
// row 17. The keys are checked while the effect is made, so a cue in the list already holds its
// row.
TEST_F(EffectTest, SoundCuesAreSevenCharacterAeKeysWithARow) {
    WriteCueTables({{17, "Boom"}, {23, "Bang"}}, {});
    EffectSceneDesc desc = Scene(2.0f);
    desc.m_kSoundKeys = {{0.5f, "AE00017"}, {0.2f, "AE17"},    {0.3f, "AE00099"},
                         {0.4f, "XE00023"}, {0.7f, "AE00023"}, {0.8f, "AE000230"}};
    WriteScene("Cued", desc);
    Effect* effect = Create("Cued");
    ASSERT_NE(effect, nullptr);
    // This is a reference to the effect's own list, not a copy, so the checks after each Update
    // see the cues disappear.
    const Effect::CueList& cues = effect->GetSoundKeys();
    ASSERT_EQ(cues.size(), 2u) << "AE17, a missing row, another prefix and length are ignored";
    EXPECT_FLOAT_EQ(cues.begin()->first, 0.5f);
    EXPECT_EQ(cues.begin()->second.U16(0), 17);
    EXPECT_EQ(std::next(cues.begin())->second.U16(0), 23);

    // Due cues are handled once and erased; later ones wait.
    effect->Start(1.0f);
    // Cue times count from the start: 1.6 is 0.6 s in, past the cue at 0.5 but before the one at
    // 0.7. The update at 1.7 then reaches the second.
    effect->Update(1.6f);
    ASSERT_EQ(cues.size(), 1u);
    EXPECT_EQ(cues.begin()->second.U16(0), 23);
    effect->Update(1.7f);
    EXPECT_TRUE(cues.empty());
}

// A shake cue is made of two keys: a name that selects the kind and a two-digit number that
// selects the row, paired by their times. A gap of 0.00005 s still pairs them; one of 0.001 s does
// not, and the cue then stays in its list without a row.
TEST_F(EffectTest, ShakeCuesTakeTheTwoDigitIdAtTheSameTime) {
    WriteCueTables({}, {12, 3});
    const struct {
        const char* m_pcName;
        EffectSceneDesc::Keys m_kKeys;
        int m_iKind;
        std::uint16_t m_usRow; // 0: the cue holds no row
    } cases[] = {
        {"id at the same time", {{1.0f, "MyCamOsc"}, {1.0f, "12"}}, 4, 12},
        {"id within a ten-thousandth", {{1.0f, "MyCamOsc_a"}, {1.00005f, "12"}}, 4, 12},
        {"id a thousandth away", {{1.0f, "MyCamOsc"}, {1.001f, "12"}}, 4, 0},
        {"the full-scene kind", {{0.5f, "FAllCamOsc"}, {0.5f, "03"}}, 3, 3},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        EffectSceneDesc desc = Scene(2.0f);
        desc.m_kShakeKeys = c.m_kKeys;
        // The manager caches scenes by name, so each case needs a name of its own. With a shared
        // one, later cases would get the first case's scene.
        const std::string name = "Shake" + std::to_string(number++);
        WriteScene(name, desc);
        Effect* effect = Create(name.c_str());
        ASSERT_NE(effect, nullptr);
        // Going through all kinds also shows that the cue landed in no other list.
        for (int kind : Effect::kShakeKinds) {
            const Effect::CueList* cues = effect->GetShakeKeys(kind);
            ASSERT_NE(cues, nullptr) << "every kind has its list";
            ASSERT_EQ(cues->size(), kind == c.m_iKind ? 1u : 0u) << kind;
            if (kind == c.m_iKind) {
                EXPECT_EQ(cues->begin()->second.U16(0), c.m_usRow);
                // An empty row reads as 0, so the id alone could not tell it from a row numbered
                // 0. The conversion to bool settles whether a row is held.
                EXPECT_EQ(static_cast<bool>(cues->begin()->second), c.m_usRow != 0);
            }
        }
        m_pkManager->RemoveEffect(effect);
    }
}

// With the camera-shake option on, an effect of the player's own char shakes the camera
// at its cue; an effect without owner keeps its shake cues.
TEST_F(EffectTest, DueShakeCuesShakeTheCameraForTheOwner) {
    WriteCueTables({}, {12});
    EffectSceneDesc desc = Scene(2.0f);
    // This name files the cue under kind 7, the list read below, and the "12" at the same time
    // supplies its row.
    desc.m_kShakeKeys = {{0.5f, "AllCamOsc"}, {0.5f, "12"}};
    WriteScene("Shake", desc);
    CharacterManager manager;
    manager.CreateMainChar();
    // The options are global, so the value is kept here and put back at the end for the tests that
    // follow.
    const std::uint8_t before = GetSystemOptions().m_ucCameraShake;
    GetSystemOptions().m_ucCameraShake = 1;
    // The camera shake belongs to the shared field scene. Clearing it first means that a duration
    // seen later was set by this test.
    FieldScene::Instance().GetCameraShake().Reset();

    Effect* orphan = Create("Shake");
    // The update at 1.0 is well past the cue at 0.5. The cue is still not used up, because without
    // an owner shake cues are neither played nor erased.
    orphan->Start(0.0f);
    orphan->Update(1.0f);
    EXPECT_EQ(orphan->GetShakeKeys(7)->size(), 1u);
    EXPECT_FALSE(FieldScene::Instance().GetCameraShake().HasDuration());

    // Built directly because the fixture's Create has no way to name an owner. The manager does
    // not know this effect, so the test starts and updates it itself.
    EffectPtr owned = new Effect(BuildEffectScene(desc), false, g_pkMainChar);
    owned->Start(0.0f);
    owned->Update(0.4f);
    EXPECT_FALSE(FieldScene::Instance().GetCameraShake().HasDuration()) << "not due yet";
    owned->Update(0.6f);
    EXPECT_TRUE(owned->GetShakeKeys(7)->empty());
    EXPECT_TRUE(FieldScene::Instance().GetCameraShake().HasDuration());
    GetSystemOptions().m_ucCameraShake = before;
    FieldScene::Instance().GetCameraShake().Reset();
    manager.ReleaseAll();
}

TEST_F(EffectTest, AChangedOwnerActionStopsAndHidesTheEffect) {
    WriteScene("Spark", Scene(3.0f));
    MainChar owner;
    // The code is read from the owner itself, so the second case matches whatever it is playing.
    // Adding 7 merely yields a code that differs from it.
    const std::int32_t playing = owner.GetActionCode(false, nullptr, nullptr);
    const struct {
        const char* m_pcName;
        // 0 switches the comparison off, and the effect then runs on whatever the owner does.
        std::int32_t m_iCode;
        bool m_bStops;
    } cases[] = {
        {"no code to keep", 0, false},
        {"the owner still plays it", playing, false},
        {"the owner plays another", playing + 7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        EffectPtr effect = new Effect(BuildEffectScene(Scene(3.0f)), false, &owner);
        effect->SetOwnerActionCode(c.m_iCode);
        effect->Start(0.0f);
        // The owner's action is compared during Update. On a mismatch the effect is stopped and
        // hidden in the same call, without waiting for a manager to remove it.
        effect->Update(0.1f);
        EXPECT_EQ(effect->IsStopped(), c.m_bStops);
        EXPECT_EQ(effect->IsVisible(), !c.m_bStops);
        // At 0.1 s the 3-second scene is far from its end, so true can only come from the stop.
        EXPECT_EQ(effect->IsFinished(0.1f), c.m_bStops);
    }
}

TEST_F(EffectTest, ARepeatingEffectRestartsEachLengthUntilItsTotalAndLivesOn) {
    WriteScene("Two", Scene(2.0f));
    Effect* effect = Create("Two");
    ASSERT_NE(effect, nullptr);
    effect->Start(0.0f);
    // The numbers are the total of 10 s and the first delay of 1 s. Restarts are measured from the
    // last sound: the sound at 1.1 makes 3.0 too early (1.9 s) and 3.2 late enough (2.1 s). The
    // new start is the time of the update that noticed it, 3.2, and not the exact 3.1.
    effect->SetLoopSound("Hum", 10.0f, 1.0f, 0.0f);
    effect->Update(0.5f);
    effect->Update(1.1f); // the first delay passes: the sound, no restart
    EXPECT_FLOAT_EQ(effect->GetStartTime(), 0.0f);
    effect->Update(3.0f); // 1.9 s since the sound: not yet a whole length
    EXPECT_FLOAT_EQ(effect->GetStartTime(), 0.0f);
    effect->Update(3.2f);
    EXPECT_FLOAT_EQ(effect->GetStartTime(), 3.2f) << "restarted after a whole length";
    // The length is now measured from the restart at 3.2, so 2.1 s have passed and it restarts
    // again.
    effect->Update(5.3f);
    EXPECT_FLOAT_EQ(effect->GetStartTime(), 5.3f);
    effect->Update(10.5f); // the total is used up: no more restarts
    EXPECT_FLOAT_EQ(effect->GetStartTime(), 5.3f);
    // The two-second scene is long over by then, so a repeating effect does not end with its
    // controllers or with its total time.
    EXPECT_FALSE(effect->IsFinished(100.0f)) << "it lives until removed or stopped";
    effect->Stop();
    EXPECT_TRUE(effect->IsFinished(100.0f));
}

TEST_F(EffectTest, AfterImageNodesGetTrailChildrenStartedAndUpdatedWithTheEffect) {
    auto makeScene = [] {
        NiNodePtr scene = new NiNode;
        // 002 is left out on purpose. The search counts up from 000, so 003 is never reached even
        // though the node exists.
        for (const char* name : {"AfterImg000", "AfterImg001", "AfterImg003"}) {
            NiNodePtr node = new NiNode;
            node->SetName(name);
            scene->AttachChild(node);
        }
        return scene;
    };
    std::vector<std::string> made;
    // The maker is a static hook that refers to a local list, so it has to be taken out again
    // before the list goes. Recording the node names shows which nodes were offered and in what
    // order.
    Effect::SetTrailMaker([&made](Effect&, NiAVObject& node) {
        made.emplace_back(node.GetName());
        return EffectPtr(new Effect());
    });
    EffectPtr plain = new Effect(makeScene(), false);
    EXPECT_TRUE(plain->GetChildren().empty()) << "without the after-image flag";
    EffectPtr effect = new Effect(makeScene(), true);
    // Trails are made while the effect is constructed. Clearing the hook now does not affect the
    // children it already has.
    Effect::SetTrailMaker(nullptr);
    EXPECT_EQ(made, (std::vector<std::string>{"AfterImg000", "AfterImg001"}))
        << "the numbering stops at the first gap";
    // A copy of the effect makes its own trails from its own nodes.
    made.clear();
    Effect::SetTrailMaker([&made](Effect&, NiAVObject& node) {
        made.emplace_back(node.GetName());
        return EffectPtr(new Effect());
    });
    // Cloning calls the hook again, so the two new names in the list show that the copy did not
    // simply share the original's children.
    EXPECT_EQ(effect->Clone()->GetChildren().size(), 2u);
    Effect::SetTrailMaker(nullptr);
    EXPECT_EQ(made.size(), 2u);
    ASSERT_EQ(effect->GetChildren().size(), 2u);
    // Start and Update pass their times on to the children, so the trails run on the same clock as
    // their parent.
    effect->Start(4.0f);
    effect->Update(4.5f);
    for (const EffectPtr& child : effect->GetChildren()) {
        EXPECT_FLOAT_EQ(child->GetStartTime(), 4.0f);
        EXPECT_FLOAT_EQ(child->GetLastUpdateTime(), 4.5f);
    }
    // The manager hangs the children with their parent.
    m_pkManager->AddEffect(effect);
    m_pkManager->StartEffect(effect);
    for (const EffectPtr& child : effect->GetChildren()) {
        EXPECT_EQ(child->GetNode()->GetParent(), FieldScene::Instance().GetEffectRoot());
    }
    // The local reference keeps the effect and its children readable after the manager lets go, so
    // their detachment can be checked.
    m_pkManager->RemoveEffect(effect);
    for (const EffectPtr& child : effect->GetChildren()) {
        EXPECT_FALSE(child->IsAttachedToScene());
    }
}

class CountingListener : public IEffectDestroyMessenger {
public:
    void OnEffectDestroyed(Effect* effect) override {
        ++m_iCalls;
        // The effect is on its way out, so the pointer is kept for comparison and must not be
        // followed later.
        m_pkLast = effect;
    }
    int m_iCalls = 0;
    Effect* m_pkLast = nullptr;
};

TEST_F(EffectTest, ListenersAreToldOnceWhenTheEffectGoes) {
    CountingListener first;
    CountingListener second;
    Effect* effect = m_pkManager->CreateEffectByName("Missing", NiPoint3(), NiMatrix3::IDENTITY);
    EXPECT_EQ(effect, nullptr);
    EffectPtr held = new Effect();
    // A plain pointer that owns nothing. Once held is cleared, the manager has the last reference,
    // and its removal is what destroys the effect.
    Effect* raw = held;
    held->AddDestroyListener(&first);
    // A null listener is put between two real ones to show that it does not keep the second from
    // being told.
    held->AddDestroyListener(nullptr);
    held->AddDestroyListener(&second);
    m_pkManager->AddEffect(raw);
    held = nullptr;
    EXPECT_EQ(first.m_iCalls, 0) << "the manager still owns it";
    m_pkManager->RemoveEffect(raw);
    EXPECT_EQ(first.m_iCalls, 1);
    EXPECT_EQ(second.m_iCalls, 1);
    // By now the object is gone; only the two addresses are compared.
    EXPECT_EQ(first.m_pkLast, raw);
}

} // namespace
