// The random option recovery dialogue on the demo data inside a game screen, reached as
// the player does: the bag in its recovery mode and an item pressed. An item never
// re-rolled is refused with the limit, one with re-rolls opens the dialogue; the count
// runs from 1 to the used re-rolls, Ok refuses more than the bag's recovery items and
// sends 12/107 otherwise, and the answer (12/108) names the item and empties the dialogue.

#include "windows/items/RandomOptCountRecoverWin.h"

#include "data/CheckedFormat.h"
#include "data/ItemInfoTab.h"
#include "data/SingleDataTable.h"
#include "game/GameFrameWork.h"
#include "tests/windows/items/ItemWorkTestSupport.h"
#include "tools/demodata/DemoTables.h"
#include "ui/RkWinMgr.h"
#include "windows/items/ForgeSlotInvWin.h"
#include "windows/items/InventoryWin.h"

#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kRecoverItemId = 206; // "RandomOption_Recover"
constexpr std::size_t kRecoverWeaponChanges = 63;
constexpr std::size_t kRecoverWeaponOptions = 64;

// The upgrade sword with one random option, re-rolled `changes` times, in bag slot `slot`.
void RolledSword(std::uint8_t changes, std::uint32_t slot) {
    ItemRecord kRecord;
    kRecord.SetItemId(kDemoUpgradeSwordId);
    std::uint8_t* pucAttr = kRecord.m_aucBytes + ItemRecord::kAttributeOffset;
    pucAttr[kRecoverWeaponChanges] = changes;
    pucAttr[kRecoverWeaponOptions] = 1 << 1 | 1;
    pucAttr[kRecoverWeaponOptions + 1] = 0;
    pucAttr[kRecoverWeaponOptions + 2] = 5;
    ItemContainer::Instance().StoreItem(ItemLocation::kBag, ItemFactory::CreateFromInfo(&kRecord), slot);
}

} // namespace

class RandomOptCountRecoverWinTest : public ItemWorkTest {
protected:
    void BeforeWindows() override {
        ItemWorkTest::BeforeWindows();
        WithRealInventory();
    }
    void SetUp() override {
        ItemWorkTest::SetUp();
        m_pkInventory = Win<InventoryWin>(GameWinSlot::InventoryWin);
        ASSERT_NE(m_pkInventory, nullptr);
        m_kMgr.Open(m_pkInventory);
        WorkBagItem(kRecoverItemId, 2, 9);
        Zone();
    }
    void TearDown() override {
        GameFrameWork::SetInventoryMode(InventoryWin::MODE_NORMAL);
        ItemWorkTest::TearDown();
    }
    // The recovery item of bag slot 9 in hand, then the bag slot pressed.
    RandomOptCountRecoverWin* Pick(std::int32_t iSlot) {
        m_pkInventory->MarkCellBusy(9);
        GameFrameWork::SetInventoryMode(InventoryWin::MODE_OPTION_RECOVERY);
        m_pkInventory->BeginSlotDrag(iSlot);
        return dynamic_cast<RandomOptCountRecoverWin*>(m_kMgr.GetModal());
    }

    InventoryWin* m_pkInventory = nullptr;
};

TEST_F(RandomOptCountRecoverWinTest, OnlyAnItemWithUsedRerollsOpensTheDialogue) {
    WorkBagItem(kWorkPotionId, 1, 2);
    EXPECT_EQ(Pick(2), nullptr);
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), WorkText3(0x98BEF7C3));
    RolledSword(0, 3);
    EXPECT_EQ(Pick(3), nullptr);
    EXPECT_EQ(m_kGame.GetLastSystemMessage(),
              FormatChecked(WorkText3(0x96BEF7C3).c_str(), {SingleDataTable::GetValue("LimitRandomOption")}));
    RolledSword(3, 4);
    RandomOptCountRecoverWin* pkWin = Pick(4);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_EQ(pkWin->GetMost(), 3);
    EXPECT_EQ(pkWin->GetAvailable(), 2);
    EXPECT_EQ(pkWin->GetCount(), 2);
    EXPECT_EQ(pkWin->GetSlot()->GetItemId(), kDemoUpgradeSwordId);
}

TEST_F(RandomOptCountRecoverWinTest, TheCountStaysWithinTheRerollsAndOkSendsIt) {
    RolledSword(3, 4);
    RandomOptCountRecoverWin* pkWin = Pick(4);
    ASSERT_NE(pkWin, nullptr);
    const struct {
        std::int32_t m_iCommand;
        std::int32_t m_iCount;
    } steps[] = {{RandomOptCountRecoverWin::CMD_PLUS, 3},  {RandomOptCountRecoverWin::CMD_PLUS, 3},
                 {RandomOptCountRecoverWin::CMD_MINUS, 2}, {RandomOptCountRecoverWin::CMD_MINUS, 1},
                 {RandomOptCountRecoverWin::CMD_MINUS, 1}, {RandomOptCountRecoverWin::CMD_PLUS, 2},
                 {RandomOptCountRecoverWin::CMD_PLUS, 3}};
    for (const auto& s : steps) {
        pkWin->OnCommand(s.m_iCommand, 0);
        pkWin->Update(1.0f);
        EXPECT_EQ(pkWin->GetCount(), s.m_iCount);
        EXPECT_EQ(pkWin->GetCountText(), std::to_string(s.m_iCount));
    }
    // Three asked, two recovery items held.
    pkWin->OnCommand(RandomOptCountRecoverWin::CMD_OK, 0);
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), WorkText3(0x97BEF7C3));
    EXPECT_TRUE(Zone().empty());
    pkWin->OnCommand(RandomOptCountRecoverWin::CMD_MINUS, 0);
    pkWin->OnCommand(RandomOptCountRecoverWin::CMD_OK, 0);
    EXPECT_EQ(Zone(), std::vector<Bytes>{Message(12, 107, {4, 2})});
    // 12/108: success names the item and empties the dialogue.
    const Bytes kDone = {0x51, 0x32};
    m_kGame.OnPacket(12, 108, 2, kDone.data());
    EXPECT_EQ(m_kGame.GetLastSystemMessage(),
              FormatChecked(WorkText3(0x87819CBE).c_str(), {std::string(GetItemInfo(kDemoUpgradeSwordId).GetName())}));
    EXPECT_EQ(pkWin->GetCount(), 0);
    EXPECT_EQ(pkWin->GetSlot()->GetItem(), nullptr);
    EXPECT_FALSE(m_kMgr.IsOpen(pkWin));
}
