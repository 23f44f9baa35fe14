// Magic fields (the record, the cast effect followed by the lasting effect, the repeating
// sound of kind 14, duplicate handles, removal) and the quest pigeon (its placement, its
// tightening approach and its time limit).

#include "effects/MagicField.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "data/SkillTables.h"
#include "effects/QuestPigeonEffect.h"
#include "tests/actors/CharTestSupport.h"
#include "tests/effects/EffectTestSupport.h"
#include "engine/core/NiCamera.h"
#include "world/WdFadeNode.h"

#include <array>
#include <cmath>

namespace {

// Tests the magic field record, the life of the fields and the quest pigeon's flight. A record is
// read from bytes, CreateMagicField looks up its skill in the tables the fixture wrote, and the
// new field holds a cast effect and a waiting lasting effect, both run by the effect manager. Time
// moves through the values passed to Update, so the tests step it by hand and compare start times
// and positions. The field list is global and is cleared after each field test.
TEST(MagicFieldRecordTest, SixteenLittleEndianBytes) {
    const std::array<std::uint8_t, 16> bytes{0x34, 0x12, 5, 0, 7, 0, 0x10, 0x27, 0, 0,
                                             0x20, 0x4E, 0, 0, 0xFF, 0xFF};
    const auto record = MagicFieldRecord::Read(bytes.data(), bytes.size());
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->m_usHandle, 0x1234);
    EXPECT_EQ(record->m_usCaster, 5);
    EXPECT_EQ(record->m_usSkillId, 7);
    EXPECT_EQ(record->m_uiX, 10000u);
    EXPECT_EQ(record->m_uiY, 20000u);
    std::uint8_t written[16];
    record->Write(written);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), written));
    EXPECT_FALSE(MagicFieldRecord::Read(bytes.data(), 15).has_value());
    EXPECT_FALSE(MagicFieldRecord::Read(nullptr, 16).has_value());
}

class MagicFieldTest : public EffectTestFixture {
protected:
    void SetUp() override {
        EffectTestFixture::SetUp();
        WriteScene("Cast", Scene(1.0f));
        WriteScene("Burn", Scene(2.0f));
        // Skill 7 repeats (kind 14, 10 s), skill 8 does not; skill 9 has no view row.
        ZrnWriter views(ActSkillViewInfoTab::kTableId);
        // The row size must match the builder's 256 bytes. The four 32-byte texts lie end to end
        // from 87: 119, 151 and 183 follow.
        views.SetRowSize(256);
        for (std::uint16_t id : {7, 8}) {
            views.AddRow(ZrnRowBuilder(256)
                             .U16(0, id)
                             .Text(87, 32, "Cast")
                             .Text(119, 32, "CastSound")
                             .Text(151, 32, "Burn")
                             .Text(183, 32, "BurnSound"));
        }
        m_kRoot.WriteBytes("ResSystem/ActiveSkillView.zrn", views.Build());
        // Written with a slash and loaded with a backslash: both have to lead to the same file.
        ASSERT_TRUE(ActSkillViewInfoTab::Load("ResSystem\\ActiveSkillView.zrn"));
        ZrnWriter skills(ActSkillInfoTab::kTableId);
        skills.SetRowSize(600);
        // Offset 531 holds the kind and 563 the duration in milliseconds, so 10000 is the 10 s
        // after which the restarts stop.
        skills.AddRow(ZrnRowBuilder(600).U16(0, 7).Text(2, 32, "Fire01").U32(531, 14).U32(563, 10000));
        skills.AddRow(ZrnRowBuilder(600).U16(0, 8).Text(2, 32, "Ice01").U32(531, 66).U32(563, 10000));
        m_kRoot.WriteBytes("ResSystem/ActiveSkill.zrn", skills.Build());
        ASSERT_TRUE(ActSkillInfoTab::Load("ResSystem\\ActiveSkill.zrn"));
    }
    void TearDown() override {
        // The fields go first, while the manager that runs their effects and the tables they came
        // from still exist.
        ClearMagicFields();
        ActSkillViewInfoTab::ReleaseInstance();
        ActSkillInfoTab::ReleaseInstance();
        EffectTestFixture::TearDown();
    }
    static MagicFieldRecord Record(std::uint16_t handle, std::uint16_t skill) {
        MagicFieldRecord record;
        record.m_usHandle = handle;
        record.m_usSkillId = skill;
        record.m_uiX = 100;
        record.m_uiY = 200;
        return record;
    }
};

// The cast effect plays once; when it ends the lasting effect starts and, for kind 14,
// restarts itself each scene length until the skill's duration is over. Other kinds play
// the lasting effect once and keep it until the field goes.
TEST_F(MagicFieldTest, TheCastGivesWayToTheLastingEffect) {
    CreateMagicField(Record(1, 7), NiPoint3(0, 1, 0), false);
    CreateMagicField(Record(2, 8), NiPoint3(0, 1, 0), false);
    CreateMagicField(Record(3, 9), NiPoint3(0, 1, 0), false);
    ASSERT_EQ(GetMagicFields().size(), 2u) << "no view row: no field";
    const MagicField& repeating = *GetMagicFields().front();
    const MagicField& once = *GetMagicFields().back();
    ASSERT_NE(repeating.GetCastEffect(), nullptr);
    // The lasting effects are made together with the cast effects, so their pointers can be taken
    // now and followed once the casts are gone.
    Effect* loop = repeating.GetLoopEffect();
    Effect* still = once.GetLoopEffect();
    ASSERT_NE(loop, nullptr);
    ASSERT_NE(still, nullptr);
    EXPECT_TRUE(repeating.GetCastEffect()->IsStarted());
    EXPECT_FALSE(loop->IsStarted()) << "the follow-up waits";
    EXPECT_EQ(repeating.GetCastEffect()->GetTranslate(), NiPoint3(100, 200, 0));
    // Two fields with two effects each; an effect still waiting for its turn counts as live.
    EXPECT_EQ(m_pkManager->GetLiveCount(), 4u);

    // The cast scene lasts 1 s, so at 1.2 it has ended and the lasting effects have just begun.
    for (m_fNow = 0.0f; m_fNow < 1.2f; m_fNow += 0.05f) {
        m_pkManager->Update(m_fNow);
    }
    EXPECT_EQ(repeating.GetCastEffect(), nullptr) << "destroyed: the field forgot it";
    EXPECT_TRUE(loop->IsStarted());
    const float firstStart = loop->GetStartTime();
    // Burn lasts 2 s: begun at about 1 it restarts at about 3, before this loop ends at 4.
    for (; m_fNow < 4.0f; m_fNow += 0.05f) {
        m_pkManager->Update(m_fNow);
    }
    EXPECT_GT(loop->GetStartTime(), firstStart) << "kind 14 restarts every scene length";
    // Both lasting effects began in the same update, so firstStart serves for this one too.
    EXPECT_FLOAT_EQ(still->GetStartTime(), firstStart) << "other kinds never restart";
    for (; m_fNow < 30.0f; m_fNow += 0.5f) {
        m_pkManager->Update(m_fNow);
    }
    const float lastStart = loop->GetStartTime();
    // About 1 s of cast and 10 s of duration.
    EXPECT_LT(lastStart, 11.0f) << "not after the skill's duration";
    EXPECT_TRUE(m_pkManager->IsLive(loop)) << "still shown until the field goes";
    EXPECT_TRUE(m_pkManager->IsLive(still));

    // The field leaves the list here, so repeating must not be used any more.
    RemoveMagicField(1);
    EXPECT_FALSE(m_pkManager->IsLive(loop));
    EXPECT_EQ(GetMagicFields().size(), 1u);
    // A handle that has already gone, or was not there at all, changes nothing.
    RemoveMagicField(1);
    RemoveMagicField(99);
    EXPECT_EQ(GetMagicFields().size(), 1u);
}

TEST_F(MagicFieldTest, AFieldAnnouncedTwiceIsListedTwiceAndRemovedOneAtATime) {
    CreateMagicField(Record(4, 8), NiPoint3(0, 1, 0), false);
    // The same handle with another direction, which tells the two fields apart below.
    CreateMagicField(Record(4, 8), NiPoint3(1, 0, 0), true);
    ASSERT_EQ(GetMagicFields().size(), 2u);
    Effect* second = GetMagicFields().back()->GetCastEffect();
    EXPECT_EQ(*second->GetRotateAngles(), NiPoint3(1, 0, 0));
    RemoveMagicField(4);
    ASSERT_EQ(GetMagicFields().size(), 1u);
    EXPECT_EQ(GetMagicFields().front()->GetCastEffect(), second) << "the first one went";
    // The first field took its two effects with it, which leaves two of four.
    EXPECT_EQ(m_pkManager->GetLiveCount(), 2u);
    // A field whose effects the manager already destroyed (a map change) still goes.
    m_pkManager->DetachAll();
    // A field loses its pointer when the effect is destroyed, so removing it later does not touch
    // a dead effect.
    EXPECT_EQ(GetMagicFields().front()->GetCastEffect(), nullptr);
    RemoveMagicField(4);
    EXPECT_TRUE(GetMagicFields().empty());
}

class QuestPigeonTest : public EffectTestFixture {
protected:
    void SetUp() override {
        EffectTestFixture::SetUp();
        m_kChars.CreateMainChar();
        m_pkTarget = m_kChars.CreatePlayerChar(CharTestPlayerRecord(6, "Bob"));
        ASSERT_NE(m_pkTarget, nullptr);
        // With the target at the origin, positions in the tests are also offsets from it.
        m_pkTarget->SetPositionAndHeading(NiPoint3(0, 0, 0), NiPoint3(0, 1, 0));
    }
    void TearDown() override {
        m_kChars.ReleaseAll();
        EffectTestFixture::TearDown();
    }
    CharacterManager m_kChars;
    // Held by m_kChars and gone after ReleaseAll.
    Char* m_pkTarget = nullptr;
};

// 200 units out after 10 s of flight the step is 22; within 50 it shrinks by 0.9 a
// step to at least 5; the bird catches within 5 units and gives up after 60 s.
TEST_F(QuestPigeonTest, TheBirdSpiralsInWithATighteningStep) {
    NiPointer<QuestPigeonEffect> bird = new QuestPigeonEffect(nullptr, m_pkTarget);
    bird->Start(0.0f);
    EXPECT_TRUE(bird->IsPlaced());
    EXPECT_EQ(bird->GetState(), QuestPigeonEffect::FLYING);
    // The bird makes for a point 70 above the target, and its distances are measured from there.
    const NiPoint3 top(0, 0, 70);
    bird->SetTranslate(top + NiPoint3(200, 0, 0));
    // The step brings the bird nearer by its full length: 200 - 22 = 178.
    bird->Update(10.0f);
    EXPECT_FLOAT_EQ(bird->GetSpeed(), 22.0f);
    EXPECT_NEAR((bird->GetTranslate() - top).Length(), 178.0f, 1e-3f);

    bird->SetTranslate(top + NiPoint3(40, 0, 0));
    bird->SetSpeed(10.0f);
    // The speed shrinks before the step is taken: 10 * 0.9 = 9, then 40 - 9 = 31.
    bird->Update(10.1f);
    EXPECT_FLOAT_EQ(bird->GetSpeed(), 9.0f);
    EXPECT_NEAR((bird->GetTranslate() - top).Length(), 31.0f, 1e-3f);
    bird->SetSpeed(5.2f);
    // 5.2 * 0.9 is 4.68, which is raised to 5. The bird is still within 50 here, at 31.
    bird->Update(10.2f);
    EXPECT_FLOAT_EQ(bird->GetSpeed(), 5.0f) << "not below 5";
    const float heading = bird->GetHeading();
    // One second after the last update, so the turn equals the rate.
    bird->Update(11.2f);
    EXPECT_NEAR(bird->GetHeading() - heading, 7.0f, 1e-3f) << "7 degrees a second";

    bird->SetTranslate(top + NiPoint3(3, 0, 0));
    bird->Update(11.3f);
    EXPECT_EQ(bird->GetState(), QuestPigeonEffect::CATCHING);
    // Catching does not by itself finish the effect; the 60 s count from the start at 0.
    EXPECT_FALSE(bird->IsFinished(59.9f));
    EXPECT_TRUE(bird->IsFinished(60.1f));

    // Without its target the bird is not placed and stops at once.
    NiPointer<QuestPigeonEffect> lost = new QuestPigeonEffect(nullptr, m_pkTarget);
    // Start looks the target up through this hook, so a search that finds no one acts like a
    // target that has left, although the constructor was given a pointer. The hooks are shared, so
    // the entry is reset right after.
    AttackSequenceManager::GetHooks().m_kFindChar = [](std::uint16_t) { return nullptr; };
    lost->Start(0.0f);
    AttackSequenceManager::GetHooks().m_kFindChar = nullptr;
    EXPECT_FALSE(lost->IsPlaced());
    EXPECT_TRUE(lost->IsFinished(0.0f));
    EXPECT_FALSE(m_pkManager->AddQuestPigeonEffect(m_pkTarget, 0.0f)) << "no bird model";
}

// For another character the bird starts beyond it, away from the camera, by 2 to 4.25
// times the camera's offset on each axis, heading round it from the far side.
TEST_F(QuestPigeonTest, TheBirdStartsBeyondItsTargetAwayFromTheCamera) {
    ASSERT_TRUE(FieldScene::Instance().InitCamera(1024.0f, 768.0f));
    NiCamera* camera = FieldScene::Instance().GetCamera();
    ASSERT_NE(camera, nullptr);
    camera->SetTranslate(NiPoint3(0, -300, 100));
    NiPointer<QuestPigeonEffect> bird = new QuestPigeonEffect(nullptr, m_pkTarget);
    // Called without Start, to look at the placement alone.
    bird->PlacePigeon();
    ASSERT_TRUE(bird->IsPlaced());
    const NiPoint3 start = bird->GetTranslate();
    EXPECT_FLOAT_EQ(start.x, 0.0f);
    // The camera is 300 away on the negative side, so the bird lands on the positive one, between
    // 300 * 2 = 600 and 300 * 4.25 = 1275. The camera's height of 100 has no such effect: z stays
    // 0.
    EXPECT_GE(start.y, 600.0f);
    EXPECT_LE(start.y, 1275.0f);
    EXPECT_FLOAT_EQ(start.z, 0.0f);
    EXPECT_GE(bird->GetHeading(), 180.0f);
    EXPECT_LE(bird->GetHeading(), 360.0f);
}

} // namespace
