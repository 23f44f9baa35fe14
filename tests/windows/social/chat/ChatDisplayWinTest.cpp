// The base of the system message window, through a subclass that makes its members as the
// system message window does: held scroll buttons repeat ten lines a second, the frame
// fades in and out in half a second after a one-second wait (cut by a click), the lock,
// the filter and its menu's marks, and the add operations' kinds.

#include "windows/social/chat/ChatDisplayWin.h"

#include "tests/windows/social/chat/ChatTestSupport.h"
#include "ui/ColumnBut.h"
#include "ui/FrameBoxWin.h"
#include "ui/PopupMenu.h"
#include "ui/PopupMenuWin.h"
#include "ui/UIUtil.h"

#include <cmath>
#include <string>

namespace {

// Members as the system message window makes them: the panel, four boards of 100 lines,
// the buttons, the lock and the two-entry filter menu (25 and 26) plus entries 17 to 21.
class TestChatDisplayWin : public ChatDisplayWin {
public:
    // Builds the window in the order its parts need: layout and frame first, then the panel, the
    // boards and the buttons. It gives up with false when the layout, the frame or the panel can't
    // be made.
    bool Create(IDirectMessenger* pkOwner) {
        NiNodePtr spLayout;
        if (!LoadLayout("Game\\Chatting.nif", spLayout) ||
            !CreateFrameFromLayout(spLayout, "Panel", pkOwner, "TestChatDisplayWin")) {
            return false;
        }
        SetPos(100, 100);
        m_pPanel = FrameBoxWin::New(GetInterfaceTexture(1), 7, 7, 0, 22, this, this);
        if (!m_pPanel) {
            return false;
        }
        // The boards below are the panel less 7 pixels on each side: 300 - 14 = 286 wide and 120 -
        // 14 = 106 high, starting at y = 22 + 7 = 29.
        m_pPanel->SetBoxSize(300, 120);
        m_pPanel->SetResizable(true);
        // RestoreSize goes back to these two values, so they have to match the size given to the
        // panel above.
        m_iDefaultWidth = 300;
        m_iDefaultHeight = 120;
        for (int i = 0; i < kBoardCount; ++i) {
            m_aspBoard[static_cast<std::size_t>(i)] =
                ChatBoardFlex::New(7, 29, 286, 106, GetFontByIndex(1), false, this);
            m_aspBoard[static_cast<std::size_t>(i)]->AllocateLines(100);
            m_aspBoard[static_cast<std::size_t>(i)]->m_iRowLimit = 100;
        }
        // The base knows its scroll buttons by these pointers: a test sends the press with the
        // button as sender, and Update then repeats the step.
        m_kPreUp.m_pBut = RkWin::New(310, 22, 16, 16, this, "PreUp", 0);
        m_kNextDown.m_pBut = RkWin::New(310, 40, 16, 16, this, "NextDown", 1);
        m_pFilterBut = RkWin::New(310, 60, 16, 16, this, "Filter", 8);
        UIUtil kBuilder;
        kBuilder.SetLayout(spLayout);
        kBuilder.SetParent(this);
        kBuilder.SetOrigin(0, 480);
        m_pLockBut = kBuilder.CreateColumnButByPrefix(CMD_LOCK, "Unlock", nullptr, 3);
        m_spFilterMenu = PopupMenuWin::New(GetInterfaceTexture(1), 4, 4, nullptr);
        // MenuChecked finds the entries by these tags, so a tag missing here makes it report a
        // failure.
        for (std::int32_t iTag : {17, 18, 19, 20, 21, 25, 26}) {
            PopupMenuTextCheck* pkItem = PopupMenuTextCheck::New("entry", iTag, nullptr, nullptr, 0);
            pkItem->SetTag(iTag);
            m_spFilterMenu->AddItem(pkItem);
        }
        m_spFilterMenu->FitToItems(0);
        m_spFilterMenu->Show(false);
        // Selecting comes last because the boards must exist by then, and the tests add their
        // lines through the current board.
        SelectBoard(0);
        return true;
    }
    RkWin* GetUpButton() const { return m_kPreUp.m_pBut; }
    bool GetMovable() const { return m_bMovable; }
};

// This fixture drives the base class by messages, commands and a clock moved by hand. The mouse
// starts away from the window, so no fade begins before a test asks for one.
class ChatDisplayWinTest : public ChatTest {
protected:
    void SetUp() override {
        ChatTest::SetUp();
        m_pkWin = NewRegisteredWindow<TestChatDisplayWin>(
            [](TestChatDisplayWin& kWin) { return kWin.Create(nullptr); });
        ASSERT_NE(m_pkWin, nullptr);
        m_kMgr.Open(m_pkWin);
        MouseAway();
    }
    void MouseAway() {
        // The window stands at (100, 100), so a mouse at y = 10 is above it and x = 1000 is well
        // to its right.
        RkWin::ms_iMouseX = 1000;
        RkWin::ms_iMouseY = 10;
    }
    void MouseOverPanel() {
        std::int32_t x = 20, y = 20;
        m_pkWin->GetPanel()->ClientToScreen(x, y);
        RkWin::ms_iMouseX = x;
        RkWin::ms_iMouseY = y;
    }
    // Frames of 0.1 s.
    void Frames(int iCount) {
        for (int i = 0; i < iCount; ++i) {
            g_fAppTime += 0.1f;
            m_pkWin->Update(g_fAppTime);
        }
    }
    // Looks an entry up by its tag. The cast relies on Create having made every entry as a
    // PopupMenuTextCheck. An unknown tag fails the test and reads as unchecked.
    bool MenuChecked(std::int32_t iTag) const {
        PopupMenuWin* pkMenu = m_pkWin->GetFilterMenu();
        for (std::uint32_t i = 0; i < pkMenu->GetItemCount(); ++i) {
            if (pkMenu->GetItem(i)->GetTag() == iTag) {
                return static_cast<PopupMenuTextCheck*>(pkMenu->GetItem(i))->IsChecked();
            }
        }
        ADD_FAILURE() << "no entry " << iTag;
        return false;
    }

    TestChatDisplayWin* m_pkWin = nullptr;
};

TEST_F(ChatDisplayWinTest, AHeldScrollButtonRepeatsTenLinesASecondAndStopsAtTheOldest) {
    for (int i = 0; i < 40; ++i) {
        m_pkWin->AddChatLine(("line " + std::to_string(i)).c_str());
    }
    ChatBoardFlex* pkBoard = m_pkWin->GetCurrentBoard();
    // With 40 lines, numbered from 0, the view stands on the last one, 39.
    ASSERT_EQ(pkBoard->GetView(), 39);
    m_pkWin->OnMessage(RkWin::MSG_LBUTTON_PRESSED, nullptr, m_pkWin->GetUpButton());
    // Steps of 0.1 s after the press: ten in a second (the first 0.1 s after the press).
    Frames(10);
    // Ten steps up from 39 give 29. One line of tolerance allows for rounding in the summed 0.1 s
    // steps.
    EXPECT_NEAR(pkBoard->GetView(), 29, 1);
    // A long frame takes every step that came due at once.
    g_fAppTime += 0.5f;
    // Half a second in a single frame is five steps, from 29 to 24.
    m_pkWin->Update(g_fAppTime);
    EXPECT_NEAR(pkBoard->GetView(), 24, 1);
    // Ten more seconds would be 100 steps, far more than there are lines, so the view has to stop
    // by itself.
    Frames(100);
    const std::int32_t iOldest = pkBoard->GetView();
    EXPECT_LE(iOldest, 10) << "it stops where the oldest line fills the top row";
    m_pkWin->OnMessage(RkWin::MSG_LBUTTON_RELEASED, nullptr, m_pkWin->GetUpButton());
    m_pkWin->OnCommand(ChatDisplayWin::CMD_SCROLL_BOTTOM, 0);
    // Were the button still taken as held, these frames would move the view up five lines from the
    // bottom.
    Frames(5);
    EXPECT_EQ(pkBoard->GetView(), 39) << "released: no more repeats";
}

TEST_F(ChatDisplayWinTest, TheFrameFadesAfterTheOneSecondWaitAndAClickCutsTheWait) {
    MouseOverPanel();
    // Nine frames are 0.9 s, just short of the wait. The tenth ends it, and the five after that
    // are the fade itself: 5 x 0.1 / 0.5 = 1.
    Frames(9);
    EXPECT_EQ(m_pkWin->GetFadeAlpha(), 0.0f) << "still waiting";
    Frames(1);
    Frames(5);
    EXPECT_NEAR(m_pkWin->GetFadeAlpha(), 1.0f, 1e-4) << "half a second to fade in";
    EXPECT_TRUE(m_pkWin->IsEnabled());
    EXPECT_TRUE(m_pkWin->GetPanel()->IsShown());
    MouseAway();
    Frames(2);
    // Fading out begins without a wait: two frames take 0.2 / 0.5 = 0.4 away and leave 0.6. The
    // frame is drawn with the sine of that part of a quarter turn, about 0.81, and not with 0.6
    // itself.
    EXPECT_NEAR(m_pkWin->GetFrameAlpha(), std::sin(0.6f * 3.14159265f / 2.0f), 1e-4);
    Frames(4);
    // Four more frames would take away 0.8, but only 0.6 is left, so the value has to stop at
    // exactly 0.
    EXPECT_EQ(m_pkWin->GetFadeAlpha(), 0.0f);
    EXPECT_FALSE(m_pkWin->IsEnabled());
    EXPECT_FALSE(m_pkWin->GetPanel()->IsShown());
    // Once the frame is gone the full wait is set again, so the next visit of the mouse starts
    // from one second.
    EXPECT_EQ(m_pkWin->GetFadeDelay(), 1.0f);
    // A pass of less than a second does not bring it back...
    MouseOverPanel();
    Frames(5);
    MouseAway();
    Frames(2);
    EXPECT_EQ(m_pkWin->GetFadeAlpha(), 0.0f);
    // ... a click on the board does, at once.
    MouseOverPanel();
    m_pkWin->OnMessage(RkWin::MSG_LBUTTON_PRESSED, nullptr, m_pkWin->GetCurrentBoard());
    // One frame is 0.1 s, too short for the wait to run out, so a value above 0 shows that the
    // click ended it.
    Frames(1);
    EXPECT_GT(m_pkWin->GetFadeAlpha(), 0.0f);
}

TEST_F(ChatDisplayWinTest, TheLockStopsMovingAndResizing) {
    ASSERT_FALSE(m_pkWin->IsLocked());
    m_pkWin->OnCommand(ChatDisplayWin::CMD_LOCK, 0);
    EXPECT_TRUE(m_pkWin->IsLocked());
    EXPECT_FALSE(m_pkWin->GetMovable());
    EXPECT_FALSE(m_pkWin->GetPanel()->IsResizable());
    // The command is a toggle, so the same one gives back both moving and resizing.
    m_pkWin->OnCommand(ChatDisplayWin::CMD_LOCK, 0);
    EXPECT_TRUE(m_pkWin->GetMovable());
    EXPECT_TRUE(m_pkWin->GetPanel()->IsResizable());
}

TEST_F(ChatDisplayWinTest, SetFilterMarksTheMenuAndSystemLinesStillArrive) {
    m_pkWin->SetFilter(CHAT_INFO);
    EXPECT_EQ(m_pkWin->GetBoard(0)->m_uiFilter, CHAT_INFO);
    for (std::int32_t iTag : {17, 18, 19, 20, 21}) {
        EXPECT_FALSE(MenuChecked(iTag)) << iTag;
    }
    EXPECT_TRUE(MenuChecked(25));
    // CHAT_INFO marks both 25 and 26, and the next filter, which lacks it, must take the mark off
    // 26 again.
    EXPECT_TRUE(MenuChecked(26));
    m_pkWin->SetFilter(CHAT_WHISPER | CHAT_GUILD);
    EXPECT_TRUE(MenuChecked(18));
    EXPECT_TRUE(MenuChecked(20));
    EXPECT_FALSE(MenuChecked(26));
    m_pkWin->SetFilter(CHAT_INFO);
    m_pkWin->AddSystemLine("system");
    m_pkWin->AddChatLine("chat");
    m_pkWin->AddInfoLine("info");
    // The system line and the info line are kept and the chat line is dropped. The system line
    // comes through although the filter holds CHAT_INFO alone.
    EXPECT_EQ(m_pkWin->GetCurrentBoard()->GetLineCount(), 2u);
    m_pkWin->RemoveFilterBits(CHAT_INFO);
    m_pkWin->AddFilterBits(CHAT_PARTY);
    // Removing and adding change single bits: CHAT_INFO goes, CHAT_PARTY comes, and nothing else
    // is left over.
    EXPECT_EQ(m_pkWin->GetBoard(0)->m_uiFilter, CHAT_PARTY);
}

TEST_F(ChatDisplayWinTest, EachAddOperationStoresItsKind) {
    using Add = void (*)(ChatDisplayWin&, const char*);
    // Lambdas without a capture turn into plain function pointers, so operations with the same
    // shape fit in one table. The two area operations take a further number and are tested after
    // the loop.
    const std::pair<Add, std::uint32_t> kCases[] = {
        {[](ChatDisplayWin& w, const char* t) { w.AddNpcLine(t); }, CHAT_AREA},
        {[](ChatDisplayWin& w, const char* t) { w.AddChatLine(t); }, CHAT_NORMAL},
        {[](ChatDisplayWin& w, const char* t) { w.AddWhisperLine(t); }, CHAT_WHISPER},
        {[](ChatDisplayWin& w, const char* t) { w.AddMarkedWhisperLine(t); }, CHAT_WHISPER_MARKED},
        {[](ChatDisplayWin& w, const char* t) { w.AddPartyLine(t); }, CHAT_PARTY},
        {[](ChatDisplayWin& w, const char* t) { w.AddGuildLine(t); }, CHAT_GUILD},
        {[](ChatDisplayWin& w, const char* t) { w.AddSystemLine(t); }, CHAT_SYSTEM},
        {[](ChatDisplayWin& w, const char* t) { w.AddNoticeLine(t); }, CHAT_NOTICE},
        {[](ChatDisplayWin& w, const char* t) { w.AddInfoLine(t); }, CHAT_INFO},
    };
    ChatBoardFlex* pkBoard = m_pkWin->GetCurrentBoard();
    for (const auto& [pAdd, uiKind] : kCases) {
        pAdd(*m_pkWin, "text");
        // The write position is where the next line will go, so the line just added is the one
        // before it.
        EXPECT_EQ(pkBoard->GetLineKind(pkBoard->GetWritePos() - 1), uiKind);
    }
    m_pkWin->AddOwnAreaLine("own", 2);
    EXPECT_EQ(pkBoard->GetLineKind(pkBoard->GetWritePos() - 1), CHAT_OWN_AREA);
    m_pkWin->AddAreaLine("area", 3);
    EXPECT_EQ(pkBoard->GetLineKind(pkBoard->GetWritePos() - 1), CHAT_AREA);
    // A text longer than 255 bytes is cut there.
    m_pkWin->AddChatLine(std::string(300, 'x').c_str());
    EXPECT_EQ(std::string(pkBoard->GetLineText(pkBoard->GetWritePos() - 1)).size(), 255u);
    // The selected board picks no names.
    m_pkWin->SelectBoard(2);
    EXPECT_EQ(m_pkWin->GetCurrentBoard(), m_pkWin->GetBoard(2));
    EXPECT_TRUE(m_pkWin->GetBoard(2)->IsNameClickDisabled());
}

TEST_F(ChatDisplayWinTest, ResizeMovesTheBoardsWithThePanel) {
    // The boards not selected must follow as well, so all of them are checked: 360 - 14 = 346 wide
    // and 150 - 14 = 136 high.
    m_pkWin->Resize(360, 150);
    std::int32_t w = 0, h = 0;
    m_pkWin->GetPanelSize(w, h);
    EXPECT_EQ(w, 360);
    EXPECT_EQ(h, 150);
    for (int i = 0; i < ChatDisplayWin::kBoardCount; ++i) {
        EXPECT_EQ(m_pkWin->GetBoard(i)->GetWidth(), 360 - 14);
        EXPECT_EQ(m_pkWin->GetBoard(i)->GetHeight(), 150 - 14);
        EXPECT_EQ(m_pkWin->GetBoard(i)->GetX(), m_pkWin->GetPanel()->GetX() + 7);
    }
    m_pkWin->RestoreSize();
    m_pkWin->GetPanelSize(w, h);
    // The width returns to the default set in Create, not to a size remembered from before the
    // resize.
    EXPECT_EQ(w, 300);
}

} // namespace
