// The soul-stone tooltip on the demo data: its lines for the HP and the SP stone, the price
// as coins (1,500 copper is 1 silver and 500 copper), the description cut at line 19,
// and the box fitted around what is shown.

#include "windows/items/SoulStoneInfoWin.h"

#include "data/TextData.h"
#include "tests/ui/IconTestSupport.h"
#include "tools/demodata/DemoTables.h"
#include "ui/AutoSizingTextWin.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test gets one freshly opened tooltip, fills it through ShowHPStone or ShowSPStone, and
// reads it back through Line and Figures. The same window is refilled several times within a test,
// so a check sees only what the latest call left behind.
class SoulStoneInfoWinTest : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        ASSERT_TRUE(TextData::Load("ResSystem\\TextData.zrn"));
        m_pkWin = SoulStoneInfoWin::New(GetInterfaceTexture(1), 7, 7);
        ASSERT_NE(m_pkWin, nullptr);
        m_kMgr.Open(m_pkWin);
    }
    void TearDown() override {
        // Also runs when an ASSERT in SetUp has failed, since gtest skips only the test body then.
        TextData::ReleaseInstance();
        IconTest::TearDown();
    }
    // A missing line and a line without text both read as "", so a blank line written as a single
    // space can still be told apart from one never written.
    std::string Line(int i) const {
        const RkWinText* pkLine = m_pkWin->GetLine(i);
        return pkLine && pkLine->GetText() ? pkLine->GetText() : "";
    }
    // The figures shown, gem first ("" for a hidden unit).
    std::vector<std::string> Figures() const {
        std::vector<std::string> kFigures;
        const CoinRow& kCoins = m_pkWin->GetCoins();
        for (int c = 0; c < CoinRow::kCoins; ++c) {
            const AutoSizingTextWin* pkFigure = kCoins.m_apFigures[static_cast<std::size_t>(c)];
            const RkWinSpr* pkCoin = kCoins.m_apCoins[static_cast<std::size_t>(c)];
            // A unit counts only when its figure and its coin are both shown; a number without its
            // coin reads as "" and fails the comparison.
            const bool bShown = pkFigure && pkFigure->IsShown() && pkCoin && pkCoin->IsShown();
            kFigures.push_back(bShown && pkFigure->GetText() ? pkFigure->GetText() : "");
        }
        return kFigures;
    }

    SoulStoneInfoWin* m_pkWin = nullptr;
};

TEST_F(SoulStoneInfoWinTest, TheStonesShowTheirLinesAndPriceInCoins) {
    // Units of zero are hidden, except that a price of 0 still shows a copper "0". 100,000,001 is
    // one gem of 100,000,000 copper with 1 copper left, so the two units between stay "".
    const struct {
        const char* m_pcName;
        bool m_bHP;
        std::uint32_t m_uiPrice;
        std::vector<std::string> m_kFigures;
    } cases[] = {
        {"1,500 copper", true, 1500, {"", "", "1", "500"}},
        {"nothing", true, 0, {"", "", "", "0"}},
        {"a gem and a copper", false, 100000001, {"1", "", "", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        if (c.m_bHP) {
            m_pkWin->ShowHPStone(3, 250, c.m_uiPrice);
        } else {
            m_pkWin->ShowSPStone(3, 250, c.m_uiPrice);
        }
        EXPECT_EQ(Line(0), DemoText(c.m_bHP ? "체력 영혼석" : "정신력 영혼석"));
        EXPECT_EQ(Line(1), DemoText("보유 개수: 3"));
        EXPECT_EQ(Line(2), DemoText("회복량: 250"));
        EXPECT_EQ(Line(3), " ");
        EXPECT_FALSE(Line(4).empty()) << "the description starts on line 4";
        EXPECT_EQ(Figures(), c.m_kFigures);
    }
}

TEST_F(SoulStoneInfoWinTest, ALongDescriptionStopsAtLineNineteenAndTheBoxFits) {
    m_pkWin->ShowSPStone(1, 10, 5);
    EXPECT_EQ(m_pkWin->GetLinesWritten(), SoulStoneInfoWin::kLineCount);
    EXPECT_FALSE(Line(19).empty());
    // The height is copied out here because the SP stone is shown in the same window afterwards.
    const std::int32_t iShortHeight = [&] {
        m_pkWin->ShowHPStone(1, 10, 5);
        m_pkWin->OnTooltipShown();
        return m_pkWin->GetHeight();
    }();
    // Still reads the HP stone that the lambda left in the window, so this has to come before the
    // next ShowSPStone.
    EXPECT_LT(m_pkWin->GetLinesWritten(), SoulStoneInfoWin::kLineCount);
    m_pkWin->ShowSPStone(1, 10, 5);
    m_pkWin->OnTooltipShown();
    EXPECT_GT(m_pkWin->GetHeight(), iShortHeight);
    // The coins sit below the last line written.
    const RkWinSpr* pkCopper = m_pkWin->GetCoins().m_apCoins[3];
    ASSERT_NE(pkCopper, nullptr);
    // The 7 is the border given to New in SetUp and has to change with it; the coins start 2 below
    // the full block of lines.
    EXPECT_EQ(pkCopper->GetY(), 7 + SoulStoneInfoWin::kLineStep * SoulStoneInfoWin::kLineCount + 2);
    // Only a lower bound, the coin row plus a border on both sides, as a text line may need more
    // width.
    EXPECT_GE(m_pkWin->GetWidth(), 2 * 7 + m_pkWin->GetCoins().GetCoinWidth());
}

} // namespace
