// The hair shop's windows on the demo data's layouts and looks rows, with a shop that has
// not been started (no preview actor, no connection): the shared repeat guard, the page
// switch with its back button, the choice lists of the pages, the colour swatches of the
// sub-tabs, the turn buttons and the one-second buy lock.

#include "data/ActorTables.h"
#include "data/DataTableRegistry.h"
#include "engine/core/NiTexturingProperty.h"
#include "login/AppearanceOptions.h"
#include "login/CHairShopFrameWork.h"
#include "login/HairShopWin.h"
#include "platform/Clock.h"
#include "tests/ui/DialogTestSupport.h"
#include "tools/demodata/DemoTables.h"
#include "ui/ColumnBut.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinText.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "windows/character/ToolTipWin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::uint32_t g_uiHairShopWinTestNow = 0;

std::uint32_t HairShopWinTestTick() {
    return g_uiHairShopWinTestNow;
}

class HairShopWinTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        DemoTables kTables;
        BuildDemoClassesAndWorld(kTables, {});
        BuildDemoCharCreate(kTables);
        BuildDemoHairShop(kTables);
        for (const DemoFile& kFile : kTables.Finish()) {
            m_kData.WriteBytes(kFile.m_kPath, kFile.m_kBytes);
        }
        platform::PathResolver::Instance().ForgetListings();
        ASSERT_TRUE(HairInfoTab::Load("ResSystem\\HairInfo.zrn"));
        ASSERT_TRUE(FaceInfoTab::Load("ResSystem\\FaceInfo.zrn"));
        ASSERT_TRUE(HairColorInfoTab::Load("ResSystem\\HairColorInfo.zrn"));
        platform::SetTickSource(&HairShopWinTestTick);
        g_uiHairShopWinTestNow = 10000;
        HairShopGuard::Reset();
        // Class 1, gender bit 1.
        const std::uint8_t aucLooks[4] = {1 << 2 | 0x80, 0, 0, 0};
        m_kShop.TakeLooks(aucLooks);
    }
    void TearDown() override {
        for (RkWin* pkWin : m_kMade) {
            m_kMgr.Destroy(pkWin);
        }
        platform::SetTickSource(nullptr);
        HairShopGuard::Reset();
        ReleaseDataTables();
        DialogTest::TearDown();
    }
    template <class T> T* Make() {
        T* pkWin = T::New(&m_kShop);
        EXPECT_NE(pkWin, nullptr);
        if (pkWin) {
            m_kMade.push_back(pkWin);
            m_kMgr.Open(pkWin);
        }
        return pkWin;
    }
    // A command after the repeat guard's interval.
    void Command(CHairShopwin* pkWin, std::int32_t iId, std::intptr_t data = 0) {
        g_uiHairShopWinTestNow += 1000;
        HairShopGuard::Reset();
        pkWin->OnCommand(iId, data);
    }
    static std::vector<std::string> Rows(SlideListWin* pkList) {
        std::vector<std::string> kRows;
        for (std::int32_t i = 0; i < pkList->GetRowCount(); ++i) {
            std::int32_t iValue = -1;
            pkList->GetRowData(i, iValue);
            kRows.push_back(std::to_string(iValue));
        }
        return kRows;
    }
    // Which swatches show a colour, as their colours ("-" hidden and disabled).
    static std::string Swatches(CHairShopwin* pkWin) {
        std::string kText;
        for (std::int32_t i = 0; i < CHairShopwin::kSwatchCount; ++i) {
            CColorIcon* pkIcon = pkWin->GetSwatch(i);
            if (!pkIcon) {
                kText += "?";
            } else if (pkIcon->GetColor() == CColorIcon::kNoColor) {
                kText += pkIcon->IsEnabled() ? "!" : "-";
            } else {
                kText += pkIcon->IsEnabled() ? "c" : "x";
            }
        }
        return kText;
    }
    void WriteColours(const std::vector<std::uint8_t>& kGrades) {
        ZrnWriter kWriter(HairColorInfoTab::kTableId);
        for (std::uint8_t ucGrade : kGrades) {
            ZrnRowBuilder kRow(84);
            kRow.Text(kHairColorInfoNameOffset, 32, "Colour").U8(kHairColorInfoGradeOffset, ucGrade);
            kWriter.AddRow(kRow);
        }
        m_kData.WriteBytes("ResSystem/HairColorInfo.zrn", kWriter.Build());
        HairColorInfoTab::ReleaseInstance();
        ASSERT_TRUE(HairColorInfoTab::Load("ResSystem\\HairColorInfo.zrn"));
    }

    CHairShopFrameWork m_kShop;
    std::vector<RkWin*> m_kMade;
};

// One timestamp for all shop windows: a command arms it, one within 500 ms is dropped, the
// first after it is carried out and clears it, so the next is carried out and arms it.
TEST_F(HairShopWinTest, TheRepeatGuardDropsACommandWithinHalfASecond) {
    struct Step {
        std::uint32_t m_uiAt;
        bool m_bCarried;
        std::uint32_t m_uiStamp;
    };
    const Step kSteps[] = {{1000, true, 1000}, {1100, false, 1000}, {1600, true, 0},
                           {1601, true, 1601}, {2000, false, 1601}};
    for (const Step& kStep : kSteps) {
        EXPECT_EQ(HairShopGuard::Admit(kStep.m_uiAt), kStep.m_bCarried) << kStep.m_uiAt;
        EXPECT_EQ(HairShopGuard::GetStamp(), kStep.m_uiStamp) << kStep.m_uiAt;
    }
    HairShopGuard::Reset();
    CHairShopwin* pkWin = Make<CHairShopwin>();
    ASSERT_NE(pkWin, nullptr);
    pkWin->Update(0.0f); // the first page
    pkWin->OnCommand(1, 0);
    g_uiHairShopWinTestNow += 100;
    pkWin->OnCommand(2, 0);
    EXPECT_EQ(pkWin->GetPendingPage(), CHairShopwin::PAGE_FACE) << "the second click is dropped";
}

TEST_F(HairShopWinTest, PagesSwitchAtTheNextUpdateAndFillTheList) {
    CHairShopwin* pkWin = Make<CHairShopwin>();
    ASSERT_NE(pkWin, nullptr);
    ASSERT_NE(pkWin->GetList(), nullptr);
    pkWin->Update(0.0f);
    EXPECT_EQ(pkWin->GetPage(), CHairShopwin::PAGE_CATEGORY);
    Command(pkWin, 7);
    EXPECT_EQ(pkWin->GetPendingPage(), CHairShopwin::kNoPage) << "back on the first page";

    struct Case {
        std::int32_t m_iCommand;
        std::uint8_t m_ucPage;
        std::int32_t m_iSubTab; // -1: the page's first
        std::vector<std::string> m_kRows;
    };
    // The demo's looks rows: hair styles and faces 0 to 2 of grade 0; hair 5, 6, 7 and faces
    // 3, 4, 5 of grades 1, 4, 5 (hair 3 and 4 are of grade 9, never offered).
    const Case kCases[] = {
        {0, CHairShopwin::PAGE_HAIR, -1, {"0", "1", "2", "5"}},
        {0, CHairShopwin::PAGE_HAIR, 2, {"7"}},
        {1, CHairShopwin::PAGE_FACE, -1, {"0", "1", "2", "3"}},
        {1, CHairShopwin::PAGE_FACE, 1, {"4"}},
        {2, CHairShopwin::PAGE_GENDER, -1, {"1", "0"}},
    };
    for (const Case& kCase : kCases) {
        Command(pkWin, kCase.m_iCommand);
        pkWin->Update(0.0f);
        ASSERT_EQ(pkWin->GetPage(), kCase.m_ucPage);
        if (kCase.m_iSubTab >= 0) {
            Command(pkWin, 3 + kCase.m_iSubTab);
        }
        EXPECT_EQ(Rows(pkWin->GetList()), kCase.m_kRows) << kCase.m_iCommand;
        const bool bListTabs = kCase.m_ucPage != CHairShopwin::PAGE_GENDER;
        EXPECT_EQ(pkWin->GetListTab(0)->IsShown(), bListTabs);
        EXPECT_FALSE(pkWin->GetCategoryTab(0)->IsShown());
        Command(pkWin, 7);
        pkWin->Update(0.0f);
        EXPECT_EQ(pkWin->GetPage(), CHairShopwin::PAGE_CATEGORY);
        EXPECT_EQ(pkWin->GetList()->GetRowCount(), 0) << "back empties the list";
        EXPECT_TRUE(pkWin->GetCategoryTab(0)->IsShown());
    }
}

// Sub-tab 0 shows grades 0 and 1, sub-tab 1 grade 4, sub-tab 2 grade 5; at most 25
// colours show; a swatch without a colour is hidden and disabled.
TEST_F(HairShopWinTest, SwatchesShowTheSubTabsColoursUpToTwentyFive) {
    struct Case {
        std::vector<std::uint8_t> m_kGrades;
        std::int32_t m_iSubTab;
        std::string m_kSwatches;
    };
    const std::string kNone(25, '-');
    std::vector<std::uint8_t> kThirty(30, 0);
    for (std::size_t i = 0; i < kThirty.size(); i += 2) {
        kThirty[i] = 1;
    }
    const Case kCases[] = {
        {kThirty, 0, std::string(25, 'c')},
        {{0, 1, 0}, 0, "ccc" + std::string(22, '-')},
        {{0, 4, 5, 4, 2, 3}, 1, "cc" + std::string(23, '-')},
        {{0, 4, 5, 4, 2, 3}, 2, "c" + std::string(24, '-')},
        {{2, 3}, 0, kNone},
    };
    for (const Case& kCase : kCases) {
        WriteColours(kCase.m_kGrades);
        CHairShopwin* pkWin = Make<CHairShopwin>();
        ASSERT_NE(pkWin, nullptr);
        Command(pkWin, 8 + kCase.m_iSubTab);
        EXPECT_EQ(Swatches(pkWin), kCase.m_kSwatches) << kCase.m_iSubTab;
    }
}

// Each swatch shows its colour's cell of the "HairColor" icon atlas and names the colour in
// the shared tooltip window.
TEST_F(HairShopWinTest, SwatchesPictureTheirColourAndNameItInTheSharedTip) {
    ToolTipWin* pkTip = NiDynamicCast<ToolTipWin>(ToolTipWin::MakeShared());
    ASSERT_NE(pkTip, nullptr);
    CHairShopwin* pkWin = Make<CHairShopwin>();
    ASSERT_NE(pkWin, nullptr);
    Command(pkWin, 8);
    for (std::int32_t i : {0, 3, 24}) {
        CColorIcon* pkIcon = pkWin->GetSwatch(i);
        ASSERT_NE(pkIcon, nullptr);
        const std::uint8_t ucColor = pkIcon->GetColor();
        ASSERT_NE(ucColor, CColorIcon::kNoColor) << i;
        EXPECT_EQ(pkIcon->GetCell(), ucColor) << i;
        ASSERT_NE(pkIcon->GetPictureTexturing(), nullptr);
        const NiTexture* pkAtlas = pkIcon->GetPictureTexturing()->GetBaseTexture();
        ASSERT_NE(pkAtlas, nullptr) << "the demo data writes the atlas";
        // Every colour of the data has a cell of its own.
        EXPECT_GE(pkAtlas->GetWidth() / 32 * (pkAtlas->GetHeight() / 32),
                  HairColorInfoTab::GetInstance()->GetRowCount());
        EXPECT_EQ(pkIcon->GetTooltipWin(), pkTip) << i;

        pkIcon->ShowTooltip();
        const std::string kName(HairColorInfoTab::GetInstance()->GetRow(ucColor).Text(
            kHairColorInfoNameOffset, 32));
        ASSERT_FALSE(kName.empty());
        EXPECT_STREQ(pkTip->GetLine(0)->GetText(), kName.c_str()) << i;
        EXPECT_TRUE(pkTip->IsShown());
        EXPECT_GT(pkTip->GetBoxWidth(), 2 * ToolTipWin::kSharedBorder);
    }
    ToolTipWin::DestroyShared();
}

TEST_F(HairShopWinTest, TheTurnButtonsToggleTheTurnAndItsDirection) {
    CHairShopViewCtrlWin* pkWin = Make<CHairShopViewCtrlWin>();
    ASSERT_NE(pkWin, nullptr);
    pkWin->OnCommand(0, 0);
    EXPECT_TRUE(m_kShop.IsTurning());
    EXPECT_EQ(m_kShop.GetTurnDirection(), 1);
    pkWin->OnCommand(1, 0);
    EXPECT_FALSE(m_kShop.IsTurning());
    EXPECT_EQ(m_kShop.GetTurnDirection(), 0);
    pkWin->OnCommand(1, 0);
    EXPECT_TRUE(m_kShop.IsTurning());
}

// The buy button stays disabled for just over a second after a press; a press in that
// time does nothing.
TEST_F(HairShopWinTest, TheBuyButtonLocksForOneSecond) {
    CHairShopOkCancelWin* pkWin = Make<CHairShopOkCancelWin>();
    ASSERT_NE(pkWin, nullptr);
    ASSERT_NE(pkWin->GetBuyButton(), nullptr);
    EXPECT_FALSE(pkWin->GetBuyButton()->GetClickSound());
    pkWin->OnCommand(CHairShopOkCancelWin::CMD_BUY, 0);
    EXPECT_EQ(m_kShop.GetLastBoxText(), CHairShopFrameWork::kNothingChangedText);
    EXPECT_FALSE(pkWin->GetBuyButton()->IsEnabled());
    const std::uint32_t uiPressed = pkWin->GetBuyTime();
    EXPECT_EQ(uiPressed, 10000u);
    g_uiHairShopWinTestNow += 500;
    pkWin->OnCommand(CHairShopOkCancelWin::CMD_BUY, 0);
    EXPECT_EQ(pkWin->GetBuyTime(), uiPressed) << "a second press is ignored";
    g_uiHairShopWinTestNow = uiPressed + 1000;
    pkWin->Update(0.0f);
    EXPECT_FALSE(pkWin->GetBuyButton()->IsEnabled());
    g_uiHairShopWinTestNow = uiPressed + 1001;
    pkWin->Update(0.0f);
    EXPECT_TRUE(pkWin->GetBuyButton()->IsEnabled());
    EXPECT_EQ(pkWin->GetBuyTime(), 0u);
    pkWin->OnCommand(CHairShopOkCancelWin::CMD_LEAVE, 0);
    pkWin->OnCommand(CHairShopOkCancelWin::CMD_LEAVE, 0);
    EXPECT_TRUE(m_kShop.IsLeaveSent());
}

} // namespace
