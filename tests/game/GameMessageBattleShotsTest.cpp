// The skill shot (9/94): the server's flight time becomes the shot's speed over the
// distance it flies; a shot of the player's own running sequence is not shown twice. And
// the effect objects placed by id, which follow the character of that handle.

#include "data/SkillTables.h"
#include "effects/ArrowEff.h"
#include "effects/AttachEff.h"
#include "effects/EffectMgr.h"
#include "game/EffectObjectMgr.h"
#include "tests/effects/EffectSceneFiles.h"
#include "tests/game/SightTestSupport.h"

namespace {

class GameBattleShotTest : public GameSightTest {
protected:
    void SetUp() override {
        GameSightTest::SetUp();
        ASSERT_TRUE(m_kEffects.Initialize());
        ASSERT_TRUE(WriteEffectScene(m_pkTables->Root(), "Bolt", "Bolt"));
        ZrnRowBuilder view(359);
        view.U16(0, 7).U32(191, 400).Text(195, 32, "Bolt").Text(291, 32, "-").U32(323, 0);
        m_pkTables->Write("ActiveSkillView", ActSkillViewInfoTab::kTableId, {view});
        ASSERT_TRUE(ActSkillViewInfoTab::Load("ResSystem\\ActiveSkillView.zrn"));
        Send(6, BriefPlayer(40, "Ann"));
        Send(6, BriefPlayer(41, "Bob"));
        m_pkAnn = Manager().FindByHandle(40);
        m_pkBob = Manager().FindByHandle(41);
        ASSERT_NE(m_pkAnn, nullptr);
        ASSERT_NE(m_pkBob, nullptr);
        m_pkAnn->SetPositionAndHeading(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0));
        m_pkBob->SetPositionAndHeading(NiPoint3(200, 0, 0), NiPoint3(1, 0, 0));
    }
    void TearDown() override {
        m_kEffects.DetachAll();
        ActSkillViewInfoTab::ReleaseInstance();
        GameSightTest::TearDown();
    }
    static SightBytes Shot(std::uint16_t sequence, std::uint16_t skill, std::uint16_t from,
                           std::uint16_t to) {
        SightBytes body;
        for (std::uint16_t v : {sequence, skill, from, to}) {
            body.push_back(static_cast<std::uint8_t>(v));
            body.push_back(static_cast<std::uint8_t>(v >> 8));
        }
        return body;
    }

    EffectMgr m_kEffects;
    Char* m_pkAnn = nullptr;
    Char* m_pkBob = nullptr;
};

// 200 units (hand to chest) in 400 ms: 500 units a second.
TEST_F(GameBattleShotTest, TheFlightTimeBecomesTheShotsSpeed) {
    EXPECT_EQ(Send(9, 94, Shot(3, 7, 40, 41)), 8);
    ASSERT_EQ(m_kEffects.GetLiveCount(), 1u);
    auto* shot = NiDynamicCast<ArrowEff>(m_kEffects.GetLiveEffects().back().Get());
    ASSERT_NE(shot, nullptr);
    EXPECT_FLOAT_EQ(shot->GetSpeed(), 500.0f);
    EXPECT_EQ(shot->GetShooterHandle(), 40);
    EXPECT_EQ(shot->GetTargetHandle(), 41);
    EXPECT_TRUE(m_kGame.HasSkillEffectMark());
    EXPECT_EQ(m_kGame.GetSkillEffectSkill(), 7);

    // No view row, no source or target, a short body: nothing flies.
    for (const SightBytes& body : {Shot(3, 8, 40, 41), Shot(3, 7, 99, 41), Shot(3, 7, 40, 99),
                                   SightBytes{1, 2, 3}}) {
        Send(9, 94, body);
    }
    EXPECT_EQ(m_kEffects.GetLiveCount(), 1u);
}

// An effect object with an id follows the character of that handle.
TEST_F(GameBattleShotTest, EffectObjectsWithAnIdFollowTheirCharacter) {
    EffectObjectRecord record;
    record.m_usKey = 3;
    record.m_kName = "Bolt";
    record.m_usEffectId = 41;
    ASSERT_TRUE(EffectObjectMgr::GetInstance()->Add(record));
    auto* effect = NiDynamicCast<AttachEff>(EffectObjectMgr::GetInstance()->Find(3));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetCharHandle(), 41);
    EXPECT_TRUE(effect->IsStarted());
    m_kEffects.Update(0.1f);
    EXPECT_EQ(effect->GetTranslate(), NiPoint3(200, 0, 0)) << "on the character itself";
    EffectObjectMgr::GetInstance()->RemoveAll();
}

// 9/60 in its wire bytes (target, HP after, amount, state key, HP sequence, missed): each
// hit shows the state's start effect on the target; a state whose view names no start
// effect shows none, whatever its index name.
TEST_F(GameBattleShotTest, DamageOverTimeShowsTheStatesStartEffect) {
    AbStateDesc burning;
    burning.m_usId = 5;
    burning.m_usKey = 0x1234;
    burning.m_kName = "Burn";
    burning.m_kStartEffect = "Bolt";
    AbStateDesc plain;
    plain.m_usId = 6;
    plain.m_usKey = 0x1235;
    plain.m_kName = "Bolt";
    m_pkTables->LoadAbStates({burning, plain}, {});
    m_pkBob->SetMaxHP(1000);
    m_pkBob->SetHP(1000);
    const SightBytes kBurn{0x29, 0x00, 0x84, 0x03, 0x00, 0x00, 0x32, 0x00,
                           0x34, 0x12, 0x0c, 0x00, 0x00};
    EXPECT_EQ(Send(9, 60, kBurn), 13);
    EXPECT_EQ(m_pkBob->GetHP(), 900);
    ASSERT_EQ(m_kEffects.GetLiveCount(), 1u);
    auto* effect = NiDynamicCast<AttachEff>(m_kEffects.GetLiveEffects().back().Get());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetName(), "Bolt");
    EXPECT_EQ(effect->GetCharHandle(), 41);

    const SightBytes kPlain{0x29, 0x00, 0x52, 0x03, 0x00, 0x00, 0x32, 0x00,
                            0x35, 0x12, 0x0d, 0x00, 0x00};
    EXPECT_EQ(Send(9, 60, kPlain), 13);
    EXPECT_EQ(m_pkBob->GetHP(), 850);
    EXPECT_EQ(m_kEffects.GetLiveCount(), 1u) << "no start effect, no effect";
    // Twelve bytes are one short: dropped.
    EXPECT_EQ(Send(9, 60, SightBytes(kBurn.begin(), kBurn.end() - 1)), 12);
    EXPECT_EQ(m_pkBob->GetHP(), 850);
}

} // namespace
