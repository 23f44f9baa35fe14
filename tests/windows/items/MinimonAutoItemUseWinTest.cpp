// The minimon's automatic item use window on the demo data inside a game screen: what each
// list takes (a MinimonAutoUseItem row of its kind, an id once), its buttons' requests
// (4/292-4/298), a drop into an active list stopping it first, the saved lists of 4/291
// restoring both, and a used-up item leaving its slot within 0.1 s.

#include "windows/items/MinimonAutoItemUseWin.h"

#include "tests/windows/items/ItemWorkTestSupport.h"
#include "tools/demodata/DemoTables.h"
#include "ui/RkWinMgr.h"

#include <string>
#include <vector>

namespace {

using List = MinimonAutoItemUseWin::List;

// Twelve ids as a request body: the first ones given, the rest 0xFFFF.
Bytes IdList(std::vector<std::uint16_t> ids) {
    Bytes kBody;
    ids.resize(MinimonAutoItemUseWin::kListSize, 0xFFFF);
    for (std::uint16_t id : ids) {
        kBody.push_back(static_cast<std::uint8_t>(id));
        kBody.push_back(static_cast<std::uint8_t>(id >> 8));
    }
    return kBody;
}

} // namespace

class MinimonAutoItemUseWinTest : public ItemWorkTest {
protected:
    void SetUp() override {
        ItemWorkTest::SetUp();
        m_pkWin = Win<MinimonAutoItemUseWin>(GameWinSlot::MinimonAutoItemUseWin);
        ASSERT_NE(m_pkWin, nullptr);
        m_kMgr.Open(m_pkWin);
        WorkBagItem(kDemoBuffScrollId, 5, 3);
        WorkBagItem(kDemoChargedPotionId, 2, 4);
        WorkBagItem(kWorkPotionId, 1, 5);
        Zone();
    }
    bool Drop(std::int32_t iList, int i, std::uint32_t bagSlot) {
        return WorkDrop(m_pkWin->GetSlot(iList, i), bagSlot);
    }

    MinimonAutoItemUseWin* m_pkWin = nullptr;
};

TEST_F(MinimonAutoItemUseWinTest, EachListTakesItsKindOnceAndItsButtonSendsTheIds) {
    const struct {
        std::int32_t m_iList;
        std::uint32_t m_uiBag;
        std::uint32_t m_uiText;
    } refusals[] = {{List::LIST_BUFF, 5, 0xB7CF1B03},
                    {List::LIST_BUFF, 4, 0xB8C81404},
                    {List::LIST_CHARGED, 3, 0xF0102043}};
    for (const auto& r : refusals) {
        EXPECT_FALSE(Drop(r.m_iList, 0, r.m_uiBag)) << r.m_uiBag;
        EXPECT_EQ(m_kGame.GetLastSystemMessage(), WorkText3(r.m_uiText)) << r.m_uiBag;
    }
    ASSERT_TRUE(Drop(List::LIST_BUFF, 2, 3));
    EXPECT_EQ(m_pkWin->GetSlot(List::LIST_BUFF, 2)->GetCountText(), "5");
    EXPECT_FALSE(Drop(List::LIST_BUFF, 0, 3));
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), WorkText3(0xFB855966));
    ASSERT_TRUE(Drop(List::LIST_CHARGED, 0, 4));
    EXPECT_TRUE(Zone().empty());

    m_pkWin->OnCommand(MinimonAutoItemUseWin::CMD_BUFF, 0);
    m_pkWin->OnCommand(MinimonAutoItemUseWin::CMD_CHARGED, 0);
    EXPECT_EQ(Zone(), (std::vector<Bytes>{Message(4, 292, IdList({0xFFFF, 0xFFFF, kDemoBuffScrollId})),
                                          Message(4, 296, IdList({kDemoChargedPotionId}))}));
    // Switched on: the button stops the list, and a change stops it first.
    m_pkWin->SetBuffListActive(true);
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), WorkText3(0xD0D71223));
    EXPECT_EQ(m_pkWin->GetButtonCaption(List::LIST_BUFF), WorkText3(0x0F887E8A));
    m_pkWin->SetChargedListActive(true);
    m_pkWin->OnCommand(MinimonAutoItemUseWin::CMD_CHARGED, 0);
    EXPECT_EQ(Zone(), std::vector<Bytes>{Message(4, 298, {0})});
    WorkBagItem(kDemoBuffScrollId, 1, 6);
    EXPECT_FALSE(Drop(List::LIST_BUFF, 5, 6)) << "the same id again";
    m_pkWin->OnCommand(MinimonAutoItemUseWin::CMD_SLOT, List::LIST_BUFF * MinimonAutoItemUseWin::kListSize + 2);
    RkWinMgr::ms_pkDrag = nullptr;
    EXPECT_EQ(Zone(), std::vector<Bytes>{Message(4, 294, {0})});
    EXPECT_FALSE(m_pkWin->GetSlot(List::LIST_BUFF, 2)->HasItem());
    ASSERT_TRUE(Drop(List::LIST_BUFF, 5, 6));
    EXPECT_EQ(Zone(), std::vector<Bytes>{Message(4, 294, {0})});
    m_pkWin->SetBuffListActive(false);
    EXPECT_EQ(m_pkWin->GetButtonCaption(List::LIST_BUFF), WorkText3(0x55807E8A));
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), WorkText3(0xD01D0A23));
}

TEST_F(MinimonAutoItemUseWinTest, TheSavedListsComeBackAndAUsedUpItemLeavesItsSlot) {
    Bytes kSaved = {1, 0};
    const Bytes kBuff = IdList({kDemoBuffScrollId, 0xFFFF, 999});
    const Bytes kCharged = IdList({0xFFFF, kDemoChargedPotionId});
    kSaved.insert(kSaved.end(), kBuff.begin(), kBuff.end());
    kSaved.insert(kSaved.end(), kCharged.begin(), kCharged.end());
    kSaved.resize(52, 0);
    m_pkWin->ApplySavedLists(kSaved.data());
    EXPECT_TRUE(m_pkWin->IsListActive(List::LIST_BUFF));
    EXPECT_FALSE(m_pkWin->IsListActive(List::LIST_CHARGED));
    EXPECT_EQ(m_pkWin->GetSlot(List::LIST_BUFF, 0)->GetItemId(), kDemoBuffScrollId);
    EXPECT_EQ(m_pkWin->GetSlot(List::LIST_BUFF, 0)->GetSourceSlot(), 3);
    EXPECT_FALSE(m_pkWin->GetSlot(List::LIST_BUFF, 2)->HasItem()) << "an id the bag does not hold";
    EXPECT_EQ(m_pkWin->GetSlot(List::LIST_CHARGED, 1)->GetItemId(), kDemoChargedPotionId);

    // The potions run out: within 0.1 s the slot empties and its id is gone.
    float fNow = 50.0f;
    m_pkWin->RefreshCounts(fNow);
    EXPECT_EQ(m_pkWin->GetSlot(List::LIST_CHARGED, 1)->GetCountText(), "2");
    ItemContainer::Instance().StoreItem(ItemLocation::kBag, nullptr, 4);
    m_pkWin->GetSlot(List::LIST_CHARGED, 1)->Update(fNow + 0.05f);
    EXPECT_TRUE(m_pkWin->GetSlot(List::LIST_CHARGED, 1)->HasItem()) << "not before 0.1 s";
    m_pkWin->GetSlot(List::LIST_CHARGED, 1)->Update(fNow + 0.1f);
    EXPECT_FALSE(m_pkWin->GetSlot(List::LIST_CHARGED, 1)->HasItem());
    EXPECT_EQ(m_pkWin->GetListId(List::LIST_CHARGED, 1), 0xFFFF);
    // The server's word (4/301) empties the first slot of each list that holds the id.
    m_pkWin->OnItemRunOut(kDemoBuffScrollId);
    EXPECT_FALSE(m_pkWin->GetSlot(List::LIST_BUFF, 0)->HasItem());
    EXPECT_EQ(m_pkWin->GetListId(List::LIST_BUFF, 0), 0xFFFF);
    EXPECT_TRUE(Zone().empty());
}
