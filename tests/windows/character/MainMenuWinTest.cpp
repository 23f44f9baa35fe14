// The main menu bar on the demo layouts: each button's framework message, the two fold
// steps and their way back, the highlight's blink and the new-item mark; and the walk/run
// button inside a game screen.

#include "windows/character/MainMenuWin.h"

#include "app/RkFrameWork.h"
#include "tests/windows/character/CharacterWinTestSupport.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "windows/character/MoveModeWin.h"

#include <tuple>
#include <vector>

namespace {

// A framework that keeps the kinds it is handed.
class KindRecorder : public RkFrameWork {
public:
    void HandleMessage(std::int32_t iKind, std::intptr_t, std::intptr_t) override { m_kKinds.push_back(iKind); }
    std::vector<std::int32_t> m_kKinds;
};

} // namespace

class MainMenuWinTest : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
        m_pkMenu = MainMenuWin::New(&m_kOwner);
        ASSERT_NE(m_pkMenu, nullptr);
        m_kMgr.Open(m_pkMenu);
    }
    void TearDown() override {
        m_kMgr.Destroy(m_pkMenu);
        m_kMgr.ProcessRequests();
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        IconTest::TearDown();
    }
    // Which buttons show, as a string of 12 marks ('x' shown, '.' hidden).
    std::string Shown() const {
        std::string marks;
        for (int i = 0; i < MainMenuWin::kButtonCount; ++i) {
            marks += m_pkMenu->GetButton(i)->IsShown() ? 'x' : '.';
        }
        return marks;
    }
    std::int32_t X(int i) const { return m_pkMenu->GetButton(i)->GetX(); }
    std::int32_t HomeX(int i) const {
        std::int32_t x = 0, y = 0;
        m_pkMenu->GetHomePos(i, x, y);
        return x;
    }

    KindRecorder m_kOwner;
    MainMenuWin* m_pkMenu = nullptr;
};

TEST_F(MainMenuWinTest, EachButtonQueuesItsWindowsMessage) {
    for (int i = 0; i < MainMenuWin::kButtonCount; ++i) {
        ASSERT_NE(m_pkMenu->GetButton(i), nullptr) << i;
        m_pkMenu->GetButton(i)->FireCommand();
    }
    m_kMgr.ProcessRequests();
    EXPECT_EQ(m_kOwner.m_kKinds, std::vector<std::int32_t>{}) << "queued, not handled at once";
    m_kOwner.DispatchQueuedMessages();
    // System, mini house, actions, community, quests, skills, inventory, item mall, play
    // guide, character; the two fold buttons queue nothing.
    EXPECT_EQ(m_kOwner.m_kKinds, (std::vector<std::int32_t>{21, 19, 15, 18, 16, 14, 13, 20, 17, 12}));
    // The bar sits at the bottom right of the screen.
    EXPECT_EQ(m_pkMenu->GetX(), static_cast<std::int32_t>(RkWin::ms_uiScreenWidth) - 44);
}

TEST_F(MainMenuWinTest, FoldingTwiceLeavesTheSystemButtonAndTheUnfoldButton) {
    EXPECT_EQ(Shown(), "xxxxxxxxxxx.");
    m_pkMenu->OnCommand(MainMenuWin::BTN_PANEL1, 0);
    EXPECT_EQ(m_pkMenu->GetFoldState(), 1);
    EXPECT_EQ(Shown(), "x.xx.xxxxxx.");
    // The gaps close towards the System button: by one step, and past Quest by its width.
    const std::int32_t step = HomeX(MainMenuWin::BTN_MINIHOUSE) - HomeX(MainMenuWin::BTN_ACTION);
    const std::int32_t questWidth = m_pkMenu->GetButton(MainMenuWin::BTN_QUEST)->GetWidth();
    EXPECT_EQ(X(MainMenuWin::BTN_ACTION), HomeX(MainMenuWin::BTN_ACTION) + step);
    EXPECT_EQ(X(MainMenuWin::BTN_SKILL), HomeX(MainMenuWin::BTN_SKILL) + step + questWidth);
    EXPECT_EQ(X(MainMenuWin::BTN_PANEL1), HomeX(MainMenuWin::BTN_PANEL1) + step + questWidth);
    EXPECT_EQ(X(MainMenuWin::BTN_SYSTEM), HomeX(MainMenuWin::BTN_SYSTEM));
    m_pkMenu->OnCommand(MainMenuWin::BTN_PANEL1, 0);
    EXPECT_EQ(Shown(), "x..........x");
    m_pkMenu->OnCommand(MainMenuWin::BTN_PANEL2, 0);
    EXPECT_EQ(m_pkMenu->GetFoldState(), 0);
    EXPECT_EQ(Shown(), "xxxxxxxxxxx.");
    for (int i = 0; i < MainMenuWin::kButtonCount; ++i) {
        EXPECT_EQ(X(i), HomeX(i)) << i;
    }
}

// A click on the bar is the bar's: in no frame of it does a press reach the field (which
// walks the character on a press the windows left over), neither on its buttons (the
// folded bar's unfold button hides itself on the click) nor in the gaps between them;
// where the folded buttons left nothing the ground takes the click.
TEST_F(MainMenuWinTest, AClickOnTheBarNeverReachesTheField) {
    // Whether the press of a click at (x, y) is left for the field, frame by frame.
    const auto clickAt = [this](std::int32_t x, std::int32_t y) {
        std::vector<bool> fieldClicks;
        for (const auto& [bDown, bPressed, bReleased] :
             {std::tuple{true, true, false}, std::tuple{true, false, false}, std::tuple{false, false, true},
              std::tuple{false, false, false}}) {
            ResetWinInput(x, y);
            RkWin::ms_kLButtonDown.Reset(bDown);
            RkWin::ms_kLButtonPressed.Reset(bPressed);
            RkWin::ms_kLButtonReleased.Reset(bReleased);
            m_kMgr.ProcessInput(false);
            fieldClicks.push_back(RkWin::ms_kLButtonPressed.IsSet() && !m_kMgr.IsMouseOverUI());
            m_kMgr.ProcessRequests();
        }
        return fieldClicks;
    };
    const auto click = [&](int iButton, bool bGapLeft = false) {
        const RkWin* pkButton = m_pkMenu->GetButton(iButton);
        std::int32_t x = 0, y = 0;
        pkButton->GetScreenPos(x, y);
        return clickAt(bGapLeft ? x - 1 : x + pkButton->GetWidth() / 2, y + pkButton->GetHeight() / 2);
    };
    const std::vector<bool> none(4, false);
    ASSERT_LT(m_pkMenu->GetButton(MainMenuWin::BTN_MINIHOUSE)->GetRight() + 1, X(MainMenuWin::BTN_SYSTEM))
        << "the layout leaves a gap between the buttons";
    EXPECT_EQ(click(MainMenuWin::BTN_SYSTEM, true), none) << "the gap left of the System button";
    EXPECT_EQ(click(MainMenuWin::BTN_PANEL1), none);
    EXPECT_EQ(m_pkMenu->GetFoldState(), 1);
    EXPECT_EQ(click(MainMenuWin::BTN_SKILL, true), none);
    EXPECT_EQ(click(MainMenuWin::BTN_PANEL1), none);
    EXPECT_EQ(m_pkMenu->GetFoldState(), 2);
    EXPECT_EQ(click(MainMenuWin::BTN_STATUS), (std::vector<bool>{true, false, false, false}))
        << "where a folded button stood the ground takes the press";
    EXPECT_EQ(click(MainMenuWin::BTN_PANEL2), none) << "the unfold button";
    EXPECT_EQ(m_pkMenu->GetFoldState(), 0);
    EXPECT_EQ(click(MainMenuWin::BTN_INVENTORY), none);
    m_kOwner.DispatchQueuedMessages();
    EXPECT_EQ(m_kOwner.m_kKinds, std::vector<std::int32_t>{13}) << "the buttons still work";
}

TEST_F(MainMenuWinTest, TheHighlightDimsTheBarAndBlinksOneButton) {
    m_pkMenu->Highlight(true, MainMenuWin::BTN_SKILL);
    EXPECT_FLOAT_EQ(m_pkMenu->GetButton(MainMenuWin::BTN_SYSTEM)->GetAlpha(), MainMenuWin::kDimmedAlpha);
    RkWinBut* skill = m_pkMenu->GetButton(MainMenuWin::BTN_SKILL);
    skill->SetAlpha(1.0f);
    m_pkMenu->Update(10.0f);
    m_pkMenu->Update(10.25f);
    EXPECT_FLOAT_EQ(skill->GetAlpha(), 0.75f);
    m_pkMenu->Update(10.75f);
    EXPECT_FLOAT_EQ(skill->GetAlpha(), MainMenuWin::kBlinkLowAlpha) << "not below half";
    m_pkMenu->Update(11.0f);
    EXPECT_FLOAT_EQ(skill->GetAlpha(), 0.75f) << "then up again";
    m_pkMenu->Highlight(false, 0);
    EXPECT_FLOAT_EQ(skill->GetAlpha(), 1.0f);
    // A button index past the bar dims everything and the blink ends at the next frame.
    m_pkMenu->Highlight(true, MainMenuWin::kButtonCount);
    EXPECT_TRUE(m_pkMenu->IsBlinking());
    m_pkMenu->Update(12.0f);
    EXPECT_FALSE(m_pkMenu->IsBlinking());
}

TEST_F(MainMenuWinTest, TheNewItemMarkFollowsItsCalls) {
    ASSERT_NE(m_pkMenu->GetNewItemMark(), nullptr);
    EXPECT_FALSE(m_pkMenu->GetNewItemMark()->IsShown());
    m_pkMenu->ShowNewItemMark(true);
    EXPECT_TRUE(m_pkMenu->GetNewItemMark()->IsShown());
    m_pkMenu->ShowNewItemMark(false);
    EXPECT_FALSE(m_pkMenu->GetNewItemMark()->IsShown());
}

using MoveModeWinTest = CharacterWinTest;

TEST_F(MoveModeWinTest, TheButtonSwitchesWalkAndRunAtOnce) {
    auto* button = Win<MoveModeWin>(GameWinSlot::MoveModeWin);
    ASSERT_NE(button, nullptr);
    g_pkMainChar->SetHP(100);
    const std::uint32_t first = g_pkMainChar->GetMoveMode();
    button->OnCommand(MoveModeWin::kToggleCommand, 0);
    EXPECT_NE(g_pkMainChar->GetMoveMode(), first) << "handled at once, not queued";
    button->OnCommand(MoveModeWin::kToggleCommand, 0);
    EXPECT_EQ(g_pkMainChar->GetMoveMode(), first);
    // The key sends the same message.
    m_kGame.HandleMessage(MoveModeWin::kToggleMessage, 0, 0);
    EXPECT_NE(g_pkMainChar->GetMoveMode(), first);
    m_kGame.HandleMessage(MoveModeWin::kToggleMessage, 0, 0);
    // A dead character keeps its pace; so does one in the middle of a mini-house action.
    for (const auto& refuse : {+[] { g_pkMainChar->SetHP(0); },
                               +[] {
                                   g_pkMainChar->SetHP(100);
                                   g_pkMainChar->SetActionState(4);
                               }}) {
        refuse();
        button->OnCommand(MoveModeWin::kToggleCommand, 0);
        m_kGame.HandleMessage(MoveModeWin::kToggleMessage, 0, 0);
        EXPECT_EQ(g_pkMainChar->GetMoveMode(), first);
    }
}
