// The skill power-up window inside a game screen on the demo data, opened from the skill
// book's row button: the level rules of its rows (points, reset items, the per-skill
// maximum), the skill book's point boxes while it is open, the confirmation (nothing sent
// without a change, else one 18/17 per level that changes) and the server's answer.

#include "windows/character/SkillPowerWin.h"

#include "data/Item.h"
#include "data/ItemFactory.h"
#include "data/ItemLocation.h"
#include "data/SkillEmpower.h"
#include "data/SkillTables.h"
#include "game/GameMessageTable.h"
#include "tests/windows/character/CharacterWinTestSupport.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinMgr.h"
#include "windows/character/SkillWin.h"

#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kResetBundleId = 205; // "SkillReloadbundleOne"

NiPointer<Item> ResetItems(std::uint8_t count) {
    ItemRecord kRecord;
    kRecord.SetItemId(kResetBundleId);
    kRecord.m_aucBytes[ItemRecord::kAttributeOffset] = count;
    return NiPointer<Item>(ItemFactory::CreateFromInfo(&kRecord));
}

} // namespace

class SkillPowerWinTest : public CharacterWinTest {
protected:
    void SetUp() override {
        CharacterWinTest::SetUp();
        m_pkBook = Win<SkillWin>(GameWinSlot::SkillWin);
        ASSERT_NE(m_pkBook, nullptr);
        // "Slash01" and "Slash02" learned: the chain holds {1, 0, 0, 2} + {0, 1, 0, 1}.
        const std::uint8_t first[4] = {1, 0, 0, 2};
        const std::uint8_t second[4] = {0, 1, 0, 1};
        ASSERT_TRUE(AddLearnedSkill(1, first, 0));
        ASSERT_TRUE(AddLearnedSkill(2, second, 0));
    }
    // The book opened, its first row's power-up button pressed (the Slash chain, level 2).
    void OpenFor(std::uint32_t uiPoints, std::uint8_t ucResetItems) {
        SetSkillPowerPoint(uiPoints);
        if (ucResetItems) {
            ItemContainer::Instance().StoreItem(ItemLocation::kBag, ResetItems(ucResetItems), 4);
        }
        m_kGame.ToggleSkillWin();
        m_pkBook->ShowActiveTab();
        m_pkBook->OnCommand(SkillWin::CMD_POWER_ROW, 0);
        m_pkWin = m_pkBook->GetSkillPowerWin();
        ASSERT_NE(m_pkWin, nullptr);
        ASSERT_TRUE(m_kMgr.IsOpen(m_pkWin));
        ASSERT_EQ(m_pkWin->GetTarget()->GetSelected(), 2);
    }
    SkillPowerListItemWin& Row(int k) { return *m_pkWin->GetRow(k); }
    std::vector<int> Levels() {
        std::vector<int> levels;
        for (int k = 0; k < SkillPowerWin::kKinds; ++k) {
            levels.push_back(Row(k).GetLevel());
        }
        return levels;
    }
    std::int32_t Send(std::uint32_t uiDepartment, std::uint32_t uiCommand, const Bytes& kBody) {
        return GameMessageTable::Route(m_kGame, uiDepartment, uiCommand, static_cast<std::int32_t>(kBody.size()),
                                       kBody.data(), -1);
    }

    SkillWin* m_pkBook = nullptr;
    SkillPowerWin* m_pkWin = nullptr;
};

// Raising costs a point, lowering a raised level gives it back; without points nothing
// rises; a kind whose maximum is 0 is dimmed and stays.
TEST_F(SkillPowerWinTest, PointsRaiseLevelsUpToTheirMaximum) {
    ASSERT_NO_FATAL_FAILURE(OpenFor(0, 0));
    EXPECT_EQ(Levels(), (std::vector<int>{1, 1, 0, 3}));
    EXPECT_EQ(TextOf(m_pkWin->GetSelectionText()), GetActiveSkillInfo(2).GetDisplayName());
    Row(0).OnCommand(SkillPowerListItemWin::CMD_RAISE, 0);
    EXPECT_EQ(Row(0).GetLevel(), 1) << "no points";
    m_pkWin->OnCommand(SkillPowerWin::CMD_CLOSE, 0);
    m_kMgr.ProcessRequests();

    ASSERT_NO_FATAL_FAILURE(OpenFor(3, 0));
    Row(0).RaiseLevel();
    EXPECT_EQ(Row(0).GetLevel(), 2);
    EXPECT_EQ(m_pkWin->GetBudget().m_iPoints, 2);
    Row(0).LowerLevel();
    EXPECT_EQ(Row(0).GetLevel(), 1);
    EXPECT_EQ(m_pkWin->GetBudget().m_iPoints, 3);
    EXPECT_EQ(Row(0).GetChangeCount(), 0);
    // The duration kind may not rise on the demo skills: dimmed, unchanged.
    EXPECT_EQ(Row(2).GetMaximum(), 0);
    EXPECT_TRUE(Row(2).IsIconDimmed());
    EXPECT_FALSE(Row(0).IsIconDimmed());
    Row(2).RaiseLevel();
    EXPECT_EQ(Row(2).GetLevel(), 0);
    // The cap of 5 holds whatever the points.
    for (int i = 0; i < 4; ++i) {
        Row(3).RaiseLevel();
    }
    EXPECT_EQ(Row(3).GetLevel(), 5);
    EXPECT_EQ(m_pkWin->GetBudget().m_iPoints, 1);
}

// Lowering a level the skill had costs a reset item: two items lower it twice, the third
// step does nothing; raising it back returns the item. The book's boxes show what is
// left while the window is open.
TEST_F(SkillPowerWinTest, LearnedLevelsFallOnlyWithResetItems) {
    ASSERT_NO_FATAL_FAILURE(OpenFor(1, 2));
    EXPECT_EQ(m_pkWin->GetBudget().m_iResetItems, 2);
    Row(3).LowerLevel();
    Row(3).LowerLevel();
    Row(3).LowerLevel();
    EXPECT_EQ(Row(3).GetLevel(), 1);
    EXPECT_EQ(m_pkWin->GetBudget().m_iResetItems, 0);
    EXPECT_EQ(m_pkWin->GetBudget().m_iPoints, 3);
    m_pkBook->Update(0.0f);
    EXPECT_EQ(TextOf(m_pkBook->GetPointBox(0)), " 3");
    EXPECT_EQ(TextOf(m_pkBook->GetPointBox(1)), " 0");
    Row(3).RaiseLevel();
    EXPECT_EQ(Row(3).GetLevel(), 2);
    EXPECT_EQ(m_pkWin->GetBudget().m_iResetItems, 1);
    m_pkWin->OnCommand(SkillPowerWin::CMD_CLOSE, 0);
    m_kMgr.ProcessRequests();
    m_pkBook->Update(0.0f);
    EXPECT_EQ(TextOf(m_pkBook->GetPointBox(0)), " 1") << "the held points again once it is closed";
}

// Confirming without a step sends nothing and says so; a change goes out as one 18/17 per
// level of the chain that changes; the answer's success hides the target.
TEST_F(SkillPowerWinTest, ConfirmSendsTheChangeOfEachLevel) {
    ASSERT_NO_FATAL_FAILURE(OpenFor(2, 2));
    m_pkWin->OnCommand(SkillPowerWin::CMD_CONFIRM, 0);
    EXPECT_EQ(Zone(), std::vector<Bytes>{});
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), TextData::GetText(SkillPowerWin::kNoChangeText));
    // Kind 0 up one, kind 3 down one (a reset item): both land on the first level.
    Row(0).RaiseLevel();
    Row(3).LowerLevel();
    m_pkWin->Update(0.0f);
    m_pkWin->OnCommand(SkillPowerWin::CMD_CONFIRM, 0);
    EXPECT_EQ(Zone(), (std::vector<Bytes>{Message(18, 17, {1, 0, 0x01, 0x00, 0x00, 0x10})}));
    // Both kind-3 points of the first level taken, one more from the second.
    Row(3).LowerLevel();
    m_pkWin->OnCommand(SkillPowerWin::CMD_CONFIRM, 0);
    EXPECT_EQ(Zone(), (std::vector<Bytes>{Message(18, 17, {1, 0, 0x01, 0x00, 0x00, 0x20})}));
    // The server's success: applied, the window told, the target hidden on its next frame.
    EXPECT_EQ(Send(18, 20, Bytes{1, 0, 0x81, 0x08}), 4);
    EXPECT_EQ(m_pkWin->GetResult(), 1);
    m_pkWin->Update(0.0f);
    EXPECT_FALSE(m_pkWin->GetTarget()->IsShown());
    EXPECT_EQ(TextOf(m_pkWin->GetSelectionText()), "");
    for (int k = 0; k < SkillPowerWin::kKinds; ++k) {
        EXPECT_EQ(Row(k).GetChangeCount(), 0) << k;
    }
    m_pkWin->OnCommand(SkillPowerWin::CMD_CONFIRM, 0);
    EXPECT_EQ(Zone(), std::vector<Bytes>{}) << "no target, nothing to confirm";
    ClearEmpowerRequests();
}

// The target slot takes active skills only.
TEST_F(SkillPowerWinTest, TheTargetSlotTakesActiveSkillsOnly) {
    ASSERT_NO_FATAL_FAILURE(OpenFor(1, 0));
    const struct {
        std::uint16_t m_usId;
        bool m_bTaken;
    } cases[] = {{3, true}, {20000, false}, {29101, false}, {4000, false}};
    for (const auto& c : cases) {
        DropContents kContents;
        kContents.m_iKind = DropContents::KIND_SKILL;
        kContents.m_usSkillId = c.m_usId;
        RkWinDrop kDrag{nullptr, &kContents};
        EXPECT_EQ(m_pkWin->GetTarget()->CanDropHereAlt(&kDrag, 0, 0), c.m_bTaken) << c.m_usId;
    }
    DropContents kItem;
    kItem.m_iKind = DropContents::KIND_ITEM;
    RkWinDrop kDrag{nullptr, &kItem};
    EXPECT_FALSE(m_pkWin->GetTarget()->CanDropHereAlt(&kDrag, 0, 0));
}
