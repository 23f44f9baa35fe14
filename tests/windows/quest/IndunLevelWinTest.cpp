// The instance dungeon's level windows on the demo data (the dungeon map "IDDragon"): the
// offer (41/12) opens the choice for none, two, three or more levels and the confirmation
// for one; two buttons stand half a button lower than three; an unknown map leaves the
// choice empty but for quit; a level outside 0..2 has an empty name; a level button and OK
// send exactly the offer's dungeon and level (41/13), quit and cancel send nothing.

#include "tests/windows/items/NpcShopWinTestSupport.h"

#include "data/RowScanTables.h"
#include "tests/windows/character/CharacterWinTestSupport.h"
#include "tools/demodata/DemoTables.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "windows/quest/IndunLevelMsgWin.h"
#include "windows/quest/IndunLevelSelectWin.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kIndunTestDungeon = 7;

class IndunLevelWinTest : public NpcShopWinTest {
protected:
    bool MakesRealWindow(GameWinClass eClass) const override {
        return eClass == GameWinClass::IndunLevelSelectWin || eClass == GameWinClass::IndunLevelMsgWin;
    }
    void SetUp() override {
        NpcShopWinTest::SetUp();
        ASSERT_TRUE(MapInfoTab::Load("ResSystem\\MapInfo.zrn"));
        m_pkSelect = dynamic_cast<IndunLevelSelectWin*>(m_kGame.GetWin(GameWinSlot::IndunLevelSelectWin));
        m_pkConfirm = dynamic_cast<IndunLevelMsgWin*>(m_kGame.GetWin(GameWinSlot::IndunLevelMsgWin));
        ASSERT_NE(m_pkSelect, nullptr) << "the window set makes the real level choice";
        ASSERT_NE(m_pkConfirm, nullptr);
    }
    void TearDown() override {
        MapInfoTab::ReleaseInstance();
        NpcShopWinTest::TearDown();
    }
    // 41/12: the dungeon, the 12-byte map name, the count and the levels.
    void Offer(std::initializer_list<std::uint32_t> kLevels, const char* pcMap = "IDDragon",
               std::uint16_t usDungeon = kIndunTestDungeon) {
        Bytes kBody{static_cast<std::uint8_t>(usDungeon), static_cast<std::uint8_t>(usDungeon >> 8)};
        const std::string kMap(pcMap);
        for (std::size_t i = 0; i < 12; ++i) {
            kBody.push_back(i < kMap.size() ? static_cast<std::uint8_t>(kMap[i]) : 0);
        }
        kBody.push_back(static_cast<std::uint8_t>(kLevels.size()));
        for (std::uint32_t uiLevel : kLevels) {
            for (int i = 0; i < 4; ++i) {
                kBody.push_back(static_cast<std::uint8_t>(uiLevel >> (8 * i)));
            }
        }
        m_kGame.OnPacket(41, 12, static_cast<std::int32_t>(kBody.size()), kBody.data());
        m_kMgr.ProcessRequests();
    }
    // What the choice shows: each button's shown state, its offset from its layout place,
    // its caption and its level.
    struct ShownButton {
        bool m_bShown;
        std::int32_t m_iLower;
        std::string m_kCaption;
        std::intptr_t m_iLevel;
        bool operator==(const ShownButton&) const = default;
    };
    std::vector<ShownButton> Buttons() const {
        std::vector<ShownButton> kShown;
        for (std::size_t i = 0; i < kIndunLevelCount; ++i) {
            const IndunLevelButton& kRow = m_pkSelect->GetLevelButton(i);
            kShown.push_back({kRow.m_pkButton->IsShown(), kRow.m_pkButton->GetY() - kRow.m_iLayoutY,
                              TextOf(kRow.m_pkCaption), kRow.m_pkButton->GetCommandData()});
        }
        return kShown;
    }
    // The 41/13 body of a choice.
    static Bytes Choice(std::uint16_t usDungeon, std::uint32_t uiLevel) {
        return {static_cast<std::uint8_t>(usDungeon), static_cast<std::uint8_t>(usDungeon >> 8),
                static_cast<std::uint8_t>(uiLevel),   static_cast<std::uint8_t>(uiLevel >> 8),
                static_cast<std::uint8_t>(uiLevel >> 16), static_cast<std::uint8_t>(uiLevel >> 24)};
    }
    // The zone messages since the last look: (department, command, body).
    std::vector<Bytes> Sent() { return Zone(); }
    static Bytes Message(std::uint8_t ucDepartment, std::uint8_t ucCommand, const Bytes& kBody) {
        return GameTestMessage(ucDepartment, ucCommand, kBody);
    }

    IndunLevelSelectWin* m_pkSelect = nullptr;
    IndunLevelMsgWin* m_pkConfirm = nullptr;
};

TEST_F(IndunLevelWinTest, TwoLevelsStandHalfAButtonLowerThanThree) {
    const std::string kName0 = GetIndunLevelName(0);
    const std::string kName1 = GetIndunLevelName(1);
    const std::string kName2 = GetIndunLevelName(2);
    ASSERT_FALSE(kName0.empty());
    const std::int32_t iHalf = m_pkSelect->GetLevelButton(0).m_pkButton->GetHeight() / 2;
    ASSERT_GT(iHalf, 0);
    Offer({1, 2});
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkSelect));
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkConfirm));
    EXPECT_EQ(m_pkSelect->GetDungeonId(), kIndunTestDungeon);
    EXPECT_NE(TextOf(m_pkSelect->GetDungeonText()).find(DemoText("용의 동굴")), std::string::npos);
    EXPECT_EQ(Buttons(), (std::vector<ShownButton>{{true, iHalf, kName1, 1}, {true, iHalf, kName2, 2}, {false, 0, "", 0}}));
    Offer({0, 1, 2});
    EXPECT_EQ(Buttons(),
              (std::vector<ShownButton>{{true, 0, kName0, 0}, {true, 0, kName1, 1}, {true, 0, kName2, 2}}));
    // More than three: the first three; a level outside 0..2 has an empty name but is sent
    // back as offered.
    Offer({2, 7, 0, 1});
    EXPECT_EQ(Buttons(), (std::vector<ShownButton>{{true, 0, kName2, 2}, {true, 0, "", 7}, {true, 0, kName0, 0}}));
}

TEST_F(IndunLevelWinTest, NoLevelOrAnUnknownMapLeavesOnlyQuit) {
    const std::vector<ShownButton> kNone(kIndunLevelCount, ShownButton{false, 0, "", 0});
    Offer({});
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkSelect));
    EXPECT_FALSE(TextOf(m_pkSelect->GetDungeonText()).empty()) << "the dungeon's line stays";
    EXPECT_EQ(Buttons(), kNone);
    Offer({0, 1}, "NoSuchMap");
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkSelect));
    EXPECT_EQ(TextOf(m_pkSelect->GetDungeonText()), "");
    EXPECT_EQ(Buttons(), kNone);
    EXPECT_EQ(m_pkSelect->GetDungeonId(), -1);
    EXPECT_TRUE(m_pkSelect->GetQuitButton()->IsShown());
    m_pkSelect->OnCommand(IndunLevelSelectWin::CMD_QUIT, 0);
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkSelect));
    EXPECT_EQ(Sent(), std::vector<Bytes>{});
}

TEST_F(IndunLevelWinTest, ALevelButtonSendsTheOffersDungeonAndLevel) {
    Offer({0, 2}, "IDDragon", 0xFFF0);
    EXPECT_EQ(m_pkSelect->GetDungeonId(), -16) << "the 16-bit id sign-extended";
    const IndunLevelButton& kSecond = m_pkSelect->GetLevelButton(1);
    m_pkSelect->OnCommand(IndunLevelSelectWin::CMD_LEVEL, kSecond.m_pkButton->GetCommandData());
    m_kMgr.ProcessRequests();
    // 41/13 as it goes out: the opcode 41997, the 16-bit dungeon, the 32-bit level.
    const Bytes kGolden{0x0D, 0xA4, 0xF0, 0xFF, 0x02, 0x00, 0x00, 0x00};
    EXPECT_EQ(Sent(), std::vector<Bytes>{kGolden});
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkSelect));
}

TEST_F(IndunLevelWinTest, TheConfirmationSendsExactlyItsOfferOrNothing) {
    Offer({2});
    ASSERT_TRUE(m_kMgr.IsOpen(m_pkConfirm));
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkSelect));
    EXPECT_EQ(TextOf(m_pkConfirm->GetLevelText()), "(" + DemoText("용의 동굴") + " " + GetIndunLevelName(2) + ")");
    m_pkConfirm->OnCommand(IndunLevelMsgWin::CMD_ACCEPT, 0);
    m_kMgr.ProcessRequests();
    EXPECT_EQ(Sent(), std::vector<Bytes>{Message(41, 13, Choice(kIndunTestDungeon, 2))});
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkConfirm));
    EXPECT_EQ(m_pkConfirm->GetDungeonId(), -1) << "the offer is forgotten";
    EXPECT_EQ(TextOf(m_pkConfirm->GetLevelText()), "");
    // Cancelled: nothing sent, forgotten all the same.
    Offer({1}, "IDDragon", 9);
    m_pkConfirm->OnCommand(IndunLevelMsgWin::CMD_CANCEL, 0);
    m_kMgr.ProcessRequests();
    EXPECT_EQ(Sent(), std::vector<Bytes>{});
    EXPECT_EQ(m_pkConfirm->GetLevel(), 0);
    // An unknown map: opened without an offer, OK has nothing to send.
    Offer({1}, "NoSuchMap");
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkConfirm));
    m_pkConfirm->OnCommand(IndunLevelMsgWin::CMD_ACCEPT, 0);
    m_kMgr.ProcessRequests();
    EXPECT_EQ(Sent(), std::vector<Bytes>{});
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkConfirm));
}

} // namespace
