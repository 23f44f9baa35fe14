// The NPC item shop on the demo data: the shop table (15/9) opens it on its weapon tab
// beside the inventory in shop mode; a right click buys a whole stack (12/3) when the money
// reaches one piece's price; pages of 42; the repurchase tab fed by 12/91 to 12/93 buys
// back by the server's key (12/89); the close button ends the NPC menu (8/11).

#include "windows/items/ItemShopWin.h"

#include "tests/windows/items/NpcShopWinTestSupport.h"
#include "ui/RkWinText.h"
#include "windows/items/ItemShopInvWin.h"

#include <string>

namespace {

constexpr std::uint16_t kShopWeapon = 105;   // 2,500 copper, sold one at a time
constexpr std::uint16_t kShopArmor = 106;
constexpr std::uint16_t kShopScroll = 112;   // 120 copper, sold 99 at a time
constexpr std::uint16_t kShopPotion = 211;   // bought back for 15 copper

using Bytes = std::vector<std::uint8_t>;

Bytes ShopWinTableBody(const std::vector<std::pair<std::uint8_t, std::uint16_t>>& entries) {
    Bytes body{static_cast<std::uint8_t>(entries.size()), static_cast<std::uint8_t>(entries.size() >> 8), 0xFF,
               0xFF};
    for (const auto& [place, id] : entries) {
        body.insert(body.end(), {place, static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8)});
    }
    return body;
}

class ItemShopWinTest : public NpcShopWinTest {
protected:
    void SetUp() override {
        NpcShopWinTest::SetUp();
        m_pkWin = dynamic_cast<ItemShopWin*>(m_kGame.GetWin(GameWinSlot::ItemShopWin));
        ASSERT_NE(m_pkWin, nullptr) << "the window set makes the real shop";
    }
    void OpenShop(const std::vector<std::pair<std::uint8_t, std::uint16_t>>& entries) {
        const Bytes body = ShopWinTableBody(entries);
        m_kGame.On_NC_MENU_SHOPOPENTABLE_CMD(static_cast<std::int32_t>(body.size()), body.data());
        m_kMgr.ProcessRequests();
        Zone();
    }
    std::string PageText() const {
        const RkWinText* text = m_pkWin->GetPageText();
        return text && text->GetText() ? text->GetText() : "";
    }
    // The item id each shown slot offers (0 for a hidden one), up to the last shown slot.
    std::vector<std::uint16_t> ShownIds() const {
        std::vector<std::uint16_t> ids;
        for (std::size_t i = 0; i < ItemShopWin::kSlotCount; ++i) {
            const ItemShopInvWin* slot = m_pkWin->GetSlot(i);
            const ShopMenuItem* entry = slot->GetShopEntry();
            const ShopItemObject* sold = slot->GetRepurchaseEntry();
            std::uint16_t id = 0;
            if (slot->IsShown() && entry && !entry->IsEmpty()) {
                id = entry->GetItemId();
            } else if (slot->IsShown() && sold && sold->m_spItem) {
                id = sold->m_spItem->GetItemId();
            }
            ids.push_back(id);
        }
        while (!ids.empty() && ids.back() == 0) {
            ids.pop_back();
        }
        return ids;
    }
    void Repurchases(const Bytes& body) {
        m_kGame.On_NC_ITEM_SHOPITEMS_CMD(static_cast<std::int32_t>(body.size()), body.data());
    }

    ItemShopWin* m_pkWin = nullptr;
};

TEST_F(ItemShopWinTest, TheShopTableOpensTheWeaponTabBesideTheInventoryInShopMode) {
    OpenShop({{0, kShopArmor}, {0, kShopWeapon}, {2, kShopWeapon}, {0, kShopScroll}});
    EXPECT_TRUE(m_pkWin->IsShown());
    EXPECT_EQ(GameFrameWork::GetInventoryMode(), 1);
    EXPECT_EQ(m_pkWin->GetTab(), ItemShopWin::TAB_WEAPON);
    EXPECT_EQ(ShownIds(), (std::vector<std::uint16_t>{kShopWeapon, 0, kShopWeapon}));
    EXPECT_EQ(PageText(), "1 / 1");
    m_pkWin->OnCommand(ItemShopWin::CMD_TAB_ARMOR, 0);
    EXPECT_EQ(ShownIds(), std::vector<std::uint16_t>{kShopArmor});
    m_pkWin->OnCommand(ItemShopWin::CMD_TAB_GOODS, 0);
    EXPECT_EQ(ShownIds(), std::vector<std::uint16_t>{kShopScroll});
    // The close button ends the NPC menu and the shop mode.
    m_pkWin->OnCommand(ItemShopWin::CMD_CLOSE, 0);
    m_kMgr.ProcessRequests();
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(8, 11)});
    EXPECT_FALSE(m_pkWin->IsShown());
    EXPECT_EQ(GameFrameWork::GetInventoryMode(), 0);
}

TEST_F(ItemShopWinTest, ARightClickBuysAWholeStackWhenTheMoneyReachesOnePiece) {
    const struct {
        const char* m_pcName;
        std::uint64_t m_ulMoney;
        std::int32_t m_iTab;
        std::intptr_t m_iSlot;
        std::vector<Bytes> m_kSent;
        bool m_bRefused;
    } cases[] = {
        {"a weapon, one at a time", 2500, ItemShopWin::TAB_WEAPON, 0,
         {GameTestMessage(12, 3, {kShopWeapon, 0, 1, 0, 0, 0})}, false},
        {"a piece short", 2499, ItemShopWin::TAB_WEAPON, 0, {}, true},
        {"a scroll stack of 99 for one piece's price", 120, ItemShopWin::TAB_GOODS, 0,
         {GameTestMessage(12, 3, {kShopScroll, 0, 99, 0, 0, 0})}, false},
        {"an empty place", 100000, ItemShopWin::TAB_WEAPON, 1, {}, false},
        {"past the list", 100000, ItemShopWin::TAB_WEAPON, 5, {}, false},
    };
    OpenShop({{0, kShopWeapon}, {2, kShopWeapon}, {0, kShopScroll}});
    for (const auto& c : cases) {
        m_kGame.ShowSystemMessage("");
        AccountCharData::Instance().SetMoney(c.m_ulMoney);
        m_pkWin->OnCommand(ItemShopWin::CMD_TAB_WEAPON + c.m_iTab, 0);
        // A left click does nothing.
        m_pkWin->OnCommand(ItemShopWin::CMD_SLOT, c.m_iSlot);
        m_pkWin->OnCommand(ItemShopWin::CMD_BUY, c.m_iSlot);
        EXPECT_EQ(Zone(), c.m_kSent) << c.m_pcName;
        EXPECT_EQ(m_kGame.GetLastSystemMessage(),
                  c.m_bRefused ? TextData::GetText(ItemShopWin::kNoMoneyText) : std::string())
            << c.m_pcName;
    }
}

TEST_F(ItemShopWinTest, FortyTwoSlotsAPage) {
    std::vector<std::pair<std::uint8_t, std::uint16_t>> entries{{0, kShopScroll}};
    for (int i = 1; i < 42; ++i) {
        entries.emplace_back(static_cast<std::uint8_t>(i), kShopArmor);
    }
    OpenShop(entries);
    m_pkWin->OnCommand(ItemShopWin::CMD_TAB_GOODS, 0);
    EXPECT_EQ(PageText(), "1 / 1") << "42 entries";
    entries.emplace_back(42, kShopWeapon);
    OpenShop(entries);
    m_pkWin->OnCommand(ItemShopWin::CMD_TAB_GOODS, 0);
    EXPECT_EQ(PageText(), "1 / 2") << "43 entries";
    m_pkWin->OnCommand(ItemShopWin::CMD_PREV_PAGE, 0);
    EXPECT_EQ(m_pkWin->GetPage(), 0);
    m_pkWin->OnCommand(ItemShopWin::CMD_NEXT_PAGE, 0);
    EXPECT_EQ(PageText(), "2 / 2");
    EXPECT_EQ(ShownIds(), std::vector<std::uint16_t>{kShopWeapon});
    m_pkWin->OnCommand(ItemShopWin::CMD_NEXT_PAGE, 0);
    EXPECT_EQ(m_pkWin->GetPage(), 1) << "the last page";
    // The weapon tab is empty and still shows one page.
    m_pkWin->OnCommand(ItemShopWin::CMD_TAB_WEAPON, 0);
    EXPECT_EQ(PageText(), "1 / 1");
    EXPECT_TRUE(ShownIds().empty());
    m_pkWin->OnCommand(ItemShopWin::CMD_TAB_GOODS, 0);
    m_pkWin->OnCommand(ItemShopWin::CMD_SET_PAGE, 1);
    EXPECT_EQ(PageText(), "2 / 2");
}

TEST_F(ItemShopWinTest, SoldItemsAreBoughtBackByTheServersKey) {
    OpenShop({{0, kShopWeapon}});
    // Two sold potion stacks (12/91: count, then slot records of location keys 4 and 9).
    Repurchases({2, 1, 4, 0x24, static_cast<std::uint8_t>(kShopPotion), 0, 5, 1, 9, 0x24,
                 static_cast<std::uint8_t>(kShopPotion), 0, 3});
    m_pkWin->OnCommand(ItemShopWin::CMD_TAB_REPURCHASE, 0);
    EXPECT_EQ(ShownIds(), (std::vector<std::uint16_t>{kShopPotion, kShopPotion}));
    EXPECT_EQ(std::string(m_pkWin->GetSlot(1)->GetCountText()->GetText()), "3");
    AccountCharData::Instance().SetMoney(14);
    m_pkWin->OnCommand(ItemShopWin::CMD_BUY, 1);
    EXPECT_TRUE(Zone().empty()) << "below the sell price";
    AccountCharData::Instance().SetMoney(15);
    m_pkWin->OnCommand(ItemShopWin::CMD_BUY, 1);
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(12, 89, {9, 0})});
    // 12/92 adds a sold stack at the end; 12/93 takes one away and the rest move up.
    const Bytes added{7, 0, static_cast<std::uint8_t>(kShopPotion), 0, 2};
    m_kGame.On_NC_ITEM_SHOPINFO_CMD(static_cast<std::int32_t>(added.size()), added.data());
    EXPECT_EQ(ShownIds(), (std::vector<std::uint16_t>{kShopPotion, kShopPotion, kShopPotion}));
    const Bytes removed{4, 0};
    m_kGame.On_NC_ITEM_SHOPINFO2_CMD(static_cast<std::int32_t>(removed.size()), removed.data());
    EXPECT_EQ(ShownIds(), (std::vector<std::uint16_t>{kShopPotion, kShopPotion}));
    EXPECT_EQ(m_pkWin->GetSlot(0)->GetRepurchaseEntry()->m_usKey, 9u);
    // A key the list does not hold takes nothing away.
    const Bytes unknown{99, 0};
    m_kGame.On_NC_ITEM_SHOPINFO2_CMD(static_cast<std::int32_t>(unknown.size()), unknown.data());
    EXPECT_EQ(ShownIds(), (std::vector<std::uint16_t>{kShopPotion, kShopPotion}));
}

} // namespace
