// The item mix window on the demo data inside a game screen: what each slot refuses (an
// item off the body, one the mix table does not name, one below "MixMinUpgrade", a
// partner of another kind, another material), the ghosts of what is missing, Ok only with
// all three bag items, the request (12/105: material, A, B) after the question, taking
// items back, and the answers (12/106).

#include "windows/items/ItemMixWin.h"

#include "data/CheckedFormat.h"
#include "data/ItemInfoTab.h"
#include "tests/windows/items/ItemWorkTestSupport.h"
#include "tools/demodata/DemoTables.h"
#include "ui/MsgBox.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"

#include <string>
#include <vector>

class ItemMixWinTest : public ItemWorkSceneTest {
protected:
    void SetUp() override {
        ItemWorkSceneTest::SetUp();
        m_pkWin = Win<ItemMixWin>(GameWinSlot::ItemMixWin);
        ASSERT_NE(m_pkWin, nullptr);
        m_kGame.OpenItemMixWin();
        ASSERT_TRUE(m_kMgr.IsOpen(m_pkWin));
        Zone();
    }
    bool Drop(std::int32_t iSlot, std::uint32_t bagSlot, std::int32_t iFrom = 0) {
        return WorkDrop(m_pkWin->GetSlot(iSlot), bagSlot, iFrom);
    }
    MixItemIcon* Slot(std::int32_t iSlot) const { return m_pkWin->GetSlot(iSlot); }
    bool OkEnabled() const { return m_pkWin->GetOk()->IsEnabled() && !m_pkWin->GetOkCover()->IsEnabled(); }
    // Two blades (levels 3 and 2) in bag slots 4 and 5 and the mix stone in 6.
    void PlaceAll() {
        WorkBagItem(kDemoMixBladeId, 3, 4);
        WorkBagItem(kDemoMixBladeId, 2, 5);
        WorkBagItem(kDemoMixStoneId, 1, 6);
        ASSERT_TRUE(Drop(ItemMixWin::SLOT_A, 4));
        ASSERT_TRUE(Drop(ItemMixWin::SLOT_B, 5));
        ASSERT_TRUE(Drop(ItemMixWin::SLOT_MATERIAL, 6));
    }
    void Answer(int iAnswer) {
        ASSERT_NE(m_pkWin->GetOpenBox(), nullptr);
        m_pkWin->OnMessage(ItemMixWin::MSG_ANSWER, &iAnswer, nullptr);
    }

    ItemMixWin* m_pkWin = nullptr;
};

TEST_F(ItemMixWinTest, EachSlotRefusesWhatDoesNotMixWithItsText) {
    EXPECT_EQ(m_pkWin->GetMinUpgrade(), kDemoMixMinUpgrade);
    WorkBagItem(kDemoMixBladeId, 3, 1);
    WorkBagItem(kDemoMixBladeId, 1, 2);
    WorkBagItem(kDemoUpgradeSwordId, 5, 3);
    WorkBagItem(kDemoMixRingId, 4, 4);
    WorkBagItem(kWorkPotionId, 1, 5);
    const struct {
        std::int32_t m_iSlot;
        std::uint32_t m_uiBag;
        std::int32_t m_iFrom;
        std::string m_kText;
    } refusals[] = {
        {ItemMixWin::SLOT_A, 1, 1, WorkText3(0x6A928276)}, // off the body
        {ItemMixWin::SLOT_A, 3, 0, WorkText3(0x6B9B8770)}, // not in the mix table
        {ItemMixWin::SLOT_A, 2, 0, FormatChecked(WorkText3(0xBD1B1B26).c_str(), {int{kDemoMixMinUpgrade}})},
        {ItemMixWin::SLOT_MATERIAL, 5, 0,
         FormatChecked(WorkText3(0x9EF2D52B).c_str(), {std::string(GetItemInfo(kDemoMixStoneId).GetName())})},
        {ItemMixWin::SLOT_RESULT, 1, 0, "-"},               // the preview takes nothing
    };
    for (const auto& r : refusals) {
        m_kGame.ShowSystemMessage("-");
        EXPECT_FALSE(Drop(r.m_iSlot, r.m_uiBag, r.m_iFrom)) << r.m_iSlot << " " << r.m_uiBag;
        EXPECT_EQ(m_kGame.GetLastSystemMessage(), r.m_kText) << r.m_iSlot << " " << r.m_uiBag;
        EXPECT_FALSE(Slot(r.m_iSlot)->IsFilled());
    }
    // Any mixable item may go first; the partner must be of its kind.
    ASSERT_TRUE(Drop(ItemMixWin::SLOT_B, 4));
    EXPECT_FALSE(Drop(ItemMixWin::SLOT_A, 1));
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), WorkText3(0x49B8E0C8));
    EXPECT_TRUE(Zone().empty());
}

TEST_F(ItemMixWinTest, GhostsShowWhatIsMissingAndOkWaitsForAllThree) {
    // Opened: the material's ghost, Ok off with its explaining cover.
    EXPECT_TRUE(Slot(ItemMixWin::SLOT_MATERIAL)->IsGhost());
    EXPECT_EQ(Slot(ItemMixWin::SLOT_MATERIAL)->GetItemId(), kDemoMixStoneId);
    EXPECT_TRUE(Slot(ItemMixWin::SLOT_MATERIAL)->IsCovered());
    EXPECT_FALSE(OkEnabled());
    WorkBagItem(kDemoMixBladeId, 3, 4);
    ASSERT_TRUE(Drop(ItemMixWin::SLOT_A, 4));
    EXPECT_FALSE(Slot(ItemMixWin::SLOT_A)->IsCovered());
    // The partner's and the result's ghosts.
    EXPECT_TRUE(Slot(ItemMixWin::SLOT_B)->IsGhost());
    EXPECT_EQ(Slot(ItemMixWin::SLOT_B)->GetItemId(), kDemoMixBladeId);
    EXPECT_TRUE(Slot(ItemMixWin::SLOT_RESULT)->IsGhost());
    EXPECT_EQ(Slot(ItemMixWin::SLOT_RESULT)->GetItemId(), kDemoMixResultId);
    EXPECT_EQ(m_pkWin->GetResultId(), kDemoMixResultId);
    EXPECT_FALSE(OkEnabled());
    WorkBagItem(kDemoMixBladeId, 2, 5);
    WorkBagItem(kDemoMixStoneId, 1, 6);
    ASSERT_TRUE(Drop(ItemMixWin::SLOT_B, 5));
    EXPECT_FALSE(OkEnabled());
    ASSERT_TRUE(Drop(ItemMixWin::SLOT_MATERIAL, 6));
    EXPECT_TRUE(OkEnabled());
    EXPECT_FALSE(Slot(ItemMixWin::SLOT_RESULT)->IsCovered());

    // Taking B back leaves its ghost; taking A back too empties the partner and the result.
    m_pkWin->OnCommand(ItemMixWin::CMD_SLOT, ItemMixWin::SLOT_B);
    EXPECT_TRUE(Slot(ItemMixWin::SLOT_B)->IsGhost());
    EXPECT_TRUE(Slot(ItemMixWin::SLOT_RESULT)->IsCovered());
    EXPECT_FALSE(OkEnabled());
    RkWinMgr::ms_pkDrag = nullptr;
    m_pkWin->OnCommand(ItemMixWin::CMD_SLOT, ItemMixWin::SLOT_A);
    EXPECT_FALSE(Slot(ItemMixWin::SLOT_A)->HasItem());
    EXPECT_FALSE(Slot(ItemMixWin::SLOT_B)->HasItem());
    EXPECT_FALSE(Slot(ItemMixWin::SLOT_RESULT)->HasItem());
    EXPECT_EQ(m_pkWin->GetResultId(), -1);
    // The material back with no item in the window: its ghost again.
    RkWinMgr::ms_pkDrag = nullptr;
    m_pkWin->OnCommand(ItemMixWin::CMD_SLOT, ItemMixWin::SLOT_MATERIAL);
    EXPECT_TRUE(Slot(ItemMixWin::SLOT_MATERIAL)->IsGhost());
    EXPECT_EQ(Slot(ItemMixWin::SLOT_MATERIAL)->GetItemId(), kDemoMixStoneId);
    RkWinMgr::ms_pkDrag = nullptr;
}

TEST_F(ItemMixWinTest, OkAsksThenSendsMaterialFirstAndTheAnswerResetsOrUnlocks) {
    ASSERT_NO_FATAL_FAILURE(PlaceAll());
    m_pkWin->OnCommand(ItemMixWin::CMD_OK, 0);
    EXPECT_TRUE(Zone().empty());
    ASSERT_NO_FATAL_FAILURE(Answer(1));
    EXPECT_TRUE(Zone().empty());
    m_pkWin->OnCommand(ItemMixWin::CMD_OK, 0);
    ASSERT_NO_FATAL_FAILURE(Answer(0));
    EXPECT_EQ(Zone(), std::vector<Bytes>{Message(12, 105, {6, 4, 5})});
    for (std::int32_t i = 0; i < ItemMixWin::SLOT_COUNT; ++i) {
        EXPECT_TRUE(Slot(i)->IsLocked()) << i;
    }
    // A refusal shows its text and unlocks the slots with their items.
    const Bytes kRefused = {0xC1, 0x37};
    m_kGame.OnPacket(12, 106, 2, kRefused.data());
    EXPECT_FALSE(Slot(ItemMixWin::SLOT_A)->IsLocked());
    EXPECT_TRUE(Slot(ItemMixWin::SLOT_A)->IsFilled());
    EXPECT_FALSE(m_pkWin->IsFlashPlaying());
    // Success: the flash, the names, and the window back to its start.
    m_pkWin->OnCommand(ItemMixWin::CMD_OK, 0);
    ASSERT_NO_FATAL_FAILURE(Answer(0));
    const Bytes kMixed = {0xC0, 0x37};
    m_kGame.OnPacket(12, 106, 2, kMixed.data());
    EXPECT_TRUE(m_pkWin->IsFlashPlaying());
    EXPECT_NE(m_kGame.GetLastSystemMessage().find(std::string(GetItemInfo(kDemoMixResultId).GetName())),
              std::string::npos);
    EXPECT_FALSE(Slot(ItemMixWin::SLOT_A)->HasItem());
    EXPECT_TRUE(Slot(ItemMixWin::SLOT_MATERIAL)->IsGhost());
    EXPECT_FALSE(OkEnabled());
    for (int i = 0; i < 60 && m_pkWin->IsFlashPlaying(); ++i) {
        m_fNow += 1.0f / 30.0f;
        m_pkWin->Update(m_fNow);
    }
    EXPECT_FALSE(m_pkWin->IsFlashPlaying());
}
