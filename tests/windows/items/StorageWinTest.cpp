// The storage window on the demo data: the storage data (15/8) opens it beside the
// inventory in storage mode; its tabs by the storage's tab count and the usable tabs; the
// stored money in four coins; moves to the bag (right click) and drops from the bag or the
// storage itself (12/11, a split 12/13); deposits and withdrawals through its money dialog
// (12/28, 12/30).

#include "windows/items/StorageWin.h"

#include "data/ItemStorage.h"
#include "tests/windows/items/NpcShopWinTestSupport.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "windows/items/MoneyWin.h"
#include "windows/items/StorageInvWin.h"

#include <array>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;
// The id fits in one byte (0xD3). The message builder writes that byte and a fixed zero for the
// high one, so an id above 255 would arrive as a different item.
constexpr std::uint16_t kStoredPotion = 211;

// 15/8: the money, the number of tabs, the tab key, the flag, then potion stacks at the
// storage places given (count 5 each).
Bytes StorageWinData(std::uint64_t money, std::uint8_t tabs, std::uint8_t key, const std::vector<std::uint16_t>& places) {
    Bytes body;
    // Lowest byte first: 1,000 copper goes out as E8 03 and six zeros.
    for (int i = 0; i < 8; ++i) {
        body.push_back(static_cast<std::uint8_t>(money >> (8 * i)));
    }
    // The number of places is cast to one byte and announces the entries that follow, so a list
    // may hold at most 255 places.
    body.insert(body.end(), {tabs, key, 0, static_cast<std::uint8_t>(places.size())});
    for (std::uint16_t place : places) {
        // The storage's number, 6, sits above the low ten bits and the place within them: place 37
        // becomes 0x1825, sent as 25 18. The OR works only while the place shares no bit with
        // 0x1800.
        const std::uint16_t location = 0x1800 | place;
        body.insert(body.end(), {1, static_cast<std::uint8_t>(location), static_cast<std::uint8_t>(location >> 8),
                                 static_cast<std::uint8_t>(kStoredPotion), 0, 5});
    }
    return body;
}

// A text as a string (none: empty).
std::string StorageWinString(const char* text) {
    // A std::string must not be built from a null pointer. With null read as empty, two absent
    // texts also compare as equal.
    return text ? text : "";
}

// Runs the real storage window on top of the shop fixture. A test feeds it a storage message
// through Open, acts through OnCommand or Drop, and compares what Zone returns with the expected
// requests. No server answers by itself, so items stay where Open and PlaceInBag put them.
class StorageWinTest : public NpcShopWinTest {
protected:
    void SetUp() override {
        NpcShopWinTest::SetUp();
        m_pkWin = dynamic_cast<StorageWin*>(m_kGame.GetWin(GameWinSlot::StorageWin));
        ASSERT_NE(m_pkWin, nullptr) << "the window set makes the real storage";
    }
    void TearDown() override {
        // ItemStorage is one shared instance that outlives the fixture, so stacks left in these
        // four pages would still be there in the next test.
        for (std::uint8_t page = 0; page < 4; ++page) {
            ItemStorage::Instance().ClearPage(page);
        }
        NpcShopWinTest::TearDown();
    }
    void Open(std::uint64_t money, std::uint8_t tabs, std::uint8_t key, const std::vector<std::uint16_t>& places) {
        const Bytes body = StorageWinData(money, tabs, key, places);
        // Opening is only requested here and takes effect in ProcessRequests; the Update after it
        // gives the window one frame. The last Zone call throws away whatever opening sent, so a
        // test sees only the requests of its own steps.
        m_kGame.On_NC_MENU_STORAGE_CMD(static_cast<std::int32_t>(body.size()), body.data());
        m_kMgr.ProcessRequests();
        m_pkWin->Update(0.0f);
        Zone();
    }
    // Calls the drop handler directly, with no drag in progress. The source names the container (0
    // the bag, 5 the shop, 6 the storage), the index a place inside it, and the slot the target in
    // the tab on show.
    bool Drop(std::int32_t source, std::int32_t index, std::int32_t count, std::int32_t slot) {
        DropContents contents;
        contents.m_iLocation = source;
        contents.m_iSlot = index;
        contents.m_iKind = DropContents::KIND_ITEM;
        contents.m_iCount = count;
        return m_pkWin->OnDrop(contents, slot);
    }

    StorageWin* m_pkWin = nullptr;
};

TEST_F(StorageWinTest, TheStorageDataOpensItBesideTheInventoryInStorageMode) {
    Open(0, 2, 0, {0, 3, 40});
    EXPECT_TRUE(m_pkWin->IsShown());
    EXPECT_EQ(GameFrameWork::GetInventoryMode(), 2);
    EXPECT_EQ(m_pkWin->GetTab(), 0);
    EXPECT_EQ(m_pkWin->GetSlot(0)->GetItemId(), kStoredPotion);
    EXPECT_EQ(m_pkWin->GetSlot(1)->GetItem(), nullptr);
    EXPECT_EQ(m_pkWin->GetSlot(3)->GetItemId(), kStoredPotion);
    // The second tab shows storage places 36 on; data for tab key 5 turns to tab 1.
    m_pkWin->OnCommand(StorageWin::CMD_TAB + 1, 0);
    // A tab spans 36 places, so place 40 lands in slot 40 - 36 = 4 of the second tab. Slot 0 is
    // place 36 here, which holds nothing.
    EXPECT_EQ(m_pkWin->GetSlot(4)->GetItemId(), kStoredPotion);
    EXPECT_EQ(m_pkWin->GetSlot(0)->GetItem(), nullptr);
    m_pkWin->OnStorageData(5);
    EXPECT_EQ(m_pkWin->GetTab(), 1);
    m_pkWin->OnStorageData(0);
    EXPECT_EQ(m_pkWin->GetTab(), 1) << "a low key only refreshes";
    EXPECT_TRUE(m_pkWin->GetTabOn(1)->IsShown());
    EXPECT_FALSE(m_pkWin->GetTabOn(0)->IsShown());
    // Closing asks the server to close the storage and ends the NPC menu.
    m_pkWin->OnCommand(StorageWin::CMD_CLOSE, 0);
    m_kMgr.ProcessRequests();
    // Comparing the whole list also fixes the order of the two requests, and that neither has a
    // body.
    EXPECT_EQ(Zone(), (std::vector<Bytes>{GameTestMessage(8, 11), GameTestMessage(12, 77)}));
    EXPECT_EQ(GameFrameWork::GetInventoryMode(), 0);
}

TEST_F(StorageWinTest, TabsFollowTheStoragesCountAndTheUsableTabs) {
    // Two tabs are usable in both rows. With a count of 2 the last two buttons are hidden and show
    // no lock, yet still carry the locked tip; with a count of 4 they are shown with the lock over
    // them.
    const struct {
        std::uint8_t m_ucTabs;
        std::array<bool, 4> m_abShown;
        std::array<bool, 4> m_abLocked;
        std::array<std::uint32_t, 4> m_auiTips;
    } cases[] = {
        {2, {true, true, false, false}, {false, false, false, false},
         {StorageWin::kCurrentTabTip, StorageWin::kOtherTabTip, StorageWin::kLockedTabTip, StorageWin::kLockedTabTip}},
        {4, {true, true, true, true}, {false, false, true, true},
         {StorageWin::kCurrentTabTip, StorageWin::kOtherTabTip, StorageWin::kLockedTabTip, StorageWin::kLockedTabTip}},
    };
    for (const auto& c : cases) {
        // The second row opens the window again without closing it. Key 0 leaves the first tab
        // current, which the expected tips depend on.
        Open(0, c.m_ucTabs, 0, {});
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(m_pkWin->GetTabButton(i)->IsShown(), c.m_abShown[i]) << int(c.m_ucTabs) << " tab " << i;
            EXPECT_EQ(m_pkWin->GetTabLock(i)->IsShown(), c.m_abLocked[i]) << int(c.m_ucTabs) << " tab " << i;
            EXPECT_EQ(StorageWinString(m_pkWin->GetTabButton(i)->GetTooltipText()),
                      StorageWinString(TextData::GetText(c.m_auiTips[i])))
                << int(c.m_ucTabs) << " tab " << i;
        }
    }
}

TEST_F(StorageWinTest, TheStoredMoneyShowsInFourCoins) {
    // A silver is 1,000 copper, a gold 1,000 silver and a gem 100 gold. So 123,456,789,012 splits
    // into 1234, 56, 789 and 012, and the last shows as 12 because the texts are not padded with
    // zeros.
    const struct {
        std::uint64_t m_ulMoney;
        std::array<const char*, 4> m_apcCoins;  // gem, gold, silver, copper
    } cases[] = {
        {123456789012ull, {"1234", "56", "789", "12"}},
        {999, {"0", "0", "0", "999"}},
        {0, {"0", "0", "0", "0"}},
    };
    for (const auto& c : cases) {
        Open(c.m_ulMoney, 2, 0, {});
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_STREQ(m_pkWin->GetMoneyText(i)->GetText(), c.m_apcCoins[i]) << c.m_ulMoney << " coin " << i;
        }
    }
    // 12/29 sets the stored money (result 3968).
    const Bytes deposited{0x40, 0x42, 0x0F, 0, 0, 0, 0, 0, 0x80, 0x0F};
    // The first eight bytes are 0x0F4240, or 1,000,000 copper: exactly one gold, with no silver
    // left over. The last two are 0x0F80, the result code.
    m_kGame.OnPacket(12, 29, static_cast<std::int32_t>(deposited.size()), deposited.data());
    m_pkWin->Update(0.0f);
    EXPECT_STREQ(m_pkWin->GetMoneyText(2)->GetText(), "0");
    EXPECT_STREQ(m_pkWin->GetMoneyText(1)->GetText(), "1");
}

TEST_F(StorageWinTest, ItemsMoveByRightClickAndByDrops) {
    Open(0, 2, 0, {0, 37});
    PlaceInBag(0, kStoredPotion, 5);
    PlaceInBag(3, kStoredPotion, 5);
    Zone();
    // A right click moves the stored stack onto the bag's stack of the same item.
    m_pkWin->OnCommand(StorageWin::CMD_SLOT_RIGHT, 0);
    // The body names the source and then the target: 0x1800 is storage place 0 and 0x2400 is bag
    // slot 0. Bag slot 3 holds the same potion, but the lower slot is chosen.
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(12, 11, {0x00, 0x18, 0x00, 0x24})});
    m_pkWin->OnCommand(StorageWin::CMD_SLOT_RIGHT, 1);
    EXPECT_TRUE(Zone().empty()) << "an empty slot";
    // No answer arrives between rows, so bag slot 3 still holds 5 in the second one: 5 of 5 is a
    // move, 2 of 5 a split with the count in four bytes. For a storage source the index is the
    // storage place and not the slot of a tab, so 37 goes out as 0x25.
    const struct {
        const char* m_pcName;
        std::int32_t m_iSource;
        std::int32_t m_iIndex;
        std::int32_t m_iCount;
        std::int32_t m_iSlot;
        bool m_bTaken;
        std::vector<Bytes> m_kSent;
    } cases[] = {
        {"a bag stack", 0, 3, 5, 2, true, {GameTestMessage(12, 11, {0x03, 0x24, 0x02, 0x18})}},
        {"part of a bag stack", 0, 3, 2, 2, true, {GameTestMessage(12, 13, {0x03, 0x24, 0x02, 0x18, 2, 0, 0, 0})}},
        {"a stored stack to another place", 6, 0, 5, 5, true, {GameTestMessage(12, 11, {0x00, 0x18, 0x05, 0x18})}},
        {"a stored stack of the second tab", 6, 37, 5, 5, true,
         {GameTestMessage(12, 11, {0x25, 0x18, 0x05, 0x18})}},
        {"a stored stack onto its own place", 6, 0, 5, 0, false, {}},
        {"an empty bag slot", 0, 9, 1, 2, false, {}},
        {"a shop entry", 5, 0, 1, 2, false, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Drop(c.m_iSource, c.m_iIndex, c.m_iCount, c.m_iSlot), c.m_bTaken) << c.m_pcName;
        EXPECT_EQ(Zone(), c.m_kSent) << c.m_pcName;
    }
    // The premium action window's items are refused with a word.
    EXPECT_FALSE(Drop(StorageWin::kSourcePremiumAction, 0, 1, 2));
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), StorageWinString(TextData2::GetText(StorageWin::kPremiumRefusedText2)));
}

TEST_F(StorageWinTest, DepositsAndWithdrawalsGoThroughTheMoneyDialog) {
    Open(0, 2, 0, {});
    const struct {
        std::int32_t m_iButton;
        std::int32_t m_iAnswer;
        std::uint32_t m_uiCaption;
        std::uint32_t m_uiCommand;
    } cases[] = {
        {StorageWin::CMD_DEPOSIT, StorageWin::CMD_DEPOSIT_AMOUNT, StorageWin::kDepositText, 28},
        {StorageWin::CMD_WITHDRAW, StorageWin::CMD_WITHDRAW_AMOUNT, StorageWin::kWithdrawText, 30},
    };
    for (const auto& c : cases) {
        m_pkWin->OnCommand(c.m_iButton, 0);
        MoneyWin* money = m_pkWin->GetMoneyWin();
        ASSERT_NE(money, nullptr);
        EXPECT_EQ(money->GetOwnerWin(), m_pkWin);
        EXPECT_EQ(money->GetOkCommand(), c.m_iAnswer);
        EXPECT_EQ(StorageWinString(money->GetCaption()->GetText()), StorageWinString(TextData::GetText(c.m_uiCaption)));
        // 99,999,999,999 copper: the most the dialog takes, as 64 bits.
        const std::int64_t amount = 99999999999;
        // The amount travels as an address inside the integer argument, so the variable must live
        // until the call returns. Its value, 0x174876E7FF, does not fit in 32 bits.
        m_pkWin->OnCommand(c.m_iAnswer, reinterpret_cast<std::intptr_t>(&amount));
        EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(12, c.m_uiCommand, {0xFF, 0xE7, 0x76, 0x48, 0x17, 0, 0, 0})});
        // The answer was handed straight to the storage window and not given through the dialog,
        // so the dialog is closed by hand before the next row asks for it again.
        money->Cancel();
        m_kMgr.ProcessRequests();
    }
}

} // namespace
