// The char's per-frame step: the distance cut of far NPCs, the sight test with its fades,
// stealth against the local player, the toon-shading gates, the bone level of detail of a
// model with a bone controller, the animation step that skips hidden chars, and the
// preview actor that is always at its finest bone level; the tree of a char outside the
// view that keeps its pose while its actions, keys and placement go on.

#include "actors/Avatar.h"
#include "actors/Char.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "tests/actors/ActionModelSupport.h"
#include "tests/actors/CharTestSupport.h"
#include "world/FieldScene.h"
#include "world/WdFadeNode.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

// A local player at the view centre (0, 0, 0) with a view distance of 300.
class CharUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_pkMainChar = &m_kMain;
        m_kMain.SetViewDistance(300);
        FieldScene::Instance().SetViewCenter(NiPoint3(0, 0, 0));
    }
    void TearDown() override {
        g_pkMainChar = nullptr;
        FieldScene::Instance().SetViewCenter(NiPoint3(0, 0, 0));
        FieldScene::Instance().SetCameraPose(NiPoint3(0, 0, 0), NiMatrix3::IDENTITY);
        Char::SetToonOutlineOption(false);
    }
    static void Place(Char& actor, float x) {
        actor.SetPositionAndHeading(NiPoint3(x, 0, 0), NiPoint3(0, 1, 0));
    }

    MainChar m_kMain;
};

TEST_F(CharUpdateTest, FarNpcIsCutWithoutFadeAndComesBackWithoutFade) {
    Char npc;
    npc.SetModeByte(4);
    npc.SetReadyToShow(true);
    Place(npc, 310.0f);
    npc.Update(1.0f);
    EXPECT_TRUE(npc.IsHidden());
    EXPECT_TRUE(npc.IsShown()) << "hidden by distance, not faded out";
    EXPECT_TRUE(npc.GetRootNode()->GetAppCulled());
    EXPECT_FALSE(npc.IsFading());
    EXPECT_EQ(npc.GetActorClock(), Char::kNotStarted) << "nothing else ran";

    Place(npc, 200.0f);
    npc.Update(2.0f);
    EXPECT_FALSE(npc.IsHidden());
    EXPECT_FALSE(npc.IsFading()) << "shown again without a fade-in";
    EXPECT_FALSE(npc.GetRootNode()->GetAppCulled());
    EXPECT_NE(npc.GetActorClock(), Char::kNotStarted) << "the frame ran";
}

TEST_F(CharUpdateTest, SightTestFadesCharsInAndOut) {
    const struct {
        const char* m_pcName;
        bool m_bReady;
        bool m_bAnyDistance;
        bool m_bAlways;
        float m_fX;
        bool m_bFadesIn;
    } cases[] = {
        {"ready and near", true, false, false, 100.0f, true},
        {"not ready", false, false, false, 100.0f, false},
        {"beyond the sight range", true, false, false, 1100.0f, false},
        {"not ready but shown at any distance", false, true, false, 100.0f, true},
        {"always shown: no fade", false, false, true, 100.0f, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.m_pcName);
        Char actor;
        actor.SetReadyToShow(test.m_bReady);
        actor.SetNeverCulled(test.m_bAnyDistance);
        actor.SetAlwaysShown(test.m_bAlways);
        Place(actor, test.m_fX);
        actor.Update(1.0f);
        EXPECT_EQ(actor.IsFadingIn(), test.m_bFadesIn);
        EXPECT_EQ(actor.IsHidden(), !(test.m_bReady && test.m_fX < 1000.0f) &&
                                        !test.m_bAnyDistance && !test.m_bAlways);
    }

    // A char that was shown fades out when it leaves sight.
    Char leaving;
    leaving.SetReadyToShow(true);
    leaving.SetActorManager(nullptr);
    Place(leaving, 100.0f);
    leaving.Update(1.0f);
    ASSERT_TRUE(leaving.IsFadingIn());
    leaving.GetRootNode()->SetFadeState(WdFadeNode::FADE_NONE);
    // Shown only once a model exists: without one, leaving sight starts no fade-out.
    Place(leaving, 1200.0f);
    leaving.Update(2.0f);
    EXPECT_FALSE(leaving.IsFadingOut());
    EXPECT_TRUE(leaving.IsHidden());
}

TEST_F(CharUpdateTest, StealthHidesFromEveryClassButFifteen) {
    for (const std::uint8_t viewerClass : {std::uint8_t{1}, std::uint8_t{15}}) {
        SCOPED_TRACE(static_cast<int>(viewerClass));
        m_kMain.GetShape().SetClassByte(viewerClass);
        Char sneak;
        sneak.SetReadyToShow(true);
        sneak.SetShownToOthers(false);
        Place(sneak, 100.0f);
        sneak.Update(1.0f);
        EXPECT_EQ(sneak.IsActionBlocked(), viewerClass == 15);
        EXPECT_EQ(sneak.IsFadingIn(), viewerClass == 15);
        EXPECT_EQ(sneak.IsHidden(), viewerClass != 15);
    }
}

TEST_F(CharUpdateTest, ToonShadingHidesOnlyTheNamedGates) {
    CharTestTables tables;
    tables.Write("MobInfo", MobInfoTab::kTableId,
                 {CharTestMobRow(300, "OX_gate", "Gate", 1, false, 0, 0),
                  CharTestMobRow(301, "OX_gate_b", "Gate", 1, false, 0, 0)});
    ASSERT_TRUE(MobInfoTab::Load("ResSystem\\MobInfo.zrn"));
    for (const bool outline : {false, true}) {
        Char::SetToonOutlineOption(outline);
        for (const std::uint16_t id : {std::uint16_t{300}, std::uint16_t{301}}) {
            SCOPED_TRACE(std::to_string(id) + (outline ? " outlined" : " plain"));
            Char gate;
            gate.SetMobId(id);
            gate.SetAlwaysShown(true);
            gate.GetRootNode()->SetAppCulled(false);
            Place(gate, 100.0f);
            gate.Update(1.0f);
            EXPECT_EQ(gate.GetRootNode()->GetAppCulled(), outline && id == 300);
        }
    }
}

// The field camera centres the view on the local player; the manager shows the chars near
// that centre.
TEST_F(CharUpdateTest, ManagerShowsTheCharsNearTheViewCentre) {
    CharacterManager manager;
    manager.CreateMainChar();
    g_pkMainChar->SetViewDistance(300);
    g_pkMainChar->SetPositionAndHeading(NiPoint3(5000, 0, 0), NiPoint3(0, 1, 0));
    FieldScene::Instance().SetViewCenter(NiPoint3(5000, 0, 0));
    Char* near = manager.CreatePlayerChar(CharTestPlayerRecord(5, "Ann", 1, 5100, 0));
    Char* far = manager.CreatePlayerChar(CharTestPlayerRecord(6, "Bob", 1, 100, 0));
    ASSERT_TRUE(near && far);
    manager.Update(1.0f);
    EXPECT_TRUE(near->IsVisibleNow());
    EXPECT_FALSE(near->IsHidden());
    EXPECT_TRUE(far->IsHidden()) << "near the world origin but far from the player";
    manager.ReleaseAll();
}

// A model whose root carries a bone controller of three levels, with one idle clip.
// A player whose body has every link node, riding or metamorphosed as the test sets.
class CharUpdateEquipProbe : public Char {
public:
    CharUpdateEquipProbe() {
        m_spBody = new NiNode;
        for (const char* name : CharShape::kLinkNames) {
            if (!name) {
                continue;
            }
            NiNode* link = new NiNode;
            link->SetName(name);
            m_spBody->AttachChild(link);
        }
        m_kShape.SetClassByte(3);
        m_kShape.BindBody(m_spBody);
    }
    void SetRideModel(bool on) { m_bHasRideModel = on; }
    // The weapons shown again as every frame does, then the frame's hiding.
    void Frame() {
        UpdateWeaponVisibility();
        UpdateEquipmentVisibility();
    }
    bool Shown(int link) const { return !m_kShape.GetLink(link)->GetAppCulled(); }

    NiNodePtr m_spBody;
};

TEST_F(CharUpdateTest, RidersHideTheirWeaponsAndAMetamorphosedBodyItsChestPiece) {
    struct Case {
        const char* m_pcName;
        bool m_bRiding;
        std::uint16_t m_usMobId;
        bool m_bWeapon;
        bool m_bChest;
    };
    const Case cases[] = {{"plain", false, 0xFFFF, true, true},
                          {"riding", true, 0xFFFF, false, true},
                          {"metamorphosed", false, 100, true, false},
                          {"riding, metamorphosed", true, 100, false, true}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.m_pcName);
        CharUpdateEquipProbe actor;
        actor.SetRideModel(test.m_bRiding);
        actor.GetShape().SetMobId(test.m_usMobId);
        actor.Frame();
        EXPECT_EQ(actor.Shown(CharShape::LINK_WEAPON), test.m_bWeapon);
        EXPECT_EQ(actor.Shown(CharShape::LINK_SHIELD), test.m_bWeapon);
        EXPECT_EQ(actor.Shown(CharShape::LINK_CHEST), test.m_bChest);
    }
}

class CharBoneLodTest : public CharEngineTest {
protected:
    void SetUp() override {
        CharEngineTest::SetUp();
        m_pkRoot = std::make_unique<TestDataRoot>("actors_bonelod");
        WriteCharOneClipModel(*m_pkRoot, "Lod", "lod.kfm", true);
        m_spActor = NiActorManager::Create("Lod\\lod.kfm");
        ASSERT_NE(m_spActor, nullptr);
        ASSERT_NE(m_spActor->GetBoneLODController(), nullptr);
    }
    void TearDown() override {
        m_spActor = nullptr;
        FieldScene::Instance().SetCameraPose(NiPoint3(0, 0, 0), NiMatrix3::IDENTITY);
        FieldScene::Instance().SetViewCenter(NiPoint3(0, 0, 0));
        FieldScene::Instance().SetLODScale(1.0f);
        m_pkRoot.reset();
        CharEngineTest::TearDown();
    }
    static void CameraAt(float x) {
        FieldScene::Instance().SetCameraPose(NiPoint3(x, 0, 0), NiMatrix3::IDENTITY);
    }

    std::unique_ptr<TestDataRoot> m_pkRoot;
    NiActorManagerPtr m_spActor;
};

TEST_F(CharBoneLodTest, LevelFollowsTheScaledCameraDistance) {
    Char actor;
    actor.SetActorManager(m_spActor);
    NiBoneLODController* bones = m_spActor->GetBoneLODController();
    const struct {
        float m_fDistance;
        float m_fScale;
        int m_iLevel;
    } cases[] = {
        {150.0f, 1.0f, 0}, {200.0f, 1.0f, 0}, {300.0f, 1.0f, 1}, {500.0f, 1.0f, 1},
        {800.0f, 1.0f, 2}, {150.0f, 4.0f, 2}, {150.0f, 2.0f, 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.m_fDistance * test.m_fScale);
        CameraAt(test.m_fDistance);
        FieldScene::Instance().SetLODScale(test.m_fScale);
        actor.UpdateBoneLod(0.0f);
        EXPECT_EQ(actor.GetBoneLodLevel(), test.m_iLevel);
        EXPECT_EQ(bones->GetBoneLOD(), test.m_iLevel);
    }
    // The controller is told only when the level changes.
    FieldScene::Instance().SetLODScale(1.0f);
    CameraAt(150.0f);
    actor.UpdateBoneLod(0.0f);
    bones->SetBoneLOD(2);
    actor.UpdateBoneLod(0.0f);
    EXPECT_EQ(bones->GetBoneLOD(), 2);
}

TEST_F(CharBoneLodTest, PreviewActorStaysAtTheFinestLevel) {
    Avatar avatar;
    EXPECT_FALSE(avatar.GetRootNode()->GetAppCulled()) << "the preview actor is shown at once";
    avatar.SetActorManager(m_spActor);
    m_spActor->GetBoneLODController()->SetBoneLOD(2);
    CameraAt(5000.0f);
    avatar.Update(1.0f);
    EXPECT_EQ(m_spActor->GetBoneLODController()->GetBoneLOD(), 0);
    EXPECT_EQ(avatar.GetBoneLodLevel(), -1) << "the stored level is not changed";
}

// A char whose current action code the test sets.
class CharUpdateProbe : public Char {
public:
    void SetCurrentCode(std::int32_t code) { m_iCurrentCode = code; }
};

TEST_F(CharBoneLodTest, AnimationStepSkipsHiddenSettledChars) {
    CharUpdateProbe actor;
    actor.SetActorManager(m_spActor);
    actor.SetCurrentCode(static_cast<std::int32_t>(CODE_IDLE));
    ASSERT_TRUE(m_spActor->SetTargetSequence(CODE_IDLE));
    m_spActor->Update(0.0f);
    ASSERT_EQ(m_spActor->GetCurrentSequenceID(), m_spActor->GetTargetSequenceID());
    // Not ready to show: out of sight and hidden, so its animation stands still.
    actor.Update(0.5f);
    actor.SetEffectRoot(nullptr);
    actor.Update(1.0f);
    actor.SetEffectRoot(nullptr);
    EXPECT_TRUE(actor.IsHidden());
    EXPECT_FLOAT_EQ(m_spActor->GetTime(), 0.0f) << "hidden and settled: not advanced";
    // In sight it animates every frame.
    actor.SetReadyToShow(true);
    actor.Update(1.5f);
    actor.SetEffectRoot(nullptr);
    EXPECT_FLOAT_EQ(m_spActor->GetTime(), 1.5f);
}

// ---- the tree outside the view ------------------------------------------------------------

// The chars of the fixture bind their models as the loader does.
class CharRestProbe : public ActionModelChar {
public:
    using Char::BindModel;
};
class MainCharRestProbe : public MainChar {
public:
    using Char::BindModel;
};

// Two chars over the action model hung under their own nodes, on one clock: `m_pkChar`
// leaves the view when the test says so, `m_kSeen` stays in it and shows the pose the clock
// gives.
class CharTreeRestTest : public ActionModelTest {
protected:
    void SetUp() override {
        ActionModelTest::SetUp();
        m_spSeenActor = NiActorManager::Create("Act\\actor.kfm");
        ASSERT_NE(m_spSeenActor, nullptr);
        auto probe = std::make_unique<CharRestProbe>();
        ASSERT_TRUE(probe->BindModel(m_spActor));
        m_pkChar = std::move(probe);
        ASSERT_TRUE(m_kSeen.BindModel(m_spSeenActor));
        for (Char* actor : Both()) {
            actor->SetReadyToShow(true);
            actor->SetPositionAndHeading(NiPoint3(0, 0, 0), NiPoint3(0, 1, 0));
            actor->PlayAction(AM_IDLE, false, false);
        }
        Frame(false);
    }
    void TearDown() override {
        g_pkMainChar = nullptr;
        m_kSeen.SetActorManager(nullptr);
        m_spSeenActor = nullptr;
        ActionModelTest::TearDown();
    }
    // One frame: the chars' steps, then the scene's sight result and animation step.
    void Frame(bool outside) {
        m_fNow += 1.0f / 60.0f;
        for (Char* actor : Both()) {
            actor->Update(m_fNow);
            actor->SetHiddenInView(actor == m_pkChar.get() && outside);
            actor->SetEffectRoot(nullptr);
        }
    }
    void Frames(float seconds, bool outside) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            Frame(outside);
        }
    }
    std::array<Char*, 2> Both() { return {m_pkChar.get(), &m_kSeen}; }
    static NiAVObject* Bone(const Char& actor) {
        return actor.GetRootNode()->GetObjectByName("Bip01");
    }

    NiActorManagerPtr m_spSeenActor;
    CharRestProbe m_kSeen;
};

TEST_F(CharTreeRestTest, OutsideTheViewThePoseRestsButKeysAndActionsGoOn) {
    ASSERT_NE(Bone(*m_pkChar), nullptr);
    ASSERT_TRUE(m_pkChar->PlayAction(AM_SWING, false, false));
    ASSERT_TRUE(m_kSeen.PlayAction(AM_SWING, false, false));
    Frame(true);
    const NiPoint3 rested = Bone(*m_pkChar)->GetTranslate();
    Frames(0.8f, true);
    EXPECT_TRUE(m_pkChar->IsTreeResting());
    EXPECT_EQ(Bone(*m_pkChar)->GetTranslate(), rested) << "the pose was computed off screen";
    EXPECT_NE(Bone(m_kSeen)->GetTranslate(), rested) << "the swing moves the bone";
    // The swing's "AE12345" key (0.5 s) played its effect row for both, on time.
    EXPECT_EQ(m_kEffects.GetSkillEffectCount(), 2u);
    EXPECT_EQ(m_spActor->GetCurrentSequenceID(), m_spSeenActor->GetCurrentSequenceID());

    // Back in view: the very frame shows the pose of the clock, as the seen twin's.
    Frame(false);
    EXPECT_FALSE(m_pkChar->IsTreeResting());
    const NiPoint3 back = Bone(*m_pkChar)->GetTranslate();
    const NiPoint3 seen = Bone(m_kSeen)->GetTranslate();
    EXPECT_NEAR(back.x, seen.x, 1e-4f);
    EXPECT_NEAR(back.y, seen.y, 1e-4f);
    EXPECT_NEAR(back.z, seen.z, 1e-4f);
    // The swing's end and the return to idle came while it was away or come now alike.
    Frames(2.0f, true);
    Frame(false);
    EXPECT_EQ(m_spActor->GetCurrentSequenceID(), m_spSeenActor->GetCurrentSequenceID());
    EXPECT_NEAR(Bone(*m_pkChar)->GetTranslate().x, Bone(m_kSeen)->GetTranslate().x, 1e-4f);
}

TEST_F(CharTreeRestTest, ARestingTreeFollowsItsRootAndItsBoundMovesWithIt) {
    Frame(true);
    const NiPoint3 boneBefore = Bone(*m_pkChar)->GetWorldTranslate();
    const NiBound boundBefore = m_pkChar->GetRootNode()->GetWorldBound();
    const NiPoint3 pose = Bone(*m_pkChar)->GetTranslate();
    // Walks 40 to the east, out of view.
    m_pkChar->SetPositionAndHeading(NiPoint3(40, 0, 0), NiPoint3(0, 1, 0));
    Frame(true);
    ASSERT_TRUE(m_pkChar->IsTreeResting());
    EXPECT_EQ(Bone(*m_pkChar)->GetTranslate(), pose) << "still the old pose";
    const NiPoint3 moved = Bone(*m_pkChar)->GetWorldTranslate() - boneBefore;
    const NiPoint3 root = m_pkChar->GetRootNode()->GetWorldTranslate();
    EXPECT_NEAR(root.x, 40.0f, 1e-4f) << "the nodes others follow are where the char is";
    EXPECT_NEAR(moved.x, 40.0f, 1e-4f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-4f);
    const NiBound& boundAfter = m_pkChar->GetRootNode()->GetWorldBound();
    EXPECT_NEAR(boundAfter.GetCenter().x - boundBefore.GetCenter().x, 40.0f, 1e-4f)
        << "the next frame's cull reads the bound where the char stands";
    EXPECT_FLOAT_EQ(boundAfter.GetRadius(), boundBefore.GetRadius());
}

TEST_F(CharTreeRestTest, TheLocalPlayerIsAlwaysPosed) {
    g_pkMainChar = nullptr;
    MainCharRestProbe player;
    ASSERT_TRUE(player.BindModel(m_spActor));
    m_pkChar->SetActorManager(nullptr);
    g_pkMainChar = &player;
    player.SetReadyToShow(true);
    player.PlayAction(AM_SWING, false, false);
    std::vector<NiPoint3> poses;
    for (int frame = 0; frame < 30; ++frame) {
        m_fNow += 1.0f / 60.0f;
        player.Update(m_fNow);
        player.SetHiddenInView(true);
        player.SetEffectRoot(nullptr);
        poses.push_back(player.GetRootNode()->GetObjectByName("Bip01")->GetTranslate());
    }
    EXPECT_FALSE(player.IsTreeResting());
    EXPECT_NE(poses.front(), poses.back()) << "the local player's pose moved on";
    g_pkMainChar = nullptr;
    player.SetActorManager(nullptr);
}

} // namespace
