// The NPC shop with special tabs on the demo data: 15/11 fills lists B and A (licences,
// enchant items) or the general list; the shop kind picks the tabs; a right click works
// out the affordable amount by the item's price (copper, an exchange item, guild money,
// points, coins), caps it at a stack and sends 12/3, or with Shift asks in the quantity
// dialog first; the general shop buys back by the server's key (12/89).

#include "windows/items/NPCItemWin.h"

#include "data/ItemTables.h"
#include "platform/KeyboardFocus.h"
#include "platform/VirtualKeys.h"
#include "tests/windows/items/NpcShopWinTestSupport.h"
#include "ui/RkWinText.h"
#include "ui/RkWinMgr.h"
#include "windows/items/DivideWin.h"
#include "windows/items/InventoryWin.h"
#include "windows/items/ItemShopInvWin.h"
#include "ui/EditWin.h"

#include <string>

namespace {

// The ids 290 to 296 run without a gap, and the purchase table depends on that: it turns an item
// id into a slot by subtracting this first id. Keep the order when adding an item.
constexpr std::uint16_t kSpecialDust = 290;      // enchant item, 300 copper, stack 99
constexpr std::uint16_t kSpecialCoinItem = 291;  // enchant item, 5 coins
constexpr std::uint16_t kSpecialBanner = 292;    // enchant item, 1,000 guild money, stack 10
constexpr std::uint16_t kSpecialCharm = 293;     // enchant item, 10 points, stack 20
constexpr std::uint16_t kSpecialPass = 294;      // licence, 300 copper, stack 1
constexpr std::uint16_t kSpecialGoods = 295;     // three ore lumps (ItemMoney), stack 5
constexpr std::uint16_t kSpecialBread = 296;     // 300 copper, stack 2
// The exchange item that pays for kSpecialGoods; the purchase test puts a chosen number of them in
// the bag.
constexpr std::uint16_t kSpecialOre = 215;
constexpr std::uint16_t kSpecialPotion = 211;    // bought back for 15 copper
constexpr std::uint16_t kSpecialUnknownNpc = 0x7777;

using Bytes = std::vector<std::uint8_t>;
using Entries = std::vector<std::pair<std::uint8_t, std::uint16_t>>;

// Builds a 15/11 body: the entry count and the NPC id as two bytes each, low byte first, then
// three bytes per entry (place, id low, id high). A single entry {0, 290} gives 01 00 77 77 00 22
// 01, since 290 is 0x0122.
Bytes SpecialShopBody(const Entries& entries) {
    Bytes body{static_cast<std::uint8_t>(entries.size()), static_cast<std::uint8_t>(entries.size() >> 8),
               static_cast<std::uint8_t>(kSpecialUnknownNpc), static_cast<std::uint8_t>(kSpecialUnknownNpc >> 8)};
    for (const auto& [place, id] : entries) {
        body.insert(body.end(), {place, static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8)});
    }
    return body;
}

// Drives the real shop window through server packets and window commands, then reads back the
// slots, the page text and the messages sent. The shop lists, the account's money and coins and
// the Shift state are shared by the whole process, so each test sets what it depends on.
class NPCItemWinTest : public NpcShopWinTest {
protected:
    void SetUp() override {
        NpcShopWinTest::SetUp();
        // The exchange price of kSpecialGoods comes from this table, so it has to be loaded before
        // a purchase is worked out.
        ASSERT_TRUE(ItemMoneyTab::Load("ResSystem\\ItemMoney.zrn"));
        // The cast gives null when the slot holds some other window type. The assertion then fails
        // SetUp, and the test body, which uses m_pkWin unchecked, does not run.
        m_pkWin = dynamic_cast<NPCItemWin*>(m_kGame.GetWin(GameWinSlot::NPCItemWin));
        ASSERT_NE(m_pkWin, nullptr) << "the window set makes the real window";
    }
    void TearDown() override {
        // A Shift key left down would make the next test's right click open the quantity dialog
        // instead of sending 12/3.
        platform::SetVirtualKeyState(platform::VK_SHIFT, false);
        AccountCharData::Instance().SetCoin(0, 0);
        NpcShopLists::ClearNpcGeneralList();
        NpcShopWinTest::TearDown();
    }
    // 15/11 from an NPC without a view row (the kind is the test's), then the kind.
    void OpenShop(const Entries& entries, std::int32_t iKind) {
        // The order matters: the packet fills the lists, the manager handles what the packet
        // queued, and only then does the kind choose tabs over lists that are already filled.
        const Bytes body = SpecialShopBody(entries);
        m_kGame.On_NC_MENU_SHOPOPENITEM_CMD(static_cast<std::int32_t>(body.size()), body.data());
        m_kMgr.ProcessRequests();
        m_pkWin->SetShopKind(iKind);
        // Reading the sent messages also empties them, so a test's first Zone() check sees only
        // what its own commands sent.
        Zone();
    }
    // Gives an empty string when the text window or its text is null, because a std::string must
    // not be built from a null pointer.
    std::string PageText() const {
        const RkWinText* text = m_pkWin->GetPageText();
        return text && text->GetText() ? text->GetText() : "";
    }
    // The item id each slot offers (0 for an empty one), up to the last offering slot.
    std::vector<std::uint16_t> ShownIds() const {
        // The index in the result is the slot index. A slot offers either a shop entry or a sold
        // item, so both sources are tried, and a hidden slot counts as empty whatever it still
        // holds.
        std::vector<std::uint16_t> ids;
        for (std::size_t i = 0; i < NPCItemWin::kSlotCount; ++i) {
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
        // Only trailing zeros are dropped, so gaps between goods stay visible: goods at places 0
        // and 3 read as {id, 0, 0, id}, and a page without goods reads as an empty vector.
        while (!ids.empty() && ids.back() == 0) {
            ids.pop_back();
        }
        return ids;
    }

    // Borrowed from the game screen in SetUp; the fixture never deletes it.
    NPCItemWin* m_pkWin = nullptr;
};

TEST_F(NPCItemWinTest, LicencesAndEnchantItemsFillListsBAndAAndTheTitleShopOpensOnTabZero) {
    OpenShop({{0, kSpecialPass}, {0, kSpecialDust}, {1, kSpecialCoinItem}, {3, kSpecialBanner}}, NPCItemWin::kTitleShopKind);
    EXPECT_TRUE(m_pkWin->IsShown());
    EXPECT_EQ(GameFrameWork::GetInventoryMode(), 1);
    EXPECT_EQ(NpcShopLists::GetNpcItemListB().GetCount(), 1u);
    // Three items went to list A, yet it counts 4: they sit at places 0, 1 and 3, and the unused
    // place 2 takes a node too. The licence at place 0 does not collide with the dust at place 0
    // because it is in list B.
    EXPECT_EQ(NpcShopLists::GetNpcItemListA().GetCount(), 4u);
    EXPECT_EQ(m_pkWin->GetTab(), NPCItemWin::TAB_LICENCE);
    EXPECT_TRUE(m_pkWin->IsTabGroupShown(NPCItemWin::GROUP_A));
    EXPECT_FALSE(m_pkWin->IsTabGroupShown(NPCItemWin::GROUP_B));
    EXPECT_EQ(ShownIds(), std::vector<std::uint16_t>{kSpecialPass});
    m_pkWin->OnCommand(NPCItemWin::CMD_TAB_A, NPCItemWin::TAB_ENCHANT);
    EXPECT_EQ(ShownIds(), (std::vector<std::uint16_t>{kSpecialDust, kSpecialCoinItem, 0, kSpecialBanner}));
    EXPECT_EQ(PageText(), "1 / 1");
    // The general shop's tabs show nothing in the title shop.
    m_pkWin->OnCommand(NPCItemWin::CMD_TAB_B, NPCItemWin::TAB_GENERAL);
    EXPECT_TRUE(ShownIds().empty());
    // The close button ends the NPC menu and hides both tab groups.
    m_pkWin->OnCommand(NPCItemWin::CMD_CLOSE, 0);
    m_kMgr.ProcessRequests();
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(8, 11)});
    EXPECT_FALSE(m_pkWin->IsShown());
    EXPECT_FALSE(m_pkWin->IsTabGroupShown(NPCItemWin::GROUP_A));
    EXPECT_EQ(GameFrameWork::GetInventoryMode(), 0);
}

TEST_F(NPCItemWinTest, TheGeneralListHasOneNodePerPlaceAndTheGeneralShopOpensOnItsGoods) {
    OpenShop({{0, kSpecialBread}, {3, kSpecialGoods}}, NPCItemWin::kGeneralShopKind);
    const std::list<ShopMenuItem>& list = NpcShopLists::GetNpcGeneralList();
    std::vector<std::uint16_t> nodes;
    for (const ShopMenuItem& node : list) {
        nodes.push_back(node.GetItemId());
    }
    // A filler node reports the id 0xFFFF, while ShownIds gives 0 for the same place because it
    // asks IsEmpty first.
    EXPECT_EQ(nodes, (std::vector<std::uint16_t>{kSpecialBread, 0xFFFF, 0xFFFF, kSpecialGoods}));
    EXPECT_EQ(m_pkWin->GetTab(), NPCItemWin::TAB_GENERAL);
    EXPECT_TRUE(m_pkWin->IsTabGroupShown(NPCItemWin::GROUP_B));
    EXPECT_FALSE(m_pkWin->IsTabGroupShown(NPCItemWin::GROUP_A));
    EXPECT_EQ(ShownIds(), (std::vector<std::uint16_t>{kSpecialBread, 0, 0, kSpecialGoods}));
    // Any other kind shows the general list without tabs.
    m_pkWin->SetShopKind(0);
    EXPECT_EQ(ShownIds(), (std::vector<std::uint16_t>{kSpecialBread, 0, 0, kSpecialGoods}));
    EXPECT_FALSE(m_pkWin->IsTabGroupShown(NPCItemWin::GROUP_B));
}

TEST_F(NPCItemWinTest, ARightClickAsksForWhatTheMoneyTheCoinsOrTheExchangeItemsPayCappedAtAStack) {
    // The expected count is the smaller of what the payment covers and the stack: 36,000 copper at
    // 300 would pay for 120 dust, but 99 are sent. The exchange price buys a whole stack, so three
    // lumps give five goods. The banner is refused despite 100,000 copper, as the player's own
    // money does not stand in for guild money.
    const struct {
        const char* m_pcName;
        std::uint16_t m_usItem;
        std::uint64_t m_ulMoney;
        std::uint32_t m_uiCoins;
        std::uint8_t m_ucOre;
        std::uint32_t m_uiSent;     // the count of 12/3; 0 nothing sent
        std::int32_t m_iTable;      // the refusal's text table; 0 none
        std::uint32_t m_uiRefusal;
    } cases[] = {
        {"1,000 copper at 300: 3", kSpecialDust, 1000, 0, 0, 3, 0, 0},
        {"a full stack's money: the stack", kSpecialDust, 300 * 120, 0, 0, 99, 0, 0},
        {"capped by a stack of 1", kSpecialPass, 1000, 0, 0, 1, 0, 0},
        {"capped by a stack of 2", kSpecialBread, 1000, 0, 0, 2, 0, 0},
        {"a copper short", kSpecialDust, 299, 0, 0, 0, 1, NPCItemWin::kNoMoneyForExchangeText},
        {"three ore lumps buy a stack without money", kSpecialGoods, 0, 0, 3, 5, 0, 0},
        {"two ore lumps are too few", kSpecialGoods, 100000, 0, 2, 0, 3, NPCItemWin::kFewPaymentItemsText3},
        {"12 coins at 5: 2", kSpecialCoinItem, 0, 12, 0, 2, 0, 0},
        {"4 coins at 5", kSpecialCoinItem, 0, 4, 0, 0, 2, NPCItemWin::kNoCoinsText2},
        {"guild money without a guild", kSpecialBanner, 100000, 0, 0, 0, 2, NPCItemWin::kNoGuildMoneyText2},
        {"points: a stack", kSpecialCharm, 0, 0, 0, 20, 0, 0},
    };
    // Entries after the first enchant item stay in its list (A), whatever their class.
    OpenShop({{0, kSpecialDust}, {1, kSpecialCoinItem}, {2, kSpecialBanner}, {3, kSpecialCharm}, {4, kSpecialPass},
              {5, kSpecialGoods}, {6, kSpecialBread}},
             NPCItemWin::kTitleShopKind);
    // The title shop opens on the licence tab, so the enchant tab must be chosen before the slot
    // numbers below refer to list A.
    m_pkWin->OnCommand(NPCItemWin::CMD_TAB_A, NPCItemWin::TAB_ENCHANT);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        // Ore left from an earlier case would otherwise still be there to pay in this one.
        ItemContainer::Instance().ClearAll();
        if (c.m_ucOre != 0) {
            PlaceInBag(0, kSpecialOre, c.m_ucOre);
        }
        // Clears the previous case's refusal; a purchase that goes through is expected to leave
        // this empty text in place.
        m_kGame.ShowSystemMessage("");
        AccountCharData::Instance().SetMoney(c.m_ulMoney);
        AccountCharData::Instance().SetCoin(c.m_uiCoins, 0);
        // Works because the shop was opened with the items in id order at places 0 to 6:
        // kSpecialGoods, 295, is in slot 5.
        const std::intptr_t slot = static_cast<std::intptr_t>(c.m_usItem - kSpecialDust);
        m_pkWin->OnCommand(NPCItemWin::CMD_BUY, slot);
        // The count is the third byte with three zeros after it; the largest count here, 99, fits
        // in that one byte.
        const std::vector<Bytes> sent =
            c.m_uiSent == 0 ? std::vector<Bytes>{}
                            : std::vector<Bytes>{GameTestMessage(
                                  12, 3,
                                  {static_cast<std::uint8_t>(c.m_usItem), static_cast<std::uint8_t>(c.m_usItem >> 8),
                                   static_cast<std::uint8_t>(c.m_uiSent), 0, 0, 0})};
        EXPECT_EQ(Zone(), sent);
        // A refusal id is looked up in the table the case names, as the texts are spread over
        // three tables. Table 0 gives the empty text set before the click.
        const char* refusal = c.m_iTable == 1   ? TextData::GetText(c.m_uiRefusal)
                              : c.m_iTable == 2 ? TextData2::GetText(c.m_uiRefusal)
                              : c.m_iTable == 3 ? TextData3::GetText(c.m_uiRefusal)
                                                : "";
        EXPECT_EQ(m_kGame.GetLastSystemMessage(), std::string(refusal ? refusal : "?"));
    }
}

TEST_F(NPCItemWinTest, ShiftAsksForTheAmountFromOneUpToWhatIsAffordableAndZeroSendsNothing) {
    OpenShop({{0, kSpecialDust}}, NPCItemWin::kTitleShopKind);
    m_pkWin->OnCommand(NPCItemWin::CMD_TAB_A, NPCItemWin::TAB_ENCHANT);
    AccountCharData::Instance().SetMoney(1000);
    // The right click reads this platform key state, whereas the drag test at the end sets the
    // windows' own Shift flag.
    platform::SetVirtualKeyState(platform::VK_SHIFT, true);
    m_pkWin->OnCommand(NPCItemWin::CMD_BUY, 0);
    // Released straight after the click, so the dialog steps below run without Shift.
    platform::SetVirtualKeyState(platform::VK_SHIFT, false);
    EXPECT_TRUE(Zone().empty()) << "nothing before the answer";
    auto* dialog = dynamic_cast<DivideWin*>(m_kGame.GetWin(GameWinSlot::DivideWin));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(std::string(dialog->GetEdit()->GetText()), "1");
    EXPECT_EQ(m_pkWin->GetWaitingItemId(), kSpecialDust);
    // Above the bound (3) the dialog refuses and stays.
    dialog->GetEdit()->SetText("4");
    // The bound is 1,000 / 300 = 3, so 4 is the first amount too many.
    dialog->Confirm();
    // Handles queued requests first, so a wrongly accepted amount would show up in the check that
    // follows.
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(Zone().empty());
    dialog->Cancel();
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(Zone().empty()) << "cancelling answers 0";
    // The command carries only the amount; the item comes from the purchase the window is still
    // waiting on, which the zero answer did not clear.
    m_pkWin->OnCommand(NPCItemWin::CMD_AMOUNT, 2);
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(12, 3, {kSpecialDust & 0xFF, kSpecialDust >> 8, 2, 0, 0, 0})});
}

TEST_F(NPCItemWinTest, TheGeneralShopBuysBackByTheServersKeyAndFollowsTheRepurchaseMessages) {
    OpenShop({{0, kSpecialBread}}, NPCItemWin::kGeneralShopKind);
    // Two sold potion stacks (12/91: count, then slot records of location keys 4 and 9).
    const Bytes sold{2, 1, 4, 0x24, static_cast<std::uint8_t>(kSpecialPotion), 0, 5, 1, 9, 0x24,
                     static_cast<std::uint8_t>(kSpecialPotion), 0, 3};
    // Both stacks hold the same potion id, so only their location keys tell them apart.
    m_kGame.On_NC_ITEM_SHOPITEMS_CMD(static_cast<std::int32_t>(sold.size()), sold.data());
    m_pkWin->OnCommand(NPCItemWin::CMD_TAB_B, NPCItemWin::TAB_REPURCHASE);
    EXPECT_EQ(ShownIds(), (std::vector<std::uint16_t>{kSpecialPotion, kSpecialPotion}));
    // One copper short of the price; the 15 set further down is exactly enough, so the limit
    // itself is accepted.
    AccountCharData::Instance().SetMoney(14);
    m_pkWin->OnCommand(NPCItemWin::CMD_BUY, 1);
    EXPECT_TRUE(Zone().empty()) << "below the sell price";
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), TextData::GetText(NPCItemWin::kNoMoneyToBuyBackText));
    AccountCharData::Instance().SetMoney(15);
    m_pkWin->OnCommand(NPCItemWin::CMD_BUY, 1);
    // Slot 1 shows the second stack, and the request names that stack's key, 9, low byte first,
    // not the slot number.
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(12, 89, {9, 0})});
    // 12/92 adds a sold stack at the end; 12/93 takes one away and the rest move up.
    const Bytes added{7, 0, static_cast<std::uint8_t>(kSpecialPotion), 0, 2};
    m_kGame.On_NC_ITEM_SHOPINFO_CMD(static_cast<std::int32_t>(added.size()), added.data());
    EXPECT_EQ(ShownIds(), (std::vector<std::uint16_t>{kSpecialPotion, kSpecialPotion, kSpecialPotion}));
    const Bytes removed{4, 0};
    // Key 4 belongs to the first stack sold, which leaves the stacks with keys 9 and 7.
    m_kGame.On_NC_ITEM_SHOPINFO2_CMD(static_cast<std::int32_t>(removed.size()), removed.data());
    EXPECT_EQ(ShownIds(), (std::vector<std::uint16_t>{kSpecialPotion, kSpecialPotion}));
    EXPECT_EQ(NpcShopLists::GetShopItemObjectCount(), 2u);
}

TEST_F(NPCItemWinTest, FortyTwoSlotsAPageAndTheLastPageOfTheGeneralList) {
    Entries entries;
    for (int i = 0; i < 85; ++i) {
        // 85 entries make pages of 42, 42 and 1. Entry 84 alone is on the third page, and its
        // different id shows that the right page was reached.
        entries.emplace_back(static_cast<std::uint8_t>(i), i == 84 ? kSpecialGoods : kSpecialBread);
    }
    OpenShop(entries, NPCItemWin::kGeneralShopKind);
    EXPECT_EQ(PageText(), "1 / 3");
    m_pkWin->OnCommand(NPCItemWin::CMD_PREV_PAGE, 0);
    // GetPage counts from 0 while the page text counts from 1; going back from the first page
    // changes nothing.
    EXPECT_EQ(m_pkWin->GetPage(), 0);
    m_pkWin->OnCommand(NPCItemWin::CMD_NEXT_PAGE, 0);
    m_pkWin->OnCommand(NPCItemWin::CMD_NEXT_PAGE, 0);
    // One step more than there are pages: the window stays on the last one.
    m_pkWin->OnCommand(NPCItemWin::CMD_NEXT_PAGE, 0);
    EXPECT_EQ(PageText(), "3 / 3");
    EXPECT_EQ(ShownIds(), std::vector<std::uint16_t>{kSpecialGoods});
    // A new tab starts on its first page.
    m_pkWin->OnCommand(NPCItemWin::CMD_TAB_B, NPCItemWin::TAB_REPURCHASE);
    EXPECT_EQ(PageText(), "1 / 1");
}

} // namespace

// A press drags the slot's shop entry (not with Shift, not from an empty place); dropped
// on a bag slot the inventory buys the item's stack there (12/3).
TEST_F(NPCItemWinTest, APressDragsTheShopEntryWhichTheBagBuysWhereItIsDropped) {
    OpenShop({{0, kSpecialBread}, {3, kSpecialGoods}}, NPCItemWin::kGeneralShopKind);
    // 1,000 copper would pay for three loaves at 300, so the 2 sent at the end comes from the
    // stack limit, not from the money.
    AccountCharData::Instance().SetMoney(1000);
    // The current drag is a static shared by all windows; it is cleared so the null checks below
    // speak only for this test's presses.
    RkWinMgr::ms_pkDrag = nullptr;
    m_pkWin->OnCommand(NPCItemWin::CMD_SLOT, 1);
    EXPECT_EQ(RkWinMgr::ms_pkDrag, nullptr) << "an empty place drags nothing";
    // A static flag as well, so it is put back right after the press.
    RkWin::ms_bShiftPressed = true;
    m_pkWin->OnCommand(NPCItemWin::CMD_SLOT, 0);
    RkWin::ms_bShiftPressed = false;
    EXPECT_EQ(RkWinMgr::ms_pkDrag, nullptr) << "Shift leaves the buying to the right click";
    m_pkWin->OnCommand(NPCItemWin::CMD_SLOT, 0);
    ASSERT_NE(RkWinMgr::ms_pkDrag, nullptr);
    const DropContents& dragged = m_pkWin->GetDragContents();
    EXPECT_EQ(dragged.m_iLocation, InventoryWin::SRC_NPC_SHOP);
    EXPECT_EQ(dragged.m_iKind, DropContents::KIND_VAR_ITEM);
    ASSERT_NE(dragged.m_pucVarRecord, nullptr);
    // The dragged record keeps its id in bytes 1 and 2, low byte first, as a 15/11 entry does:
    // 0x28 | 0x01 << 8 is 296.
    EXPECT_EQ(dragged.m_pucVarRecord[1] | dragged.m_pucVarRecord[2] << 8, kSpecialBread);
    auto* inventory = dynamic_cast<InventoryWin*>(m_kGame.GetWin(GameWinSlot::InventoryWin));
    ASSERT_NE(inventory, nullptr);
    // CanDropHere is more than a question: the call itself carries out the drop, and the purchase
    // message below results from it.
    EXPECT_TRUE(inventory->GetBagIcon(5)->CanDropHere(RkWinMgr::ms_pkDrag, 0, 0));
    // The message holds only the item id and the count; bag slot 5 is not part of it.
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(12, 3, {static_cast<std::uint8_t>(kSpecialBread), static_cast<std::uint8_t>(kSpecialBread >> 8), 2, 0, 0, 0})});
    // The drag would otherwise outlive this test in the static pointer.
    RkWinMgr::ms_pkDrag = nullptr;
    AccountCharData::Instance().SetMoney(0);
}
