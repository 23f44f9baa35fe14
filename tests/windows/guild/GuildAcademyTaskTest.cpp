// The guild academy's tasks: the login message, the member list's chunks and changes,
// the war list, the storage notices, the replies' result texts, and the request tasks'
// bodies byte for byte (join, expel, leave, notice, the two master tasks).

#include "windows/guild/GuildAcademyTask.h"

#include "tests/windows/guild/GuildNetTest.h"
#include "actors/MainChar.h"
#include "game/GameFrameWork.h"
#include "ui/InputBox.h"
#include "app/RkFrameMgr.h"
#include "windows/guild/AcademyStorageModel.h"
#include "windows/guild/GuildAcademyRequestTasks.h"
#include "windows/guild/GuildRequestTasks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Every text the tests read shows its own id ("t" and eight hex digits), with "%s" or
// "%d" where the text takes arguments.
std::string Shown(std::uint32_t id, const char* args = "") {
    char text[16] = {};
    std::snprintf(text, sizeof(text), "t%08X", id);
    return std::string(text) + args;
}

const std::uint32_t kPlainTexts[] = {
    0x888A779F, 0xC3052536, 0x96E2E7DD, 0x1D2F7C72, 0x76816B99, 0xD4D93C40, 0xC34FF660, 0xCEF8D8D4,
    0x7DB6D5CB, 0x38664AF3, 0xCBFE0E1F, 0x33489E69, 0x0F0C3E24, 0x889B9BBA, 0x6BBB00C3, 0x8AE7DEB7,
    0x043C1E7A, 0x7574F8CB, 0x6E784590, 0x66B58AC6, 0x044A2A5E, 0x026A937C,
};
const std::uint32_t kNamedTexts[] = {
    0xAAED2111, 0xCCEDD5FF, 0x7498906D, 0xBC1932FF, 0x0323435F, 0xB8BEA83D, 0x5F4D8E83,
    0xC1E4B8E3, 0x86D6CFB9, 0x629B6588, 0x2F9B6F74, 0x66C0CFEF, 0xD20BC4ED,
};
const std::uint32_t kThirdTexts[] = {0xBFD3D95D, 0x5C5D43D2, 0xC2B79E50, 0x8FD08DE7, 0x539D9A66};

class GuildAcademyTaskTest : public GuildNetTest {
protected:
    std::vector<TextRowSpec> Texts1() const override {
        std::vector<TextRowSpec> rows;
        for (const std::uint32_t id : kPlainTexts) {
            rows.push_back({id, Shown(id)});
        }
        for (const std::uint32_t id : kNamedTexts) {
            rows.push_back({id, Shown(id, " %s")});
        }
        for (const std::uint32_t id : {0x090E835Fu, 0xF346442Bu, 0x599062A1u}) {
            rows.push_back({id, Shown(id, " %s %s")});
        }
        // The money units.
        rows.push_back({0x475F9699, "g"});
        rows.push_back({0x47A395A3, "o"});
        rows.push_back({0x98B595EF, "s"});
        rows.push_back({0x88AF99F5, "c"});
        return rows;
    }
    std::vector<TextRowSpec> Texts3() const override {
        std::vector<TextRowSpec> rows;
        for (const std::uint32_t id : kThirdTexts) {
            rows.push_back({id, Shown(id, id == 0x539D9A66 ? " %s" : "")});
        }
        return rows;
    }
    void SetUp() override {
        GuildNetTest::SetUp();
        m_pkAcademy = GuildAcademyTask::New(&m_kPosts);
        GuildAcademySelectTask::New(&m_kPosts);
        TickTasks(0.0f);
        ASSERT_NE(GuildAcademyMemberTask::GetInstance(), nullptr);
        World();
        m_kPosts.Clear();
    }
    void TearDown() override {
        GuildAcademyTask::Release();
        GuildAcademySelectTask::Release();
        RkFrameMgr::Instance().Shutdown();
        GuildNetTest::TearDown();
    }
    static void Tick() { TickTasks(0.0f); }
    static GuildBytes Result(std::uint16_t result, std::size_t at = 0) {
        GuildBytes body(at + 2, 0);
        PutU16(body.data() + at, result);
        return body;
    }
    // A 109-byte member record.
    static GuildBytes Member(const char* name) {
        GuildBytes record = Field(name, CGuildAcademyMember::kRecordSize);
        return record;
    }
    // 38/14: u16 (not read), first index, count, records.
    static GuildBytes MemberChunk(std::uint16_t first, std::uint16_t count, std::size_t records) {
        GuildBytes body = Join({U16(0), U16(first), U16(count)});
        for (std::size_t i = 0; i < records; ++i) {
            const GuildBytes record = Member(("M" + std::to_string(first + i)).c_str());
            body.insert(body.end(), record.begin(), record.end());
        }
        return body;
    }
    // 4/151: the academy's number, the member flag and the section with the master.
    static GuildBytes Login(std::uint32_t number, std::uint8_t member, const char* master) {
        return Join({U32(number), {member}, Field(master, CGuild::kAcademySectionSize)});
    }
    CGuildAcademyMember* Members() const { return GuildAcademyMemberTask::GetClientGuildAcademyMember(); }

    GuildAcademyTask* m_pkAcademy = nullptr;
};

TEST_F(GuildAcademyTaskTest, TheLoginMessageLoadsTheAcademyAndAsksForItsMembers) {
    EXPECT_TRUE(Take(4, 151, Login(300, 1, "Boss")));
    EXPECT_TRUE(m_pkAcademy->IsAcademyMember());
    EXPECT_EQ(m_pkAcademy->GetMasterName(), "Boss");
    EXPECT_TRUE(m_kPosts.Heard(71));
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(38, 13)}));

    // Guild number 0 only clears the member flag: the section stays, nothing is posted or
    // asked.
    m_kPosts.Clear();
    Take(4, 151, U32(0));
    EXPECT_FALSE(m_pkAcademy->IsAcademyMember());
    EXPECT_EQ(m_pkAcademy->GetMasterName(), "Boss");
    EXPECT_TRUE(m_kPosts.m_kIds.empty());
    EXPECT_TRUE(World().empty());

    // A number with the flag clear copies the section and leaves the flag as it was.
    m_pkAcademy->SetAcademyMember(true);
    Take(4, 151, Login(300, 0, "Other"));
    EXPECT_EQ(m_pkAcademy->GetMasterName(), "Other");
    EXPECT_TRUE(m_pkAcademy->IsAcademyMember());
    // A section cut short changes nothing.
    GuildBytes shortLogin = Login(300, 1, "Cut");
    shortLogin.resize(100);
    Take(4, 151, shortLogin);
    EXPECT_EQ(m_pkAcademy->GetMasterName(), "Other");
}

TEST_F(GuildAcademyTaskTest, MemberChunksStopAtFiftyAndAtTheirBody) {
    EXPECT_TRUE(Take(38, 14, MemberChunk(40, 10, 10)));
    EXPECT_EQ(Members()->GetCount(), 50);
    EXPECT_NE(Members()->FindMember(MakeCharName("M49")), nullptr);
    Members()->ClearCount();
    Take(38, 14, MemberChunk(45, 10, 10));
    EXPECT_EQ(Members()->GetCount(), 0) << "a chunk ending past record 50 is refused whole";
    Take(38, 14, MemberChunk(0, 5, 3));
    EXPECT_EQ(Members()->GetCount(), 0) << "a count beyond the body is refused";
    // A full list takes no 51st member and says nothing.
    Take(38, 14, MemberChunk(0, 50, 50));
    m_kPosts.Clear();
    Take(38, 19, Member("Late"));
    EXPECT_EQ(Members()->GetCount(), 50);
    EXPECT_TRUE(m_kPosts.m_kTexts.empty());
}

TEST_F(GuildAcademyTaskTest, AMemberLeavingAndTheOwnLeave) {
    Take(4, 18, GuildDataMessage(77, "Lions"));
    Take(38, 14, MemberChunk(0, 2, 2));
    Take(38, 19, Member("Me"));
    ASSERT_EQ(Members()->GetCount(), 3);
    m_pkAcademy->SetAcademyMember(true);
    GuildBytes history = Join({U16(12680), U16(0), U16(1), U16(0), GuildBytes(32, 0)});
    Take(38, 144, history);
    ASSERT_EQ(m_pkAcademy->GetHistory().size(), 1u);
    m_kPosts.Clear();

    Take(38, 24, Field("M0", 20));
    EXPECT_EQ(Members()->GetCount(), 2);
    EXPECT_EQ(m_kPosts.m_kTexts, (std::vector<std::string>{Shown(0xCCEDD5FF, " M0")}));
    EXPECT_TRUE(m_pkAcademy->IsAcademyMember());
    EXPECT_EQ(m_pkAcademy->GetHistory().size(), 1u);

    // The own leave names the own guild (the academy's own name is never sent), empties
    // the list and the history.
    m_kPosts.Clear();
    Take(38, 24, Field("Me", 20));
    EXPECT_EQ(m_kPosts.m_kTexts, (std::vector<std::string>{Shown(0x7498906D, " Lions")}));
    EXPECT_FALSE(m_pkAcademy->IsAcademyMember());
    EXPECT_EQ(Members()->GetCount(), 0);
    EXPECT_TRUE(m_pkAcademy->GetHistory().empty());
    EXPECT_TRUE(m_kPosts.Heard(71));

    // Someone not in the list: no text, the flag untouched.
    m_pkAcademy->SetAcademyMember(true);
    m_kPosts.Clear();
    Take(38, 24, Field("Nobody", 20));
    EXPECT_TRUE(m_kPosts.m_kTexts.empty());
    EXPECT_TRUE(m_pkAcademy->IsAcademyMember());
}

// The login's academy mark on the own name board goes with the membership, whichever way
// the character leaves: the leave reply, the member list's own leave, the academy closed.
TEST_F(GuildAcademyTaskTest, LeavingTakesTheAcademyMarkOffTheOwnNameBoard) {
    struct Case {
        const char* m_pcWay;
        std::function<void()> m_kLeave;
    };
    const Case kCases[] = {
        {"leave reply",
         [] {
             ISingletonTask<GuildAcademyLeaveTask>::GetInstance();
             Tick();
             Answer(GuildAcademyLeaveTask::FindInstance()->GetBox(), 0);
             Take(38, 28, Result(6016));
         }},
        {"own name leaves the list", [] { Take(38, 24, Field("Me", 20)); }},
        {"academy closed",
         [this] {
             m_pkAcademy->SetAcademyActive(true);
             Take(38, 95, {});
         }},
    };
    MainChar main;
    g_pkMainChar = &main;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_pcWay);
        Take(4, 151, Login(300, 1, "Boss"));
        Take(38, 14, MemberChunk(0, 1, 1));
        Take(38, 19, Member("Me"));
        ASSERT_TRUE(main.IsAcademyMember());
        c.m_kLeave();
        Tick();
        EXPECT_FALSE(m_pkAcademy->IsAcademyMember());
        EXPECT_FALSE(main.IsAcademyMember());
        World();
    }
    g_pkMainChar = nullptr;
}

TEST_F(GuildAcademyTaskTest, TheWarListFollowsItsThreeMessages) {
    // Two entries, one running; a count beyond the body stops at its end.
    Take(38, 124, Join({U16(5), U32(41), {2}, U32(42), {3}}));
    EXPECT_TRUE(m_pkAcademy->IsWarListActive());
    EXPECT_TRUE(m_pkAcademy->IsWarActiveWith(41));
    EXPECT_FALSE(m_pkAcademy->IsWarActiveWith(42));
    EXPECT_EQ(m_pkAcademy->GetWarGuildCount(), 2u);
    // A listed guild keeps its entry in a later list.
    Take(38, 124, Join({U16(1), U32(41), {3}}));
    EXPECT_TRUE(m_pkAcademy->IsWarActiveWith(41));
    // 38/126 clears the flag even while 41 still runs; 38/125 sets it again.
    Take(38, 126, Join({U32(42), {2}}));
    EXPECT_FALSE(m_pkAcademy->IsWarListActive());
    EXPECT_TRUE(m_pkAcademy->IsWarActiveWith(42));
    Take(38, 125, Join({U32(43), {2}}));
    EXPECT_TRUE(m_pkAcademy->IsWarListActive());
    EXPECT_TRUE(m_pkAcademy->IsWarActiveWith(43));
}

TEST_F(GuildAcademyTaskTest, StorageMoneyNoticesAndTheMoneyText) {
    EXPECT_EQ(GuildAcademyTask::MoneyText(123456789), "1g23o456s789c");
    EXPECT_EQ(GuildAcademyTask::MoneyText(5), "5c");
    Take(4, 18, GuildDataMessage(77, "Lions"));
    m_kPosts.Clear();
    // Kind 2 with an amount of 0 stores the academy's money and shows nothing.
    auto notice = [&](std::uint8_t audience, std::uint32_t amount, std::uint32_t money) {
        return Join({{audience, 2}, Field("Talker", 20), U16(0xFFFF), {0}, U32(amount), U32(0), U32(money), U32(0)});
    };
    // The academy storage is the game framework's.
    RkFrameMgr::Instance().Register(new GameFrameWork);
    Take(38, 115, notice(3, 0, 5000));
    EXPECT_EQ(GetAcademyStorageMoney(), 5000u);
    EXPECT_TRUE(m_kPosts.m_kTexts.empty());
    Take(38, 115, notice(3, 1000005, 6000));
    Take(38, 115, notice(1, 7, 6000));
    EXPECT_EQ(m_kPosts.m_kTexts, (std::vector<std::string>{Shown(0xF346442B, " Talker 1o5c"), Shown(0x599062A1, " Talker 7c")}));
    // A short notice is ignored.
    Take(38, 115, GuildBytes(20, 0));
    EXPECT_EQ(m_kPosts.m_kTexts.size(), 2u);
}

TEST_F(GuildAcademyTaskTest, RepliesShowTheirResultTexts) {
    struct Case {
        std::int32_t department;
        std::int32_t command;
        GuildBytes body;
        std::string text;
    };
    const Case cases[] = {
        {12, 48, Result(6113, 8), Shown(0x888A779F)},
        {12, 50, Result(6562, 8), Shown(0xC3052536)},
        {38, 32, Result(6061), Shown(0x96E2E7DD)},
        {38, 34, Result(6070), Shown(0x38664AF3)},
        {38, 50, Result(6274), Shown(0x1D2F7C72)},
        {38, 54, Result(6284), Shown(0x76816B99)},
        {38, 66, Result(6485), Shown(0xD4D93C40)},
        {38, 70, Result(6556), Shown(0x76816B99)},
        {38, 74, Result(6570), Shown(0xC34FF660)},
        {38, 78, Result(6577), Shown(0xCEF8D8D4)},
        {38, 139, Result(12720), Shown(0x5C5D43D2)},
        {38, 144, Result(12683), Shown(0xBFD3D95D)},
        {38, 12, Result(6313), Shown(0xCEF8D8D4)},
        {38, 35, Join({Field("Talker", 20), Field("Me", 20)}), Shown(0xB8BEA83D, " Talker")},
        {38, 35, Join({Field("Talker", 20), Field("Walker", 20)}), Shown(0x090E835F, " Talker Walker")},
        {38, 140, Join({Field("Talker", 20), Field("Me", 20)}), Shown(0x539D9A66, " Talker")},
        {38, 91, Field("Boss", 20), Shown(0x0323435F, " Boss")},
        {38, 129, Join({Field("Old", 20), Field("New", 20)}), Shown(0x0323435F, " New")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.department) + "/" + std::to_string(c.command));
        m_kPosts.Clear();
        EXPECT_TRUE(Take(c.department, c.command, c.body));
        EXPECT_EQ(m_kPosts.m_kTexts, (std::vector<std::string>{c.text}));
    }
    EXPECT_EQ(m_pkAcademy->GetMasterName(), "New");
    // A refused registration asks for the list again before its text.
    World();
    m_kPosts.Clear();
    Take(38, 58, Result(6275));
    Take(38, 62, Result(6413));
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(38, 49), GameTestMessage(38, 53)}));
    EXPECT_EQ(m_kPosts.m_kTexts, (std::vector<std::string>{Shown(0xC34FF660), Shown(0x1D2F7C72)}));
    // Codes without a text, and bodies too short for their code, show nothing.
    m_kPosts.Clear();
    Take(38, 32, Result(6060));
    Take(38, 50, GuildBytes(1, 0));
    Take(12, 48, Result(6113, 6));
    EXPECT_TRUE(m_kPosts.m_kTexts.empty());
}

TEST_F(GuildAcademyTaskTest, TheHistoryTakesTheRecordsItsBodyHolds) {
    GuildBytes body = Join({U16(12680), U16(0), U16(3), U16(0), GuildBytes(64, 7)});
    Take(38, 144, body);
    EXPECT_EQ(m_pkAcademy->GetHistory().size(), 2u) << "the count says 3, the body holds 2";
    // The request goes out for a member only.
    m_pkAcademy->RequestHistory();
    EXPECT_TRUE(World().empty());
    m_pkAcademy->SetAcademyMember(true);
    m_pkAcademy->RequestHistory();
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(38, 143)}));
}

// ---- request tasks ---------------------------------------------------------------------------

TEST_F(GuildAcademyTaskTest, RequestTasksSendTheirBodiesAndEndWithTheirReply) {
    // Expel: the question names the member, the request and the reply's text.
    ISingletonTask<GuildAcademyMemberVanishTask>::GetInstance()->SetTarget("Talker");
    Tick();
    RkWin* box = GuildAcademyMemberVanishTask::FindInstance()->GetBox();
    EXPECT_EQ(BoxText(box), Shown(0xC1E4B8E3, " Talker"));
    Answer(box, 0);
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(38, 22, Field("Talker", 20))}));
    m_kPosts.Clear();
    ITask::GetRootTask()->SetParentTarget(&m_kPosts);
    Take(38, 23, Join({Field("Talker", 20), U16(6016)}));
    Tick();
    EXPECT_EQ(GuildAcademyMemberVanishTask::FindInstance(), nullptr);
    EXPECT_FALSE(m_kPosts.m_kTexts.empty());
    EXPECT_EQ(m_kPosts.m_kTexts.front(), Shown(0xCCEDD5FF, " Talker"));

    // The notice: 400 characters go out as length 401 and 403 bytes.
    const std::string notice(400, 'n');
    ISingletonTask<GuildAcademyNotifyTask>::GetInstance()->SetText(notice);
    // A second notice before the task started only replaces the text.
    ISingletonTask<GuildAcademyNotifyTask>::GetInstance()->SetText(notice);
    Tick();
    GuildBytes body = Join({U16(401), GuildBytes(notice.begin(), notice.end()), {0}});
    ASSERT_EQ(body.size(), 403u);
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(38, 36, body)}));
    m_kPosts.Clear();
    Take(38, 37, Result(6074));
    Tick();
    EXPECT_EQ(GuildAcademyNotifyTask::FindInstance(), nullptr);
    EXPECT_EQ(m_kPosts.m_kTexts.front(), Shown(0x043C1E7A));
}

TEST_F(GuildAcademyTaskTest, LeavingAsksNamesTheGuildAndACancelSendsNothing) {
    Take(4, 18, GuildDataMessage(77, "Lions"));
    m_pkAcademy->SetAcademyMember(true);
    Take(38, 14, MemberChunk(0, 2, 2));
    ISingletonTask<GuildAcademyLeaveTask>::GetInstance();
    Tick();
    Answer(GuildAcademyLeaveTask::FindInstance()->GetBox(), 1);
    Tick();
    EXPECT_TRUE(World().empty());
    EXPECT_EQ(GuildAcademyLeaveTask::FindInstance(), nullptr);

    ISingletonTask<GuildAcademyLeaveTask>::GetInstance();
    Tick();
    Answer(GuildAcademyLeaveTask::FindInstance()->GetBox(), 0);
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(38, 27)}));
    Take(38, 28, Result(6016));
    Tick();
    EXPECT_FALSE(m_pkAcademy->IsAcademyMember());
    EXPECT_EQ(Members()->GetCount(), 0);
    EXPECT_EQ(GuildAcademyLeaveTask::FindInstance(), nullptr);
}

TEST_F(GuildAcademyTaskTest, OneMasterReplyEndsBothMasterTasks) {
    ISingletonTask<GuildAcademyMasterAppointTask>::GetInstance()->SetTarget("Talker");
    ISingletonTask<GuildAcademyMasterInitializeTask>::GetInstance()->SetTarget("Me");
    Tick();
    EXPECT_EQ(BoxText(GuildAcademyMasterAppointTask::FindInstance()->GetBox()), Shown(0x5F4D8E83, " Talker"));
    EXPECT_EQ(BoxText(GuildAcademyMasterInitializeTask::FindInstance()->GetBox()), Shown(0x044A2A5E));
    Answer(GuildAcademyMasterAppointTask::FindInstance()->GetBox(), 0);
    Answer(GuildAcademyMasterInitializeTask::FindInstance()->GetBox(), 0);
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(38, 89, Field("Talker", 20)),
                                                   GameTestMessage(38, 89, Field("Me", 20))}));
    // Without the game framework, whose system messages show the results, the reply is
    // left alone and both keep waiting.
    Take(38, 90, Result(6134));
    Tick();
    EXPECT_NE(GuildAcademyMasterAppointTask::FindInstance(), nullptr);
    EXPECT_NE(GuildAcademyMasterInitializeTask::FindInstance(), nullptr);

    auto* game = new GameFrameWork;
    RkFrameMgr::Instance().Register(game);
    Take(38, 90, Result(6134));
    Tick();
    EXPECT_EQ(GuildAcademyMasterAppointTask::FindInstance(), nullptr);
    EXPECT_EQ(GuildAcademyMasterInitializeTask::FindInstance(), nullptr);
    EXPECT_EQ(game->GetLastSystemMessage(), Shown(0x8FD08DE7));
}

TEST_F(GuildAcademyTaskTest, TheJoinInputSendsTheNameAndTheReplyAsksForTheSummary) {
    ISingletonTask<GuildAcademyJoinReqTask>::GetInstance();
    Tick();
    RkWin* box = GuildAcademyJoinReqTask::FindInstance()->GetInputBox();
    ASSERT_NE(box, nullptr);
    InputBoxAnswer answer;
    answer.m_iResult = 0;
    answer.m_pcText = "Owls of the long night";
    GuildAcademyJoinReqTask::FindInstance()->OnMessage(InputBox::MSG_INPUT_ANSWER, &answer, box);
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(38, 17, Field("Owls of the long", 16))}));
    Take(38, 18, Join({Field("Owls", 16), U16(6024)}));
    Tick();
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(38, 7)}));
    EXPECT_EQ(GuildAcademyJoinReqTask::FindInstance(), nullptr);
}

} // namespace
