// Gameplay tips (level-filtered rows, one per interval, a 10-second life, the band two
// thirds down the screen) and the help window whose page opens in the browser.

#include "ui/BasicInfoTipWin.h"
#include "ui/WebCtrlWindow.h"

#include "app/AppSettings.h"
#include "app/GameFrameClock.h"
#include "data/AccountCharData.h"
#include "data/GameInfoTables.h"
#include "tests/ui/IconTestSupport.h"
#include "tools/zrn/ZrnWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class BasicInfoTipWinTest : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        m_fSavedFrameTime = g_fFrameTime;
        // Matches the step used in Run, so time counted by frames and the time given to Update
        // advance alike.
        g_fFrameTime = 0.1f;
        AccountCharData::Instance().SetLevel(5);
        BasicInfoTipWin::ms_kShowBasicInfo = [this] { return m_bShowBasicInfo; };
    }
    void TearDown() override {
        // The callback is static and holds this fixture's address, so it must be cleared before
        // the fixture goes.
        BasicInfoTipWin::ms_kShowBasicInfo = nullptr;
        AccountCharData::Instance().SetLevel(0);
        g_fFrameTime = m_fSavedFrameTime;
        std::filesystem::remove(DemoDataRoot::Use().Root() / "ResSystem" / "TestTips.zrn");
        IconTest::TearDown();
    }

    // Loads a tip table of `count` rows "tip <i>"; the rows in `fitting` hold level 5.
    void LoadTips(int iCount, std::vector<int> kFitting) {
        ZrnWriter kWriter(BasicInfoTipTab::kTableId);
        // Set outright because a table without rows has none to take the size from.
        kWriter.SetRowSize(64);
        for (int i = 0; i < iCount; ++i) {
            ZrnRowBuilder kRow(64);
            const bool bFits = std::find(kFitting.begin(), kFitting.end(), i) != kFitting.end();
            // Level 5 lies within 1 to 10 and outside 50 to 60. The two level bytes and the
            // 62-byte text fill the 64-byte row.
            kRow.U8(0, bFits ? 1 : 50).U8(1, bFits ? 10 : 60).Text(2, 62, "tip " + std::to_string(i));
            kWriter.AddRow(kRow);
        }
        const auto kPath = DemoDataRoot::Use().Root() / "ResSystem" / "TestTips.zrn";
        ASSERT_TRUE(kWriter.WriteFile(kPath.string()));
        platform::PathResolver::Instance().ForgetListings();
        ASSERT_TRUE(BasicInfoTipTab::Load("ResSystem\\TestTips.zrn"));
    }
    // Frames of 0.1 s from `from` to `to`; the texts shown as each tip started.
    std::vector<std::string> Run(BasicInfoTipWin* pkTips, float fFrom, float fTo) {
        std::vector<std::string> kShown;
        std::string kLast;
        for (float t = fFrom; t < fTo; t += 0.1f) {
            const float fLastShow = pkTips->GetLastShowTime();
            pkTips->Update(t);
            // A tip started in this frame if Update moved the last show time to t. The flag is
            // checked too because that time also moves on while tips are off, with nothing shown.
            if (pkTips->GetLastShowTime() == t && fLastShow != t && m_bShowBasicInfo) {
                const char* pcText = pkTips->GetText()->GetText();
                kShown.emplace_back(pcText ? pcText : "");
            }
        }
        return kShown;
    }

    bool m_bShowBasicInfo = true;
    float m_fSavedFrameTime = 0.0f;
};

TEST_F(BasicInfoTipWinTest, OnlyFittingRowsShowOnePerInterval) {
    LoadTips(20, {3, 12});
    BasicInfoTipWin* pkTips = BasicInfoTipWin::New(nullptr, 2.0f);
    ASSERT_NE(pkTips, nullptr);
    EXPECT_EQ(pkTips->GetHeight(), 4 * GetFontByIndex(8)->GetLineHeight());
    // 767 * 0.67 is cut to 513, the line on which the band is centred.
    EXPECT_EQ(pkTips->GetY(), static_cast<std::int32_t>(767 * 0.67f) - pkTips->GetHeight() / 2);
    EXPECT_FALSE(pkTips->IsEnabled());
    // A tip every interval (2 s), plus one frame for each row passed over on the way.
    const std::vector<std::string> kShown = Run(pkTips, 0.0f, 16.0f);
    // Passing over rows 0 to 2 puts tip 3 at about 2.3 s. Tip 12 needs 2 s and eight skipped rows,
    // so about 5.1 s; the way round to tip 3 skips ten, so about 8.1 s. The next two fall near
    // 10.9 and 13.9, and a sixth would come after 16.
    EXPECT_EQ(kShown, (std::vector<std::string>{"tip 3", "tip 12", "tip 3", "tip 12", "tip 3"}));
    EXPECT_TRUE(pkTips->GetBand()->IsShown());
    // The last tip's life counts down from 10 seconds.
    EXPECT_GT(pkTips->GetText()->GetLifeTime(), 0.0f);
    EXPECT_LE(pkTips->GetText()->GetLifeTime(), BasicInfoTipWin::kLifeTime);
}

TEST_F(BasicInfoTipWinTest, AnEmptyTableNeverShowsATip) {
    LoadTips(0, {});
    BasicInfoTipWin* pkTips = BasicInfoTipWin::New(nullptr, 1.0f);
    ASSERT_NE(pkTips, nullptr);
    EXPECT_TRUE(Run(pkTips, 0.0f, 5.0f).empty());
    EXPECT_FALSE(pkTips->GetBand()->IsShown());
}

TEST_F(BasicInfoTipWinTest, TurningTheFlagOffFadesTheTipAtOnce) {
    LoadTips(3, {0, 1, 2});
    BasicInfoTipWin* pkTips = BasicInfoTipWin::New(nullptr, 2.0f);
    ASSERT_NE(pkTips, nullptr);
    // Every row fits, so the first tip comes at about 2 s and the second would be due near 4.
    ASSERT_EQ(Run(pkTips, 0.0f, 2.5f).size(), 1u);
    EXPECT_FLOAT_EQ(pkTips->GetText()->GetFadeAlpha(), 1.0f);
    m_bShowBasicInfo = false;
    pkTips->Update(3.0f);
    EXPECT_EQ(pkTips->GetText()->GetLifeTime(), 0.0f) << "its fade starts at once";
    Run(pkTips, 3.1f, 5.0f);
    EXPECT_FLOAT_EQ(pkTips->GetText()->GetFadeAlpha(), 0.0f);
    EXPECT_FALSE(pkTips->GetBand()->IsShown()) << "the band follows the text out";
    // Back on: a whole interval passes before the next tip.
    m_bShowBasicInfo = true;
    // The last tip came at about 2 s, so a wait counted from it would be over by now and a tip
    // would show at once. Silence up to 6.95 shows that the wait restarts while the flag is off.
    EXPECT_TRUE(Run(pkTips, 5.0f, 6.95f).empty());
    EXPECT_EQ(Run(pkTips, 7.0f, 7.5f).size(), 1u);
}

using HelpWinTest = IconTest;

TEST_F(HelpWinTest, ThePageOpensAtTheDefaultAddressAndFollowsTheFrame) {
    std::vector<std::string> kOpened;
    // Records each address and reports success, so no browser is started.
    SetWebCtrlOpener([&](const WebCtrlRequest& kRequest) {
        kOpened.push_back(kRequest.m_kTarget);
        return true;
    });
    ASSERT_TRUE(RegisterWebCtrlClass());
    HelpWin* pkHelp = HelpWin::New(nullptr);
    ASSERT_NE(pkHelp, nullptr);
    EXPECT_FALSE(pkHelp->IsMovable());
    for (int i = 0; i < 2; ++i) {
        m_kMgr.Open(pkHelp);
        EXPECT_TRUE(pkHelp->IsPageOpen());
        // Kept in a local because the window handle must still be tested after the close.
        const std::int32_t iPage = pkHelp->GetPageWindow();
        EXPECT_TRUE(IsWebCtrlWindow(iPage)) << "a page window over the panel";
        m_kMgr.Close(pkHelp);
        EXPECT_FALSE(pkHelp->IsPageOpen());
        EXPECT_FALSE(IsWebCtrlWindow(iPage)) << "closing the frame destroys its page window";
    }
    EXPECT_EQ(kOpened, (std::vector<std::string>(2, AppSettings::HelpPageAddress())));
    pkHelp->SetPage("help\\index.htm");
    m_kMgr.Open(pkHelp);
    ASSERT_EQ(kOpened.size(), 3u);
    EXPECT_NE(kOpened[2].find("help\\index.htm"), std::string::npos);
    // The page window keeps to the panel (10, 28, 400 x 300 in the layout).
    std::int32_t x, y, w, h;
    pkHelp->GetPageRect(x, y, w, h);
    EXPECT_EQ(x, pkHelp->GetX() + 10);
    EXPECT_EQ(y, pkHelp->GetY() + 28 + 2);
    // The page is smaller than its 400 x 300 panel, by 8 in width and 10 in height.
    EXPECT_EQ(w, 392);
    EXPECT_EQ(h, 290);
    pkHelp->SetPos(50, 60);
    pkHelp->Update(0.0f);
    pkHelp->GetPageRect(x, y, w, h);
    EXPECT_EQ(x, 60);
    EXPECT_EQ(y, 90);
    // The close button's command closes the page and the window.
    pkHelp->OnCommand(HelpWin::kCloseCommand, 0);
    EXPECT_FALSE(pkHelp->IsPageOpen());
    // The page is already gone after the command, but the frame is checked only after the
    // manager's request pass.
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(pkHelp));
    EXPECT_EQ(pkHelp->GetPageWindow(), 0);
    UnregisterWebCtrlClass();
    // The opener refers to the local kOpened, so it must not outlast this test.
    SetWebCtrlOpener(nullptr);
}

} // namespace
