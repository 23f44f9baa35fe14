// The report form on the demo's layout: the boxes checked in order (name, reason, text),
// a new report sent as 32/1 with the reason cut to 16 bytes, the text to 256 and the chat
// window's newest lines as its log (refused without any), the withdrawal as 32/3, and the
// replies' modes: a report waiting (OK withdraws), taken or handled (no OK), refused, or
// none (a blank form).

#include "windows/system/ReportWin.h"

#include "app/NetMgr.h"
#include "client/GameWindowFactory.h"
#include "data/TextData.h"
#include "game/ChatLogView.h"
#include "game/GameFrameWork.h"
#include "game/GameServices.h"
#include "tests/data/TextTableFiles.h"
#include "tests/game/GameTestSockets.h"
#include "tests/game/GameWindowTestSupport.h"
#include "tests/ui/DialogTestSupport.h"
#include "tools/demodata/DemoWindowLayouts.h"
#include "ui/EditWin.h"
#include "ui/MsgBox.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The chat window as the report reads it.
class ReportTestChat : public RkWin, public IChatLogView {
public:
    // Returns the last uiMaxBytes bytes, or the whole text when it is shorter. With 3000 bytes and
    // a limit of 2048 the copy starts at 952, so the oldest bytes are the ones dropped.
    std::string RecentChatText(std::size_t uiMaxBytes) const override {
        return m_kText.substr(m_kText.size() > uiMaxBytes ? m_kText.size() - uiMaxBytes : 0);
    }
    // Set directly by the tests; left empty, it plays a chat without lines.
    std::string m_kText;
};

// Hands the body to the game as if it had arrived from the network; a nonzero result of OnPacket
// becomes true, so callers can assert on it.
bool DeliverGameTestMessage(GameFrameWork& game, std::uint32_t department, std::uint32_t command,
                            const GameTestBytes& body) {
    return game.OnPacket(department, command, static_cast<std::int32_t>(body.size()), body.data()) != 0;
}

// A null widget or null text reads as "", so a failed lookup ends in a failed comparison instead
// of a null dereference. An expectation of "" therefore can't tell a missing widget from an empty
// one.
std::string ReportText(RkWinText* text) {
    return text && text->GetText() ? text->GetText() : "";
}

std::string BoxText(EditWin* box) {
    return box && box->GetText() ? box->GetText() : "";
}

// Runs the real report form inside a game whose other windows are simple substitutes. Tests act
// through the boxes, OnCommand and delivered packets, then read the outcome from World() and
// TakeBox().
class ReportWinTest : public DialogTest {
protected:
    // The order matters: texts, layout, connections and the window factory are all in place before
    // CreateWindows, which builds the form through that factory.
    void SetUp() override {
        DialogTest::SetUp();
        m_kData.WriteBytes("ResSystem/TextData.zrn",
                           MakeTextTable({{ReportWin::kNameLabelText, "name"},
                                          {ReportWin::kNumberLabelText, "number"},
                                          {ReportWin::kSendText, "send"},
                                          {ReportWin::kWithdrawText, "withdraw"},
                                          {ReportWin::kStateShownText, "shown"},
                                          {ReportWin::kStateWaitingText, "waiting"},
                                          {ReportWin::kStateTakenText, "taken"},
                                          {ReportWin::kStateHandledText, "handled"},
                                          {ReportWin::kStateRefusedText, "refused"},
                                          {ReportWin::kNoNameText, "no name"},
                                          {ReportWin::kNoReasonText, "no reason"},
                                          {ReportWin::kNoReportText, "no text"},
                                          {0xDE3C2B23, "no log"}})
                               .Build());
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        for (const DemoWindowLayout& kLayout : DemoMapLayouts()) {
            if (std::string(kLayout.m_pcPath) == "ResMenu/Game/ReportWin.nif") {
                WriteLayout("ReportWin", kLayout.m_kDescription.c_str());
            }
        }
        // A fatal failure inside a helper only leaves the helper; this wrapper makes SetUp stop as
        // well.
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        ASSERT_TRUE(m_kGame.AttachConnections());
        GameServices& services = GetGameServices();
        // Only the report form comes from the real factory. The chat window is replaced by one
        // whose text the tests control, and each other class gets a plain window.
        services.m_kMakeWindow = [this](const GameWinRequest& request) -> RkWin* {
            if (request.m_eClass == GameWinClass::ReportWin) {
                return MakeGameWindow(request);
            }
            if (request.m_eClass == GameWinClass::ChatDisplayWin2) {
                auto* chat = new ReportTestChat;
                chat->RkWin::Create(0, 0, 10, 10, nullptr, "ChatDisplayWin2", 0);
                m_kMgr.Register(chat);
                m_pkChat = chat;
                return chat;
            }
            return RkWin::New(0, 0, 100, 40, nullptr, GameWinClassName(request.m_eClass), 0);
        };
        services.m_kIsWindowClassBuilt = IsGameWindowClassBuilt;
        ASSERT_TRUE(m_kGame.CreateWindows());
        m_pkReport = dynamic_cast<ReportWin*>(m_kGame.GetWin(GameWinSlot::ReportWin));
        ASSERT_NE(m_pkReport, nullptr);
        // The pointer is set only when CreateWindows asks the factory for ChatDisplayWin2, so this
        // also proves that the request came.
        ASSERT_NE(m_pkChat, nullptr);
    }
    void TearDown() override {
        DestroyGameTestWindows(m_kGame, m_kMgr);
        // Drops the factory lambda, which captured this fixture and must not outlive it.
        GetGameServices() = GameServices();
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        TextData::ReleaseInstance();
        DialogTest::TearDown();
    }
    // Returns only the messages sent since the previous call, because m_uiWorldTaken moves forward
    // with each read. Calling it twice in a row gives an empty second result, so keep the value if
    // it is checked more than once.
    std::vector<GameTestBytes> World() { return GameTestNewMessages(m_kWorldSent, m_uiWorldTaken); }
    // The text of the message box on top ("" when none is), which is then closed.
    std::string TakeBox() {
        auto* box = dynamic_cast<MsgBox*>(m_kMgr.GetTopWindow());
        // The text is copied before the box is destroyed, since the line belongs to the box.
        const std::string text = box ? ReportText(box->GetLine(0)) : "";
        if (box) {
            m_kMgr.Destroy(box);
        }
        return text;
    }
    // Sets all three boxes, empty strings included, so nothing remains from an earlier case.
    void Fill(const std::string& name, const std::string& reason, const std::string& text) {
        m_pkReport->GetNameBox()->SetText(name.c_str());
        m_pkReport->GetReasonBox()->SetText(reason.c_str());
        m_pkReport->GetTextBox()->SetText(text.c_str());
    }

    GameFrameWork m_kGame;
    ReportWin* m_pkReport = nullptr;
    ReportTestChat* m_pkChat = nullptr;
    GameTestBytes m_kLoginSent;
    GameTestBytes m_kWorldSent;
    GameTestBytes m_kZoneSent;
    std::size_t m_uiWorldTaken = 0;
};

TEST_F(ReportWinTest, TheFirstEmptyBoxIsRefusedInOrder) {
    m_pkChat->m_kText = "[Bob] hello\n";
    const struct {
        const char* m_pcName;
        const char* m_pcReason;
        const char* m_pcText;
        const char* m_pcRefusal;
    } cases[] = {
        {"", "", "", "no name"},
        {"", "spam", "text", "no name"},
        {"Bob", "", "", "no reason"},
        {"Bob", "spam", "", "no text"},
    };
    // The first row has all three boxes empty and must still name only the name; the second shows
    // that filled later boxes don't change that. The chat has a line throughout, so a missing log
    // can't be the cause.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.m_pcName) + "/" + c.m_pcReason + "/" + c.m_pcText);
        Fill(c.m_pcName, c.m_pcReason, c.m_pcText);
        m_pkReport->OnCommand(ReportWin::CMD_OK, 0);
        EXPECT_EQ(TakeBox(), c.m_pcRefusal);
        EXPECT_TRUE(World().empty());
    }
    // Without a chat line there is no log: refused, nothing sent.
    m_pkChat->m_kText.clear();
    // With all three boxes filled, the empty chat is the only reason left to refuse.
    Fill("Bob", "spam", "text");
    m_pkReport->OnCommand(ReportWin::CMD_OK, 0);
    EXPECT_EQ(TakeBox(), "no log");
    EXPECT_TRUE(World().empty());
}

TEST_F(ReportWinTest, ANewReportCarriesTheCutFieldsAndTheChatAsItsLog) {
    m_pkChat->m_kText = "[Bob] you are slow\n[Ann] stop\n";
    const std::string reason = "0123456789ABCDEFGHIJ";
    const std::string text(300, 't');
    Fill("Bob", reason, text);
    m_pkReport->OnCommand(ReportWin::CMD_OK, 0);
    EXPECT_EQ(TakeBox(), "");
    // The fixed part is 20 bytes of name, 16 of reason and 256 of text, 292 in all. Zeros pad
    // "Bob" to its 20 bytes, while the cut reason "0123456789ABCDEF" and the cut text fill their
    // fields with no terminator.
    GameTestBytes body(292, 0);
    std::copy_n("Bob", 3, body.begin());
    std::copy_n(reason.begin(), 16, body.begin() + 20);
    std::fill_n(body.begin() + 36, 256, 't');
    const std::string log = m_pkChat->m_kText;
    // The log length takes two bytes, low byte first. This log has 30 bytes, so the high byte is
    // 0; a log of 256 bytes or more would need a real high byte here.
    body.push_back(static_cast<std::uint8_t>(log.size()));
    body.push_back(0);
    body.insert(body.end(), log.begin(), log.end());
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(32, 1, body)}));
    // A log longer than 2048 bytes sends its newest 2048.
    m_pkChat->m_kText = std::string(3000, 'x');
    // The boxes aren't filled again: the form keeps its contents after a send, so a second OK
    // sends another report.
    m_pkReport->OnCommand(ReportWin::CMD_OK, 0);
    const std::vector<GameTestBytes> sent = World();
    ASSERT_EQ(sent.size(), 1u);
    // Two bytes precede the body, then come 292 fixed bytes, the 2-byte log length and the log:
    // 2344 in all.
    ASSERT_EQ(sent[0].size(), 2 + 294 + 2048u);
    // 2048 is 0x0800, so the two bytes are 0 and 8, and 0 | 8 << 8 gives 2048 back.
    EXPECT_EQ(sent[0][2 + 292] | sent[0][2 + 293] << 8, 2048);
}

TEST_F(ReportWinTest, RepliesSetTheModeAndOkWithdrawsAWaitingReport) {
    std::vector<std::uint8_t> stored(ReportWin::kStoredTextSize, 0);
    // The zeros after these nine bytes end the stored text, which is why the box shows "he cheats"
    // alone.
    std::copy_n("he cheats", 9, stored.begin());
    const struct {
        std::uint8_t m_ucState;
        bool m_bOk;
        const char* m_pcState;
    } cases[] = {{0, true, "waiting"}, {1, false, "taken"}, {2, false, "handled"}};
    // One form goes through all the states without a reset, so each reply has to set the OK button
    // and state line itself. Only state 0 leaves OK shown.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.m_ucState));
        m_pkReport->ShowReportNumber(77);
        m_pkReport->ShowReportRegistered(c.m_ucState, stored.data(), stored.size());
        EXPECT_EQ(m_pkReport->GetMode(), ReportWin::MODE_SHOWN);
        EXPECT_EQ(BoxText(m_pkReport->GetNameBox()), "77");
        EXPECT_EQ(ReportText(m_pkReport->GetNameLabel()), "number");
        EXPECT_EQ(ReportText(m_pkReport->GetStateLine()), c.m_pcState);
        EXPECT_TRUE(m_pkReport->GetStateLine()->IsShown());
        EXPECT_EQ(m_pkReport->GetOkButton()->IsShown(), c.m_bOk);
        EXPECT_EQ(BoxText(m_pkReport->GetTextBox()), "he cheats");
    }
    EXPECT_EQ(ReportText(m_pkReport->GetOkLabel()), "withdraw");
    // OK on a shown report withdraws it by its number.
    m_pkReport->ShowReportRegistered(0, stored.data(), stored.size());
    // The loop ended in state 2, where OK is hidden, hence the fresh state 0 reply before this.
    // The number 77 is still the one given in the loop and goes out as four bytes, low byte first.
    m_pkReport->OnCommand(ReportWin::CMD_OK, 0);
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(32, 3, {77, 0, 0, 0})}));
    // No report: a blank form whose OK sends.
    m_pkReport->ShowReportWriting();
    EXPECT_EQ(m_pkReport->GetMode(), ReportWin::MODE_NEW);
    EXPECT_TRUE(m_pkReport->GetOkButton()->IsShown());
    EXPECT_EQ(ReportText(m_pkReport->GetOkLabel()), "send");
    EXPECT_EQ(ReportText(m_pkReport->GetNameLabel()), "name");
    EXPECT_TRUE(m_pkReport->GetTextBox()->IsShown());
    EXPECT_FALSE(m_pkReport->GetStateLine()->IsShown());
    // The 77 shown before must be gone, or it would be taken for the reported name.
    EXPECT_EQ(BoxText(m_pkReport->GetNameBox()), "");
    // A refused report shows its state line until the state reply sets the mode.
    m_pkReport->ResetReport();
    EXPECT_EQ(m_pkReport->GetMode(), ReportWin::MODE_SHOWN);
    EXPECT_EQ(ReportText(m_pkReport->GetStateLine()), "refused");
    m_pkReport->ShowReportWithdrawn(78);
    EXPECT_EQ(BoxText(m_pkReport->GetNameBox()), "78");
}

// 32/6 opens the form; every answer to a report and a good withdrawal asks for the state
// once more (32/5 with body 0); the chat window's report button asks for it first.
TEST_F(ReportWinTest, StateRepliesOpenTheFormAndAnswersAskForTheStateOnce) {
    m_kGame.RequestReportStatus();
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(32, 5, {0})}));
    // Asking alone doesn't open the form; the reply does.
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkReport));
    // The reply code is sent low byte first: 3936 is 0x0F60, so the bytes are 96 and 15.
    const GameTestBytes none = {static_cast<std::uint8_t>(3936 & 0xFF), static_cast<std::uint8_t>(3936 >> 8)};
    ASSERT_TRUE(DeliverGameTestMessage(m_kGame, 32, 6, none));
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkReport));
    EXPECT_EQ(m_pkReport->GetMode(), ReportWin::MODE_NEW);
    // The 26 bytes end with the result code at offsets 24 and 25; 3904 is 0x0F40, giving 64 and
    // 15.
    GameTestBytes accepted(26, 0);
    accepted[20] = 9;
    accepted[24] = static_cast<std::uint8_t>(3904 & 0xFF);
    accepted[25] = static_cast<std::uint8_t>(3904 >> 8);
    ASSERT_TRUE(DeliverGameTestMessage(m_kGame, 32, 2, accepted));
    EXPECT_EQ(ReportText(m_pkReport->GetStateLine()), "taken");
    // Comparing the whole list proves that exactly one request followed, and reading it clears the
    // way for the next check.
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(32, 5, {0})}));
    // Here the code follows the four number bytes directly, so it sits at offsets 4 and 5.
    GameTestBytes withdrawn = {9, 0, 0, 0, static_cast<std::uint8_t>(3904 & 0xFF),
                               static_cast<std::uint8_t>(3904 >> 8)};
    ASSERT_TRUE(DeliverGameTestMessage(m_kGame, 32, 4, withdrawn));
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(32, 5, {0})}));
    // The text doesn't matter here; the call only closes a message box if one is on top.
    TakeBox();
    // Changing the low byte turns the code from 3904 into 0x0F01, which is 3841 and no longer the
    // success code.
    withdrawn[4] = 1;
    ASSERT_TRUE(DeliverGameTestMessage(m_kGame, 32, 4, withdrawn));
    EXPECT_TRUE(World().empty()) << "a refused withdrawal asks nothing";
    TakeBox();
}

} // namespace
