// The item mall on the demo data: the menu's first button asks the world manager for the
// mall (2/110) and closes, its second toggles the charged-item list (message 179); the
// server's 2/111 with 12352 opens the frame with a page window at the address it sent,
// 12353-12355 refuse with a line; the close button and 3/23 take the page window away.

#include "windows/items/ItemMallMenuWin.h"
#include "windows/items/ShopWin.h"

#include "tests/windows/items/NpcShopWinTestSupport.h"
#include "ui/WebCtrlWindow.h"

#include <string>

namespace {

class ItemMallWinTest : public NpcShopWinTest {
protected:
    void SetUp() override {
        NpcShopWinTest::SetUp();
        ASSERT_TRUE(RegisterWebCtrlClass());
        SetWebCtrlOpener([this](const WebCtrlRequest& request) {
            m_kOpened.push_back(request.m_kTarget);
            return true;
        });
        m_pkMenu = dynamic_cast<ItemMallMenuWin*>(m_kGame.GetWin(GameWinSlot::ItemMallMenuWin));
        m_pkMall = dynamic_cast<ShopWin*>(m_kGame.GetWin(GameWinSlot::ShopWin));
        ASSERT_NE(m_pkMenu, nullptr);
        ASSERT_NE(m_pkMall, nullptr);
        // What the client's mall hooks do, on this test's game screen.
        GetGameServices().m_kOpenItemMall = [this](const char* pcText, std::size_t uiLength) {
            m_pkMall->SetPageAddress(pcText, uiLength);
            m_kGame.ShowShopWin();
        };
        GetGameServices().m_kCloseShopBrowser = [this] {
            if (m_pkMall->IsShown()) {
                m_pkMall->DestroyBrowser();
            }
        };
    }
    void TearDown() override {
        SetWebCtrlOpener(nullptr);
        NpcShopWinTest::TearDown();
        UnregisterWebCtrlClass();
    }
    std::vector<Bytes> World() { return GameTestNewMessages(m_kWorldSent, m_uiWorldTaken); }
    void MallAnswer(std::uint16_t usCode, const std::string& kAddress) {
        Bytes body{static_cast<std::uint8_t>(usCode), static_cast<std::uint8_t>(usCode >> 8),
                   static_cast<std::uint8_t>(kAddress.size()), static_cast<std::uint8_t>(kAddress.size() >> 8)};
        body.insert(body.end(), kAddress.begin(), kAddress.end());
        m_kGame.OnPacket(2, 111, static_cast<std::int32_t>(body.size()), body.data());
        m_kMgr.ProcessRequests();
    }

    ItemMallMenuWin* m_pkMenu = nullptr;
    ShopWin* m_pkMall = nullptr;
    std::vector<std::string> m_kOpened;
    std::size_t m_uiWorldTaken = 0;
};

TEST_F(ItemMallWinTest, TheMenuAsksForTheMallAndCloses) {
    World();
    m_kGame.HandleMessage(20, 0, 0);
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(m_pkMenu->IsShown()) << "framework message 20 opens the menu";
    m_pkMenu->OnCommand(ItemMallMenuWin::CMD_OPEN_MALL, 0);
    m_kMgr.ProcessRequests();
    EXPECT_EQ(World(), std::vector<Bytes>{GameTestMessage(2, 110)});
    EXPECT_FALSE(m_pkMenu->IsShown());
}

TEST_F(ItemMallWinTest, TheServersAddressOpensThePageAndRefusalsSayNo) {
    World();
    MallAnswer(12352, "https://mall.example/shop?user=demo");
    EXPECT_TRUE(m_pkMall->IsShown());
    EXPECT_EQ(m_pkMall->GetPageAddress(), "https://mall.example/shop?user=demo");
    EXPECT_TRUE(m_pkMall->IsBrowserShown());
    EXPECT_TRUE(IsWebCtrlWindow(m_pkMall->GetBrowser()));
    EXPECT_EQ(m_kOpened, std::vector<std::string>{"https://mall.example/shop"});
    // The frame's close button takes the page window away.
    const std::int32_t browser = m_pkMall->GetBrowser();
    m_pkMall->OnCommand(ShopWin::CMD_CLOSE, 0);
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_pkMall->IsShown());
    EXPECT_FALSE(IsWebCtrlWindow(browser));
    // Opened again it keeps its address; 3/23 closes it.
    MallAnswer(12352, "https://mall.example/again");
    ASSERT_TRUE(m_pkMall->IsShown());
    const std::uint8_t notice[] = {0, 0};
    m_kGame.OnPacket(3, 23, 2, notice);
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_pkMall->IsShown());
    EXPECT_FALSE(m_pkMall->IsBrowserShown());
    for (std::uint16_t code : {12353, 12354, 12355}) {
        m_kGame.ShowSystemMessage("");
        MallAnswer(code, "");
        EXPECT_FALSE(m_pkMall->IsShown()) << code;
        EXPECT_EQ(m_kGame.GetLastSystemMessage(), std::string(TextData2::GetText(0x265A978F))) << code;
    }
    // An address of 256 bytes or more is not navigated.
    m_kOpened.clear();
    MallAnswer(12352, "https://mall.example/" + std::string(240, 'a'));
    EXPECT_TRUE(m_kOpened.empty());
    EXPECT_TRUE(World().empty()) << "the answers ask nothing more";
}

} // namespace
