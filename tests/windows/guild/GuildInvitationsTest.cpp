// The guild member task's invitations and list: the guild and academy invitation boxes and
// the answers they send (byte for byte), the refusing option and a second invitation, the
// invitation outcomes, the member pages at the list's end, the own name leaving, and the
// master and online counts.

#include "windows/guild/GuildTask.h"

#include "app/OptionFiles.h"
#include "app/OptionRecords.h"
#include "tests/windows/guild/GuildNetTest.h"

namespace {

// The unmarked ids are rows of the first text table, the marked ones of the second. The fixture
// gives each a short text of its own, so the expected strings can be written out in the tests.
constexpr std::uint32_t kInvite = GuildMemberTask::kInviteText;
constexpr std::uint32_t kOwnLeft = 0x89E6C3E3;
constexpr std::uint32_t kOutcomeBox = 0x31824D8E;
constexpr std::uint32_t kOutcomeSystem = 0xB6D4B72D; // TextData2
constexpr std::uint32_t kAcademyJoinedFirst = 0xBDBBBE16;
constexpr std::uint32_t kAcademyJoinedSecond = 0x55F0B0D4; // TextData2

class GuildInvitationsTest : public GuildNetTest {
protected:
    std::vector<TextRowSpec> Texts1() const override {
        // The invitation text names the inviter first and the guild second, the reverse of their
        // order in the message.
        return {{kInvite, "%s invites you to %s"},
                {kOwnLeft, "You left %s"},
                {kOutcomeBox, "%s refused"},
                {kAcademyJoinedFirst, "%s joined"}};
    }
    std::vector<TextRowSpec> Texts2() const override {
        return {{kOutcomeSystem, "Invitation lapsed"}, {kAcademyJoinedSecond, "Academy joined"}};
    }
    void TearDown() override {
        // The option lives in the shared game options, so it is switched off here; left on, it
        // would make later tests decline their invitations without a box.
        SetRefuseOption(false);
        GuildNetTest::TearDown();
    }
    static void SetRefuseOption(bool on) {
        *GetGameOptions().FlagAt(GuildMemberTask::kRefuseInviteOptionByte) = on ? 1 : 0;
    }
    // A fixed-width body of 36 bytes, the guild's name in 16 and the inviter's in 20. The guild
    // and the academy invitation share this layout.
    static GuildBytes Invitation(const char* guild, const char* inviter) {
        return Join({Field(guild, 16), Field(inviter, 20)});
    }
    static GuildMemberTask* Members() { return GuildMemberTask::FindInstance(); }
};

TEST_F(GuildInvitationsTest, AGuildInvitationAsksAndSendsTheAnswer) {
    struct Case {
        std::int32_t m_iAnswer;
        std::vector<GameTestBytes> m_kSent;
    };
    // The box's answer and the byte sent are opposite: answer 0 accepts and sends 1, answer 1
    // refuses and sends 0. The guild's name is echoed in front of it.
    const Case kCases[] = {
        {0, {GameTestMessage(29, 12, Join({Field("Lions", 16), {1}}))}},
        {1, {GameTestMessage(29, 12, Join({Field("Lions", 16), {0}}))}},
        // A closing of another kind sends nothing but still forgets the box.
        {2, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_iAnswer);
        ASSERT_TRUE(Take(29, 11, Invitation("Lions", "Talker")));
        RkWin* box = Members()->GetGuildInviteBox();
        EXPECT_EQ(BoxText(box), "Talker invites you to Lions");
        EXPECT_TRUE(World().empty());
        Answer(box, c.m_iAnswer);
        EXPECT_EQ(World(), c.m_kSent);
        EXPECT_EQ(Members()->GetGuildInviteBox(), nullptr);
    }
}

TEST_F(GuildInvitationsTest, ASecondInvitationReplacesTheBoxAndTheFirstAnswerIsIgnored) {
    ASSERT_TRUE(Take(29, 11, Invitation("Lions", "Talker")));
    RkWin* first = Members()->GetGuildInviteBox();
    ASSERT_TRUE(Take(29, 11, Invitation("Bears", "Walker")));
    RkWin* second = Members()->GetGuildInviteBox();
    ASSERT_NE(second, first);
    // The first box can still be answered after it has been replaced, but the task listens to the
    // newer one alone. An answer sent here would have gone out for the wrong invitation.
    Answer(first, 0);
    EXPECT_TRUE(World().empty()) << "the first box is no longer heard";
    Answer(second, 0);
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(29, 12, Join({Field("Bears", 16), {1}}))}));
}

TEST_F(GuildInvitationsTest, TheRefusingOptionDeclinesAtOnceWithoutABox) {
    SetRefuseOption(true);
    // Compared after both invitations, so a box opened by either the guild or the academy one
    // would show up.
    const std::uint32_t boxes = m_kMgr.GetRegisteredCount();
    ASSERT_TRUE(Take(29, 11, Invitation("Lions", "Talker")));
    ASSERT_TRUE(Take(38, 43, Invitation("Lions", "Talker")));
    EXPECT_EQ(m_kMgr.GetRegisteredCount(), boxes);
    EXPECT_EQ(Members()->GetGuildInviteBox(), nullptr);
    // The academy refusal carries 20 zero bytes where an answer given through the box carries the
    // inviter's name.
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(29, 12, Join({Field("Lions", 16), {0}})),
                                                   GameTestMessage(38, 44, Join({Field("Lions", 16), GuildBytes(20, 0), {0}}))}));
}

TEST_F(GuildInvitationsTest, AnAcademyInvitationAnswersWithTheInviter) {
    ASSERT_TRUE(Take(38, 43, Invitation("Lions", "Talker")));
    RkWin* box = Members()->GetAcademyInviteBox();
    EXPECT_EQ(BoxText(box), "Talker invites you to Lions");
    Answer(box, 0);
    const std::vector<GameTestBytes> sent = World();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], GameTestMessage(38, 44, Join({Field("Lions", 16), Field("Talker", 20), {1}})));
    // The body is 16 + 20 + 1 = 37 bytes; the two left out of the count come on top of it.
    EXPECT_EQ(sent[0].size() - 2, 37u);
}

TEST_F(GuildInvitationsTest, OutcomesShowTheirTexts) {
    // 3288: a box with the name; 3294: a system text; an unknown code: nothing.
    const std::uint32_t windows = m_kMgr.GetRegisteredCount();
    // Guild outcomes carry the name in 16 bytes, academy outcomes in 20, each followed by a 16-bit
    // code. A wrong width would read the code from the wrong place.
    ASSERT_TRUE(Take(29, 13, Join({Field("Talker", 16), U16(3288)})));
    EXPECT_GT(m_kMgr.GetRegisteredCount(), windows) << "the outcome's box";
    ASSERT_TRUE(Take(29, 13, Join({Field("Talker", 16), U16(3294)})));
    ASSERT_TRUE(Take(29, 13, Join({Field("Talker", 16), U16(1)})));
    ASSERT_TRUE(Take(38, 42, Join({Field("Talker", 20), U16(6089)})));
    ASSERT_TRUE(Take(38, 42, Join({Field("Talker", 20), U16(6093)})));
    // Five outcomes leave three texts: 3288 went to a box and the unknown code 1 was dropped.
    // 3294, 6089 and 6093 follow in the order they arrived.
    EXPECT_EQ(m_kPosts.m_kTexts, (std::vector<std::string>{"Invitation lapsed", "Talker joined", "Academy joined"}));
    // A short outcome is taken and read no further.
    EXPECT_TRUE(Take(29, 13, Field("Talker", 10)));
}

TEST_F(GuildInvitationsTest, MemberPagesAtTheEndOfTheList) {
    std::vector<std::pair<const char*, std::uint8_t>> three = {{"A", 2}, {"B", 2}, {"C", 2}};
    // 398 + 3 passes the 400 records: the page is ignored whole.
    ASSERT_TRUE(Take(29, 27, MemberPage(398, three)));
    EXPECT_EQ(Members()->GetCount(), 0u);
    three.pop_back();
    // 398 + 2 is exactly 400 and fits. The count becomes the end of the page, not the number of
    // records received, so two records make it 400.
    ASSERT_TRUE(Take(29, 27, MemberPage(398, three)));
    EXPECT_EQ(Members()->GetCount(), 400u);
    // A lower page never shrinks the count.
    ASSERT_TRUE(Take(29, 27, MemberPage(0, {{"Me", 0}, {"Talker", 2}})));
    EXPECT_EQ(Members()->GetCount(), 400u);
    EXPECT_TRUE(m_kPosts.Heard(GuildTask::kPostGuildChanged));
}

TEST_F(GuildInvitationsTest, MasterAndOnlineCounts) {
    EXPECT_EQ(Members()->FindMaster(), nullptr);
    // Grade 0 marks a master, and two members have it. The search goes in list order, so Me at
    // index 1 wins over Walker at index 2.
    ASSERT_TRUE(Take(29, 27, MemberPage(0, {{"Talker", 2}, {"Me", 0}, {"Walker", 0}})));
    ASSERT_NE(Members()->FindMaster(), nullptr);
    // The cast works because a member record begins with its name.
    EXPECT_STREQ(reinterpret_cast<const char*>(Members()->FindMaster()), "Me") << "the first master";
    EXPECT_EQ(Members()->CountOnline(), 0u);
    // Members from this page count as offline until message 61 names them, so two such messages
    // raise the count from 0 to 2.
    ASSERT_TRUE(Take(29, 61, MemberMessage("Walker")));
    ASSERT_TRUE(Take(29, 61, MemberMessage("Talker")));
    EXPECT_EQ(Members()->CountOnline(), 2u);
}

TEST_F(GuildInvitationsTest, TheOwnNameLeavingEndsTheMembership) {
    // The guild data comes first because the leaving text needs the guild's name.
    ASSERT_TRUE(Take(4, 18, GuildDataMessage(77, "Lions")));
    ASSERT_TRUE(Take(29, 27, MemberPage(0, {{"Me", 0}, {"Talker", 2}})));
    // Drops the posts caused by the two messages above, so the checks below see those of the
    // leaving alone.
    m_kPosts.Clear();
    // Someone who is not listed: nothing, not even the refresh.
    ASSERT_TRUE(Take(29, 55, MemberMessage("Nobody")));
    EXPECT_TRUE(m_kPosts.m_kIds.empty());
    // Leaving under the own name empties the whole list, Talker included, and posts the change for
    // both the guild and the academy.
    ASSERT_TRUE(Take(29, 55, MemberMessage("Me")));
    EXPECT_FALSE(m_pkTask->IsGuildActive());
    EXPECT_EQ(Members()->GetCount(), 0u);
    EXPECT_EQ(m_kPosts.m_kTexts, (std::vector<std::string>{"You left Lions"}));
    EXPECT_TRUE(m_kPosts.Heard(GuildTask::kPostGuildChanged));
    EXPECT_TRUE(m_kPosts.Heard(GuildTask::kPostAcademyChanged));
}

TEST_F(GuildInvitationsTest, AnAcademyMemberJoinsTheGuildListOnlyInAGuild) {
    // The member record starts after 20 leading bytes, left at zero here. The same message is sent
    // twice, so that being in a guild is the sole difference between the two results.
    const GuildBytes joined = Join({GuildBytes(20, 0), MemberRecord("Pupil", 4)});
    ASSERT_TRUE(Take(38, 46, joined));
    EXPECT_EQ(Members()->GetCount(), 0u) << "outside a guild";
    ASSERT_TRUE(Take(4, 18, GuildDataMessage(77, "Lions")));
    m_kPosts.Clear();
    ASSERT_TRUE(Take(38, 46, joined));
    EXPECT_EQ(Members()->GetCount(), 1u);
    // Missing from the academy list (which the client does not keep): nothing is posted.
    EXPECT_FALSE(m_kPosts.Heard(GuildTask::kPostAcademyChanged));
}

} // namespace
