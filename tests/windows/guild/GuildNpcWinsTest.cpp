// The guild NPC's windows on the demo layouts: the select window hands over to the NPC
// menu, the NPC menu founds, dismisses, lists and asks for the academy storage on the
// player's terms and ends its NPC conversation once per close, the founding dialog checks
// the name and password before its 29-byte request, the guild menu offers what the
// player's grade allows, the master's menu opens the war window and nothing else.

#include "windows/guild/GuildFoundWin.h"
#include "windows/guild/GuildMenuWin.h"
#include "windows/guild/GuildNpcMenuWin.h"
#include "windows/guild/GuildSelectWin.h"

#include "app/NetMgr.h"
#include "app/ResourcePaths.h"
#include "data/AccountCharData.h"
#include "data/DataTableRegistry.h"
#include "data/TextData.h"
#include "game/GameServices.h"
#include "game/GameWindowSet.h"
#include "tests/data/DemoDataRoot.h"
#include "tests/game/GameTestSockets.h"
#include "engine/devices/InputKeyCode.h"
#include "tests/ui/DialogTestKeyboard.h"
#include "tests/windows/guild/GuildDemoWinTest.h"
#include "tests/windows/guild/GuildNetTest.h"
#include "tests/windows/guild/GuildTestSupport.h"
#include "ui/EditWin.h"
#include "ui/FontSlots.h"
#include "ui/InputBox.h"
#include "ui/MsgBox.h"
#include "game/GuildJoinReqTask.h"
#include "windows/guild/GuildRequestTasks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A zero-padded field of `size` bytes.
GuildBytes Padded(const char* text, std::size_t size) {
    GuildBytes field(size, 0);
    // Text longer than the field is cut, and text that fills it exactly leaves no ending zero.
    std::memcpy(field.data(), text, std::min(std::strlen(text), size));
    return field;
}

// The guild task's windows made as the client's window factory makes them.
RkWin* MakeGuildNpcTestWindow(const GameWinRequest& kRequest) {
    switch (kRequest.m_eClass) {
    case GameWinClass::GuildNpcMenuWin:
        return GuildNpcMenuWin::New(kRequest.m_pkOwner);
    case GameWinClass::GuildMenuWin:
        return GuildMenuWin::New(kRequest.m_pkOwner);
    case GameWinClass::GuildSelectWin:
        return GuildSelectWin::New(kRequest.m_pkOwner);
    default:
        // A null answer means that this fixture makes no such window.
        return nullptr;
    }
}

// Runs the guild task with its real windows on the demo layouts. Tests press buttons through
// OnCommand, feed server replies through Take and read the sent bytes back with World and Zone.
class GuildNpcWinsTest : public GuildDemoWinTest {
protected:
    void SetUp() override {
        GuildDemoWinTest::SetUp();
        m_kOldName = AccountCharData::Instance().GetCharName();
        AccountCharData::Instance().SetCharName("Me");
        // Set before the task is made and ticked, so that the task finds this factory when it asks
        // for its windows.
        GetGameServices().m_kMakeWindow = MakeGuildNpcTestWindow;
        m_pkTask = GuildTask::New(&m_kPosts);
        TickTasks(0.0f);
        m_pkMenu = m_pkTask->GetNpcMenuWin();
        m_pkSelect = m_pkTask->GetGuildSelectWin();
        m_pkGuildMenu = m_pkTask->GetGuildMenuWin();
        ASSERT_NE(m_pkMenu, nullptr);
        ASSERT_NE(m_pkSelect, nullptr);
        ASSERT_NE(m_pkGuildMenu, nullptr);
        // The factory above has no case for these two windows; they come with their parent
        // windows.
        ASSERT_NE(m_pkMenu->GetFoundWin(), nullptr);
        ASSERT_NE(m_pkGuildMenu->GetMasterMenuWin(), nullptr);
    }
    void TearDown() override {
        m_kMgr.CloseAll();
        GetGameServices().m_kMakeWindow = nullptr;
        AccountCharData::Instance().SetCharName(m_kOldName);
        // The notice option is static and would otherwise carry over into the next test.
        GuildMenuWin::SetMemberNoticeOn(false);
        GuildDemoWinTest::TearDown();
    }
    // In the guild "Lions" as the master (grade 0) or a member of the grade.
    void Join(std::uint8_t ucGrade) {
        ASSERT_TRUE(GuildTaskTree::Take(4, 18, GuildDataMessage(77, "Lions")));
        // The own grade is taken from the record that bears the account's character name, so "Me"
        // must match the name set in SetUp.
        ASSERT_TRUE(GuildTaskTree::Take(29, 27, MemberPage(0, {{"Me", ucGrade}, {"Boss", 0}})));
    }
    // The text of the front-most open message box, or "" without one.
    std::string ShownBoxText() {
        std::string text;
        // The loop does not stop at the first box: with several open, the last one in the
        // manager's order gives the text.
        for (RkWin* win : m_kMgr.GetOpenWindows()) {
            if (auto* box = dynamic_cast<MsgBox*>(win); box && box->GetLine(0)) {
                text = box->GetLine(0)->GetText();
            }
        }
        return text;
    }
    static std::string Text1(std::uint32_t id) { return TextData::GetText(id); }

    std::string m_kOldName;
    GuildPostRecorder m_kPosts;
    GuildTask* m_pkTask = nullptr;
    GuildNpcMenuWin* m_pkMenu = nullptr;
    GuildSelectWin* m_pkSelect = nullptr;
    GuildMenuWin* m_pkGuildMenu = nullptr;
};

const GameTestBytes kNpcMenuClosed = {0x0B, 0x20}; // 8/11, empty

TEST_F(GuildNpcWinsTest, TheSelectWindowHandsOverToTheNpcMenuInItsPlace) {
    m_kMgr.Open(m_pkSelect);
    // Placed after opening, so that the position to hand over is known whatever opening does.
    m_pkSelect->SetPos(40, 50);
    m_pkSelect->OnCommand(GuildSelectWin::CMD_GUILD, 0);
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkSelect));
    ASSERT_TRUE(m_kMgr.IsOpen(m_pkMenu));
    EXPECT_EQ(m_pkMenu->GetX(), 40);
    EXPECT_EQ(m_pkMenu->GetY(), 50);

    // A menu already shown stays where it is.
    m_kMgr.Open(m_pkSelect);
    // A spot away from 40, 50, so that a menu moved by mistake would show.
    m_pkSelect->SetPos(200, 210);
    m_pkSelect->OnCommand(GuildSelectWin::CMD_GUILD, 0);
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkSelect));
    EXPECT_EQ(m_pkMenu->GetX(), 40);

    // The NPC menu's last button leads back: the menu closes (the conversation ends once)
    // and the select window opens where it stood.
    Zone();
    m_pkMenu->OnCommand(GuildNpcMenuWin::CMD_SELECT, 0);
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkMenu));
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkSelect));
    // 40 is where the menu stood, not the 200 at which the select window was last placed.
    EXPECT_EQ(m_pkSelect->GetX(), 40);
    EXPECT_EQ(Zone(), std::vector<GameTestBytes>{kNpcMenuClosed});
}

TEST_F(GuildNpcWinsTest, TheNpcFunctionEndsAShownMenusConversationOnce) {
    // With the menu closed the message must still go out; with it shown, closing the menu must not
    // add a second one.
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "menu shown" : "menu closed");
        if (shown) {
            m_kMgr.Open(m_pkMenu);
        }
        Zone();
        EXPECT_TRUE(GuildTaskTree::Take(15, 12, {}));
        EXPECT_EQ(Zone(), std::vector<GameTestBytes>{kNpcMenuClosed});
        EXPECT_FALSE(m_kMgr.IsOpen(m_pkMenu));
        EXPECT_TRUE(m_kMgr.IsOpen(m_pkSelect));
        // Closed again so that the next round proves the select window is opened anew.
        m_kMgr.Close(m_pkSelect);
    }
}

TEST_F(GuildNpcWinsTest, TheNpcMenuOffersItsFiveButtons) {
    m_kMgr.Open(m_pkMenu);
    // Every button shows with its caption; the guild list asks the world manager once
    // (the list task is not running here, so the button sends nothing).
    const std::vector<std::pair<std::int32_t, std::string>> expected = {
        {GuildNpcMenuWin::CMD_FOUND, Text1(0x8DD4E1DB)},
        {GuildNpcMenuWin::CMD_GUILD_LIST, Text1(0x898688E7)},
        {GuildNpcMenuWin::CMD_DISMISS, Text1(0xE2E3D820)},
        {GuildNpcMenuWin::CMD_ACADEMY_STORAGE, Text1(0x1F46265A)},
        {GuildNpcMenuWin::CMD_SELECT, TextData2::GetText(0x4D562842)},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m_pkMenu->GetButtonCommand(i), expected[i].first);
        // A null label must stop the test here, since the next line compares it as a string.
        ASSERT_NE(m_pkMenu->GetButtonLabel(i), nullptr);
        EXPECT_EQ(m_pkMenu->GetButtonLabel(i), expected[i].second);
        // Two empty strings would pass the comparison above, so the expected text itself must hold
        // something.
        EXPECT_FALSE(expected[i].second.empty()) << "captioned";
    }
}

// Each case starts outside a guild, joins if it has a grade, presses one button and then checks
// the box, the founding dialog and the pending question together.
TEST_F(GuildNpcWinsTest, FoundingAndDismissingFollowTheGuildAndTheGrade) {
    struct Case {
        const char* m_pcName;
        int m_iGrade; // -1: in no guild
        std::int32_t m_iCommand;
        std::string m_kBox; // the text shown
        bool m_bFoundOpen;
        bool m_bDismissAsked;
    };
    const Case cases[] = {
        {"found, no guild", -1, GuildNpcMenuWin::CMD_FOUND, "", true, false},
        {"dismiss, no guild", -1, GuildNpcMenuWin::CMD_DISMISS, Text1(0x76816B99), false, false},
        {"found, in a guild", 2, GuildNpcMenuWin::CMD_FOUND, Text1(0x6E784590), false, false},
        {"dismiss, a member", 2, GuildNpcMenuWin::CMD_DISMISS, Text1(0xDFE80C1E), false, false},
        {"dismiss, the master", 0, GuildNpcMenuWin::CMD_DISMISS, TextData2::GetText(0x328E9279), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        // The cases without a guild skip this and rely on the LeaveGuild that ends each round.
        if (c.m_iGrade >= 0) {
            Join(static_cast<std::uint8_t>(c.m_iGrade));
        }
        m_kMgr.Open(m_pkMenu);
        m_pkMenu->OnCommand(c.m_iCommand, 0);
        EXPECT_EQ(ShownBoxText(), c.m_kBox);
        EXPECT_EQ(m_kMgr.IsOpen(m_pkMenu->GetFoundWin()), c.m_bFoundOpen);
        // Only the master's dismissal leaves a question waiting; the refusals show a box that
        // expects no answer.
        EXPECT_EQ(m_pkMenu->IsDismissAsked(), c.m_bDismissAsked);
        m_kMgr.CloseAll();
        // Takes back a question left unanswered, so that it cannot reach into the next case.
        m_pkMenu->Reset();
        m_pkTask->LeaveGuild();
    }
}

TEST_F(GuildNpcWinsTest, TheMastersYesStartsTheDismissTaskWithTheGuildsName) {
    Join(0);
    // 0 is the box's first button, yes, and 1 its second. The no comes first because the task
    // started by the yes is used after the loop.
    for (const std::int32_t answer : {1, 0}) {
        SCOPED_TRACE(answer);
        m_pkMenu->OnCommand(GuildNpcMenuWin::CMD_DISMISS, 0);
        ASSERT_TRUE(m_pkMenu->IsDismissAsked());
        // The box's answer arrives as message 27 with a pointer to the number. The parameter is
        // not const, hence the cast.
        m_pkMenu->OnMessage(27, const_cast<std::int32_t*>(&answer), nullptr);
        // Either answer uses up the question; only the yes starts a task.
        EXPECT_FALSE(m_pkMenu->IsDismissAsked());
        EXPECT_EQ(GuildDismissTask::FindInstance() != nullptr, answer == 0);
        m_kMgr.CloseAll();
    }
    // The task asks for the password and sends 29/7 {name 16, password 12}.
    TickTasks(0.0f);
    GuildDismissTask* task = GuildDismissTask::FindInstance();
    ASSERT_NE(task, nullptr);
    ASSERT_NE(task->GetInputBox(), nullptr);
    // Empties the record, so that the comparison at the end sees the request alone.
    World();
    InputBox* box = task->GetInputBox();
    box->GetEdit()->SetText("secret12");
    box->Accept();
    // 29 * 1024 + 7 is 0x7407, sent low byte first. With 16 bytes of name and 12 of password the
    // message is 30 bytes long; "secret12" leaves four zeros at its end.
    GameTestBytes expected = {0x07, 0x74};
    const GuildBytes name = Padded("Lions", 16);
    const GuildBytes password = Padded("secret12", 12);
    expected.insert(expected.end(), name.begin(), name.end());
    expected.insert(expected.end(), password.begin(), password.end());
    EXPECT_EQ(World(), std::vector<GameTestBytes>{expected});
}

TEST_F(GuildNpcWinsTest, TheAcademyStorageIsAskedForInAGuildOnly) {
    m_pkMenu->OnCommand(GuildNpcMenuWin::CMD_ACADEMY_STORAGE, 0);
    EXPECT_TRUE(Zone().empty());
    // Outside a guild the refusal is a system message posted to the framework, not a box, so it is
    // read from the recorder.
    EXPECT_EQ(m_kPosts.m_kTexts, std::vector<std::string>{Text1(0x7290F5A0)});
    Join(2);
    m_pkMenu->OnCommand(GuildNpcMenuWin::CMD_ACADEMY_STORAGE, 0);
    EXPECT_EQ(Zone(), (std::vector<GameTestBytes>{{0x6D, 0x98, 0x00}})); // 38/109 {0}
}

// Each case fills in the dialog and submits it once. A name that is empty or has a blank at either
// end is refused with a box; an empty password is refused without one.
TEST_F(GuildNpcWinsTest, TheFoundingDialogChecksBeforeItsRequest) {
    GuildFoundWin* found = m_pkMenu->GetFoundWin();
    struct Case {
        const char* m_pcName;
        const char* m_pcPassword;
        // The choice between the two options becomes the last byte of the request: 1 for the
        // first, 0 for the second.
        bool m_bSecondOption;
        bool m_bSent;
        bool m_bRefusedName; // the box shows
    };
    const Case cases[] = {
        {" Lions", "pass", false, false, true},
        {"Lions ", "pass", false, false, true},
        {"", "pass", false, false, true},
        {"Lions", "", false, false, false},
        {"Lions", "12345678", false, true, false},
        {"Tigers", "abc", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("[") + c.m_pcName + "] [" + c.m_pcPassword + "]");
        m_kMgr.Open(found);
        // The fields are filled after opening, because opening empties them.
        found->GetNameEdit()->SetText(c.m_pcName);
        found->GetPasswordEdit()->SetText(c.m_pcPassword);
        found->OnCommand(c.m_bSecondOption ? GuildFoundWin::CMD_SECOND_OPTION : GuildFoundWin::CMD_FIRST_OPTION, 0);
        // Drops earlier messages, so that what follows is the submit's own output.
        World();
        found->OnCommand(GuildFoundWin::CMD_SUBMIT, 0);
        const std::vector<GameTestBytes> sent = World();
        EXPECT_EQ(ShownBoxText(), c.m_bRefusedName ? Text1(GuildFoundWin::kBadNameText) : "");
        // This must stop the test on a mismatch, since sent[0] is read below.
        ASSERT_EQ(sent.size(), c.m_bSent ? 1u : 0u);
        if (c.m_bSent) {
            GameTestBytes expected = {0x05, 0x74};
            const GuildBytes name = Padded(c.m_pcName, 16);
            const GuildBytes password = Padded(c.m_pcPassword, 12);
            expected.insert(expected.end(), name.begin(), name.end());
            expected.insert(expected.end(), password.begin(), password.end());
            expected.push_back(c.m_bSecondOption ? 0 : 1);
            EXPECT_EQ(sent[0], expected);
            // Two bytes of id, then 16 of name, 12 of password and 1 for the option.
            EXPECT_EQ(sent[0].size(), 2u + 29u);
            // A second submit waits for the answer; the answer closes the dialog.
            found->OnCommand(GuildFoundWin::CMD_SUBMIT, 0);
            EXPECT_TRUE(World().empty());
            // The answer to the request, not the submit itself, closes the dialog.
            EXPECT_TRUE(GuildTaskTree::Take(29, 6, GuildBytes{0xC8, 0x0C}));
            EXPECT_FALSE(m_kMgr.IsOpen(found));
        }
        // A refused case leaves the dialog and perhaps its box open; the box would be taken for
        // the next case's.
        m_kMgr.CloseAll();
    }
}

// The first steps call the dialog's own handler; the last goes through the password field, so that
// the field's loss of focus is part of the check.
TEST_F(GuildNpcWinsTest, TheFoundingDialogsKeysMoveTheFocusAndSubmit) {
    GuildFoundWin* found = m_pkMenu->GetFoundWin();
    m_kMgr.Open(found);
    EXPECT_EQ(found->GetFocusField(), 0);
    EXPECT_TRUE(found->GetNameEdit()->HasFocus());
    found->OnEditNotify(1, 0); // Enter in the name field
    EXPECT_EQ(found->GetFocusField(), 1);
    EXPECT_TRUE(found->GetPasswordEdit()->HasFocus());
    found->OnEditNotify(2, 0); // Tab in the password field
    EXPECT_EQ(found->GetFocusField(), 0);
    found->OnEditNotify(2, 0); // Tab in the name field
    EXPECT_EQ(found->GetFocusField(), 1);
    found->GetNameEdit()->SetText("Lions");
    found->GetPasswordEdit()->SetText("pw");
    World();
    // Enter in the password field submits: the box tells the dialog and lets go of the
    // focus, and the dialog, still open, gives it back, so the game's Enter (which waits
    // while a box has the focus) does not open the chat line as well.
    found->GetPasswordEdit()->OnEditNotify(1, 0);
    EXPECT_EQ(EditWin::GetFocusedBox(), nullptr);
    // The focus comes back only when the manager works through its requests: it is nowhere before
    // this call and in the password field after it.
    m_kMgr.ProcessRequests();
    EXPECT_EQ(World().size(), 1u);
    EXPECT_EQ(EditWin::GetFocusedBox(), found->GetPasswordEdit());
    // Opening again empties both fields and focuses the name.
    m_kMgr.Close(found);
    // The name and password typed before must not survive into a new opening.
    m_kMgr.Open(found);
    EXPECT_STREQ(found->GetNameEdit()->GetText(), "");
    EXPECT_STREQ(found->GetPasswordEdit()->GetText(), "");
    EXPECT_EQ(found->GetFocusField(), 0);
}

TEST_F(GuildNpcWinsTest, EscapeClosesTheFoundingDialog) {
    NiPointer<DialogTestKeyboard> keyboard = new DialogTestKeyboard;
    m_kMgr.SetInputDevices(keyboard, nullptr);
    GuildFoundWin* found = m_pkMenu->GetFoundWin();
    m_kMgr.Open(found);
    keyboard->Frame({});
    // A round without keys comes first, to show that the later close is due to Escape and not to
    // updating alone.
    found->Update(0.0f);
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(m_kMgr.IsOpen(found)) << "no key, no close";
    keyboard->Frame({KEY_ESCAPE});
    found->Update(0.0f);
    // The window is checked only after the requests are processed, as a close may still be waiting
    // among them.
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(found));
    // The manager outlives this local keyboard, so it is detached before the test ends.
    m_kMgr.SetInputDevices(nullptr, nullptr);
}

TEST_F(GuildNpcWinsTest, TheGuildMenuOffersWhatTheGradeAllows) {
    struct Case {
        const char* m_pcName;
        int m_iGrade;
        std::int32_t m_iAction; // 0: no entries
        std::uint32_t m_uiLabel;
    };
    const Case cases[] = {
        {"no guild", -1, 0, 0},
        {"the master", 0, GuildMenuWin::CMD_INVITE, GuildMenuWin::kInviteText},
        {"a member", 2, GuildMenuWin::CMD_LEAVE, GuildMenuWin::kLeaveText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        if (c.m_iGrade >= 0) {
            Join(static_cast<std::uint8_t>(c.m_iGrade));
        }
        m_kMgr.Open(m_pkGuildMenu);
        // The first two buttons show or hide together: both in a guild, neither outside one.
        EXPECT_EQ(m_pkGuildMenu->IsButtonShown(0), c.m_iAction != 0);
        EXPECT_EQ(m_pkGuildMenu->IsButtonShown(1), c.m_iAction != 0);
        // The remaining buttons stay hidden whatever the grade.
        for (std::size_t i = 2; i < GuildMenuWin::kButtonCount; ++i) {
            EXPECT_FALSE(m_pkGuildMenu->IsButtonShown(i));
        }
        if (c.m_iAction != 0) {
            // The second button changes its meaning with the grade: the master invites, a member
            // leaves.
            EXPECT_EQ(m_pkGuildMenu->GetButtonCommand(1), c.m_iAction);
            EXPECT_EQ(m_pkGuildMenu->GetButtonLabel(1), Text1(c.m_uiLabel));
        }
        m_kMgr.CloseAll();
        // Back to no guild, so that the next case's grade does not build on this one.
        m_pkTask->LeaveGuild();
    }
}

TEST_F(GuildNpcWinsTest, TheNoticeOptionSwitchesItsMark) {
    const std::string label = Text1(GuildMenuWin::kNoticeOptionText);
    // The option starts switched off, which holds because TearDown resets the shared flag. The
    // label can be read without opening the menu.
    EXPECT_EQ(m_pkGuildMenu->GetButtonLabel(0), label + "(X)");
    m_pkGuildMenu->OnCommand(GuildMenuWin::CMD_NOTICE_OPTION, 0);
    EXPECT_TRUE(GuildMenuWin::IsMemberNoticeOn());
    // The label changes at once, without opening the menu again.
    EXPECT_EQ(m_pkGuildMenu->GetButtonLabel(0), label + "(O)");
    m_pkGuildMenu->OnCommand(GuildMenuWin::CMD_NOTICE_OPTION, 0);
    EXPECT_EQ(m_pkGuildMenu->GetButtonLabel(0), label + "(X)");
}

// Each refused command shows its box and starts no task; each allowed one starts its task and
// shows no box. Leaving is open to members but not to the master, and inviting is allowed at grade
// 1 but not at grade 3.
TEST_F(GuildNpcWinsTest, LeavingAndInvitingFollowTheGrade) {
    struct Case {
        const char* m_pcName;
        int m_iGrade;
        std::int32_t m_iCommand;
        std::string m_kBox;
        bool m_bLeaveTask;
        bool m_bInviteTask;
    };
    const Case cases[] = {
        {"leave, no guild", -1, GuildMenuWin::CMD_LEAVE, Text1(GuildMenuWin::kNoGuildText), false, false},
        {"leave, the master", 0, GuildMenuWin::CMD_LEAVE, Text1(GuildMenuWin::kMasterLeavesText), false, false},
        {"leave, a member", 2, GuildMenuWin::CMD_LEAVE, "", true, false},
        {"invite, no guild", -1, GuildMenuWin::CMD_INVITE, Text1(GuildMenuWin::kNoGuildText), false, false},
        {"invite, grade 3", 3, GuildMenuWin::CMD_INVITE, Text1(GuildMenuWin::kNoInviteRightText), false, false},
        {"invite, grade 1", 1, GuildMenuWin::CMD_INVITE, "", false, true},
        {"master menu, a member", 2, GuildMenuWin::CMD_MASTER_MENU, Text1(GuildMenuWin::kNotMasterText), false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        if (c.m_iGrade >= 0) {
            Join(static_cast<std::uint8_t>(c.m_iGrade));
        }
        m_pkGuildMenu->OnCommand(c.m_iCommand, 0);
        EXPECT_EQ(ShownBoxText(), c.m_kBox);
        EXPECT_EQ(GuildLeaveTask::FindInstance() != nullptr, c.m_bLeaveTask);
        EXPECT_EQ(GuildJoinReqTask::FindInstance() != nullptr, c.m_bInviteTask);
        // Holds for every case: the member's try at the master's menu is refused, and the other
        // commands never open it.
        EXPECT_FALSE(m_kMgr.IsOpen(m_pkGuildMenu->GetMasterMenuWin()));
        // The casts give both tasks a common type for the list; a task that was not started stays
        // null and is skipped below.
        for (ITask* task : {static_cast<ITask*>(GuildLeaveTask::FindInstance()),
                            static_cast<ITask*>(GuildJoinReqTask::FindInstance())}) {
            if (task) {
                // A task left running would be found by FindInstance in the next case and taken
                // for one it had started.
                ITask::FinishTree(task);
            }
        }
        // The tick lets the finished task go before the next case looks for it.
        TickTasks(0.0f);
        m_kMgr.CloseAll();
        m_pkTask->LeaveGuild();
    }
}

TEST_F(GuildNpcWinsTest, TheMastersMenuOpensTheWarWindowAndNothingElse) {
    Join(0);
    m_pkGuildMenu->OnCommand(GuildMenuWin::CMD_MASTER_MENU, 0);
    GuildMasterMenuWin* master = m_pkGuildMenu->GetMasterMenuWin();
    ASSERT_TRUE(m_kMgr.IsOpen(master));
    // These commands must have no effect that shows: no post to the framework and no box.
    for (std::int32_t command = 7; command <= 11; ++command) {
        // Cleared in each round, so that a post is blamed on the command that made it.
        m_kPosts.Clear();
        master->OnCommand(command, 0);
        EXPECT_TRUE(m_kPosts.m_kIds.empty()) << command;
        EXPECT_EQ(ShownBoxText(), "");
    }
    // Both connections are emptied here, so that the checks below speak for the war command alone.
    World();
    Zone();
    master->OnCommand(GuildMasterMenuWin::CMD_WAR, 0);
    // The whole list is compared, so opening the war window must be the only post. The window is
    // asked for through the framework, and the server hears nothing yet.
    EXPECT_EQ(m_kPosts.m_kIds, std::vector<std::uint32_t>{GuildTask::kPostOpenWarWin});
    EXPECT_TRUE(World().empty());
    EXPECT_TRUE(Zone().empty());
}

} // namespace
