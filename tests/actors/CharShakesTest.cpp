// The shake events of an action's text keys: the two-character parameter beside a shake
// name, the tables an action start builds, which kinds shake the camera or only the body,
// each event once per start, none with camera shaking switched off; the pending damage the
// death messages ask about; the effects an item model carries.

#include "actors/MainChar.h"
#include "app/OptionFiles.h"
#include "app/OptionRecords.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/core/NiIntegerExtraData.h"
#include "tests/actors/ActionModelSupport.h"
#include "world/FieldScene.h"
#include "world/Oscillation.h"

namespace {

TEST(CharShakeParam, FirstTwoCharacterKeyAtTheTime) {
    const NiTextKey keys[] = {{0.2f, "Hit"}, {0.2f, "03"}, {0.30009f, "12"}, {0.3f, "77"},
                              {0.5f, "123"}, {0.6f, "x"}};
    struct Case {
        float m_fTime;
        int m_iValue;
    };
    // The last two digits of the keys set the tolerance: 0.3 still matches the key at 0.30009,
    // which comes first in the array and gives 12, while 0.29995 is 0.00014 away from it and so
    // falls through to 0.3 and gives 77. At 0.2 the three-character "Hit" is passed over for "03".
    // The texts "123" and "x" have the wrong length, and 0.9 has no key, so all three read 0.
    const Case cases[] = {{0.2f, 3}, {0.3f, 12}, {0.29995f, 77}, {0.5f, 0}, {0.6f, 0}, {0.9f, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Char::GetShakeParam(keys, std::size(keys), c.m_fTime), c.m_iValue) << c.m_fTime;
    }
    // A null array reads 0 even with a nonzero count, so the count alone must not lead to a key
    // being read.
    EXPECT_EQ(Char::GetShakeParam(nullptr, 3, 0.2f), 0);
}

// A char whose mob answer the test sets.
class ShakeChar : public ActionModelChar {
public:
    bool IsMob() const override { return m_bMob; }
    bool m_bMob = false;
};

// Fixture that replaces the base fixture's char with a ShakeChar and loads a small effect table.
// The camera shake, its option and the effect table are shared by the whole process, so SetUp puts
// them in a known state and TearDown undoes that before the base fixture goes down.
class CharShakesTest : public ActionModelTest {
protected:
    void SetUp() override {
        ActionModelTest::SetUp();
        ZrnWriter writer(ShakeEffectViewInfoTab::kTableId);
        writer.AddColumn("id", zrn::kColumnU16, 0, 2);
        writer.SetRowSize(18);
        // Ids 4 and 9 are the ones the shake action's keys name. The row is 18 bytes: a two-byte
        // id at 0 and four 32-bit values at 2, 6, 10 and 14.
        for (const std::uint16_t id : {4, 9}) {
            ZrnRowBuilder row(18);
            row.U16(0, id).U32(2, 250).U32(6, 20).U32(10, 150).U32(14, 1);
            writer.AddRow(row);
        }
        m_pkTables->Root().WriteBytes("ResSystem/EffectViewInfo.zrn", writer.Build());
        ASSERT_TRUE(ShakeEffectViewInfoTab::Load("ResSystem\\EffectViewInfo.zrn"));
        auto shaking = std::make_unique<ShakeChar>();
        // Keeps a typed, non-owning pointer before ownership moves to m_pkChar; it is valid only
        // while m_pkChar holds this char.
        m_pkShaker = shaking.get();
        m_pkChar = std::move(shaking);
        m_pkChar->SetActorManager(m_spActor);
        m_ucOption = GetSystemOptions().m_ucCameraShake;
        GetSystemOptions().m_ucCameraShake = 1;
        FieldScene::Instance().GetCameraShake().Reset();
    }
    void TearDown() override {
        GetSystemOptions().m_ucCameraShake = m_ucOption;
        FieldScene::Instance().GetCameraShake().Reset();
        ShakeEffectViewInfoTab::ReleaseInstance();
        ActionModelTest::TearDown();
    }
    // The shake action from its start; its tables built; `seconds` of animation.
    void StartShakeAction(float seconds) {
        ASSERT_TRUE(m_pkChar->PlayAction(AM_SHAKE, false, false));
        RunAnimationOnly(1.0f / 60.0f);
        m_pkChar->OnActionStarted();
        RunAnimationOnly(seconds);
    }
    static bool CameraShaking() { return FieldScene::Instance().GetCameraShake().HasDuration(); }
    // Handled events are erased from their table, so its size is the number still waiting.
    std::size_t Pending(int kind) { return m_pkChar->GetShakeTimes(kind)->size(); }

    ShakeChar* m_pkShaker = nullptr;
    // The initial 1 is what TearDown writes back if SetUp stops at its ASSERT before saving the
    // real option.
    std::uint8_t m_ucOption = 1;
};

TEST_F(CharShakesTest, AnActionStartBuildsItsShakeTables) {
    StartShakeAction(0.0f);
    // Maps a kind to its pairs of time in seconds and effect id. Kinds missing here must have an
    // empty table, not a null one, since the loop dereferences the result for all nine.
    const std::map<int, Char::ShakeTimes> expected = {
        {0, {{0.1f, 4}}}, {4, {{0.2f, 9}}}, {8, {{0.3f, 4}}}};
    for (int kind = 0; kind < 9; ++kind) {
        const auto found = expected.find(kind);
        EXPECT_EQ(*m_pkChar->GetShakeTimes(kind), found == expected.end() ? Char::ShakeTimes{} : found->second)
            << kind;
    }
    // Another action start empties and rebuilds them.
    ASSERT_TRUE(m_pkChar->PlayAction(AM_IDLE, false, false));
    RunAnimationOnly(1.0f / 60.0f);
    m_pkChar->OnActionStarted();
    EXPECT_EQ(Pending(0) + Pending(4) + Pending(8), 0u);
}

TEST_F(CharShakesTest, EachEventFiresOnceAtItsTime) {
    // 0.12 s, even with the starting frame added, lies past the kind 0 event at 0.1 and before the
    // kind 4 event at 0.2.
    StartShakeAction(0.12f);
    m_pkChar->DoOscillation();
    EXPECT_TRUE(CameraShaking()) << "kind 0 at 0.1 s";
    EXPECT_EQ(Pending(0), 0u);
    EXPECT_EQ(Pending(4), 1u) << "not yet";
    // Without this reset the first shake would still have duration, and the check for a second
    // firing could not tell them apart.
    FieldScene::Instance().GetCameraShake().Reset();
    m_pkChar->DoOscillation();
    EXPECT_FALSE(CameraShaking()) << "once per start";

    // Kind 4 of a player that is not the local one never shakes the camera; kind 8 shakes
    // the body only.
    RunAnimationOnly(0.25f);
    m_pkChar->DoOscillation();
    EXPECT_FALSE(CameraShaking());
    EXPECT_TRUE(m_pkChar->GetOscillation().HasDuration());
    EXPECT_EQ(Pending(4) + Pending(8), 0u);
}

TEST_F(CharShakesTest, KindFourShakesForAMobAndTheLocalPlayer) {
    m_pkShaker->m_bMob = true;
    StartShakeAction(0.25f);
    FieldScene::Instance().GetCameraShake().Reset();
    // The kind 0 event at 0.1 is due as well and would shake the camera by itself, so it is
    // removed to leave kind 4 as the only cause.
    m_pkChar->GetShakeTimes(0)->clear();
    m_pkChar->DoOscillation();
    EXPECT_TRUE(CameraShaking()) << "a mob's kind 4";
    // A mob's kind 4 waits for nothing but skips while a shake runs.
    m_pkChar->GetShakeTimes(4)->emplace(0.0f, 9);
    const float amplitude = FieldScene::Instance().GetCameraShake().GetAmplitude();
    m_pkChar->DoOscillation();
    EXPECT_EQ(Pending(4), 0u);
    EXPECT_FLOAT_EQ(FieldScene::Instance().GetCameraShake().GetAmplitude(), amplitude);
}

TEST_F(CharShakesTest, NothingFiresWithCameraShakingOff) {
    GetSystemOptions().m_ucCameraShake = 0;
    // 0.5 s is past all three events, yet they stay in their tables: with the option off, due
    // events are not consumed, and the body does not shake either.
    StartShakeAction(0.5f);
    EXPECT_EQ(Pending(0), 1u) << "the tables are still built";
    m_pkChar->DoOscillation();
    EXPECT_FALSE(CameraShaking());
    EXPECT_FALSE(m_pkChar->GetOscillation().HasDuration());
    EXPECT_EQ(Pending(0) + Pending(4) + Pending(8), 3u);
}

TEST_F(CharShakesTest, PendingDamageDecidesTheDeath) {
    ShakeChar victim;
    // The hook is shared state and captures the local victim by reference, so it must be cleared
    // before this test returns.
    AttackSequenceManager::GetHooks().m_kFindChar = [&victim](std::uint16_t handle) {
        return handle == 9 ? &victim : nullptr;
    };
    struct Case {
        const char* m_pcName;
        std::vector<std::pair<std::uint16_t, std::uint32_t>> m_kRecords;
        bool m_bAnswer;
    };
    // The answer is also true when no record names the target, so true does not mean that a record
    // is waiting. Records are read in order and the first deciding one settles it: 0x20000000 is
    // passed over and 0x80000000 then gives false, while 0x00000001 ahead of 0x80000000 gives
    // true.
    const Case cases[] = {
        {"no record", {}, true},
        {"a record for someone else", {{8, 0x80000010}}, true},
        {"a killing record", {{9, 0x80000010}}, false},
        {"a shown record", {{9, 0x00400000}}, true},
        {"an extra record does not decide", {{9, 0x20000000}, {9, 0x80000000}}, false},
        {"the first deciding record wins", {{9, 0x00000001}, {9, 0x80000000}}, true},
    };
    for (const Case& c : cases) {
        // Drops the sequence queued by the previous case, whose records would otherwise be read
        // too.
        m_pkChar->AttackSequenceManager::StopAndClear();
        auto skill = std::make_unique<SkillSequence>();
        for (const auto& [target, flags] : c.m_kRecords) {
            skill->m_kDamage.Add(flags, target, DamageInfo::kSerialNone, 10, 1, false, 0);
        }
        m_pkChar->QueueSkillSequence(std::move(skill));
        EXPECT_EQ(m_pkChar->HasPendingDamageFor(9), c.m_bAnswer) << c.m_pcName;
    }
    // A shown record of a victim that is gone defers nothing but lets no death show.
    AttackSequenceManager::GetHooks().m_kFindChar = [](std::uint16_t) -> Char* { return nullptr; };
    EXPECT_FALSE(m_pkChar->HasPendingDamageFor(9));
    m_pkChar->AttackSequenceManager::StopAndClear();
    AttackSequenceManager::GetHooks().m_kFindChar = nullptr;
}

TEST_F(CharShakesTest, ItemModelsHandTheirOwnEffectsOver) {
    NiNodePtr root = new NiNode;
    NiNodePtr weapon = new NiNode;
    NiNodePtr glow = new NiNode;
    glow->SetName("NOOUTLINE");
    NiNodePtr scene = new NiNode;
    scene->SetName("Scene Root");
    weapon->AttachChild(glow);
    weapon->AttachChild(scene);
    root->AttachChild(weapon);
    EXPECT_TRUE(m_pkChar->StartItemEffects(root, 5));
    EXPECT_EQ(m_pkChar->GetItemEffectCount(), 1u) << "\"Scene Root\" only with \"#EF\"";
    EXPECT_EQ(scene->GetParent(), weapon.Get()) << "\"Scene Root\" stays without \"#EF\"";
    // This count already includes the glow's effect. The second start removes that one and adds
    // two, giving live + 1; stopping then removes both, giving live - 1.
    const std::size_t live = m_kEffects.GetLiveCount();

    // The mark sits on the model's root, not on the "Scene Root" node it makes eligible.
    root->AddExtraData("#EF", new NiIntegerExtraData(1));
    EXPECT_TRUE(m_pkChar->StartItemEffects(root, 5));
    EXPECT_EQ(m_pkChar->GetItemEffectCount(), 2u) << "the glow is back in its model; the scene root is new";
    EXPECT_EQ(m_kEffects.GetLiveCount(), live + 1) << "the old effect was removed";
    m_pkChar->StopItemEffects();
    EXPECT_EQ(m_pkChar->GetItemEffectCount(), 0u);
    EXPECT_EQ(m_kEffects.GetLiveCount(), live - 1);
    EXPECT_EQ(glow->GetParent(), weapon.Get()) << "the glow hangs where it hung";
    EXPECT_EQ(scene->GetParent(), weapon.Get());
    // A model without a matching node starts nothing, and the return value reports that.
    NiNodePtr bare = new NiNode;
    EXPECT_FALSE(m_pkChar->StartItemEffects(bare, 5));
}

} // namespace
