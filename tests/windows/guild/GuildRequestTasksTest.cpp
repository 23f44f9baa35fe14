// The guild request tasks: what each sends once the player confirms (byte for byte), that
// a cancelled question sends nothing, that a live task of a kind is reused and asks only
// once, the master hand-over's level check, the dismiss password field and its retries,
// and what a successful leave forgets.

#include "windows/guild/GuildRequestTasks.h"

#include "app/NetMgr.h"
#include "app/RkFrameMgr.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "tests/data/TextTableFiles.h"
#include "tests/game/GameTestSockets.h"
#include "tests/ui/DialogTestSupport.h"
#include "tests/windows/guild/GuildTestSupport.h"
#include "ui/EditWin.h"
#include "ui/InputBox.h"
#include "ui/MsgBox.h"
#include "ui/RkWinText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Keys of the text rows that SetUp writes into its own tables, so the tests can compare a whole
// box text. All but the last go into TextData, and a row that a test needs has to be added there
// too.
constexpr std::uint32_t kGradeAsk = 0x84F1C5F1;
constexpr std::uint32_t kGradeOne = 0x6368886B;
constexpr std::uint32_t kVanishAsk = 0x103CFDA7;
constexpr std::uint32_t kVanishDone = 0xC4D5ADF3;
constexpr std::uint32_t kLeaveDone = 0x5ED0E9E9;
constexpr std::uint32_t kLevelText = 0x407D757A; // TextData2

// A 20-byte name field followed by more bytes.
GameTestBytes NameField(const char* name, std::size_t size, GameTestBytes rest = {}) {
    // The field starts as zeros and the name is copied without its terminator, so a shorter name
    // is padded. A name longer than size would write past the vector. NameField("Talker", 20, {3})
    // gives 21 bytes with the 3 at index 20.
    GameTestBytes field(size, 0);
    std::memcpy(field.data(), name, std::strlen(name));
    field.insert(field.end(), rest.begin(), rest.end());
    return field;
}

// Builds a reply body that is zero except for the result at offset at: Result(3137, 21) is 23
// bytes long with the number in the last two.
GameTestBytes Result(std::uint16_t result, std::size_t at = 0) {
    GameTestBytes body(at + 2, 0);
    PutU16(body.data() + at, result);
    return body;
}

// Records the system texts the tasks post.
class TextTarget : public IDirectMessenger {
public:
    // Keeps only message 25 with a text attached, and copies the text at once, so the record does
    // not depend on how long the sender's buffer lives.
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger*) override {
        if (uiId == 25 && pvData) {
            m_kTexts.emplace_back(static_cast<const char*>(pvData));
        }
    }
    std::vector<std::string> m_kTexts;
};

class GuildRequestTasksTest : public DialogTest {
protected:
    // The table files must be written before they are loaded, and the nets are connected before
    // the task tree exists. ASSERT_NO_FATAL_FAILURE ends the set-up here if the connection helper
    // fails, since a plain call would carry on.
    void SetUp() override {
        DialogTest::SetUp();
        m_kData.WriteBytes("ResSystem/TextData.zrn",
                           MakeTextTable({{kGradeAsk, "%s becomes %s"},
                                          {kGradeOne, "Officer"},
                                          {kVanishAsk, "Remove %s?"},
                                          {kVanishDone, "%s removed"},
                                          {kLeaveDone, "Left %s"}})
                               .Build());
        m_kData.WriteBytes("ResSystem/TextData2.zrn", MakeTextTable({{kLevelText, "Level %d needed"}}).Build());
        ASSERT_TRUE(TextData::Load("ResSystem\\TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem\\TextData2.zrn"));
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        m_spTree = std::make_unique<GuildTaskTree>();
        // Texts that tasks pass up to the root end in the recorder.
        ITask::GetRootTask()->SetParentTarget(&m_kTexts);
    }
    // The task tree goes while the dialog manager, the nets and the text tables still exist, since
    // ending tasks may own boxes. The base class is torn down last because m_kMgr is used until
    // then.
    void TearDown() override {
        RkFrameMgr::Instance().Shutdown();
        m_spTree.reset();
        m_kMgr.DestroyAll();
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        DialogTest::TearDown();
    }
    // Returns the world messages sent since the previous call and moves m_uiWorldTaken on, so
    // calling it also discards what was there.
    std::vector<GameTestBytes> World() { return GameTestNewMessages(m_kWorldSent, m_uiWorldTaken); }
    // Runs the tasks once with no time passing. The tests need one tick for a new task to put its
    // question, and one more for a finished task to disappear.
    static void Tick() { TickTasks(0.0f); }
    static void UseGameFrameWork() {
        // More than one case of the same test asks for the frame work, so it is registered only
        // when none is found. TearDown's Shutdown ends it.
        if (!GameFrameWork::Find()) {
            RkFrameMgr::Instance().Register(new GameFrameWork);
        }
    }
    // The answer of a question box, as its buttons give it (0 confirms, 1 cancels).
    static void Answer(RkWin* box, std::int32_t answer) {
        // A failed ASSERT leaves only this helper; the calling test goes on after it.
        ASSERT_NE(box, nullptr);
        // The answer travels as a pointer to this function's parameter, so it is valid only until
        // Send returns.
        box->Send(27, &answer, IDirectMessenger::ROUTE_UP);
    }
    static std::string BoxText(RkWin* box) {
        // The cast is unchecked: the box handed in must be a MsgBox. A null box, or one without a
        // first line, reads as an empty text.
        auto* msg = static_cast<MsgBox*>(box);
        return msg && msg->GetLine(0) ? msg->GetLine(0)->GetText() : "";
    }

    GameTestBytes m_kLoginSent, m_kWorldSent, m_kZoneSent;
    std::size_t m_uiWorldTaken = 0;
    TextTarget m_kTexts;
    std::unique_ptr<GuildTaskTree> m_spTree;
};

// Each case starts a task, compares the one message it sends, then feeds the reply that ends it.
// The cases share one task tree, so a task left over from one case would be reused by a later case
// of the same kind.
TEST_F(GuildRequestTasksTest, ConfirmedRequestsGoOutByteForByte) {
    struct Case {
        const char* m_pcKind;
        // Hands the data to the task and answers its question, when it asks one.
        std::function<void()> m_kStart;
        GameTestBytes m_kSent;
        // The reply that ends the task: department, command, body.
        std::int32_t m_iReplyDepartment;
        std::int32_t m_iReplyCommand;
        // The result sits behind whatever the reply repeats: at 21 after a 20-byte name and a
        // grade, at 20 after a name alone, at 0 when nothing precedes it.
        GameTestBytes m_kReply;
    };
    const Case kCases[] = {
        {"grade",
         [] {
             // The last argument is the level, and it counts only when the grade is 0: here grade
             // 3 goes out with level 0.
             ISingletonTask<GuildMemberGradeSetupTask>::GetInstance()->SetTarget("Talker", 3, 0);
             Tick();
             // FindInstance only looks the task up, whereas GetInstance would make a new one. The
             // box is there because of the tick before.
             Answer(GuildMemberGradeSetupTask::FindInstance()->GetBox(), 0);
         },
         GameTestMessage(29, 22, NameField("Talker", 20, {3})), 29, 23, Result(3137, 21)},
        {"master hand-over at level 20",
         [] {
             // Grade 0 hands the guild over, and 20 is the lowest level that passes; a later test
             // shows 19 refused.
             ISingletonTask<GuildMemberGradeSetupTask>::GetInstance()->SetTarget("Talker", 0, 20);
             Tick();
             Answer(GuildMemberGradeSetupTask::FindInstance()->GetBox(), 0);
         },
         GameTestMessage(29, 22, NameField("Talker", 20, {0})), 29, 23, Result(3137, 21)},
        {"removal",
         [] {
             ISingletonTask<GuildMemberVanishTask>::GetInstance()->SetTarget("Talker");
             Tick();
             Answer(GuildMemberVanishTask::FindInstance()->GetBox(), 0);
         },
         GameTestMessage(29, 14, NameField("Talker", 20)), 29, 15, Result(3321, 20)},
        {"academy master",
         [] {
             ISingletonTask<GuildAcademyMasterAppointTask>::GetInstance()->SetTarget("Talker");
             Tick();
             Answer(GuildAcademyMasterAppointTask::FindInstance()->GetBox(), 0);
             // The master's results are the game's system messages.
             UseGameFrameWork();
         },
         GameTestMessage(38, 89, NameField("Talker", 20)), 38, 90, Result(0)},
        {"academy master released",
         [] {
             // Releasing sends the same 38/89 message as appointing, told apart here only by the
             // name it carries.
             ISingletonTask<GuildAcademyMasterInitializeTask>::GetInstance()->SetTarget("Demo");
             Tick();
             Answer(GuildAcademyMasterInitializeTask::FindInstance()->GetBox(), 0);
             // The master's results are the game's system messages.
             UseGameFrameWork();
         },
         GameTestMessage(38, 89, NameField("Demo", 20)), 38, 90, Result(0)},
        {"leave", [] { ISingletonTask<GuildLeaveTask>::GetInstance(); Tick(); }, GameTestMessage(29, 28), 29, 29, Result(3302)},
        {"notice",
         [] {
             // A notice goes out without a question. Its body starts with the length, low byte
             // first, and counts the terminator: six characters and a zero make 7.
             ISingletonTask<GuildNotifyTask>::GetInstance()->SetText("Hi all");
             Tick();
         },
         GameTestMessage(29, 16, {7, 0, 'H', 'i', ' ', 'a', 'l', 'l', 0}), 29, 17, Result(3137)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_pcKind);
        // Drops anything sent earlier, so the next comparison sees this case's message alone.
        World();
        c.m_kStart();
        EXPECT_EQ(World(), (std::vector<GameTestBytes>{c.m_kSent}));
        // The task reacts to its reply but does not claim it, hence false: other tasks still get
        // to see the same message.
        EXPECT_FALSE(GuildTaskTree::Take(c.m_iReplyDepartment, c.m_iReplyCommand, c.m_kReply));
        Tick();
        EXPECT_TRUE(World().empty());
    }
    // The explicit element type turns the different task pointers into one common base pointer,
    // which a plain braced list could not deduce.
    for (ITask* task : std::initializer_list<ITask*>{
             GuildMemberGradeSetupTask::FindInstance(), GuildMemberVanishTask::FindInstance(),
             GuildAcademyMasterAppointTask::FindInstance(), GuildAcademyMasterInitializeTask::FindInstance(),
             GuildLeaveTask::FindInstance(), GuildNotifyTask::FindInstance()}) {
        EXPECT_EQ(task, nullptr) << "every reply ends its task";
    }
}

TEST_F(GuildRequestTasksTest, ACancelledQuestionSendsNothingAndTheNextAsksAgain) {
    ISingletonTask<GuildMemberVanishTask>::GetInstance()->SetTarget("Talker");
    Tick();
    RkWin* first = GuildMemberVanishTask::FindInstance()->GetBox();
    // The text is read before the answer, because the box may not outlive it.
    EXPECT_EQ(BoxText(first), "Remove Talker?");
    Answer(first, 1);
    Tick();
    EXPECT_TRUE(World().empty());
    EXPECT_EQ(GuildMemberVanishTask::FindInstance(), nullptr);

    // The cancelled task is gone, so this makes a new one, and its question must show the new name
    // and not the old.
    ISingletonTask<GuildMemberVanishTask>::GetInstance()->SetTarget("Walker");
    Tick();
    EXPECT_EQ(BoxText(GuildMemberVanishTask::FindInstance()->GetBox()), "Remove Walker?");
}

TEST_F(GuildRequestTasksTest, ALiveTaskIsReusedAndAsksOnce) {
    GuildMemberGradeSetupTask* task = ISingletonTask<GuildMemberGradeSetupTask>::GetInstance();
    // Grade 1 is the one grade with a row in the tables, which makes the question readable as
    // "Officer".
    task->SetTarget("Talker", 1, 0);
    Tick();
    RkWin* box = task->GetBox();
    EXPECT_EQ(BoxText(box), "Talker becomes Officer");
    // A second request before the first ended: the same task, no second question, and the
    // confirmation sends the latest data.
    EXPECT_EQ(ISingletonTask<GuildMemberGradeSetupTask>::GetInstance(), task);
    task->SetTarget("Walker", 4, 0);
    Tick();
    EXPECT_EQ(task->GetBox(), box);
    Answer(box, 0);
    // A single message proves that the first request was replaced and not queued: Talker with
    // grade 1 never goes out.
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(29, 22, NameField("Walker", 20, {4}))}));
    // The reply ends it, and is left for the member task to take.
    EXPECT_FALSE(GuildTaskTree::Take(29, 23, Result(3137, 21)));
    Tick();
    EXPECT_EQ(GuildMemberGradeSetupTask::FindInstance(), nullptr);
}

TEST_F(GuildRequestTasksTest, AMasterBelowLevelTwentyIsRefusedBeforeSending) {
    ISingletonTask<GuildMemberGradeSetupTask>::GetInstance()->SetTarget("Talker", 0, 19);
    Tick();
    // The count is taken with the question already open, so any growth comes from the confirmation
    // itself.
    const std::size_t before = m_kMgr.GetRegisteredCount();
    // The level is checked only after the player confirms. The question appears as usual, then the
    // refusal opens a box and ends the task with no reply needed.
    Answer(GuildMemberGradeSetupTask::FindInstance()->GetBox(), 0);
    EXPECT_TRUE(World().empty());
    EXPECT_GT(m_kMgr.GetRegisteredCount(), before) << "the level box";
    Tick();
    EXPECT_EQ(GuildMemberGradeSetupTask::FindInstance(), nullptr);
}

TEST_F(GuildRequestTasksTest, DismissKeepsItsBoxForWrongPasswordsAndSendsTheField) {
    GuildDismissTask* task = ISingletonTask<GuildDismissTask>::GetInstance();
    // The name is written out with its padding: 5 letters and 11 zeros fill the 16-byte field, so
    // reading the whole field stays inside the literal.
    task->SetGuildName(reinterpret_cast<const std::uint8_t*>("Lions\0\0\0\0\0\0\0\0\0\0\0"));
    Tick();
    InputBox* box = task->GetInputBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(m_kMgr.IsOpen(box));

    // Eleven characters do not fit the field: the box asks again and nothing goes out
    // (an empty field would be sent as the password otherwise).
    box->GetEdit()->SetText("elevenchars");
    // The password field takes 12 bytes on the wire, but the box accepts ten characters and
    // refuses eleven.
    box->Accept();
    EXPECT_TRUE(World().empty());
    EXPECT_TRUE(m_kMgr.IsOpen(box));
    Tick();
    EXPECT_NE(GuildDismissTask::FindInstance(), nullptr);

    struct Try {
        const char* m_pcPassword;
        std::uint16_t m_usReply;
        GameTestBytes m_kField;
        bool m_bStillWaiting;
    };
    // The order matters, because the tries run against one living task: only the last reply may
    // end it.
    const Try kTries[] = {
        // A wrong password twice: the same box asks again, and each try goes out.
        {"secret", GuildDismissTask::kWrongPassword, NameField("secret", 12), true},
        {"secret2", GuildDismissTask::kWrongPassword, NameField("secret2", 12), true},
        // An answer the task does not know leaves it waiting.
        {"tenchars10", 9999, NameField("tenchars10", 12), true},
        {"tenchars10", 3137, NameField("tenchars10", 12), false},
    };
    for (const Try& t : kTries) {
        SCOPED_TRACE(t.m_pcPassword);
        box->GetEdit()->SetText(t.m_pcPassword);
        box->Accept();
        // The body is the 16-byte guild name followed by the 12-byte password, 28 bytes in all. A
        // longer previous password must leave nothing behind in the padding.
        EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(29, 7, NameField("Lions", 16, t.m_kField))}));
        GuildTaskTree::Take(29, 8, Result(t.m_usReply));
        Tick();
        EXPECT_EQ(GuildDismissTask::FindInstance() != nullptr, t.m_bStillWaiting);
        if (t.m_bStillWaiting) {
            EXPECT_EQ(GuildDismissTask::FindInstance()->GetInputBox(), box) << "one box for every try";
        }
    }
    // The box goes with its task, so the pointer must not be used after this point.
    EXPECT_FALSE(m_kMgr.IsRegistered(box));
}

TEST_F(GuildRequestTasksTest, ASuccessfulLeaveForgetsTheGuild) {
    GuildTask::New(&m_kTexts);
    // The leave needs something to forget: this gives the guild its record, and the two messages
    // that follow fill the member list and the history.
    ASSERT_TRUE(GuildTaskTree::Take(4, 18, GuildDataMessage(77, "Lions")));
    Tick();
    GuildTaskTree::Take(29, 27, MemberPage(0, {{"Demo", 0}, {"Talker", 2}}));
    GameTestBytes history(8 + 32, 0);
    PutU16(history.data(), 12672);
    PutU16(history.data() + 4, 1);
    GuildTaskTree::Take(29, 254, history);
    // Without this check, an empty history at the end would prove nothing.
    ASSERT_EQ(GuildTask::GetInstance()->GetHistory().size(), 1u);

    ISingletonTask<GuildLeaveTask>::GetInstance();
    Tick();
    // Clears what the set-up posted, so the text found below can only come from the leave.
    m_kTexts.m_kTexts.clear();
    GuildTaskTree::Take(29, 29, Result(3137));
    EXPECT_FALSE(GuildTask::GetClientGuild()->IsGuildActive());
    EXPECT_EQ(GuildMemberTask::GetMemberList()->GetCount(), 0u);
    EXPECT_TRUE(GuildTask::GetInstance()->GetHistory().empty());
    // The text still names the guild although its record is already reset by now, so the name has
    // to be fetched before the reset.
    EXPECT_NE(std::find(m_kTexts.m_kTexts.begin(), m_kTexts.m_kTexts.end(), "Left Lions"), m_kTexts.m_kTexts.end());
    Tick();
    EXPECT_EQ(GuildLeaveTask::FindInstance(), nullptr);
}

TEST_F(GuildRequestTasksTest, GradeTextsNameEveryGradeAndDefaultTheRest) {
    // The name comes from the row in SetUp. Grades 5 and 7 return the word "default" and not a
    // null pointer, so callers can print the result directly.
    EXPECT_STREQ(GetGuildGradeText(1), "Officer");
    EXPECT_STREQ(GetGuildGradeText(5), "default");
    EXPECT_STREQ(GetGuildGradeText(7), "default");
}

} // namespace
