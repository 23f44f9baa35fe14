// The text tooltip on the dialog fixture's frame texture and fonts: its lines and first
// size, filling and fitting the lines (each in its own font), showing it for a window,
// and the shared instance the login road's screens make and destroy.

#include "windows/character/ToolTipWin.h"
#include "tests/ui/DialogTestSupport.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkFont.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class ToolTipWinTest : public DialogTest {
protected:
    void TearDown() override {
        ToolTipWin::DestroyShared();
        DialogTest::TearDown();
    }
    ToolTipWin* MakeTip() {
        ToolTipWin* pkTip = ToolTipWin::New(GetInterfaceTexture(1), 7, 7);
        EXPECT_NE(pkTip, nullptr);
        if (pkTip) {
            m_kMgr.Open(pkTip);
        }
        return pkTip;
    }
    // The text's size in the font of the slot, as a tooltip line measures it.
    static SpSize Measure(const char* pcText, int iSlot) {
        SpSize kSize;
        EXPECT_TRUE(GetFontByIndex(iSlot)->MeasureText(
            pcText, static_cast<int>(std::strlen(pcText)), kSize, 0, false, true, nullptr));
        return kSize;
    }
    static std::string LineText(const ToolTipWin* pkTip, int iLine) {
        const char* pcText = pkTip->GetLine(iLine)->GetText();
        return pcText ? pcText : "";
    }
};

} // namespace

TEST_F(ToolTipWinTest, TwentyDisabledLinesInAStartingBox) {
    ToolTipWin* pkTip = MakeTip();
    ASSERT_NE(pkTip, nullptr);
    EXPECT_EQ(pkTip->GetBoxWidth(), 2 * 7 + 128);
    EXPECT_EQ(pkTip->GetBoxHeight(), 2 * 7 + 12);
    for (int i : {0, 7, 19}) {
        RkWinText* pkLine = pkTip->GetLine(i);
        ASSERT_NE(pkLine, nullptr) << i;
        EXPECT_EQ(pkLine->GetX(), 7) << i;
        EXPECT_EQ(pkLine->GetY(), 7 + 14 * i + 2) << i;
        EXPECT_EQ(pkLine->GetWidth(), 256) << i;
        EXPECT_EQ(pkLine->GetHeight(), 16) << i;
        EXPECT_FALSE(pkLine->IsEnabled()) << i;
        EXPECT_EQ(pkLine->GetParentWin(), pkTip) << i;
    }
    EXPECT_EQ(pkTip->GetLine(20), nullptr);
    EXPECT_EQ(pkTip->GetLine(-1), nullptr);

    // Without a frame texture nothing is made and nothing stays registered.
    const std::uint32_t uiRegistered = m_kMgr.GetRegisteredCount();
    EXPECT_EQ(ToolTipWin::New(nullptr, 7, 7), nullptr);
    EXPECT_EQ(m_kMgr.GetRegisteredCount(), uiRegistered);
}

TEST_F(ToolTipWinTest, TheBoxFitsTheWidestLineAndEveryLineHeight) {
    ToolTipWin* pkTip = MakeTip();
    ASSERT_NE(pkTip, nullptr);
    // A null text empties every line and the size stays.
    ASSERT_TRUE(pkTip->SetLine(3, "left over", 255, 255, 255, 0));
    pkTip->SetTooltipString(nullptr);
    for (int i = 0; i < ToolTipWin::kLineCount; ++i) {
        EXPECT_EQ(LineText(pkTip, i), "") << i;
    }
    pkTip->Fit();
    EXPECT_EQ(pkTip->GetBoxWidth(), 142);
    EXPECT_EQ(pkTip->GetBoxHeight(), 26);

    // The longest line is line 7; the lines between stay empty and take no room.
    pkTip->SetTooltipString("Short");
    ASSERT_TRUE(pkTip->SetLine(7, "A much longer seventh line", 255, 200, 0, 0));
    EXPECT_FALSE(pkTip->SetLine(20, "refused", 255, 255, 255, 0));
    EXPECT_FALSE(pkTip->SetLine(-1, "refused", 255, 255, 255, 0));
    pkTip->Fit();
    const SpSize kShort = Measure("Short", 0);
    const SpSize kLong = Measure("A much longer seventh line", 0);
    ASSERT_GT(kLong.cx, kShort.cx);
    EXPECT_EQ(pkTip->GetBoxWidth(), kLong.cx + 2 * 7);
    EXPECT_EQ(pkTip->GetBoxHeight(), kShort.cy + 2 + kLong.cy + 2 + 2 * 7);

    // A line in a wider font than line 0's (slot 1 is bold) is measured in its own font,
    // so the box never comes out narrower than the drawn text.
    pkTip->ClearText();
    pkTip->SetTooltipString("Name");
    ASSERT_TRUE(pkTip->SetLine(1, "Big words", 255, 255, 255, 1));
    pkTip->Fit();
    const SpSize kBig = Measure("Big words", 1);
    ASSERT_GT(kBig.cx, Measure("Big words", 0).cx);
    EXPECT_EQ(pkTip->GetBoxWidth(), kBig.cx + 2 * 7);
    EXPECT_EQ(pkTip->GetBoxHeight(), Measure("Name", 0).cy + 2 + kBig.cy + 2 + 2 * 7);
    EXPECT_EQ(pkTip->GetLine(1)->GetFont(), GetFontByIndex(1));
}

TEST_F(ToolTipWinTest, AWindowShowsItsTextFittedBesideIt) {
    ToolTipWin* pkTip = MakeTip();
    ASSERT_NE(pkTip, nullptr);
    pkTip->Show(false);
    pkTip->SetLine(4, "stale", 255, 255, 255, 0);
    m_pkParent->SetTooltipWin(pkTip);
    m_pkParent->SetTooltipText("Hover text");
    m_pkParent->ShowTooltip();
    EXPECT_TRUE(pkTip->IsShown());
    EXPECT_EQ(LineText(pkTip, 0), "Hover text");
    EXPECT_EQ(LineText(pkTip, 4), "");
    EXPECT_EQ(pkTip->GetBoxWidth(), Measure("Hover text", 0).cx + 14);
    EXPECT_EQ(m_kMgr.GetShownTooltipWin(), pkTip);
    // The owner is 200 pixels wide at the left of the screen: the tip stands at its right.
    EXPECT_EQ(pkTip->GetX(), m_pkParent->GetRight());
    EXPECT_EQ(pkTip->GetY(), 0);

    // ShowFor needs an owner; Show does without one.
    m_kMgr.SetShownTooltipWin(nullptr);
    pkTip->Show(false);
    pkTip->ShowFor(nullptr);
    EXPECT_FALSE(pkTip->IsShown());
    EXPECT_EQ(m_kMgr.GetShownTooltipWin(), nullptr);
    pkTip->ShowFor(m_pkParent);
    EXPECT_TRUE(pkTip->IsShown());
    EXPECT_EQ(pkTip->GetShownFor(), m_pkParent);
    EXPECT_EQ(m_kMgr.GetShownTooltipWin(), pkTip);
    pkTip->Show(false);
    pkTip->Show();
    EXPECT_TRUE(pkTip->IsShown());
    EXPECT_EQ(pkTip->GetShownFor(), nullptr);
}

TEST_F(ToolTipWinTest, TheSharedTipIsMadeOnceAndForgottenWhenDestroyed) {
    RkWin* pkShared = ToolTipWin::MakeShared();
    ASSERT_NE(pkShared, nullptr);
    EXPECT_EQ(GetSharedTooltipWin(), pkShared);
    EXPECT_TRUE(m_kMgr.IsOpen(pkShared));
    EXPECT_FALSE(pkShared->IsShown());
    EXPECT_FALSE(pkShared->IsEnabled());
    auto* pkTip = NiDynamicCast<ToolTipWin>(pkShared);
    ASSERT_NE(pkTip, nullptr);
    EXPECT_EQ(pkTip->GetBorderWidth(), 7);
    EXPECT_EQ(pkTip->GetBorderHeight(), 7);
    EXPECT_EQ(ToolTipWin::MakeShared(), pkShared);

    ToolTipWin::DestroyShared();
    EXPECT_EQ(GetSharedTooltipWin(), nullptr);
    EXPECT_FALSE(m_kMgr.IsRegistered(pkShared));
    ToolTipWin::DestroyShared(); // nothing left to destroy
}
