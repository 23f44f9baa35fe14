// The player trade window and the market search, each drawn alone by the window manager
// on the OpenGL device (llvmpipe) with the demo data, fed through the game framework's
// trade and market messages as the zone would send them: the trade with both names, an
// item on each side, the partner's money and lock, the own typed money; the market search
// with the development scenario's three offers sorted by price. Compared with their
// reference pictures UserTrade.png and MarketSearch.png (written instead when
// TRADE_WINDOWS_WRITE_REFERENCE is "1"; a changed reference is a reviewed change).

#include "data/AccountCharData.h"
#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "data/Money.h"
#include "data/SingleDataTable.h"
#include "game/GameFrameWork.h"
#include "tests/client/gl/WindowCaptureTest.h"
#include "tests/support/ReferencePicture.h"
#include "ui/EditWin.h"
#include "windows/items/MarketSearchWin.h"
#include "windows/items/UserTradeWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kTradeShotWidth = 500;
constexpr std::uint32_t kTradeShotHeight = 460;
constexpr int kTradeShotTolerance = 24;
constexpr double kTradeShotOutlierShare = 0.01;

std::vector<std::uint8_t> TradeShotHex(const std::string& hex) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

class TradeWindowsCaptureTest : public WindowCaptureTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartCapture("trade", kTradeShotWidth, kTradeShotHeight));
        ASSERT_NO_FATAL_FAILURE(LoadGameTables());
        ItemContainer::Instance().ClearAll();
        g_fAppTime = 10.0f;
    }
    void TearDown() override {
        ItemContainer::Instance().ClearAll();
        AccountCharData::Instance().SetMoney(0);
        SingleDataTable::Clear();
        WindowCaptureTest::TearDown();
    }
    void Compare(const char* pcVariable) {
        const char* pcReference = std::getenv(pcVariable);
        ASSERT_NE(pcReference, nullptr) << "set " << pcVariable << " to the reference picture";
        const CaptureShot shot = Draw();
        if (CaptureWriteAsked("TRADE_WINDOWS_WRITE_REFERENCE")) {
            ASSERT_TRUE(WriteCaptureReference(pcReference, shot));
            GTEST_SKIP() << "reference written to " << pcReference;
        }
        ExpectNearReference(pcReference, shot, kTradeShotTolerance, kTradeShotOutlierShare);
    }

    GameFrameWork m_kGame;
};

TEST_F(TradeWindowsCaptureTest, ATradeWithAnItemOnEachSideAndThePartnerLocked) {
    UserTradeWin* pkTrade = UserTradeWin::New(&m_kGame);
    ASSERT_NE(pkTrade, nullptr);
    m_pkMgr->Open(pkTrade);
    pkTrade->SetPos(8, 8);
    pkTrade->SetNames("Me", "Talker");
    NiPointer<Item> spScroll = ItemFactory::CreateById(112);
    ASSERT_NE(spScroll, nullptr);
    ItemContainer::Instance().StoreItem(9, spScroll, 0);
    std::vector<std::uint8_t> own = {0, 0};
    m_kGame.On_NC_TRADE_ITEM_ADDED_ACK(2, own.data());
    // The partner's demo money item in trade slot 1.
    std::vector<std::uint8_t> partner = TradeShotHex("017c00000000000000");
    m_kGame.On_NC_TRADE_PARTNER_ITEM_CMD(static_cast<std::int32_t>(partner.size()), partner.data());
    m_kGame.On_NC_TRADE_READY_CMD(0, nullptr);
    pkTrade->SetPartnerMoney(MakeMoney(567, 234, 1, 0));
    AccountCharData::Instance().SetMoney(MakeMoney(0, 0, 5, 0));
    pkTrade->GetMoneyBox(1)->SetText("2");
    pkTrade->Update(g_fAppTime);
    Compare("USER_TRADE_REFERENCE");
}

TEST_F(TradeWindowsCaptureTest, TheMarketSearchListsTheScenarioOffersByPrice) {
    MarketSearchWin* pkSearch = MarketSearchWin::New(&m_kGame);
    ASSERT_NE(pkSearch, nullptr);
    m_pkMgr->Open(pkSearch);
    pkSearch->SetPos(8, 8);
    // The development scenario's answer (tools/devserver/scenarios/trade.txt).
    std::vector<std::uint8_t> answer = TradeShotHex(
        "c8310314640000000102f40100000000000070000100000016650000000102d0070000000000007c00000000000000146600000001"
        "0215cd5b0700000000700005000000");
    m_kGame.On_NC_PRIVATESTORE_SEARCH_ACK(static_cast<std::int32_t>(answer.size()), answer.data());
    ASSERT_EQ(m_kGame.GetMarketSearch().GetRows().size(), 3u);
    pkSearch->OnCommand(MarketSearchWin::CMD_SORT_PRICE, 0);
    pkSearch->OnCommand(MarketSearchWin::CMD_SORT_PRICE, 0);
    EXPECT_EQ(pkSearch->GetSortState(), MarketSearchWin::kSortPriceUp);
    pkSearch->RebuildList();
    Compare("MARKET_SEARCH_REFERENCE");
}

} // namespace
