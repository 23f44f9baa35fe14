// Abnormal-state icons (16 x 16, the count, the right-click menu and its request) and
// the action and animated icons.

#include "ui/AbstateIcon.h"

#include "tests/ui/IconTestSupport.h"
#include "ui/ActionIcon.h"
#include "ui/PopupMenu.h"
#include "ui/UiServices.h"

#include <gtest/gtest.h>

namespace {

// Demo abnormal states: 1 "Poison" (key 0x1234, cell 5, the menu requests), 2
// "Blessing" (key 0x0222, the menu is refused), 3 (icon "-").
class AbstateIconTest : public IconTest {
protected:
    // Both services become recorders: a request keeps its key and a system message is counted, so
    // a test can tell a sent request from a refused one.
    void SetUp() override {
        IconTest::SetUp();
        GetUiServices().m_kSendAbStateRequest = [this](std::uint16_t usKey) {
            m_kSent.push_back(usKey);
        };
        GetUiServices().m_kShowSystemMessage = [this](const char*) { ++m_iSystemMessages; };
    }
    void TearDown() override {
        // The lambdas hold this fixture's address and the services outlive it, so they are dropped
        // before the fixture goes.
        GetUiServices() = UiServices();
        IconTest::TearDown();
    }
    AbstateIcon* MakeIcon(bool bMenu) {
        // The icon covers 100 to 115 on both axes, so 105 and 108 fall inside and 300 outside. A
        // fatal ASSERT cannot be used in a function that returns a value.
        AbstateIcon* pkIcon = AbstateIcon::New(100, 100, 16, 16, nullptr, bMenu);
        EXPECT_NE(pkIcon, nullptr);
        return pkIcon;
    }
    // A right press or release at (x, y) as the window manager reports it.
    static void RightButton(AbstateIcon* pkIcon, std::uint32_t uiMessage, std::int32_t x) {
        ResetWinInput(x, 105);
        std::int32_t aiPos[2] = {x, 105};
        pkIcon->Dispatch(uiMessage, aiPos, nullptr);
    }
    static void ChooseEntry(AbstateIcon* pkIcon) {
        // The choice goes straight to the menu without opening it, which tests the command apart
        // from the clicks.
        PopupMenuChoice kChoice{AbstateIcon::kMenuCommand, 0, 0};
        pkIcon->GetMenu()->Dispatch(PopupMenu::MSG_CHOSEN, &kChoice, nullptr);
    }

    std::vector<std::uint16_t> m_kSent;
    int m_iSystemMessages = 0;
};

TEST_F(AbstateIconTest, StatesShowTheirCellAtSixteenPixels) {
    AbstateIcon* pkIcon = MakeIcon(false);
    pkIcon->SetAbstate(1);
    EXPECT_TRUE(pkIcon->IsShown());
    EXPECT_EQ(pkIcon->GetAbstateId(), 1);
    float x, y, w, h;
    TexelRect(pkIcon->GetPicture(), 256, 64, x, y, w, h);
    EXPECT_FLOAT_EQ(x, 80.0f);
    EXPECT_FLOAT_EQ(w, 16.0f);
    pkIcon->SetAbstate(3);
    EXPECT_FALSE(pkIcon->IsShown()) << "an icon name of \"-\" hides it";
    EXPECT_EQ(pkIcon->GetAbstateId(), 1) << "and keeps the stored state";

    pkIcon->SetCount(3);
    // A 256-pixel row holds 16 cells, so cell 49 = 3 * 16 + 1 lies at (16, 48). State 3 had just
    // hidden the icon, so the count calls must also show it again for the last check to hold.
    EXPECT_EQ(pkIcon->GetCell(), 49);
    TexelRect(pkIcon->GetPicture(), 256, 64, x, y, w, h);
    EXPECT_FLOAT_EQ(x, 16.0f);
    EXPECT_FLOAT_EQ(y, 48.0f);
    ASSERT_NE(pkIcon->GetCountText(), nullptr);
    EXPECT_STREQ(pkIcon->GetCountText()->GetText(), "x3");
    EXPECT_TRUE(pkIcon->GetCountText()->IsShown());
    pkIcon->ClearCount();
    EXPECT_FALSE(pkIcon->GetCountText()->IsShown());
    EXPECT_TRUE(pkIcon->IsShown()) << "the picture stays";
}

TEST_F(AbstateIconTest, ARightClickInsideOpensTheMenuAtTheMouse) {
    AbstateIcon* pkIcon = MakeIcon(true);
    pkIcon->SetAbstate(1);
    ASSERT_NE(pkIcon->GetMenu(), nullptr);
    // A press arms the icon, and the release inside that opens the menu disarms it. A release
    // outside does neither, so the later one at 108 still counts, and the menu takes its x from
    // there, not from the press at 105.
    RightButton(pkIcon, RkWin::MSG_RBUTTON_RELEASED, 105);
    EXPECT_FALSE(m_kMgr.IsOpen(pkIcon->GetMenu())) << "a release without a press";
    RightButton(pkIcon, RkWin::MSG_RBUTTON_PRESSED, 105);
    RightButton(pkIcon, RkWin::MSG_RBUTTON_RELEASED, 300);
    EXPECT_TRUE(pkIcon->IsRightArmed()) << "a release outside keeps it armed";
    RightButton(pkIcon, RkWin::MSG_RBUTTON_RELEASED, 108);
    EXPECT_TRUE(m_kMgr.IsOpen(pkIcon->GetMenu()));
    EXPECT_EQ(pkIcon->GetMenu()->GetX(), 108);
    EXPECT_FALSE(pkIcon->IsRightArmed());
}

TEST_F(AbstateIconTest, TheMenuAsksTheServerOrShowsWhyNot) {
    AbstateIcon* pkIcon = MakeIcon(true);
    pkIcon->SetAbstate(1);
    ChooseEntry(pkIcon);
    EXPECT_EQ(m_kSent, std::vector<std::uint16_t>{0x1234});
    pkIcon->SetAbstate(2);
    ChooseEntry(pkIcon);
    EXPECT_EQ(m_kSent.size(), 1u) << "kind 0 refuses the request";
    // The total covers both choices: state 1 sent its request without a message, and state 2
    // showed a message instead of sending.
    EXPECT_EQ(m_iSystemMessages, 1);
}

TEST_F(AbstateIconTest, ADisabledMenuIgnoresClicksAndCommands) {
    // The menu object exists even with bMenu false. Choosing its entry directly shows that the
    // command is refused as well, not merely out of reach because the menu never opened.
    AbstateIcon* pkIcon = MakeIcon(false);
    pkIcon->SetAbstate(1);
    RightButton(pkIcon, RkWin::MSG_RBUTTON_PRESSED, 105);
    RightButton(pkIcon, RkWin::MSG_RBUTTON_RELEASED, 105);
    EXPECT_FALSE(m_kMgr.IsOpen(pkIcon->GetMenu()));
    ChooseEntry(pkIcon);
    EXPECT_TRUE(m_kSent.empty());
}

TEST_F(AbstateIconTest, AForwardedCommandGoesUpAsMessage82) {
    LogWin* pkParent = Make("buffs", 0, 0, 200, 200);
    AbstateIcon* pkIcon = AbstateIcon::New(10, 10, 16, 16, pkParent, true);
    ASSERT_NE(pkIcon, nullptr);
    pkIcon->SetAbstate(1);
    pkIcon->m_bForwardMenuCommand = true;
    pkIcon->m_iForwardValue = 77;
    m_kLog.clear();
    ChooseEntry(pkIcon);
    EXPECT_EQ(m_kLog, std::vector<std::string>{"buffs:msg82"});
    // State 1 would otherwise have sent 0x1234, so the empty list shows that forwarding replaces
    // the request.
    EXPECT_TRUE(m_kSent.empty());
}

using ActionIconTest = IconTest;

TEST_F(ActionIconTest, ActionsShowTheirRowOrNothing) {
    ActionIcon* pkIcon = ActionIcon::New(0, 0, nullptr);
    ASSERT_NE(pkIcon, nullptr);
    // Tried first, so that the valid action after it has to undo both the culling and the
    // disabling.
    pkIcon->SetAction(200);
    EXPECT_TRUE(pkIcon->GetAppCulled());
    EXPECT_FALSE(pkIcon->IsEnabled());
    pkIcon->SetAction(3); // "Cry", cell 2 of ActionIcon01
    EXPECT_FALSE(pkIcon->GetAppCulled());
    EXPECT_TRUE(pkIcon->IsEnabled());
    EXPECT_EQ(pkIcon->GetCell(), 2);
}

TEST_F(ActionIconTest, AnimatedIconsTakeTheirTexturingFromAnIconScene) {
    std::string kError;
    const std::filesystem::path kScene = DemoDataRoot::Use().Root() / "ResMenu/Icon/Spin.nif";
    ASSERT_TRUE(WriteLayoutFile("texture t color 200 0 0 255\nquad Box 0 0 32 32 texture t\n",
                                kScene.string(), kError))
        << kError;
    // The resolver may hold a directory listing from before the scene was written. The listings
    // are dropped again after the file is removed, so later tests do not find it.
    platform::PathResolver::Instance().ForgetListings();
    AniIconWin* pkIcon = AniIconWin::New(0, 0, nullptr);
    ASSERT_NE(pkIcon, nullptr);
    pkIcon->SetPicture(GetMenuIconTexture("ItemIcon01"), 5, 32, 32);
    EXPECT_EQ(pkIcon->GetCell(), -1) << "the picture is not an atlas cell";
    EXPECT_TRUE(pkIcon->SetAnimTexture("Spin"));
    NiProperty* pkTexturing = pkIcon->GetAnimNode()->GetProperty(NiProperty::TEXTURING);
    ASSERT_NE(pkTexturing, nullptr);
    // The pointers are equal: the node shares the scene's property instead of holding a copy.
    EXPECT_EQ(pkTexturing, GetIconTexturingProperty("Spin"));
    pkIcon->SetAnimTexture(nullptr);
    EXPECT_EQ(pkIcon->GetAnimNode()->GetProperty(NiProperty::TEXTURING), nullptr);
    std::filesystem::remove(kScene);
    platform::PathResolver::Instance().ForgetListings();
}

} // namespace
