// The guild window's member commands follow the own grade: the entries a row offers, for
// every grade, on the own row and another member's, and what a chosen entry starts or
// refuses.

#include "windows/guild/GuildMemberMenu.h"

#include "data/AccountCharData.h"
#include "windows/guild/GuildRequestTasks.h"
#include "tests/windows/guild/GuildTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Commands = std::vector<std::int32_t>;
namespace M = GuildMemberMenu;

class GuildMemberMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_kOldName = AccountCharData::Instance().GetCharName();
        AccountCharData::Instance().SetCharName("Me");
        m_pkGuild = GuildTask::New();
        ASSERT_TRUE(GuildTaskTree::Take(4, 18, GuildDataMessage(77, "Lions")));
        TickTasks(0.0f);
    }
    void TearDown() override { AccountCharData::Instance().SetCharName(m_kOldName); }
    // The member list with the own record at the grade.
    void OwnGrade(std::uint8_t grade) {
        ASSERT_TRUE(GuildTaskTree::Take(29, 27, MemberPage(0, {{"Me", grade}, {"Talker", 3}})));
    }

    GuildTaskTree m_kTree;
    GuildTask* m_pkGuild = nullptr;
    std::string m_kOldName;
};

TEST_F(GuildMemberMenuTest, EntriesFollowTheOwnGrade) {
    const struct {
        std::uint8_t m_ucGrade;
        Commands m_kOther;
        Commands m_kOwn;
    } kCases[] = {
        {0, {M::kGrade0, M::kGrade1, M::kGrade3, M::kGrade4, M::kGrade6, M::kReleaseAcademyMaster, M::kRemove, M::kWhisper},
         {M::kReleaseAcademyMaster}},
        {1, {M::kRemove, M::kWhisper}, {}},
        {2, {M::kWhisper}, {}},
        {3, {M::kWhisper}, {}},
        {4, {M::kWhisper}, {}},
        {6, {M::kWhisper}, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(int{c.m_ucGrade});
        OwnGrade(c.m_ucGrade);
        EXPECT_EQ(M::Commands(*m_pkGuild, false, false), c.m_kOther);
        EXPECT_EQ(M::Commands(*m_pkGuild, true, false), c.m_kOwn);
    }
    // The academy master may hand over the academy whatever the guild grade.
    OwnGrade(2);
    EXPECT_EQ(M::Commands(*m_pkGuild, false, true), (Commands{M::kAppointAcademyMaster, M::kWhisper}));
}

TEST_F(GuildMemberMenuTest, EntriesOutsideAGuildOfferOnlyTheWhisper) {
    ASSERT_TRUE(GuildTaskTree::Take(29, 48, {}));
    EXPECT_EQ(M::Commands(*m_pkGuild, false, false), (Commands{M::kWhisper}));
    EXPECT_EQ(M::Commands(*m_pkGuild, true, false), Commands{});
}

TEST_F(GuildMemberMenuTest, AChosenEntryStartsItsTaskOrIsRefused) {
    OwnGrade(0);
    const struct {
        std::int32_t m_iCommand;
        bool m_bAcademyMaster;
        std::uint8_t m_ucMemberGrade;
        const char* m_pcStarted;
        std::uint32_t m_uiRefusal;
    } kCases[] = {
        {M::kGrade0, false, 3, "grade", 0},
        {M::kGrade6, false, 3, "grade", 0},
        {M::kRemove, false, 3, "remove", 0},
        {M::kAppointAcademyMaster, true, 3, "appoint", 0},
        {M::kAppointAcademyMaster, true, 4, "", 0xBD4E5E5C},
        {M::kAppointAcademyMaster, false, 3, "", 0x66B58AC6},
        {M::kReleaseAcademyMaster, false, 3, "release", 0},
        {M::kWhisper, false, 3, "", 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.m_iCommand);
        const M::Choice choice =
            M::Choose(c.m_iCommand, *m_pkGuild, c.m_bAcademyMaster, "Talker", c.m_ucMemberGrade, 25, "Me");
        EXPECT_EQ(choice.m_kStarted, c.m_pcStarted);
        EXPECT_EQ(choice.m_uiRefusalText, c.m_uiRefusal);
    }
    // The grade entry hands the name and the grade; the level only for the hand-over.
    M::Choose(M::kGrade6, *m_pkGuild, false, "Walker", 3, 25, "Me");
    EXPECT_EQ(GuildMemberGradeSetupTask::FindInstance()->GetName(), "Walker");
    EXPECT_EQ(GuildMemberGradeSetupTask::FindInstance()->GetGrade(), 6);
    // A member who is not the master may not release the academy master.
    OwnGrade(1);
    EXPECT_EQ(M::Choose(M::kReleaseAcademyMaster, *m_pkGuild, false, "Me", 1, 25, "Me").m_uiRefusalText, 0x28233E34u);
}

} // namespace
