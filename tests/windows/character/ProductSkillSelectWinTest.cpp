// The trade choice and trade reset windows inside a game screen on the demo data: the
// slots the held trades fix, a new choice by right click or drop, the confirmation box and
// its answers (18/34 per new trade, 18/36 with the reset item's value), and the openings by
// the skill book's production tab and the game screen's messages 55 and 67.

#include "windows/character/ProductSkillSelectWin.h"

#include "data/DataFileCheckList.h"
#include "data/DataTableCatalogue.h"
#include "tests/windows/character/CharacterWinTestSupport.h"
#include "ui/IconSlotWin.h"
#include "ui/MsgBox.h"
#include "ui/RkWinMgr.h"
#include "windows/character/SkillInitWin.h"
#include "windows/character/SkillWin.h"

#include <string>
#include <vector>

class ProductSkillSelectWinTest : public CharacterWinTest {
protected:
    void SetUp() override {
        CharacterWinTest::SetUp();
        DataFileCheckList::Instance().Reset();
        ASSERT_TRUE(LoadDataTables([](int) {}));
        m_pkBook = Win<SkillWin>(GameWinSlot::SkillWin);
        ASSERT_NE(m_pkBook, nullptr);
        m_pkWin = m_pkBook->GetProductSkillSelectWin();
        m_pkInit = m_pkBook->GetSkillInitWin();
        ASSERT_NE(m_pkWin, nullptr) << "the book makes the choice window";
        ASSERT_NE(m_pkInit, nullptr) << "the book makes the reset window";
    }
    void Hold(std::initializer_list<std::uint16_t> ids) {
        for (const std::uint16_t id : ids) {
            ASSERT_TRUE(AddLearnedSkill(id, nullptr, 0)) << id;
        }
    }
    void OpenSelect() {
        m_kMgr.Open(m_pkWin);
        ASSERT_TRUE(m_kMgr.IsOpen(m_pkWin));
    }
    // A drop of a trade record on a slot: its source kind and skill.
    static bool Drop(IconSlotWin* pkSlot, std::int32_t iSource, std::uint16_t usSkill) {
        DropContents kContents;
        kContents.m_iLocation = iSource;
        kContents.m_iKind = DropContents::KIND_SKILL;
        kContents.m_usSkillId = usSkill;
        kContents.m_iCount = 1;
        RkWinDrop kDrag{nullptr, &kContents};
        return pkSlot->CanDropHere(&kDrag, 0, 0);
    }
    static std::string Empty() { return TextData::GetText(ProductSkillSelectWin::kEmptySlotText); }

    SkillWin* m_pkBook = nullptr;
    ProductSkillSelectWin* m_pkWin = nullptr;
    CSkillInitWin* m_pkInit = nullptr;
};

// Two trades held: both slots fixed, a right click changes nothing, confirming only closes.
TEST_F(ProductSkillSelectWinTest, TwoTradesHeldFixBothSlots) {
    Hold({29100, 29101});
    OpenSelect();
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(m_pkWin->IsSlotFree(i)) << i;
        EXPECT_EQ(TextOf(m_pkWin->GetSlotText(i)), ProductSkillSelectWin::TradeName(i == 0 ? 29100 : 29101));
    }
    m_pkWin->OnCommand(ProductSkillSelectWin::CMD_OFFER_TAKE, 29102);
    EXPECT_EQ(m_pkWin->GetSlot(1)->GetSkillId(), 29101);
    EXPECT_FALSE(Drop(m_pkWin->GetSlot(1), ProductSkillSelectWin::kDragSource, 29102)) << "a fixed slot";
    m_pkWin->OnCommand(ProductSkillSelectWin::CMD_CONFIRM, 0);
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkWin));
    EXPECT_EQ(m_pkWin->GetConfirmBox(), nullptr);
    EXPECT_EQ(Zone(), std::vector<Bytes>{});
}

// One trade held: a second chosen by right click keeps the slot's text; the box's first
// button sends one 18/34, its second nothing.
TEST_F(ProductSkillSelectWinTest, ANewChoiceIsAskedForOnConfirmation) {
    Hold({29100});
    OpenSelect();
    EXPECT_FALSE(m_pkWin->IsSlotFree(0));
    EXPECT_TRUE(m_pkWin->IsSlotFree(1));
    EXPECT_EQ(TextOf(m_pkWin->GetSlotText(1)), Empty());
    m_pkWin->OnCommand(ProductSkillSelectWin::CMD_OFFER_TAKE, 29102);
    EXPECT_EQ(m_pkWin->GetSlot(1)->GetSkillId(), 29102);
    EXPECT_EQ(TextOf(m_pkWin->GetSlotText(1)), Empty()) << "a right click names nothing";
    m_pkWin->OnCommand(ProductSkillSelectWin::CMD_CONFIRM, 0);
    ASSERT_NE(m_pkWin->GetConfirmBox(), nullptr);
    m_pkWin->GetConfirmBox()->PressButton2();
    m_kMgr.ProcessRequests();
    EXPECT_EQ(Zone(), std::vector<Bytes>{});
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkWin));

    OpenSelect();
    EXPECT_EQ(m_pkWin->GetSlot(1)->GetSkillId(), -1) << "reopening empties the free slot";
    // By drop: only this window's trade records; the slot then names the trade.
    EXPECT_FALSE(Drop(m_pkWin->GetSlot(1), SkillWin::kDragSourceKind, 29104));
    EXPECT_TRUE(Drop(m_pkWin->GetSlot(1), ProductSkillSelectWin::kDragSource, 29104));
    EXPECT_EQ(TextOf(m_pkWin->GetSlotText(1)), ProductSkillSelectWin::TradeName(29104));
    EXPECT_FALSE(ProductSkillSelectWin::TradeName(29104).empty());
    m_pkWin->OnCommand(ProductSkillSelectWin::CMD_CONFIRM, 0);
    ASSERT_NE(m_pkWin->GetConfirmBox(), nullptr);
    m_pkWin->GetConfirmBox()->PressButton1();
    m_kMgr.ProcessRequests();
    EXPECT_EQ(Zone(), (std::vector<Bytes>{Message(18, 34, {0xB0, 0x71})}));
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkWin));
}

// The book's production tab opens the choice below two trades; message 55 opens it too.
TEST_F(ProductSkillSelectWinTest, TheProductionTabAndMessage55OpenIt) {
    Hold({29101});
    m_kGame.ToggleSkillWin();
    m_pkBook->OnCommand(SkillWin::CMD_PRODUCTION_TAB, 0);
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkWin));
    m_kMgr.Close(m_pkWin);
    m_kMgr.ProcessRequests();
    ASSERT_FALSE(m_kMgr.IsOpen(m_pkWin));
    Hold({29100});
    m_pkBook->OnCommand(SkillWin::CMD_ACTIVE_TAB, 0);
    m_pkBook->OnCommand(SkillWin::CMD_PRODUCTION_TAB, 0);
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkWin)) << "two trades held";
    std::int32_t value = 0;
    m_kGame.OnMessage(55, &value, nullptr);
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkWin));
}

// Message 67 opens the reset window with the item's byte; the slot takes 29100-29200;
// declining keeps the trade and a second confirmation asks again; accepting sends 18/36
// {value, trade} and closes; reopening starts from 255 and an empty slot.
TEST_F(ProductSkillSelectWinTest, TheResetWindowSendsTheValueAndTheTrade) {
    std::int32_t value = 0x0207;
    m_kGame.OnMessage(67, &value, nullptr);
    ASSERT_TRUE(m_kMgr.IsOpen(m_pkInit));
    EXPECT_EQ(m_pkInit->GetValue(), 7u);
    m_pkInit->OnCommand(CSkillInitWin::CMD_CONFIRM, 0);
    EXPECT_FALSE(m_pkInit->IsPending()) << "an empty slot asks nothing";
    const struct {
        std::uint16_t m_usSkill;
        bool m_bTaken;
    } drops[] = {{29099, false}, {29201, false}, {29200, true}, {29101, true}};
    for (const auto& d : drops) {
        EXPECT_EQ(Drop(m_pkInit->GetSlot(), SkillWin::kDragSourceKind, d.m_usSkill), d.m_bTaken) << d.m_usSkill;
    }
    EXPECT_EQ(TextOf(m_pkInit->GetSlotText()), ProductSkillSelectWin::TradeName(29101));
    const auto box = [this]() -> MsgBox* {
        for (RkWin* pkWin : m_kMgr.GetOpenWindows()) {
            if (auto* pkBox = dynamic_cast<MsgBox*>(pkWin); pkBox && pkBox->GetParentTarget() == m_pkInit) {
                return pkBox;
            }
        }
        return nullptr;
    };
    m_pkInit->OnCommand(CSkillInitWin::CMD_CONFIRM, 0);
    EXPECT_TRUE(m_pkInit->IsPending());
    ASSERT_NE(box(), nullptr);
    box()->PressButton2();
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_pkInit->IsPending());
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkInit));
    EXPECT_EQ(m_pkInit->GetSlot()->GetSkillId(), 29101);
    EXPECT_EQ(Zone(), std::vector<Bytes>{});
    m_pkInit->OnCommand(CSkillInitWin::CMD_CONFIRM, 0);
    ASSERT_NE(box(), nullptr);
    box()->PressButton1();
    m_kMgr.ProcessRequests();
    EXPECT_EQ(Zone(), (std::vector<Bytes>{Message(18, 36, {0x07, 0xAD, 0x71})}));
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkInit));
    m_kMgr.Open(m_pkInit);
    EXPECT_EQ(m_pkInit->GetValue(), CSkillInitWin::kNoValue);
    EXPECT_EQ(m_pkInit->GetSlot()->GetSkillId(), -1);
    EXPECT_EQ(TextOf(m_pkInit->GetSlotText()), Empty());
}
