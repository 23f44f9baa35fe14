// The Karis making window on the demo data inside a game screen: the yield by level, class
// and grade (a grade outside 1-5 yields nothing instead of another class's column), what
// the slot takes, an amount of 0 placed but refused by Ok, the request only after the
// scene, a second Ok refused meanwhile, and the answers.

#include "windows/items/MakeKarisWin.h"

#include "data/DataFileCheckList.h"
#include "data/DataTableCatalogue.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "data/ItemLocation.h"
#include "data/TextData.h"
#include "tests/windows/character/CharacterWinTestSupport.h"
#include "tests/windows/items/ItemWorkTestSupport.h"
#include "tools/demodata/DemoTables.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"

#include <optional>
#include <string>
#include <vector>

class MakeKarisWinTest : public ItemWorkTest {
protected:
    void SetUp() override {
        ItemWorkTest::SetUp();
        m_pkWin = Win<MakeKarisWin>(GameWinSlot::MakeKarisWin);
        ASSERT_NE(m_pkWin, nullptr);
        m_kMgr.Open(m_pkWin);
        Zone();
    }
    bool Drop(std::uint32_t slot) { return WorkDrop(m_pkWin->GetSlot(), slot); }
    void Frames(int iCount) {
        for (int i = 0; i < iCount; ++i) {
            m_fNow += 1.0f / 30.0f;
            m_pkWin->Update(m_fNow);
            m_kMgr.ProcessRequests();
        }
    }

    MakeKarisWin* m_pkWin = nullptr;
    float m_fNow = 10.0f;
};

TEST_F(MakeKarisWinTest, TheYieldFollowsLevelClassAndGrade) {
    const struct {
        std::uint32_t m_uiLevel;
        std::uint32_t m_uiClass;
        std::uint32_t m_uiGrade;
        std::optional<std::int32_t> m_oAmount;
    } cases[] = {
        {3, 6, 1, 33},  {3, 6, 5, 41},  {3, 8, 2, 36},  {3, 7, 3, 39}, {3, 5, 1, 36},
        {3, 4, 5, 45},  {0, 5, 1, 0},   {3, 9, 1, 0},   // another class
        {3, 6, 0, 0},   {3, 8, 6, 0},   // grades outside 1-5 read no other column
        {13, 5, 1, std::nullopt},       // no row for the level
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakeKarisWin::KarisAmount(c.m_uiLevel, c.m_uiClass, c.m_uiGrade), c.m_oAmount)
            << c.m_uiLevel << " " << c.m_uiClass << " " << c.m_uiGrade;
    }
}

TEST_F(MakeKarisWinTest, AnAmountOfNothingIsShownButOkRefusesIt) {
    WorkBagItem(kWorkPotionId, 1, 2);
    EXPECT_FALSE(Drop(2));
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), WorkText1(0xA7D2B8D9));
    m_pkWin->OnCommand(MakeKarisWin::CMD_OK, 0);
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), WorkText1(0x3814292E));
    WorkBagItem(kDemoUpgradeSwordId, 0, 3);
    ASSERT_TRUE(Drop(3));
    EXPECT_NE(m_pkWin->GetAmountText().find('0'), std::string::npos);
    m_pkWin->OnCommand(MakeKarisWin::CMD_OK, 0);
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), WorkText1(0xA7D2B8D9));
    EXPECT_FALSE(m_pkWin->IsBusy());
    EXPECT_TRUE(Zone().empty());
}

TEST_F(MakeKarisWinTest, TheRequestFollowsTheSceneAndTheAnswerEmptiesTheSlot) {
    WorkBagItem(kDemoUpgradeSwordId, 4, 3);
    ASSERT_TRUE(Drop(3));
    EXPECT_NE(m_pkWin->GetAmountText().find("46"), std::string::npos);
    m_pkWin->OnCommand(MakeKarisWin::CMD_OK, 0);
    EXPECT_TRUE(m_pkWin->IsBusy());
    EXPECT_TRUE(m_pkWin->GetGlow()->IsShown());
    m_pkWin->OnCommand(MakeKarisWin::CMD_OK, 0);
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), WorkText1(0x3675817E));
    Frames(3);
    EXPECT_EQ(Zone(), std::vector<Bytes>{Message(12, 42, {3})});
    // A refusal keeps the item; success empties the slot.
    const Bytes kRefused = {0x01, 0x16};
    m_kGame.OnPacket(12, 43, 2, kRefused.data());
    EXPECT_FALSE(m_pkWin->IsBusy());
    EXPECT_NE(m_pkWin->GetSlot()->GetItem(), nullptr);
    const Bytes kMade = {0x80, 0x16};
    m_kGame.OnPacket(12, 43, 2, kMade.data());
    EXPECT_EQ(m_pkWin->GetSlot()->GetItem(), nullptr);
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), WorkText1(0x2E988872));
    Frames(45);
    EXPECT_EQ(m_pkWin->GetAmountText(), "");
    EXPECT_FALSE(m_pkWin->GetGlow()->IsShown());
}
