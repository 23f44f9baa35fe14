// The death prompts: the choices the death message offers (which prompt opens, the
// countdowns, the revive menu's buttons by revival items and the item-revive switch), the
// golden bytes of each request, the countdown's texts and its one return to the save
// point, and Escape on the rebirth prompt.

#include "windows/character/RebirthMenuWin.h"
#include "windows/character/ReviveMenuWin.h"

#include "app/GameFrameClock.h"
#include "app/NetMgr.h"
#include "client/CharacterWinHooks.h"
#include "client/GameWindowFactory.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/GameServices.h"
#include "game/SightServices.h"
#include "tests/data/TextTableFiles.h"
#include "tests/game/GameTestSockets.h"
#include "tests/game/GameWindowTestSupport.h"
#include "tests/ui/DialogTestSupport.h"
#include "tools/layout/LayoutWriter.h"
#include "ui/MsgBox.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A stand-alone layout for the revive menu, which SetUp writes to the data root. The btn texture
// is 48 wide and each button takes a cell of 16, which gives room for the three states listed. The
// four buttons are 22 high and 27 apart, so the last ends at 163 + 22 = 185, inside Panel02, which
// ends at 76 + 118 = 194.
constexpr const char* kRevivalLayout = R"(root RevivalMenu
texture panel color 30 34 52 255 size 8 8
texture btn color 90 90 110 255 size 48 8
quad Frame 0 0 260 200 texture panel
quad Panel01 7 25 246 46 texture panel
quad Theme 4 4 252 18 texture panel
quad Panel02 4 76 252 118 texture panel
quad TextBox 14 20 232 16
button Btn01 30 82 200 22 texture btn uv 0 0 16 8 states Nor Click Over
button Btn02 30 109 200 22 texture btn uv 0 0 16 8 states Nor Click Over
button Btn03 30 136 200 22 texture btn uv 0 0 16 8 states Nor Click Over
button Btn04 30 163 200 22 texture btn uv 0 0 16 8 states Nor Click Over
)";

// Gives an empty string for a missing text object as well as for one without a string, so a
// comparison fails with a readable message instead of reading through null.
std::string PromptText(const RkWinText* pkText) {
    return pkText && pkText->GetText() ? pkText->GetText() : "";
}

// Runs the two real prompts inside a game screen whose connections write into byte vectors. The
// clock, the services, the network manager and both text tables are shared by the whole process,
// so whatever SetUp changes in them TearDown has to put back.
class DeathPromptsTest : public DialogTest {
protected:
    // The order matters: the text tables, the layout, the connections, the clock and the window
    // factory all have to be in place before CreateWindows makes the prompts.
    void SetUp() override {
        DialogTest::SetUp();
        m_kData.WriteBytes("ResSystem/TextData.zrn",
                           MakeTextTable({{ReviveMenuWin::kItemMallText, "mall"},
                                          {ReviveMenuWin::kMinutesText, "%d:%02d left"},
                                          {ReviveMenuWin::kSecondsText, "%d s left"}})
                               .Build());
        // The second table is built with its own table id, since these ids belong to TextData2 and
        // not to TextData.
        m_kData.WriteBytes("ResSystem/TextData2.zrn",
                           MakeTextTable({{ReviveMenuWin::kSavePointText, "town"},
                                          {ReviveMenuWin::kReviveItemText, "items %d"},
                                          {ReviveMenuWin::kReviveSkillText, "skill"},
                                          {RebirthMenuWin::kQuestionText, "rise?"}},
                                         TextData2::kTableId)
                               .Build());
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
        std::string error;
        ASSERT_TRUE(WriteLayoutFile(kRevivalLayout, m_kData.Real("ResMenu/Common/RevivalMenu.nif"), error)) << error;
        // The files above were written during this SetUp, so directory listings kept from before
        // would not name them.
        platform::PathResolver::Instance().ForgetListings();
        // A fatal failure inside a helper only returns from that helper. The wrapper makes SetUp
        // stop too, instead of going on without connections.
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        ASSERT_TRUE(m_kGame.AttachConnections());
        // The clock is a global that other tests use as well. Its old value goes back in TearDown;
        // 100 is the moment the countdowns here are reckoned from.
        m_fOldTime = g_fAppTime;
        g_fAppTime = 100.0f;
        // The game screen's set with the two real prompts (every other window a plain one).
        GameServices& services = GetGameServices();
        services.m_kMakeWindow = [](const GameWinRequest& request) -> RkWin* {
            if (request.m_eClass == GameWinClass::ReviveMenuWin || request.m_eClass == GameWinClass::RebirthMenuWin) {
                return MakeGameWindow(request);
            }
            return RkWin::New(0, 0, 100, 40, nullptr, GameWinClassName(request.m_eClass), 0);
        };
        services.m_kIsWindowClassBuilt = IsGameWindowClassBuilt;
        ASSERT_TRUE(m_kGame.CreateWindows());
        // The cast gives null for an empty slot and also for a plain window made by the factory's
        // fallback, so the two assertions below catch either.
        m_pkRevive = dynamic_cast<ReviveMenuWin*>(m_kGame.GetWin(GameWinSlot::ReviveMenuWin));
        m_pkRebirth = dynamic_cast<RebirthMenuWin*>(m_kGame.GetWin(GameWinSlot::RebirthMenuWin));
        ASSERT_NE(m_pkRevive, nullptr);
        ASSERT_NE(m_pkRebirth, nullptr);
    }
    // The windows go first, while the services, connections and text tables they were made with
    // still exist. The base fixture, set up first, is taken down last.
    void TearDown() override {
        DestroyGameTestWindows(m_kGame, m_kMgr);
        // Carries out what the destruction left waiting in the window manager before anything else
        // is released.
        m_kMgr.ProcessRequests();
        GetGameServices() = GameServices();
        g_fAppTime = m_fOldTime;
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        DialogTest::TearDown();
    }
    // Reading consumes: m_uiZoneTaken marks how far the sent bytes have been read, so each call
    // returns just the messages sent since the call before. That is why the tests can compare with
    // a single message after every step.
    std::vector<GameTestBytes> Zone() { return GameTestNewMessages(m_kZoneSent, m_uiZoneTaken); }
    std::vector<GameTestBytes> World() { return GameTestNewMessages(m_kWorldSent, m_uiWorldTaken); }
    // The four buttons' states, "1" enabled, "0" not.
    std::string Buttons() const {
        std::string states;
        for (int i = 0; i < ReviveMenuWin::kButtonCount; ++i) {
            // The place in the string is the button's index. "1101" means the save point, the item
            // mall and the revival skill are enabled and the revival item is not.
            states += m_pkRevive->IsButtonEnabled(i) ? '1' : '0';
        }
        return states;
    }
    // Sets the global clock and passes the same time to both prompts, as code may read either.
    // ProcessRequests comes last, so windows that asked to open or close during the update have
    // done so when this returns.
    void Frame(float fTime) {
        g_fAppTime = fTime;
        m_pkRevive->Update(fTime);
        m_pkRebirth->Update(fTime);
        m_kMgr.ProcessRequests();
    }

    GameFrameWork m_kGame;
    GameTestBytes m_kLoginSent;
    GameTestBytes m_kWorldSent;
    GameTestBytes m_kZoneSent;
    std::size_t m_uiZoneTaken = 0;
    std::size_t m_uiWorldTaken = 0;
    float m_fOldTime = 0.0f;
    ReviveMenuWin* m_pkRevive = nullptr;
    RebirthMenuWin* m_pkRebirth = nullptr;
};

TEST_F(DeathPromptsTest, DeathMessageOpensThePromptItsChoiceNames) {
    EXPECT_EQ(Buttons(), "0000") << "made with every button off";
    // The revive length is the seconds modulo 256, the rebirth length the low byte of the whole
    // minutes, times 60. So 90 s gives 90 and 60, and 256 * 60 + 59 = 15419 s gives 59 and, with
    // 256 minutes wrapping to 0, no time at all. Only choice 1 opens the rebirth prompt; 0 and 2
    // lead to the revive menu.
    const struct {
        std::uint32_t m_uiSeconds;
        std::uint32_t m_uiChoice;
        bool m_bRebirth;
        float m_fReviveLength;
        float m_fRebirthLength;
    } cases[] = {
        // 300 s: the revive menu keeps the low byte (44 s), the rebirth prompt whole minutes.
        {300, 0, false, 44.0f, 300.0f},
        {300, 1, true, 44.0f, 300.0f},
        {90, 2, false, 90.0f, 60.0f},
        // More than 255 minutes keep their low byte too.
        {256 * 60 + 59, 1, true, 59.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.m_uiSeconds) + "/" + std::to_string(c.m_uiChoice));
        // Both prompts are closed first, so that an open window can only come from this case and
        // not from the one before.
        m_kGame.ShowReviveMenuWin(false);
        m_kGame.ShowRebirthMenuWin(false);
        m_kMgr.ProcessRequests();
        OpenDeathPrompt(m_kGame, GameFrameWork::MakeDeathMenu(c.m_uiSeconds, 7, c.m_uiChoice, g_fAppTime));
        m_kMgr.ProcessRequests();
        EXPECT_EQ(m_kMgr.IsOpen(m_pkRebirth), c.m_bRebirth);
        EXPECT_EQ(m_kMgr.IsOpen(m_pkRevive), !c.m_bRebirth);
        // Both lengths are checked in every case, because the death message sets up both windows
        // although it opens one: declining the rebirth leads on to the revive menu.
        EXPECT_FLOAT_EQ(m_pkRevive->GetLength(), c.m_fReviveLength);
        EXPECT_FLOAT_EQ(m_pkRebirth->GetLength(), c.m_fRebirthLength);
        EXPECT_EQ(m_pkRevive->GetMenuPriority(), 7);
        // Back to town and the item mall; no revival item in the bag.
        EXPECT_EQ(Buttons(), "1100");
        EXPECT_EQ(PromptText(m_pkRevive->GetCaption(ReviveMenuWin::CMD_REVIVE_ITEM)), "items 0");
    }
}

TEST_F(DeathPromptsTest, RevivalItemsAndSkillOfferEnableTheirButtons) {
    OpenDeathPrompt(m_kGame, GameFrameWork::MakeDeathMenu(60, 0, 0, g_fAppTime));
    m_pkRevive->SetRevivalItemCount(3);
    EXPECT_EQ(Buttons(), "1110");
    EXPECT_EQ(PromptText(m_pkRevive->GetCaption(ReviveMenuWin::CMD_REVIVE_ITEM)), "items 3");
    // The server forbids item revival here: the button keeps its state, the count follows.
    GetSightServices().m_kReviveMenuByte = nullptr;
    // With item revival forbidden, a count of 0 would normally turn the third button off. Here it
    // stays on from the earlier count of 3 and only its caption changes.
    m_pkRevive->SetItemReviveAllowed(0);
    m_pkRevive->SetRevivalItemCount(0);
    EXPECT_EQ(Buttons(), "1110");
    EXPECT_EQ(PromptText(m_pkRevive->GetCaption(ReviveMenuWin::CMD_REVIVE_ITEM)), "items 0");
    // Once the switch is back on, the next count decides the button again: 0 turns it off.
    m_pkRevive->SetItemReviveAllowed(1);
    m_pkRevive->SetRevivalItemCount(0);
    EXPECT_EQ(Buttons(), "1100");
    // A revival skill offered (18/41 enables 3 and the item mall).
    m_pkRevive->SetButtonEnabled(ReviveMenuWin::CMD_REVIVE_SKILL, true);
    EXPECT_EQ(Buttons(), "1101");
    // Switching all buttons off is the one call here that also takes the item mall away.
    m_pkRevive->SetButtonEnabled(ReviveMenuWin::kAllButtons, false);
    EXPECT_EQ(Buttons(), "0000");
    // Naming a single button enables the item mall as a side effect, even when the call turns that
    // button off, so "0000" becomes "0100".
    m_pkRevive->SetButtonEnabled(ReviveMenuWin::CMD_REVIVE_SKILL, false);
    EXPECT_EQ(Buttons(), "0100") << "any one button keeps the item mall reachable";
}

TEST_F(DeathPromptsTest, EachChoiceSendsItsRequest) {
    OpenDeathPrompt(m_kGame, GameFrameWork::MakeDeathMenu(60, 0, 0, g_fAppTime));
    // One item and the offered skill bring the menu to "1111", so that each button that goes off
    // below can be told apart.
    m_pkRevive->SetRevivalItemCount(1);
    m_pkRevive->SetButtonEnabled(ReviveMenuWin::CMD_REVIVE_SKILL, true);
    m_pkRevive->OnCommand(ReviveMenuWin::CMD_ITEM_MALL, 0);
    // The item mall is asked of the world server, while the revival choices go to the zone server.
    // Both streams are checked so that a request on the wrong connection shows up.
    EXPECT_EQ(World(), std::vector<GameTestBytes>{GameTestMessage(2, 110)});
    EXPECT_TRUE(Zone().empty());
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkRevive)) << "the item mall leaves the prompt open";
    m_pkRevive->OnCommand(ReviveMenuWin::CMD_REVIVE_ITEM, 0);
    EXPECT_EQ(Zone(), std::vector<GameTestBytes>{GameTestMessage(12, 57)});
    // A revival choice turns its own button off once it is sent, which keeps a second press from
    // asking again: "1111" becomes "1101" here and "1100" after the skill.
    EXPECT_EQ(Buttons(), "1101");
    m_pkRevive->OnCommand(ReviveMenuWin::CMD_REVIVE_SKILL, 0);
    EXPECT_EQ(Zone(), std::vector<GameTestBytes>{GameTestMessage(18, 42)});
    EXPECT_EQ(Buttons(), "1100");
    m_pkRevive->OnCommand(ReviveMenuWin::CMD_SAVE_POINT, 0);
    // The close is a request to the window manager and takes effect only here, so IsOpen is asked
    // afterwards.
    m_kMgr.ProcessRequests();
    EXPECT_EQ(Zone(), std::vector<GameTestBytes>{GameTestMessage(4, 78)});
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkRevive));
    EXPECT_EQ(Buttons(), "0000");

    OpenDeathPrompt(m_kGame, GameFrameWork::MakeDeathMenu(120, 0, 1, g_fAppTime));
    m_pkRebirth->OnCommand(RebirthMenuWin::CMD_REBIRTH, 0);
    m_kMgr.ProcessRequests();
    EXPECT_EQ(Zone(), std::vector<GameTestBytes>{GameTestMessage(4, 258)});
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkRebirth)) << "open until the server answers";
    m_pkRebirth->OnCommand(RebirthMenuWin::CMD_DECLINE, 0);
    m_kMgr.ProcessRequests();
    EXPECT_EQ(Zone(), std::vector<GameTestBytes>{GameTestMessage(4, 259)});
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkRebirth));
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkRevive)) << "declining goes on to the revive menu";
}

TEST_F(DeathPromptsTest, CountdownShowsItsTimeAndReturnsToTownOnce) {
    OpenDeathPrompt(m_kGame, GameFrameWork::MakeDeathMenu(100, 0, 0, 100.0f));
    // The countdown began at 100 with 100 s, so it ends at 200. Whole seconds are shown, rounded
    // down: 140.5 leaves 59.5 s and shows 59, 199.2 leaves 0.8 s and shows 0. The form with
    // minutes holds down to exactly 60 s.
    const struct {
        float m_fTime;
        const char* m_pcText;
    } steps[] = {{100.0f, "1:40 left"}, {140.0f, "1:00 left"}, {140.5f, "59 s left"}, {199.2f, "0 s left"}};
    for (const auto& step : steps) {
        Frame(step.m_fTime);
        // The text may stand on either of the two lines, so both are joined. This also proves that
        // the other line is empty.
        EXPECT_EQ(PromptText(m_pkRevive->GetLine(0)) + PromptText(m_pkRevive->GetLine(1)), step.m_pcText) << step.m_fTime;
    }
    EXPECT_TRUE(Zone().empty());
    // Time is up: one request, however many frames pass before the close.
    m_pkRevive->Update(200.0f);
    // A second update past the end, with no ProcessRequests between, finds the menu still open
    // with its close pending. The single message below proves that the return is asked for once.
    g_fAppTime = 200.5f;
    m_pkRevive->Update(200.5f);
    m_kMgr.ProcessRequests();
    EXPECT_EQ(Zone(), std::vector<GameTestBytes>{GameTestMessage(4, 78)});
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkRevive));
    // The rebirth prompt's countdown closes it without a request.
    OpenDeathPrompt(m_kGame, GameFrameWork::MakeDeathMenu(60, 0, 1, 300.0f));
    Frame(330.0f);
    EXPECT_EQ(PromptText(m_pkRebirth->GetLine(0)), "rise?");
    EXPECT_EQ(PromptText(m_pkRebirth->GetLine(2)), "30 s left");
    // The prompt opened at 300 with 60 s, so 360 is exactly the end, and the end itself already
    // counts as time up.
    Frame(360.0f);
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkRebirth));
    EXPECT_TRUE(Zone().empty());
}

TEST_F(DeathPromptsTest, EscapeOnTheRebirthPromptDeclines) {
    OpenDeathPrompt(m_kGame, GameFrameWork::MakeDeathMenu(120, 0, 1, g_fAppTime));
    // The flag stands for a pressed Escape that the game screen has yet to handle. The open prompt
    // clears it in its update, so nothing else acts on the same press.
    m_kGame.SetEscapeToGame(true);
    // One second of 120 passes, so the countdown cannot be what closes the prompt.
    Frame(g_fAppTime + 1.0f);
    EXPECT_FALSE(m_kGame.IsEscapeToGame()) << "the prompt takes the key";
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkRebirth));
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkRevive));
    EXPECT_EQ(Zone(), std::vector<GameTestBytes>{GameTestMessage(4, 259)});
}

// The prompts stand apart: a death while a request box waits in the middle (a friend
// request) opens the revive menu clear of it, and a box asked while the menu is shown
// opens clear of the menu; each keeps its buttons in sight. A window that is no prompt
// (a plain game window in the middle) is passed over. On the next death the menu is back
// in its own place once the box is gone.
TEST_F(DeathPromptsTest, ThePromptsOpenClearOfEachOther) {
    // Two rectangles overlap when each starts before the other ends, on both axes. The comparisons
    // are strict, so windows that merely touch do not meet: one that ends at x 100 is clear of one
    // that starts there.
    const auto meet = [](const RkWin* a, const RkWin* b) {
        return a->GetX() < b->GetX() + b->GetWidth() && b->GetX() < a->GetX() + a->GetWidth() &&
               a->GetY() < b->GetY() + b->GetHeight() && b->GetY() < a->GetY() + a->GetHeight();
    };
    // The screen size is unsigned and is cast, so that the comparison stays signed for a window at
    // a negative place.
    const auto onScreen = [](const RkWin* a) {
        return a->GetX() >= 0 && a->GetY() >= 0 &&
               a->GetX() + a->GetWidth() <= static_cast<std::int32_t>(RkWin::ms_uiScreenWidth) &&
               a->GetY() + a->GetHeight() <= static_cast<std::int32_t>(RkWin::ms_uiScreenHeight);
    };
    // A first opening with nothing in the way records the menu's own place, which the last part of
    // the test compares with.
    OpenDeathPrompt(m_kGame, GameFrameWork::MakeDeathMenu(60, 0, 0, g_fAppTime));
    m_kMgr.ProcessRequests();
    const std::int32_t iHomeX = m_pkRevive->GetX();
    const std::int32_t iHomeY = m_pkRevive->GetY();
    m_kGame.ShowReviveMenuWin(false);
    m_kMgr.ProcessRequests();

    RkWin* pkPlain = m_kGame.GetWin(GameWinSlot::InventoryWin);
    ASSERT_NE(pkPlain, nullptr);
    // The plain window is put exactly on the menu's place. If windows that are no prompts were
    // avoided too, the menu could not come back to this place at the end.
    pkPlain->SetPos(iHomeX, iHomeY);
    m_kMgr.Open(pkPlain);
    MsgBox* pkRequest = ShowMsgBox(2, "Talker asks for your friendship");
    ASSERT_NE(pkRequest, nullptr);
    // A precondition: the closed menu still has its old place, and the box covers part of it.
    // Without this overlap the checks that follow would pass with no moving at all.
    ASSERT_TRUE(meet(pkRequest, m_pkRevive)) << "the box and the menu share the middle";
    OpenDeathPrompt(m_kGame, GameFrameWork::MakeDeathMenu(60, 0, 0, g_fAppTime));
    m_kMgr.ProcessRequests();
    ASSERT_TRUE(m_kMgr.IsOpen(m_pkRevive));
    EXPECT_FALSE(meet(m_pkRevive, pkRequest)) << "the revive menu over the request box";
    EXPECT_TRUE(onScreen(m_pkRevive));
    // This box finds both the request box and the moved menu open and has to keep clear of the
    // two.
    MsgBox* pkLater = ShowMsgBox(1, "A later notice");
    ASSERT_NE(pkLater, nullptr);
    EXPECT_FALSE(meet(pkLater, m_pkRevive)) << "a box over the revive menu";
    EXPECT_FALSE(meet(pkLater, pkRequest));
    EXPECT_TRUE(onScreen(pkLater));

    // Only the boxes are closed. The plain window stays open in the middle for the last opening.
    for (MsgBox* pkBox : {pkRequest, pkLater}) {
        m_kMgr.Close(pkBox);
    }
    m_kGame.ShowReviveMenuWin(false);
    m_kMgr.ProcessRequests();
    OpenDeathPrompt(m_kGame, GameFrameWork::MakeDeathMenu(60, 0, 0, g_fAppTime));
    m_kMgr.ProcessRequests();
    EXPECT_EQ(m_pkRevive->GetX(), iHomeX);
    EXPECT_EQ(m_pkRevive->GetY(), iHomeY) << "back in the middle, a plain window there or not";
}

} // namespace
