// Department 18: learning and forgetting skills (the summoning skill's own road), the
// empower points, the empower answer and the requests of the distribution, cool times
// (whole seconds of the list), revival of the main character and of others, skill use by
// others, the window steps the messages ask for, and the short bodies every handler drops.

#include "data/AccountCharData.h"
#include "data/DataServices.h"
#include "data/DataTableRegistry.h"
#include "data/LearnedSkills.h"
#include "data/SkillCooldown.h"
#include "data/SkillEmpower.h"
#include "data/SkillTables.h"
#include "data/TextData.h"
#include "game/GameServices.h"
#include "game/QuestUiTriggers.h"
#include "game/SkillServices.h"
#include "tests/data/TextTableFiles.h"
#include "tests/game/GameViewRecorder.h"
#include "tests/game/SightTestSupport.h"
#include "ui/RkWinMgr.h"

namespace {

// Ids 1 to 3, 30 and 31 get rows in the active table and 20001 gets one in the passive table. The
// tests use 77, 99, 20002 and 29101 as ids without a row, so giving one of those a row changes
// what its test proves.
constexpr std::uint16_t kSlLearner = 40;
constexpr std::uint16_t kSlSummon = 30;
constexpr std::uint16_t kSlLater = 31;
constexpr std::uint16_t kSlPassive = 20001;

// Writes each value low byte first in the given number of bytes, without padding between fields:
// {2, 2177}, which is 0x0881, becomes 81 08. Sizes must stay at 4 or less, since the value has 32
// bits and a shift by 32 or more is undefined.
SightBytes SlBody(std::initializer_list<std::pair<int, std::uint32_t>> fields) {
    SightBytes body;
    for (const auto& [size, value] : fields) {
        for (int i = 0; i < size; ++i) {
            body.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }
    return body;
}

// The text at offset 34 is the name the messages show, so skills 1, 2 and 3 all read as "Slash";
// they differ in id and in the text at offset 2 ("Slash01" to "Slash03").
ZrnRowBuilder SlSkillRow(std::uint16_t id, const char* inx, const char* name) {
    ZrnRowBuilder row(700);
    row.U16(0, id).Text(2, 32, inx).Text(34, 32, name).Text(95, 32, "ActionAttack").U32(207, 10000);
    return row;
}

// Windows and services are replaced by callbacks that write short step names into m_kCalls. A test
// compares that list as a whole, so the order of steps and an unexpected extra step both count.
class GameMessageSkillLearnTest : public GameSightTest {
protected:
    void SetUp() override {
        // The base goes first: the tables, the character manager and the game used below come from
        // it.
        GameSightTest::SetUp();
        ASSERT_TRUE(m_kMgr.Init());
        CharTestTables& tables = *m_pkTables;
        // The wordings are the test's own and differ from each other, so the last system message
        // tells which id was looked up. %s takes the skill's name and %d the number of points
        // gained.
        tables.Root().WriteBytes("ResSystem/TextData.zrn",
                                 MakeTextTable({{0xE3FC2944, "learned %s"},
                                                {0x939C8493, "empower reset"},
                                                {0xD1EB2A3F, "%d more points"},
                                                {0xC9403836, "empowered"},
                                                {0xE404CCC6, "empower failed"},
                                                {0x4969746B, "skill result"},
                                                {0x7DA3CAF4, "mate gone"},
                                                {0x86AE677D, "forgot %s"}})
                                     .Build());
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        // The text at offset 127 marks this row as a summoning skill; ForgettingByResult relies on
        // it to reach the summon page instead of the ordinary list.
        ZrnRowBuilder summon = SlSkillRow(kSlSummon, "Summon01", "Mate");
        summon.Text(127, 32, "SummonMate01");
        // 67 at offset 188 is the target kind that makes 18/40 store its point on the caster.
        ZrnRowBuilder later = SlSkillRow(kSlLater, "Meteor01", "Meteor");
        later.U32(188, 67);
        tables.Write("ActiveSkill", ActSkillInfoTab::kTableId,
                     {SlSkillRow(1, "Slash01", "Slash"), SlSkillRow(2, "Slash02", "Slash"),
                      SlSkillRow(3, "Slash03", "Slash"), summon, later});
        ASSERT_TRUE(ActSkillInfoTab::Load("ResSystem\\ActiveSkill.zrn"));
        // Passive rows are shorter (100 bytes against 700) but keep id, key text and name at the
        // same offsets 0, 2 and 34.
        ZrnRowBuilder passive(100);
        passive.U16(0, kSlPassive).Text(2, 32, "Mastery01").Text(34, 32, "Mastery");
        tables.Write("PassiveSkill", PasSkillInfoTab::kTableId, {passive});
        ASSERT_TRUE(PasSkillInfoTab::Load("ResSystem\\PassiveSkill.zrn"));
        // This is the other player in the tests, addressed by handle 40; the main character is
        // g_pkMainChar.
        m_pkLearner = Manager().CreatePlayerChar(CharTestPlayerRecord(kSlLearner, "Ann", 1, 100, 100));
        ASSERT_NE(m_pkLearner, nullptr);

        // Cool times read this clock, so a test moves time by setting m_fNow and never has to
        // wait.
        GetDataServices().m_kApplicationTime = [this] { return m_fNow; };
        GetDataServices().m_kRefreshSkillIcons = [this] { m_kCalls.push_back("icons"); };
        GameServices& services = GetGameServices();
        // Each requested window becomes a recording one whose view calls come back to the inner
        // lambda. Calls with other names than those listed leave no trace in m_kCalls.
        services.m_kMakeWindow = [this](const GameWinRequest& request) -> RkWin* {
            return RecordingGameWin::New(GameWinClassName(request.m_eClass), [this](const RecordedViewCall& call) {
                // Adds " elsewhere" when the call reached a different window than the one in the
                // expected slot, so a wrong receiver breaks the comparison. A value of 0 is left
                // out: NotifySkillPower with 1 gives "power result 1", with 0 just "power result".
                const auto named = [&](const char* pcStep, GameWinSlot slot, std::int64_t value) {
                    m_kCalls.push_back(std::string(pcStep) +
                                       (call.m_pkWin == m_kGame.GetWin(slot) ? "" : " elsewhere") +
                                       (value ? " " + std::to_string(value) : ""));
                };
                if (call.m_kCall == "RefreshSkillList") {
                    named("skill list", GameWinSlot::SkillWin, 0);
                } else if (call.m_kCall == "RefreshEmpowerPage") {
                    named("empower page", GameWinSlot::SkillWin, 0);
                } else if (call.m_kCall == "NotifySkillPower") {
                    named("power result", GameWinSlot::SkillWin, call.Value(0));
                } else if (call.m_kCall == "RemoveSummonSkill") {
                    named("summon page drops", GameWinSlot::SkillWin, call.Value(0));
                } else if (call.m_kCall == "SetButtonEnabled") {
                    // Just the first argument, the button, is recorded; whether it was switched on
                    // or off does not show in the list.
                    named("revive option", GameWinSlot::ReviveMenuWin, call.Value(0));
                }
                return std::int64_t{0};
            });
        };
        // Reports each window class as available, so CreateWindows asks the factory above for
        // them.
        services.m_kIsWindowClassBuilt = [](GameWinClass) { return true; };
        SkillServices& skills = GetSkillServices();
        skills.m_kRefreshProduction = [this] { m_kCalls.push_back("production refresh"); };
        skills.m_kCloseProduction = [this] { m_kCalls.push_back("production close"); };
        ASSERT_TRUE(m_kGame.CreateWindows());
        // Creating the windows may already record steps; dropping them lets each test start from
        // an empty list.
        TakeCalls();
    }
    // The services, skill lists and points are shared by the whole process, and the callbacks hold
    // a pointer to this fixture. Left in place, they would be called after the fixture is gone or
    // carry learned skills into the next test.
    void TearDown() override {
        // The windows go first, while the window manager and the services they were made with are
        // still there.
        m_kGame.DestroyWindows();
        GetSkillServices().m_kRefreshProduction = nullptr;
        GetSkillServices().m_kCloseProduction = nullptr;
        GetGameServices() = GameServices();
        GetDataServices() = DataServices();
        m_kMgr.Shutdown();
        ClearSkillLists();
        ClearEmpowerRequests();
        SetSkillPowerPoint(0);
        TextData::ReleaseInstance();
        ReleaseDataTables();
        GameSightTest::TearDown();
    }
    // Sent() gives the full history, so m_uiTaken remembers how much of it was handed out and just
    // the rest is returned. This needs a history that only grows: if it shrank, the start position
    // would lie past the end.
    std::vector<GameTestBytes> TakeSent() {
        std::vector<GameTestBytes> all = Sent();
        std::vector<GameTestBytes> fresh(all.begin() + static_cast<long>(m_uiTaken), all.end());
        m_uiTaken = all.size();
        return fresh;
    }

    RkWinMgr m_kMgr;
    // Created through the character manager and not deleted here.
    Char* m_pkLearner = nullptr;
    // Seconds, as read by the application time callback.
    float m_fNow = 100.0f;
    std::size_t m_uiTaken = 0;
};

TEST_F(GameMessageSkillLearnTest, LearningAddsTheSkillAndTellsThePlayer) {
    // Three bytes are consumed: two for the id, one for the kind, where 0 means active and 1
    // passive.
    EXPECT_EQ(Send(18, 4, SlBody({{2, 2}, {1, 0}})), 3);
    EXPECT_TRUE(HasActiveSkill(2));
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), "learned Slash");
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"effect SkillLevelUp", "skill list"}));

    Send(18, 4, SlBody({{2, kSlPassive}, {1, 1}}));
    EXPECT_NE(FindPassiveSkill(kSlPassive), nullptr);
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), "learned Mastery");
    // Clears the steps of the passive skill, so the empty list checked next belongs to skill 99
    // alone.
    TakeCalls();
    // A skill without a row is stored, but nothing is shown.
    Send(18, 4, SlBody({{2, 99}, {1, 0}}));
    EXPECT_TRUE(HasActiveSkill(99));
    EXPECT_TRUE(TakeCalls().empty());
    // A production skill (an id of the passive range learned as active) refreshes the
    // production window.
    Send(18, 4, SlBody({{2, 20002}, {1, 0}}));
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"production refresh"}));
    // Beyond the cap nothing is stored.
    ClearSkillLists();
    for (int i = 0; i < kLearnedSkillCapacity; ++i) {
        // The ids stay between 1000 and 1099 and may repeat, so skill 3 is not among them and its
        // absence below proves the refusal.
        ASSERT_TRUE(AddLearnedSkill(static_cast<std::uint16_t>(1000 + i % 100), nullptr, 0));
    }
    Send(18, 4, SlBody({{2, 3}, {1, 0}}));
    EXPECT_FALSE(HasActiveSkill(3));
    EXPECT_EQ(GetActiveSkillCount(), kLearnedSkillCapacity);
}

// A quest that waits for a learned skill hears of the next one once (17/2: its event id,
// its value and 1); other armed steps stay armed.
TEST_F(GameMessageSkillLearnTest, AnArmedSkillTriggerGoesOutWithTheNextLearnedSkillOnce) {
    QuestUiTriggers& triggers = GetQuestUiTriggers();
    triggers.Reset();
    triggers.SetOwner(&m_kGame);
    Send(18, 4, SlBody({{2, 1}, {1, 0}}));
    // The arguments are the kind, the event id and the value that go out with the trigger.
    triggers.Arm(QuestUiTriggers::kSkillLearnedKind, 0x1234, 7);
    triggers.Arm(QuestUiTriggers::kInventoryKind, 0x2222, 1);
    // Drops what was sent up to here, so the comparison below sees the two learned skills and
    // nothing older.
    TakeSent();
    Send(18, 4, SlBody({{2, 2}, {1, 0}}));
    Send(18, 4, SlBody({{2, 3}, {1, 0}}));
    // Two skills were learned but one packet went out. It starts with the command as 17 * 1024 + 2
    // = 0x4402, low byte first, then event id 0x1234, the value 7 and the 1.
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{{0x02, 0x44, 0x34, 0x12, 7, 1, 0, 0, 0}}));
    EXPECT_EQ(triggers.GetSlot(QuestUiTriggers::SlotsOf(QuestUiTriggers::kInventoryKind)[0]).m_ucPending, 1) << "the inventory's step is still armed";
    triggers.Reset();
    // The triggers outlive the test while m_kGame does not, so the owner pointer has to be taken
    // back.
    triggers.SetOwner(nullptr);
}

TEST_F(GameMessageSkillLearnTest, EmpowerPointsResetAndGrow) {
    // One byte per empower kind. Read back as a number, kind 0 is the lowest byte, so this is
    // 0x03000201 before the reset.
    const std::uint8_t empower[4] = {1, 2, 0, 3};
    ASSERT_TRUE(AddLearnedSkill(1, empower, 0));
    // The single byte is the new total of free points; the points in the skills are cleared by the
    // same message.
    Send(18, 15, {7});
    EXPECT_EQ(GetActiveSkillEmpower(1), 0u);
    EXPECT_EQ(GetSkillPowerPoint(), 7u);
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), "empower reset");
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"icons"}));

    // The byte is a total, not a gain: 10 against the 7 held gives "3 more points".
    Send(18, 16, {10});
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), "3 more points");
    EXPECT_EQ(GetSkillPowerPoint(), 10u);
    // Fewer points than held: stored silently.
    Send(18, 16, {4});
    EXPECT_EQ(GetSkillPowerPoint(), 4u);
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), "3 more points");
}

TEST_F(GameMessageSkillLearnTest, DistributionSendsOneRequestPerChangedLevel) {
    const std::uint8_t first[4] = {0, 0, 0, 2};
    const std::uint8_t second[4] = {0, 0, 0, 3};
    ASSERT_TRUE(AddLearnedSkill(1, first, 0));
    ASSERT_TRUE(AddLearnedSkill(2, second, 0));
    SetSkillPowerPoint(10);
    TakeSent();
    // One point of kind 0 added, four of kind 3 taken: the first level takes both of its
    // own kind-3 points and the added one, the second gives up the other two.
    m_kGame.SendSkillEmpower({2, 0x0001, 0x4000});
    // Each request is 18/17 (18 * 1024 + 17 = 0x4811), the level's skill id, the added word and
    // the taken word. 0x2000 is two points of kind 3.
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{{0x11, 0x48, 1, 0, 0x01, 0x00, 0x00, 0x20},
                                                       {0x11, 0x48, 2, 0, 0x00, 0x00, 0x00, 0x20}}));
    // The requests wait in this list for their answers; the skills themselves change when 18/20
    // arrives.
    ASSERT_EQ(GetEmpowerRequestList().size(), 2u);

    // 18/20: the answer commits one level's change, a refusal drops the other's.
    Send(18, 20, SlBody({{2, 1}, {2, 2177}}));
    EXPECT_EQ(GetActiveSkillEmpower(1), 0x00000001u);
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), "empowered");
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"icons", "empower page", "power result 1"}));
    // Any other result, here 9, is a refusal. Level 2 keeps its three points of kind 3
    // (0x03000000), the request leaves the list and the code is added to the text.
    Send(18, 20, SlBody({{2, 2}, {2, 9}}));
    EXPECT_EQ(GetActiveSkillEmpower(2), 0x03000000u);
    EXPECT_TRUE(GetEmpowerRequestList().empty());
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), "empower failed errcode:9");
    // Nothing to change sends nothing.
    m_kGame.SendSkillEmpower({2, 0, 0});
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(GameMessageSkillLearnTest, CoolTimesInSecondsAndWholeSecondsOfTheList) {
    // 18/33 carries whole seconds, unlike 18/44, whose entries are in milliseconds.
    Send(18, 33, SlBody({{2, 1}, {4, 5}}));
    EXPECT_NEAR(GetSkillCooldownRemaining(1), 5.0f, 1e-4);
    m_fNow = 102.0f;
    // At 102 three of the five seconds are left. The new value replaces them and counts from now,
    // so 6 remain and not 9.
    Send(18, 33, SlBody({{2, 1}, {4, 6}}));
    EXPECT_NEAR(GetSkillCooldownRemaining(1), 6.0f, 1e-4);
    // The list: 999 ms is 0 s (over at once, also for a skill without a record); 2500 ms
    // is 2 s; a skill without a row and entries past the body are skipped.
    Send(18, 44, SlBody({{2, 4}, {2, 1}, {2, 0}, {4, 999}, {2, 2}, {2, 0}, {4, 999},
                         {2, 3}, {2, 0}, {4, 2500}, {2, 77}, {2, 0}, {4, 9000}}));
    EXPECT_TRUE(IsSkillCooldownOver(1));
    EXPECT_TRUE(IsSkillCooldownOver(2));
    EXPECT_NEAR(GetSkillCooldownRemaining(3), 2.0f, 1e-4);
    EXPECT_EQ(GetSkillCooldownRemaining(77), 0.0f);
    // The count says 200 but one entry follows. That entry still applies, 4000 ms as 4 s, and
    // reading stops at the end of the body.
    Send(18, 44, SlBody({{2, 200}, {2, 2}, {2, 0}, {4, 4000}}));
    EXPECT_NEAR(GetSkillCooldownRemaining(2), 4.0f, 1e-4);
}

TEST_F(GameMessageSkillLearnTest, RevivalOfTheMainCharacterAndOfOthers) {
    RkWin* revive = m_kGame.GetWin(GameWinSlot::ReviveMenuWin);
    RkWin* rebirth = m_kGame.GetWin(GameWinSlot::RebirthMenuWin);
    ASSERT_NE(revive, nullptr);
    m_kMgr.Open(revive);
    m_kMgr.Open(rebirth);
    // Starts from a state other than 1, so the 1 expected after 18/30 must come from the revival.
    g_pkMainChar->SetState(2);
    Send(18, 41, {});
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"revive option 3", "revive option 1"}));
    // HP first, then SP. Both menus close, and HP goes to the character as well as to the account
    // data.
    Send(18, 30, SlBody({{4, 250}, {4, 40}}));
    EXPECT_FALSE(m_kMgr.IsOpen(revive));
    EXPECT_FALSE(m_kMgr.IsOpen(rebirth));
    EXPECT_EQ(g_pkMainChar->GetState(), 1);
    EXPECT_EQ(g_pkMainChar->GetHP(), 250);
    EXPECT_EQ(AccountCharData::Instance().GetHP(), 250u);
    EXPECT_EQ(AccountCharData::Instance().GetSP(), 40u);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"effect RevivalTarget"}));

    m_pkLearner->SetState(2);
    // The handle comes before the two amounts; the second one lands in status value 1 of that
    // character.
    Send(18, 31, SlBody({{2, kSlLearner}, {4, 90}, {4, 5}}));
    EXPECT_EQ(m_pkLearner->GetState(), 1);
    EXPECT_EQ(m_pkLearner->GetHP(), 90);
    EXPECT_EQ(m_pkLearner->GetStatusValue(1), 5);
    // No character has handle 999. The single effect expected below belongs to the message before
    // it, so this one adds nothing.
    Send(18, 31, SlBody({{2, 999}, {4, 90}, {4, 5}}));
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"effect RevivalTarget"}));
}

TEST_F(GameMessageSkillLearnTest, ForgettingByResult) {
    ASSERT_TRUE(AddLearnedSkill(2, nullptr, 0));
    ASSERT_TRUE(AddLearnedSkill(kSlPassive, nullptr, 0));
    ASSERT_TRUE(AddSummonSkill(kSlSummon));
    // 5377 confirms forgetting for the active and the summoning skill here, 5381 for ids kept in
    // the passive list.
    Send(18, 39, SlBody({{2, 2}, {2, 5377}}));
    EXPECT_FALSE(HasActiveSkill(2));
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), "forgot Slash");
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"skill list"}));
    // The summoning skill ("SummonMate01") leaves the summon page and list instead.
    Send(18, 39, SlBody({{2, kSlSummon}, {2, 5377}}));
    EXPECT_FALSE(HasSummonSkill(kSlSummon));
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"production close", "summon page drops 30", "skill list"}));
    Send(18, 39, SlBody({{2, kSlPassive}, {2, 5381}}));
    EXPECT_EQ(FindPassiveSkill(kSlPassive), nullptr);
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), "forgot Mastery");
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"skill list"}));
    // A trade given up closes production as well.
    ASSERT_TRUE(AddLearnedSkill(29101, nullptr, 0));
    Send(18, 39, SlBody({{2, 29101}, {2, 5381}}));
    EXPECT_EQ(FindPassiveSkill(29101), nullptr);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"production close", "skill list"}));
    // Any other result: its text, the list stays.
    ASSERT_TRUE(AddLearnedSkill(3, nullptr, 0));
    Send(18, 39, SlBody({{2, 3}, {2, 1}}));
    EXPECT_TRUE(HasActiveSkill(3));
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(GameMessageSkillLearnTest, ResultTextsAndOthersUsingSkills) {
    // 2817 is a result without a text, so the message stays empty as at the start of the test;
    // 2820 shows one.
    Send(18, 35, SlBody({{2, 0}, {2, 2817}}));
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), "");
    Send(18, 35, SlBody({{2, 0}, {2, 2820}}));
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), "skill result");

    // 18/40 of a target-kind-67 skill keeps its point for later.
    SightBytes use = SlBody({{2, kSlLearner}, {4, 0}, {4, 0}, {4, 500}, {4, 600}, {2, kSlLater}});
    EXPECT_EQ(Send(18, 40, use), 20);
    EXPECT_EQ(m_pkLearner->GetPendingSkill(), kSlLater);
    EXPECT_EQ(m_pkLearner->GetPendingSkillPoint().x, 500.0f);
    // 18/45 turns the caster to the line from the first to the second point.
    Send(18, 45, SlBody({{2, kSlLearner}, {4, 0}, {4, 0}, {4, 0}, {4, 100}, {1, 0}, {2, 1}}));
    EXPECT_NEAR(m_pkLearner->GetFacing().x, 0.0f, 1e-4);
    EXPECT_GT(m_pkLearner->GetFacing().y, 0.0f);
}

TEST_F(GameMessageSkillLearnTest, ShortBodiesAreDropped) {
    struct Case {
        std::uint32_t m_uiCommand;
        std::size_t m_uiNeed;
    };
    // Pairs of command and smallest full body. 18/4 needs 2 + 1 = 3 bytes, while 18/44 needs just
    // its two-byte count, because missing entries are skipped there.
    const Case cases[] = {{4, 3}, {15, 1}, {16, 1}, {20, 4}, {30, 8}, {31, 10}, {33, 6},
                          {35, 4}, {39, 4}, {40, 20}, {44, 2}, {45, 21}};
    // A value other than 0 makes a wrongly applied 18/15 or 18/16 visible in the check below.
    SetSkillPowerPoint(3);
    for (const Case& c : cases) {
        // One byte too short, filled with ones instead of zeros so that a handler reading it
        // anyway would have something to apply. The body still counts as consumed in full.
        const SightBytes body(c.m_uiNeed - 1, 1);
        EXPECT_EQ(Send(18, c.m_uiCommand, body), static_cast<std::int32_t>(body.size())) << c.m_uiCommand;
    }
    EXPECT_EQ(GetSkillPowerPoint(), 3u);
    EXPECT_EQ(GetActiveSkillCount(), 0);
    EXPECT_EQ(g_pkMainChar->GetState(), 1);
    EXPECT_TRUE(TakeCalls().empty());
}

} // namespace
