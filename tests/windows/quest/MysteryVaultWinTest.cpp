// The mystery vault badge on the demo data: 4/212 {1} with the vault key (level 30) in the
// bag counts down the levels still missing (tens 20 and units 5 for 25; units only below
// 10; the units of what is missing mod 10 from 100 on); reaching the level tells the
// player once and plays the sound and the effect on the next frame; the button opens the
// inventory only at the level and always closes the badge and answers 16/37 {0}.

#include "windows/quest/MysteryVaultWin.h"

#include "game/SightServices.h"
#include "tests/windows/items/NpcShopWinTestSupport.h"
#include "ui/RkWinSpr.h"

namespace {

constexpr std::uint16_t kVaultKey = 203; // "MVaultKey01", level 30

class MysteryVaultWinTest : public NpcShopWinTest {
protected:
    void SetUp() override {
        NpcShopWinTest::SetUp();
        // What the client's vault hook does, on this test's game screen.
        GetSightServices().m_kMysteryVault = [this](std::uint8_t ucLevel, std::uint32_t uiKeyLevel, bool bOpen) {
            m_pkWin->SetLevelCountdown(ucLevel, static_cast<std::int32_t>(uiKeyLevel));
            if (bOpen) {
                m_kGame.ShowMysteryVaultWin();
            }
        };
        m_pkWin = dynamic_cast<MysteryVaultWin*>(m_kGame.GetWin(GameWinSlot::MysteryVaultWin));
        ASSERT_NE(m_pkWin, nullptr) << "the window set makes the real window";
    }
    void TearDown() override {
        AccountCharData::Instance().SetLevel(1);
        NpcShopWinTest::TearDown();
    }
    std::int32_t Frame(const RkWinSpr* sprite) const {
        return sprite && sprite->IsShown() ? sprite->GetFrame() : -1;
    }

    MysteryVaultWin* m_pkWin = nullptr;
};

TEST_F(MysteryVaultWinTest, TheBadgeCountsDownTheMissingLevels) {
    const struct {
        std::int32_t m_iLevel;
        std::int32_t m_iTarget;
        std::int32_t m_iTens;  // frame shown; -1 hidden
        std::int32_t m_iUnits;
    } cases[] = {
        {5, 30, 1, 5},     // 25: the tens frame of 20, the units 5
        {23, 30, -1, 7},   // 7: units only
        {20, 30, 0, 0},    // 10
        {1, 100, 8, 9},    // 99
        {1, 131, -1, 0},   // 130: units of 130 mod 10 only
        {40, 30, -1, -1},  // past it: nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_iTarget - c.m_iLevel);
        m_pkWin->SetLevelCountdown(c.m_iLevel, c.m_iTarget);
        EXPECT_EQ(Frame(m_pkWin->GetTens()), c.m_iTens);
        EXPECT_EQ(Frame(m_pkWin->GetUnits()), c.m_iUnits);
        EXPECT_EQ(m_pkWin->GetPlane()->IsShown(), c.m_iUnits >= 0);
        EXPECT_EQ(m_pkWin->GetTarget(), c.m_iTarget);
        EXPECT_FALSE(m_pkWin->IsReached());
    }
}

TEST_F(MysteryVaultWinTest, TheKeyInTheBagOpensTheBadgeAndReachingItPlaysTheEffectOnce) {
    AccountCharData::Instance().SetLevel(5);
    PlaceInBag(3, kVaultKey, 1);
    std::uint16_t at = 0;
    ASSERT_TRUE(ItemContainer::Instance().FindMysteryVaultItem(&at)) << "the key is in the bag";
    const std::uint8_t vault[] = {1};
    m_kGame.OnPacket(4, 212, 1, vault);
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(m_pkWin->IsShown());
    EXPECT_EQ(m_pkWin->GetTarget(), 30) << "the key's required level";
    EXPECT_EQ(Frame(m_pkWin->GetUnits()), 5);
    // At the level: the digits go, the effect waits for the next frame.
    m_pkWin->SetLevelCountdown(30, 30);
    EXPECT_TRUE(m_pkWin->IsReached());
    EXPECT_FALSE(m_pkWin->GetUnits()->IsShown());
    AccountCharData::Instance().SetLevel(30);
    m_pkWin->Update(1.0f / 30.0f);
    EXPECT_FALSE(m_pkWin->IsReached()) << "once";
    EXPECT_TRUE(m_pkWin->IsEffectPlaying());
}

TEST_F(MysteryVaultWinTest, TheButtonOpensTheInventoryOnlyAtTheLevelAndAlwaysAnswers) {
    const struct {
        const char* m_pcName;
        std::uint8_t m_ucLevel;
        bool m_bInventory;
    } cases[] = {{"below the level", 29, false}, {"at the level", 30, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        RkWin* inventory = m_kGame.GetWin(GameWinSlot::InventoryWin);
        m_kMgr.Close(inventory);
        AccountCharData::Instance().SetLevel(c.m_ucLevel);
        m_pkWin->SetLevelCountdown(c.m_ucLevel, 30);
        m_kMgr.Open(m_pkWin);
        m_kMgr.ProcessRequests();
        m_pkWin->OnCommand(MysteryVaultWin::kButtonCommand, 0);
        m_kMgr.ProcessRequests();
        EXPECT_FALSE(m_pkWin->IsShown());
        EXPECT_EQ(inventory->IsShown(), c.m_bInventory);
        EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(16, 37, {0})});
    }
}

} // namespace
