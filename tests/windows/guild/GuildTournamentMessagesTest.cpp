// The guild tournament's messages in the guild task: the schedule and the names it gives
// the texts, the match set-up and reset, the outcomes and the schedule requests they make,
// the storage notices, the kill and flag notices, the end of the tournament (the own side
// first) with its box and answer, and the view notices from the "GTIView" rows.

#include "windows/guild/GuildTask.h"

#include "actors/MainChar.h"
#include "data/GameInfoTables.h"
#include "data/ItemInfoTab.h"
#include "data/Money.h"
#include "tests/windows/guild/GuildNetTest.h"
#include "tools/zrn/ZrnWriter.h"

#include <tuple>

namespace {

// The ids without a TextData2 remark get their rows from Texts1, the others from Texts2. An id has
// to be in the right one of the two for the task to find its text.
constexpr std::uint32_t kNoOpponent = 0x38281F8B;
constexpr std::uint32_t kOutcomeLow = 0x13FB594E;
constexpr std::uint32_t kOutcomeFinal = 0xDADD1D3B;
constexpr std::uint32_t kOutcomeBye = 0x5F6275A5;
constexpr std::uint32_t kItemCount = 0x3007042D;
constexpr std::uint32_t kItemOne = 0xDCB8B8CE;
constexpr std::uint32_t kStorageMoney = 0x2AFDFB2D;
constexpr std::uint32_t kGoldUnit = 0x47A395A3;
constexpr std::uint32_t kTakenCount = 0xE8E5D4ED; // TextData2
constexpr std::uint32_t kTakenOne = 0x9496888E;   // TextData2
constexpr std::uint32_t kKilled = 0x14542566;     // TextData2
constexpr std::uint32_t kFlagTaken = 0x21288084;  // TextData2
constexpr std::uint32_t kFlagDropped = 0x24221E32; // TextData2
constexpr std::uint32_t kWin = 0xE303073D;        // TextData2
constexpr std::uint32_t kLose = 0xE30A344E;       // TextData2
constexpr std::uint32_t kView = 0xE56A1C4F;       // TextData2
constexpr std::uint32_t kViewKind1 = 0x65F1CADC;  // TextData2
constexpr std::uint32_t kViewKind2 = 0xADF1D9C9;  // TextData2

class GuildTournamentMessagesTest : public GuildNetTest {
protected:
    // The conversions must match the task's arguments in order and type. kItemCount takes both
    // numbers before the item name, while kTakenCount in Texts2 takes them after it. The blank
    // before "gold" separates the unit from the amount, as in "3 gold".
    std::vector<TextRowSpec> Texts1() const override {
        return {{kNoOpponent, "No opponent"}, {kOutcomeLow, "%s beat %s early"},  {kOutcomeFinal, "%s - %s"},
                {kOutcomeBye, "%s goes on"},  {kItemCount, "%s put %u+%u %s"},     {kItemOne, "%s put %s"},
                {kStorageMoney, "%s put %s"}, {kGoldUnit, " gold"}};
    }
    std::vector<TextRowSpec> Texts2() const override {
        return {{kTakenCount, "%s took %s %u+%u"}, {kTakenOne, "%s took %s"}, {kKilled, "%s of %s beat %s"},
                {kFlagTaken, "%s holds the flag"}, {kFlagDropped, "%s lost the flag"}, {kWin, "%s won over %s %d:%d"},
                {kLose, "%s lost to %s %d:%d"},    {kView, "View %s"},            {kViewKind2, "Kind two %s"},
                {kViewKind1, "Kind one %s"},
                {GuildTask::kFinishBoxText, "Leave?"}};
    }
    // The base fixture goes first, before m_kData is written. Both tables are built in memory,
    // written under ResSystem and then loaded by path.
    void SetUp() override {
        GuildNetTest::SetUp();
        // One item (id 7, "Gem Box") and two view rows (codes 3 and 4, kinds 1 and 2).
        ZrnWriter items(ItemInfoTab::kTableId);
        items.SetRowSize(120);
        // The row is zero-filled, so the seven name letters are terminated and the fields not set
        // here read as 0.
        std::vector<std::uint8_t> item(120, 0);
        item[0] = 7;
        std::memcpy(item.data() + ItemInfo::kNameOffset, "Gem Box", 7);
        items.AddRow(item);
        m_kData.WriteBytes("ResSystem/ItemInfo.zrn", items.Build());
        ASSERT_TRUE(ItemInfoTab::Load("ResSystem\\ItemInfo.zrn"));
        ZrnWriter views(GTIViewInfoTab::kTableId);
        // In a view row the code is at 0, a 32-byte name at 34 and the kind at 66, right after the
        // name (34 + 32 = 66).
        views.SetRowSize(140);
        for (const auto& [code, name, kind] : {std::tuple{3, "North Gate", 1}, std::tuple{4, "South Gate", 2}}) {
            std::vector<std::uint8_t> row(140, 0);
            row[0] = static_cast<std::uint8_t>(code);
            std::memcpy(row.data() + 34, name, std::strlen(name));
            row[66] = static_cast<std::uint8_t>(kind);
            views.AddRow(row);
        }
        m_kData.WriteBytes("ResSystem/GTIView.zrn", views.Build());
        ASSERT_TRUE(GTIViewInfoTab::Load("ResSystem\\GTIView.zrn"));
    }
    // The tables are released before the base fixture ends, and the row count is read in between
    // to show that it copes with a missing table.
    void TearDown() override {
        ItemInfoTab::ReleaseInstance();
        GTIViewInfoTab::ReleaseInstance();
        EXPECT_EQ(GetGTIViewRowCount(), 0u) << "no table, no rows";
        GuildNetTest::TearDown();
    }
    // 29/127: result, nine values, the state at 362, 31 slots {byte, guild, name} at 363.
    static GuildBytes Schedule(std::uint16_t result, const std::vector<std::pair<std::uint32_t, const char*>>& guilds) {
        // The length is fixed at 363 + 31 * 21 = 1014 bytes however many guilds are given; unused
        // slots keep guild 0 and an empty name.
        GuildBytes body(363 + 31 * 21, 0);
        PutU16(body.data(), result);
        body[362] = 2;
        for (std::size_t i = 0; i < guilds.size(); ++i) {
            // A slot is one byte, the u32 guild and a 16-byte name. The second slot (i = 1) starts
            // at 384, with its guild at 385 and its name at 389.
            std::uint8_t* slot = body.data() + 363 + i * 21;
            PutU32(slot + 1, guilds[i].first);
            std::memcpy(slot + 5, guilds[i].second, std::strlen(guilds[i].second));
        }
        return body;
    }
    // 29/131: first, second, match value, own guild.
    static GuildBytes MatchSetUp(std::uint32_t first, std::uint32_t second, std::uint32_t own) {
        return Join({U32(first), U32(second), U16(7), U32(own)});
    }
    // The schedule supplies the guild names and the zone entry makes 10 the own guild; the match
    // set-up then uses both. The own guild is sent second, so the opponent cannot simply be taken
    // from the second field. Clearing the posts leaves a test with only what its own messages
    // cause.
    void SetUpMatch() {
        ASSERT_TRUE(Take(29, 127, Schedule(3392, {{10, "Red"}, {20, "Blue"}})));
        ASSERT_TRUE(Take(4, 18, GuildDataMessage(10, "Red")));
        ASSERT_TRUE(Take(29, 131, MatchSetUp(20, 10, 10)));
        m_kPosts.Clear();
    }
};

TEST_F(GuildTournamentMessagesTest, TheScheduleNamesGuildsAndARefusedOneKeepsTheTable) {
    // 3392 is the result that is accepted. The second name uses all 16 bytes of its field, so it
    // has no terminator in the message.
    ASSERT_TRUE(Take(29, 127, Schedule(3392, {{10, "Red"}, {20, "BlueBlueBlueBlue"}})));
    EXPECT_STREQ(m_pkTask->FindScheduleName(10), "Red");
    EXPECT_STREQ(m_pkTask->FindScheduleName(20), "BlueBlueBlueBlue") << "a full 16-byte name";
    // 29 of the 31 slots hold guild 0, and the look-up must not take such an empty slot for a
    // match.
    EXPECT_EQ(m_pkTask->FindScheduleName(0), nullptr);
    EXPECT_EQ(m_pkTask->FindScheduleName(30), nullptr);
    ASSERT_TRUE(Take(29, 127, Schedule(3393, {{30, "Green"}})));
    ASSERT_TRUE(Take(29, 127, Schedule(1, {{30, "Green"}})));
    // The two refusals are told differently: 3393 has its own text, while 1 goes into the general
    // one with its number.
    EXPECT_EQ(m_kPosts.m_kTexts, (std::vector<std::string>{"DB Get Error", "Error : 1\n"}));
    EXPECT_STREQ(m_pkTask->FindScheduleName(10), "Red") << "a refused schedule keeps the table";
    // A short schedule is taken and changes nothing.
    GuildBytes cut = Schedule(3392, {{30, "Green"}});
    // 400 bytes still hold the whole first slot (363 to 383) with "Green", but the message is
    // dropped as a whole and not read as far as it goes.
    cut.resize(400);
    ASSERT_TRUE(Take(29, 127, cut));
    EXPECT_STREQ(m_pkTask->FindScheduleName(10), "Red");
    // State 11 keeps it, state 1 empties it.
    ASSERT_TRUE(Take(29, 128, {11}));
    EXPECT_STREQ(m_pkTask->FindScheduleName(10), "Red");
    ASSERT_TRUE(Take(29, 128, {1}));
    EXPECT_EQ(m_pkTask->FindScheduleName(10), nullptr);
}

TEST_F(GuildTournamentMessagesTest, AMatchIsSetUpWithBothGuildsAndResetAfter) {
    SetUpMatch();
    EXPECT_TRUE(m_pkTask->IsInTournamentMatch());
    // 20 was the first guild in the message and 10 the second. The opponent is the side that is
    // not the own guild.
    EXPECT_TRUE(m_pkTask->IsTournamentOpponentInMatch(20));
    EXPECT_FALSE(m_pkTask->IsTournamentOpponent(10));
    EXPECT_EQ(m_pkTask->GetTournamentOpponentName(), "Blue");
    EXPECT_EQ(m_pkTask->GetTournamentMatch()->m_iMatchValue, 7);

    ASSERT_TRUE(Take(29, 132, {}));
    EXPECT_FALSE(m_pkTask->IsInTournamentMatch());
    EXPECT_FALSE(m_pkTask->IsTournamentOpponent(20));
    // -1 marks both the match value and the side index as unset after the reset.
    EXPECT_EQ(m_pkTask->GetTournamentMatch()->m_iMatchValue, -1);
    EXPECT_EQ(m_pkTask->GetTournamentMatch()->m_sSideAIndex, -1);

    // One guild 0: no match, and the text says so.
    ASSERT_TRUE(Take(29, 131, MatchSetUp(0, 10, 10)));
    EXPECT_FALSE(m_pkTask->IsInTournamentMatch());
    EXPECT_EQ(m_kPosts.m_kTexts, (std::vector<std::string>{"No opponent"}));
}

// 29/243: the minimap's scan points are cleared and one added per pair the body holds; a
// count of 0 leaves them.
TEST_F(GuildTournamentMessagesTest, MapMarkersClearAndAddThePairsTheBodyHolds) {
    std::vector<std::string> calls;
    // The hooks are global and these lambdas refer to the local calls, so they are replaced with
    // empty ones at the end of the test.
    GuildTask::GetHooks().m_kClearMarkers = [&] { calls.push_back("clear"); };
    GuildTask::GetHooks().m_kAddMarker = [&](std::uint32_t x, std::uint32_t y) {
        calls.push_back(std::to_string(x) + "," + std::to_string(y));
    };
    // One pair does follow the count here, so it is the count of 0 that prevents the clearing, not
    // a lack of data.
    ASSERT_TRUE(Take(29, 243, Join({U16(0), U32(1), U32(2)})));
    EXPECT_TRUE(calls.empty());
    // Three pairs claimed, two held: an unsigned point beyond 2^31 stays whole.
    ASSERT_TRUE(Take(29, 243, Join({U16(3), U32(3000000000u), U32(20), U32(30), U32(40), U16(9)})));
    // Three pairs would need 2 + 3 * 8 = 26 bytes and the body has 20. Two pairs fit, and the two
    // bytes left over are not used as part of a third.
    EXPECT_EQ(calls, (std::vector<std::string>{"clear", "3000000000,20", "30,40"}));
    GuildTask::GetHooks() = GuildTask::Hooks();
}

TEST_F(GuildTournamentMessagesTest, OutcomesPostTheirTextsAndAskForTheSchedule) {
    ASSERT_TRUE(Take(29, 127, Schedule(3392, {{10, "Red"}, {20, "Blue"}})));
    struct Case {
        std::uint8_t m_ucOutcome;
        std::uint8_t m_ucSkip;
        std::uint32_t m_uiB;
        std::vector<std::string> m_kInforms;
        bool m_bAsks;
    };
    // Outcome 3 gives the early win and the result line, 30 and 31 only the result line. With
    // guild B at 0 there is no opponent, and the single text says that guild A goes on. The skip
    // byte drops both the texts and the schedule request.
    const Case kCases[] = {
        {3, 0, 20, {"Red beat Blue early", "Red - Blue"}, true},
        {30, 0, 20, {"Red - Blue"}, true},
        {3, 0, 0, {"Red goes on"}, true},
        {3, 1, 20, {}, false},
        // A guild missing from the schedule shows as an empty name.
        {31, 0, 99, {"Red - "}, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.m_ucOutcome));
        m_kPosts.Clear();
        // The body is the outcome, two zero bytes, the skip byte and the two guilds: 12 bytes,
        // with guild A at 4 and guild B at 8.
        ASSERT_TRUE(Take(29, 144, Join({{c.m_ucOutcome, 0, 0, c.m_ucSkip}, U32(10), U32(c.m_uiB)})));
        EXPECT_EQ(m_kPosts.m_kInforms, c.m_kInforms);
        // One request, 29/126, is expected for each outcome that is not skipped, even where two
        // texts are posted.
        EXPECT_EQ(World(), c.m_bAsks ? std::vector<GameTestBytes>{GameTestMessage(29, 126)} : std::vector<GameTestBytes>{});
    }
}

TEST_F(GuildTournamentMessagesTest, StorageNoticesByKind) {
    // kind, sub-kind, name, item, slot, count, second value.
    const auto notice = [](std::uint8_t kind, std::uint8_t sub, std::uint16_t item, std::uint8_t slot,
                           std::uint32_t count, std::uint32_t second) {
        // The body has 33 bytes: kind, sub-kind, a 20-byte name, u16 item, slot byte and two u32
        // values. Sub-kind 0 is putting in and 1 is taking out.
        return Join({{kind, sub}, Field("Talker", 20), U16(item), {slot}, U32(count), U32(second)});
    };
    struct Case {
        const char* m_pcWhat;
        GuildBytes m_kBody;
        std::vector<std::string> m_kInforms;
    };
    // For kind 0 the short text needs a count of 1 and a second value of 0: 1 and 0 give "put Gem
    // Box", while 2 and 0 give "put 2+0 Gem Box" and 1 and 4 give "1+4". Kind 1 uses the counting
    // text even for 1 and 0. Kind 2 reads the count field as money and needs no item. A case with
    // nothing to name or no amount posts nothing, though the message is still taken.
    const Case kCases[] = {
        {"put one", notice(0, 0, 7, 3, 1, 0), {"Talker put Gem Box"}},
        {"put many", notice(0, 0, 7, 3, 2, 0), {"Talker put 2+0 Gem Box"}},
        {"a slot past the storage", notice(0, 0, 7, 200, 1, 0), {"Talker put Gem Box"}},
        {"took one", notice(0, 1, 7, 3, 1, 0), {"Talker took Gem Box"}},
        {"took with a value", notice(0, 1, 7, 3, 1, 4), {"Talker took Gem Box 1+4"}},
        {"kind 1 always counts", notice(1, 0, 7, 3, 1, 0), {"Talker put 1+0 Gem Box"}},
        {"no item", notice(0, 0, 0xFFFF, 3, 1, 0), {}},
        {"an unknown item", notice(1, 1, 8, 3, 1, 0), {}},
        {"money", notice(2, 0, 0xFFFF, 0, static_cast<std::uint32_t>(MakeMoney(0, 0, 3, 0)), 0), {"Talker put 3 gold"}},
        {"no money", notice(2, 0, 0xFFFF, 0, 0, 0), {}},
        {"another kind", notice(3, 0, 7, 3, 1, 0), {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_pcWhat);
        m_kPosts.Clear();
        ASSERT_TRUE(Take(29, 148, c.m_kBody));
        EXPECT_EQ(m_kPosts.m_kInforms, c.m_kInforms);
    }
}

TEST_F(GuildTournamentMessagesTest, KillAndFlagNoticesNameTheScheduledGuild) {
    SetUpMatch();
    ASSERT_TRUE(Take(29, 205, Join({Field("Talker", 20), Field("Walker", 20), U32(20), {0}})));
    // Guild 0 has no name to put into the text, so this second kill adds nothing to the expected
    // list.
    ASSERT_TRUE(Take(29, 205, Join({Field("Talker", 20), Field("Walker", 20), U32(0), {0}})));
    // The byte before the guild chooses the text: 2 says that the flag is held, 1 that it was
    // lost.
    ASSERT_TRUE(Take(29, 242, Join({{2}, U32(10)})));
    ASSERT_TRUE(Take(29, 242, Join({{1}, U32(20)})));
    EXPECT_EQ(m_kPosts.m_kInforms, (std::vector<std::string>{"Talker of Blue beat Walker", "Red holds the flag",
                                                             "Blue lost the flag"}));
}

TEST_F(GuildTournamentMessagesTest, TheEndPutsTheOwnSideFirstAndItsBoxAnswersTheZone) {
    MainChar main;
    // Set before SetUpMatch, because the zone entry sent there is what gives the main character
    // its guild id, 10.
    g_pkMainChar = &main;
    SetUpMatch();
    ASSERT_EQ(main.GetGuildId(), 10u) << "the own guild is the main character's";
    // winner, loser, guild C and its score, guild E and its score.
    const auto end = [](std::uint32_t winner, std::uint32_t loser) {
        // The scores are fixed: guild 20 has 1 and guild 10 has 3, with the own guild second.
        return Join({U32(winner), U32(loser), U32(20), U16(1), U32(10), U16(3)});
    };
    struct Case {
        const char* m_pcWhat;
        GuildBytes m_kBody;
        std::vector<std::string> m_kInforms;
    };
    // The own score is printed first, so both results read 3:1. Who won comes from the winner and
    // loser fields and not from the scores: in the "lost" case the own side has the higher score
    // and the text still says lost. In the last case 10 is neither winner nor loser, so no text is
    // posted.
    const Case kCases[] = {
        {"won, the own guild second in the message", end(10, 20), {"Red won over Blue 3:1"}},
        {"lost", end(20, 10), {"Red lost to Blue 3:1"}},
        {"neither side", end(20, 30), {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_pcWhat);
        m_kPosts.Clear();
        ASSERT_TRUE(Take(29, 226, c.m_kBody));
        EXPECT_EQ(m_kPosts.m_kInforms, c.m_kInforms);
        EXPECT_TRUE(m_pkTask->IsAwaitingFinishAnswer()) << "the box opens in every case";
        // Only the first button leaves.
        AnswerTask(1);
        EXPECT_TRUE(Zone().empty());
        AnswerTask(0);
        // This answer follows the other button on the same box and must still send 4/185, so
        // pressing the second button must not use up the pending question.
        EXPECT_EQ(Zone(), (std::vector<GameTestBytes>{GameTestMessage(4, 185)}));
        EXPECT_FALSE(m_pkTask->IsAwaitingFinishAnswer());
    }
    // main is a local of this test, so the global must let go of it before the test returns.
    g_pkMainChar = nullptr;
}

TEST_F(GuildTournamentMessagesTest, ViewNoticesNameTheRow) {
    EXPECT_EQ(GetGTIViewRowCount(), 2u);
    // Reads the 32-byte name field at offset 34, where SetUp wrote it.
    EXPECT_EQ(FindGTIViewRow(4).Text(34, 32), "South Gate");
    EXPECT_FALSE(FindGTIViewRow(5));
    ASSERT_TRUE(Take(29, 240, U16(4)));
    ASSERT_TRUE(Take(29, 241, U16(3)));
    ASSERT_TRUE(Take(29, 241, U16(4)));
    // The low byte of 0x103 is 3, the code of "North Gate". Cutting the value to a byte would name
    // that row, so the full u16 has to be checked.
    ASSERT_TRUE(Take(29, 240, U16(0x103)));
    ASSERT_TRUE(Take(29, 240, U16(9)));
    // 240 names any row; 241 only rows of kinds 1 and 2; a code past a byte or without a
    // row names none.
    EXPECT_EQ(m_kPosts.m_kTexts, (std::vector<std::string>{"View South Gate", "Kind one North Gate", "Kind two South Gate"}));
}

} // namespace
