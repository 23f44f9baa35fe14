// The system message panel on the demo layout: four boards of 100 lines, the channels its
// filter entries switch (25 system texts, 26 battle lines), the lines of other channels
// dropped, the lock, scroll and filter buttons, and its place at the lower right.

#include "windows/social/chat/SysMsgDisplayWin.h"

#include "tests/windows/social/chat/ChatTestSupport.h"
#include "ui/ColumnBut.h"
#include "ui/FrameBoxWin.h"
#include "ui/PopupMenu.h"
#include "ui/PopupMenuWin.h"

#include <set>
#include <string>

namespace {

// Drives the panel the way its owners would: chat lines go in through AddLineOfKind, menu choices
// through OnMessage and buttons through OnCommand, and the results are read back from the boards
// and the filter menu. SetUp makes a new panel and opens it in the window manager for each test,
// so channel mask, lock and scroll position never carry over between tests. Within a test they do
// carry over, and the order of steps matters. Tests that expect lines to show first set a channel
// mask.
class SysMsgDisplayWinTest : public ChatTest {
protected:
    void SetUp() override {
        ChatTest::SetUp();
        m_pkWin = SysMsgDisplayWin::New(nullptr);
        // A fatal failure here leaves SetUp before Open is reached, and the test body is then
        // skipped, so the tests use m_pkWin without checking it.
        ASSERT_NE(m_pkWin, nullptr);
        m_kMgr.Open(m_pkWin);
    }
    void Line(std::uint32_t uiMask, const char* pcText) {
        m_pkWin->AddLineOfKind(GameChatLine{uiMask, false, false, 0, pcText});
    }
    // Sends the message a menu choice produces without opening the menu. The state travels as 1 or
    // 0 in the choice's second field.
    void Choose(std::int32_t iEntry, bool bOn) {
        PopupMenuChoice kChoice{iEntry, bOn ? 1 : 0, 0};
        m_pkWin->OnMessage(PopupMenu::MSG_CHOSEN, &kChoice, nullptr);
    }
    // Finds the entry by its tag, not its position, so reordering the menu does not matter. The
    // cast relies on the tagged entry being a text check. An unknown tag records a failure of its
    // own, since the returned false alone could satisfy an EXPECT_FALSE.
    bool Checked(std::int32_t iTag) const {
        PopupMenuWin* pkMenu = m_pkWin->GetFilterMenu();
        for (std::uint32_t i = 0; i < pkMenu->GetItemCount(); ++i) {
            if (pkMenu->GetItem(i)->GetTag() == iTag) {
                return static_cast<PopupMenuTextCheck*>(pkMenu->GetItem(i))->IsChecked();
            }
        }
        ADD_FAILURE() << "no entry " << iTag;
        return false;
    }
    // Reads the line at the board's view position, which is the newest one only while the board is
    // not scrolled up. A null text becomes an empty string so that it can be compared.
    std::string Newest() const {
        const ChatBoardFlex* pkBoard = m_pkWin->GetCurrentBoard();
        const char* pcText = pkBoard->GetLineText(pkBoard->GetView());
        return pcText ? pcText : "";
    }

    SysMsgDisplayWin* m_pkWin = nullptr;
};

TEST_F(SysMsgDisplayWinTest, IsBuiltFromItsLayoutAtTheLowerRight) {
    EXPECT_STREQ(m_pkWin->GetName(), "SysMsgDisplayWin");
    EXPECT_FALSE(m_pkWin->IsInputAllowed());
    for (int i = 0; i < ChatDisplayWin::kBoardCount; ++i) {
        ASSERT_NE(m_pkWin->GetBoard(i), nullptr);
        EXPECT_EQ(m_pkWin->GetBoard(i)->GetCapacity(), SysMsgDisplayWin::kLinesPerBoard);
    }
    EXPECT_EQ(m_pkWin->GetCurrentBoard(), m_pkWin->GetBoard(0));
    EXPECT_TRUE(m_pkWin->GetBoard(0)->IsShown()) << "its lines show before the frame fades in";
    EXPECT_FALSE(m_pkWin->GetBoard(1)->IsShown());
    ASSERT_NE(m_pkWin->GetFilterMenu(), nullptr);
    EXPECT_EQ(m_pkWin->GetFilterMenu()->GetItemCount(), 2u);
    // The right edge at the screen's (as the frame's placement counts it), the top at 0.8
    // of its height.
    EXPECT_EQ(m_pkWin->GetRight(), static_cast<std::int32_t>(RkWin::ms_uiScreenWidth));
    // The cast drops the fraction: a screen 768 high gives 614.4, so the top is expected at 614.
    EXPECT_EQ(m_pkWin->GetY(), static_cast<std::int32_t>(0.8f * static_cast<float>(RkWin::ms_uiScreenHeight)));
}

TEST_F(SysMsgDisplayWinTest, TheFilterEntriesSwitchTheSystemAndBattleChannels) {
    m_pkWin->SetChannelMask(CHAT_SYSTEM | CHAT_INFO);
    EXPECT_TRUE(Checked(SysMsgDisplayWin::kSystemEntry));
    EXPECT_TRUE(Checked(SysMsgDisplayWin::kBattleEntry));
    struct Case {
        std::int32_t m_iEntry;
        bool m_bOn;
        std::uint32_t m_uiMask;
        const char* m_pcText;
        bool m_bShown;
    };
    // The rows run in order on one panel, each starting from the switches the previous one left.
    // Every text is different because a dropped line leaves the older text as the newest, and a
    // repeated text would look as if it had arrived.
    const Case cases[] = {
        {SysMsgDisplayWin::kSystemEntry, true, CHAT_SYSTEM, "system on", true},
        {SysMsgDisplayWin::kSystemEntry, false, CHAT_SYSTEM, "system off", false},
        {SysMsgDisplayWin::kSystemEntry, true, CHAT_SYSTEM, "system on again", true},
        {SysMsgDisplayWin::kBattleEntry, false, CHAT_INFO, "battle off", false},
        {SysMsgDisplayWin::kBattleEntry, true, CHAT_INFO, "battle on", true},
        // Entries other than 25 and 26 are the chat display's: nothing changes.
        {17, false, CHAT_SYSTEM, "after entry 17", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcText);
        Choose(c.m_iEntry, c.m_bOn);
        Line(c.m_uiMask, c.m_pcText);
        EXPECT_EQ(Newest() == c.m_pcText, c.m_bShown);
    }
    // Lines of channels the panel does not listen to never reach it.
    Line(CHAT_WHISPER, "a whisper");
    EXPECT_NE(Newest(), "a whisper");
    // The game's mask sets the marks.
    m_pkWin->SetChannelMask(CHAT_INFO);
    EXPECT_FALSE(Checked(SysMsgDisplayWin::kSystemEntry));
    EXPECT_TRUE(Checked(SysMsgDisplayWin::kBattleEntry));
}

TEST_F(SysMsgDisplayWinTest, ABoardKeepsTheNewestHundredLines) {
    m_pkWin->SetChannelMask(CHAT_SYSTEM);
    for (int i = 0; i < 130; ++i) {
        Line(CHAT_SYSTEM, ("line " + std::to_string(i)).c_str());
    }
    EXPECT_EQ(Newest(), "line 129");
    std::set<std::string> kKept;
    // Gathers the texts into a set, so the check does not depend on which index holds which line.
    // Empty places are skipped and would make the count fall short of 100.
    for (std::int32_t i = 0; i < SysMsgDisplayWin::kLinesPerBoard; ++i) {
        if (const char* pcText = m_pkWin->GetCurrentBoard()->GetLineText(i); pcText && *pcText) {
            kKept.insert(pcText);
        }
    }
    EXPECT_EQ(kKept.size(), 100u);
    EXPECT_EQ(kKept.count("line 29"), 0u) << "the oldest thirty went";
    EXPECT_EQ(kKept.count("line 30"), 1u);
}

TEST_F(SysMsgDisplayWinTest, TheLockPinsThePanelAndTheScrollButtonsPageTheBoard) {
    ASSERT_TRUE(m_pkWin->IsMovable());
    // The same command locks and unlocks, so the second call below must restore what the first one
    // took away.
    m_pkWin->OnCommand(ChatDisplayWin::CMD_LOCK, 0);
    EXPECT_TRUE(m_pkWin->IsLocked());
    EXPECT_FALSE(m_pkWin->IsMovable());
    m_pkWin->OnCommand(ChatDisplayWin::CMD_LOCK, 0);
    EXPECT_TRUE(m_pkWin->IsMovable());

    m_pkWin->SetChannelMask(CHAT_SYSTEM);
    for (int i = 0; i < 40; ++i) {
        Line(CHAT_SYSTEM, ("line " + std::to_string(i)).c_str());
    }
    ChatBoardFlex* pkBoard = m_pkWin->GetCurrentBoard();
    // Taken while the view still follows the incoming lines. Scrolling up must give a smaller
    // index, and scrolling to the bottom must return to exactly this one.
    const std::int32_t iNewest = pkBoard->GetView();
    m_pkWin->OnCommand(ChatDisplayWin::CMD_SCROLL_UP, 0);
    EXPECT_LT(pkBoard->GetView(), iNewest);
    m_pkWin->OnCommand(ChatDisplayWin::CMD_SCROLL_BOTTOM, 0);
    EXPECT_EQ(pkBoard->GetView(), iNewest);
    // The filter button opens its menu at the mouse.
    RkWin::ms_iMouseX = 50;
    RkWin::ms_iMouseY = 60;
    m_pkWin->OnCommand(ChatDisplayWin::CMD_FILTER_MENU, 0);
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkWin->GetFilterMenu()));
}

} // namespace
