// The mount upgrade window on the demo data inside a game screen: only riding items are
// taken (named with their riding level), the mount rows are checked at Ok (a mount of
// another feed is refused there, not at the drop), the request (12/81) follows the
// question with the start scene (the window cannot be closed meanwhile), and the answer's
// two flags pick the text (both: the sound alone).

#include "windows/items/MoverUpgradeWin.h"

#include "data/CheckedFormat.h"
#include "data/ItemInfoTab.h"
#include "tests/windows/items/ItemWorkTestSupport.h"
#include "tools/demodata/DemoTables.h"
#include "ui/MsgBox.h"
#include "ui/RkWinMgr.h"

#include <string>
#include <vector>

namespace {

constexpr std::size_t kRidingLevelAttribute = 16;

// A mount of the id with its riding upgrade level in bag slot `slot`.
void Mount(std::uint16_t id, std::uint8_t level, std::uint32_t slot) {
    ItemRecord kRecord;
    kRecord.SetItemId(id);
    kRecord.m_aucBytes[ItemRecord::kAttributeOffset + kRidingLevelAttribute] = level;
    ItemContainer::Instance().StoreItem(ItemLocation::kBag, ItemFactory::CreateFromInfo(&kRecord), slot);
}

std::string MountText(std::uint16_t id) {
    return std::string(GetItemInfo(id).GetName());
}

} // namespace

class MoverUpgradeWinTest : public ItemWorkSceneTest {
protected:
    void BeforeWindows() override {
        ItemWorkSceneTest::BeforeWindows();
        WithRealInventory();
    }
    void SetUp() override {
        ItemWorkSceneTest::SetUp();
        m_pkWin = Win<MoverUpgradeWin>(GameWinSlot::MoverUpgradeWin);
        ASSERT_NE(m_pkWin, nullptr);
        m_kGame.OpenMoverUpgradeWin();
        ASSERT_TRUE(m_kMgr.IsOpen(m_pkWin));
        Zone();
    }
    bool Drop(std::int32_t iSlot, std::uint32_t bagSlot) { return WorkDrop(m_pkWin->GetSlot(iSlot), bagSlot); }
    void Answer(int iAnswer) {
        ASSERT_NE(m_pkWin->GetOpenBox(), nullptr);
        m_pkWin->OnMessage(MoverUpgradeWin::MSG_ANSWER, &iAnswer, nullptr);
    }

    MoverUpgradeWin* m_pkWin = nullptr;
};

TEST_F(MoverUpgradeWinTest, OnlyMountsAreTakenAndTheFeedIsCheckedAtOk) {
    WorkBagItem(kWorkPotionId, 1, 2);
    EXPECT_FALSE(Drop(MoverUpgradeWin::SLOT_MAIN, 2));
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), WorkText3(0x442A727E));
    Mount(kDemoPonyId, 2, 3);
    Mount(kDemoMuleId, 0, 4);
    ASSERT_TRUE(Drop(MoverUpgradeWin::SLOT_MAIN, 3));
    EXPECT_EQ(m_pkWin->GetNameText(MoverUpgradeWin::SLOT_MAIN), "(+2)" + MountText(kDemoPonyId));
    m_pkWin->OnCommand(MoverUpgradeWin::CMD_OK, 0);
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), WorkText3(0x846E64D5));
    // The mule eats another feed: taken by the slot, refused at Ok.
    ASSERT_TRUE(Drop(MoverUpgradeWin::SLOT_SUB, 4));
    EXPECT_EQ(m_pkWin->GetNameText(MoverUpgradeWin::SLOT_SUB), MountText(kDemoMuleId));
    m_pkWin->OnCommand(MoverUpgradeWin::CMD_OK, 0);
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), WorkText3(0xD6180728));
    EXPECT_EQ(m_pkWin->GetOpenBox(), nullptr);
    // Taking it back empties its name.
    m_pkWin->OnCommand(MoverUpgradeWin::CMD_SLOT, MoverUpgradeWin::SLOT_SUB);
    RkWinMgr::ms_pkDrag = nullptr;
    EXPECT_EQ(m_pkWin->GetNameText(MoverUpgradeWin::SLOT_SUB), "");
    EXPECT_FALSE(m_pkWin->GetSlot(MoverUpgradeWin::SLOT_SUB)->HasItem());
    EXPECT_TRUE(Zone().empty());
}

TEST_F(MoverUpgradeWinTest, TheRequestFollowsTheQuestionAndTheFlagsPickTheText) {
    const struct {
        std::uint8_t m_ucFirst;
        std::uint8_t m_ucSecond;
        std::uint32_t m_uiText; // 0: no text
    } cases[] = {{1, 0, 0x8C8B5BCA}, {0, 1, 0xF3B4B5BE}, {0, 0, 0x2D3C166D}, {1, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.m_ucFirst) + " " + std::to_string(c.m_ucSecond));
        Mount(kDemoPonyId, 1, 3);
        Mount(kDemoFoalId, 0, 7);
        ASSERT_TRUE(Drop(MoverUpgradeWin::SLOT_MAIN, 3));
        ASSERT_TRUE(Drop(MoverUpgradeWin::SLOT_SUB, 7));
        m_pkWin->OnCommand(MoverUpgradeWin::CMD_OK, 0);
        EXPECT_TRUE(Zone().empty());
        ASSERT_NO_FATAL_FAILURE(Answer(0));
        EXPECT_EQ(Zone(), std::vector<Bytes>{Message(12, 81, {3, 7})});
        EXPECT_TRUE(m_pkWin->GetSlot(MoverUpgradeWin::SLOT_MAIN)->IsLocked());
        EXPECT_TRUE(m_pkWin->IsStartScenePlaying());
        // Closing is refused while the start scene plays.
        EXPECT_FALSE(m_kGame.CloseMoverUpgradeWin(true));
        EXPECT_EQ(m_kGame.GetLastSystemMessage(), WorkText3(0x1D6C8675));
        EXPECT_TRUE(m_kMgr.IsOpen(m_pkWin));
        // The server feeds the foal to the pony, now at level 2 in bag slot 3.
        Mount(kDemoPonyId, 2, 3);
        ItemContainer::Instance().StoreItem(ItemLocation::kBag, nullptr, 7);
        m_kGame.ShowSystemMessage("-");
        const Bytes kDone = {0x28, 0x32, c.m_ucFirst, c.m_ucSecond, 3};
        m_kGame.OnPacket(12, 82, static_cast<std::int32_t>(kDone.size()), kDone.data());
        EXPECT_FALSE(m_pkWin->GetSlot(MoverUpgradeWin::SLOT_SUB)->HasItem());
        EXPECT_EQ(m_pkWin->GetNameText(MoverUpgradeWin::SLOT_SUB), "");
        EXPECT_FALSE(m_pkWin->GetSlot(MoverUpgradeWin::SLOT_MAIN)->IsLocked());
        EXPECT_EQ(m_pkWin->GetNameText(MoverUpgradeWin::SLOT_MAIN), "(+2)" + MountText(kDemoPonyId));
        const std::string kExpected =
            c.m_uiText == 0 ? "-" : FormatChecked(WorkText3(c.m_uiText).c_str(), {"(+1)" + MountText(kDemoPonyId)});
        EXPECT_EQ(m_kGame.GetLastSystemMessage(), kExpected);
        // The scene ends and the window may close again.
        for (int i = 0; i < 90 && m_pkWin->IsStartScenePlaying(); ++i) {
            m_fNow += 1.0f / 30.0f;
            m_pkWin->Update(m_fNow);
        }
        EXPECT_FALSE(m_pkWin->IsStartScenePlaying());
        m_pkWin->Reset();
    }
    // Another code is the code's text; the slots stay locked.
    Mount(kDemoPonyId, 1, 3);
    Mount(kDemoFoalId, 0, 7);
    ASSERT_TRUE(Drop(MoverUpgradeWin::SLOT_MAIN, 3));
    ASSERT_TRUE(Drop(MoverUpgradeWin::SLOT_SUB, 7));
    m_pkWin->OnCommand(MoverUpgradeWin::CMD_OK, 0);
    ASSERT_NO_FATAL_FAILURE(Answer(0));
    const Bytes kRefused = {0x29, 0x32, 0, 0, 3};
    m_kGame.OnPacket(12, 82, static_cast<std::int32_t>(kRefused.size()), kRefused.data());
    EXPECT_TRUE(m_pkWin->GetSlot(MoverUpgradeWin::SLOT_SUB)->HasItem());
    EXPECT_TRUE(m_pkWin->GetSlot(MoverUpgradeWin::SLOT_MAIN)->IsLocked());
}
