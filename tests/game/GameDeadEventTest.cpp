// The death events of the kill messages (9/11, 9/12, 9/13, 9/58, 7/10): what waits until
// the killed actor's death is shown, what each kind does when it runs, the actors that
// release their events at once, the drop an item's removal takes back (6/5), and the short
// bodies that make no event.

#include "actors/ICharDeadEvent.h"
#include "data/AccountCharData.h"
#include "data/DataTableRegistry.h"
#include "data/SkillTables.h"
#include "data/TextData.h"
#include "tests/data/TextTableFiles.h"
#include "tests/game/SightTestSupport.h"

namespace {

constexpr std::uint16_t kDeWolf = 70;
constexpr std::uint16_t kDeKeeper = 71;
constexpr std::uint16_t kDePlayer = 40;
constexpr std::uint16_t kDeItem = 12000;

SightBytes DeBody(std::initializer_list<std::pair<int, std::uint32_t>> fields) {
    SightBytes body;
    for (const auto& [size, value] : fields) {
        for (int i = 0; i < size; ++i) {
            body.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }
    return body;
}

// 7/10: item handle, item id, x, y, two bytes, flags, the dying actor at 12.
SightBytes DeDrop(std::uint16_t item, std::uint16_t dropper) {
    return DeBody({{2, item}, {2, 5}, {4, 0}, {4, 0}, {2, dropper}, {1, 0}});
}

class GameDeadEventTest : public GameSightTest {
protected:
    void SetUp() override {
        GameSightTest::SetUp();
        ICharDeadEvent::ClearQueue();
        m_pkTables->Root().WriteBytes("ResSystem/TextData.zrn",
                                      MakeTextTable({{0xE0EB073C, "exp %d"},
                                                     {0xD0483643, "killed by %s"},
                                                     {0xE70707EA, "max hp %d"},
                                                     {0x93F7FDF7, "max sp %d"},
                                                     {0xD8F807F0, "str %d"}})
                                          .Build());
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        ZrnRowBuilder skill(700);
        skill.U16(0, 60).Text(2, 32, "Bash01");
        m_pkTables->Write("ActiveSkill", ActSkillInfoTab::kTableId, {skill});
        ASSERT_TRUE(ActSkillInfoTab::Load("ResSystem\\ActiveSkill.zrn"));
        Send(8, BriefMob(kDeWolf, MOB_WOLF));
        Send(8, BriefMob(kDeKeeper, MOB_NPC));
        Send(6, BriefPlayer(kDePlayer, "Ann"));
        m_pkWolf = Manager().FindByHandle(kDeWolf);
        ASSERT_NE(m_pkWolf, nullptr);
        ASSERT_NE(Manager().FindByHandle(kDeKeeper), nullptr);
        ASSERT_NE(Manager().FindByHandle(kDePlayer), nullptr);
        m_pkWolf->SetHP(100);
        g_pkMainChar->SetHP(100);
        AccountCharData::Instance().SetLevel(1);
    }
    void TearDown() override {
        ICharDeadEvent::ClearQueue();
        TextData::ReleaseInstance();
        ReleaseDataTables();
        GameSightTest::TearDown();
    }

    Char* m_pkWolf = nullptr;
};

TEST_F(GameDeadEventTest, RewardsWaitForTheKillingBlow) {
    const std::uint64_t exp = AccountCharData::Instance().GetExp();
    Send(9, 11, DeBody({{4, 300}, {2, kDeWolf}}));
    Send(9, 13, DeBody({{2, kDePlayer}, {2, kDeWolf}}));
    Send(10, DeDrop(kDeItem, kDeWolf));
    EXPECT_EQ(ICharDeadEvent::GetQueuedCount(), 3u);
    ICharDeadEvent::ProcessQueue();
    EXPECT_EQ(ICharDeadEvent::GetQueuedCount(), 3u) << "the wolf still stands";
    EXPECT_EQ(AccountCharData::Instance().GetExp(), exp);

    // The killing blow lands: every reward of the wolf runs in one sweep.
    m_pkWolf->SetHP(0);
    ICharDeadEvent::ProcessQueue();
    EXPECT_EQ(ICharDeadEvent::GetQueuedCount(), 0u);
    EXPECT_EQ(AccountCharData::Instance().GetExp(), exp + 300);
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), "exp 300");
}

TEST_F(GameDeadEventTest, WhichActorsReleaseTheirEvents) {
    struct Case {
        const char* m_pcName;
        std::uint16_t m_usKey;
        bool m_bRuns;
    };
    const Case cases[] = {
        {"an actor no one knows", 999, true},
        {"a player-type actor", kDePlayer, true},
        {"an NPC", kDeKeeper, true},
        {"a living mob", kDeWolf, false},
    };
    for (const Case& c : cases) {
        ICharDeadEvent::ClearQueue();
        m_kGame.ShowSystemMessage("");
        Send(9, 11, DeBody({{4, 5}, {2, c.m_usKey}}));
        ICharDeadEvent::ProcessQueue();
        EXPECT_EQ(m_kGame.GetLastSystemMessage(), c.m_bRuns ? "exp 5" : "") << c.m_pcName;
        EXPECT_EQ(ICharDeadEvent::GetQueuedCount(), c.m_bRuns ? 0u : 1u) << c.m_pcName;
    }
    // A later event overtakes an earlier one whose actor still lives; a gain of 0 says
    // nothing.
    Send(9, 11, DeBody({{4, 0}, {2, kDePlayer}}));
    m_kGame.ShowSystemMessage("");
    ICharDeadEvent::ProcessQueue();
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), "");
    EXPECT_EQ(ICharDeadEvent::GetQueuedCount(), 1u);
}

TEST_F(GameDeadEventTest, AnItemTakenAwayNeverAppears) {
    Send(10, DeDrop(kDeItem, kDeWolf));
    Send(10, DeDrop(kDeItem + 1, kDeWolf));
    EXPECT_FALSE(ICharDeadEvent::RemoveQueued(ICharDeadEvent::DROP_ITEM, kDeItem + 2, true));
    EXPECT_FALSE(ICharDeadEvent::RemoveQueued(ICharDeadEvent::EXP_GAIN, kDeItem, true)) << "kind first";
    EXPECT_TRUE(ICharDeadEvent::RemoveQueued(ICharDeadEvent::DROP_ITEM, kDeItem, false));
    EXPECT_EQ(ICharDeadEvent::GetQueuedCount(), 2u) << "asked, not deleted";
    // 6/5 of an item not on the ground takes its queued drop away.
    Send(6, 5, DeBody({{2, kDeItem}}));
    EXPECT_EQ(ICharDeadEvent::GetQueuedCount(), 1u);
    EXPECT_TRUE(ICharDeadEvent::RemoveQueued(ICharDeadEvent::DROP_ITEM, kDeItem + 1 + 0x10000, false))
        << "the value is taken as 16 bits";
    ICharDeadEvent::ClearQueue();
    EXPECT_EQ(ICharDeadEvent::GetQueuedCount(), 0u);
}

TEST_F(GameDeadEventTest, ThePlayerWhoKilledMeIsNamedWithMyDeath) {
    // 9/58: caster, skill, .., flags at 12, amount at 14, HP after at 18, sequence at 22.
    const auto hitMe = [](std::uint16_t caster, std::uint8_t flags, std::uint32_t amount, std::uint32_t hp) {
        return DeBody({{2, caster}, {2, 60}, {4, 0}, {4, 0}, {1, flags}, {1, 0}, {4, amount}, {4, hp}, {2, 1}});
    };
    // A mob, a hit that does not damage, and a zero amount name no one.
    Send(9, 58, hitMe(kDeWolf, 1, 50, 0));
    g_pkMainChar->SetKilled(false);
    Send(9, 58, hitMe(kDePlayer, 0, 50, 0));
    g_pkMainChar->SetKilled(false);
    Send(9, 58, hitMe(kDePlayer, 1, 0, 0));
    EXPECT_EQ(ICharDeadEvent::GetQueuedCount(), 0u);
    g_pkMainChar->SetKilled(false);
    Send(9, 58, hitMe(kDePlayer, 1, 50, 0));
    ASSERT_EQ(ICharDeadEvent::GetQueuedCount(), 1u);
    EXPECT_TRUE(g_pkMainChar->IsKilled());
    // Already killed: no second name.
    Send(9, 58, hitMe(kDePlayer, 1, 50, 0));
    EXPECT_EQ(ICharDeadEvent::GetQueuedCount(), 1u);
    // The own character is player-type: the name comes in the next sweep.
    ICharDeadEvent::ProcessQueue();
    EXPECT_EQ(m_kGame.GetLastDeadEventChatLine(), "killed by Ann");
}

TEST_F(GameDeadEventTest, LevelUpReportsOnlyTheGainsThatChanged) {
    SightBytes levelUp(CharDeadEvent_LevelUp::kBodySize, 0);
    levelUp[0] = 5;
    levelUp[1] = kDeWolf;
    const auto put = [&levelUp](std::size_t offset, std::uint32_t value) {
        for (std::size_t i = 0; i < 4; ++i) {
            levelUp[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    };
    AccountCharData::Instance().SetMaxHP(1000);
    AccountCharData::Instance().SetMaxSP(200);
    AccountCharData::Instance().SetStatValue(0, 30);
    put(146, 1100); // max HP up by 100
    put(150, 200);  // max SP unchanged
    put(22, 25);    // strength down by 5
    Send(9, 12, levelUp);
    EXPECT_EQ(AccountCharData::Instance().GetLevel(), 5) << "the level is stored at once";
    EXPECT_EQ(AccountCharData::Instance().GetMaxHP(), 1000u) << "the stats wait for the kill";
    m_kGame.ShowSystemMessage("");
    m_pkWolf->SetHP(-3);
    ICharDeadEvent::ProcessQueue();
    EXPECT_EQ(AccountCharData::Instance().GetMaxHP(), 1100u);
    EXPECT_EQ(AccountCharData::Instance().GetStatValue(0), 25u);
    EXPECT_EQ(g_pkMainChar->GetLevel(), 5);
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), "str -5");
}

TEST_F(GameDeadEventTest, ShortBodiesMakeNoEvent) {
    struct Case {
        std::uint32_t m_uiDepartment;
        std::uint32_t m_uiCommand;
        std::size_t m_uiNeed;
    };
    const Case cases[] = {{9, 11, 6}, {9, 12, 235}, {9, 13, 4}, {7, 10, 15}};
    for (const Case& c : cases) {
        const SightBytes body(c.m_uiNeed - 1, 0);
        Send(c.m_uiDepartment, c.m_uiCommand, body);
        EXPECT_EQ(ICharDeadEvent::GetQueuedCount(), 0u) << c.m_uiDepartment << "/" << c.m_uiCommand;
    }
    const std::uint8_t body[CharDeadEvent_LevelUp::kBodySize] = {};
    EXPECT_FALSE(CharDeadEvent_LevelUp::Queue(&m_kGame, body, sizeof(body) - 1));
    EXPECT_FALSE(CharDeadEvent_DropItem::Queue(&m_kGame, body, 14));
    EXPECT_FALSE(CharDeadEvent_ExpGain::Queue(&m_kGame, nullptr, 6));
    EXPECT_FALSE(CharDeadEvent_SomeoneLevelUp::Queue(&m_kGame, body, 3));
    EXPECT_FALSE(CharDeadEvent_InformWhoKilledMe::Queue(&m_kGame, kOwnHandle, 999));
    EXPECT_EQ(ICharDeadEvent::GetQueuedCount(), 0u);
}

// An event whose run takes other queued events away (the next one among them): the sweep
// goes on over what is left, and what was taken never runs.
class DeRemovingEvent : public ICharDeadEvent {
public:
    DeRemovingEvent(std::vector<int>& kRuns, int iId, bool bRemoves)
        : ICharDeadEvent(nullptr, DROP_ITEM, 999), m_kRuns(kRuns), m_iId(iId), m_bRemoves(bRemoves) {}
    void Fire() override {
        m_kRuns.push_back(m_iId);
        if (m_bRemoves) {
            RemoveQueued(DROP_ITEM, 2, true);
        }
    }
    bool Matches(std::int32_t iValue) const override { return iValue == m_iId; }

private:
    std::vector<int>& m_kRuns;
    int m_iId;
    bool m_bRemoves;
};

TEST_F(GameDeadEventTest, ARunThatTakesTheNextEventAwayLeavesTheSweepSound) {
    std::vector<int> kRuns;
    ICharDeadEvent::Queue(std::make_unique<DeRemovingEvent>(kRuns, 1, true));
    ICharDeadEvent::Queue(std::make_unique<DeRemovingEvent>(kRuns, 2, false));
    ICharDeadEvent::Queue(std::make_unique<DeRemovingEvent>(kRuns, 3, false));
    ICharDeadEvent::ProcessQueue();
    EXPECT_EQ(kRuns, (std::vector<int>{1, 3}));
    EXPECT_EQ(ICharDeadEvent::GetQueuedCount(), 0u);
}

} // namespace
