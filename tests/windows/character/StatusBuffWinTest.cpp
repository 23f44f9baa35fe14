// The buff and debuff windows: which states take slots and in which order (the buff
// window's display groups 1, 2, 3, 0; the debuff window's group 4), states hidden beyond
// the grid, the remaining-time text of the tooltips, and the resize box's snapping.

#include "windows/character/StatusBuffWin.h"

#include "actors/AbStateInfectee.h"
#include "data/AbStateRows.h"
#include "data/ItemTables.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "tests/data/TextTableFiles.h"
#include "tests/ui/DialogTestSupport.h"
#include "tools/demodata/DemoWindowLayouts.h"
#include "ui/AbstateIcon.h"
#include "ui/FrameBoxWin.h"
#include "tests/ui/WinTestSupport.h"
#include "ui/RkWinSpr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class StatusBuffWinTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        for (const DemoWindowLayout& layout : DemoCharInfoLayouts()) {
            if (std::string(layout.m_pcPath) == "ResMenu/Game/BuffDeBuffWin.nif") {
                WriteLayout("BuffDeBuffWin", layout.m_kDescription.c_str());
            }
        }
        m_kData.WriteBytes("ResSystem/TextData.zrn", MakeTextTable({{StatusBuffWin::kTooltipText, "%s%s%s"},
                                                                    {StatusBuffWin::kSecondsText, "%d s"},
                                                                    {StatusBuffWin::kMinutesText, "%d min"}})
                                                         .Build());
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        // State id, its display group and whether the buff windows show it.
        const struct {
            std::uint16_t m_usId;
            std::uint32_t m_uiGroup;
            std::uint8_t m_ucShown;
        } views[] = {{1, 0, 1}, {2, 1, 1}, {3, 3, 1}, {4, 1, 0}, {5, 4, 1}, {6, 2, 1}};
        ZrnWriter table(AbnormalStateViewInfoTab::kTableId);
        table.SetRowSize(kViewRowSize);
        for (const auto& view : views) {
            ZrnRowBuilder row(kViewRowSize);
            row.U16(0, view.m_usId)
                .Text(38, 32, "AbState01")
                .Text(70, 32, "state" + std::to_string(view.m_usId))
                .U32(AbStateViewRow::kDisplayGroup, view.m_uiGroup)
                .U8(526, view.m_ucShown);
            table.AddRow(row);
        }
        m_kData.WriteBytes("ResSystem/AbStateView.zrn", table.Build());
        ASSERT_TRUE(AbnormalStateViewInfoTab::Load("ResSystem/AbStateView.zrn"));
    }
    void TearDown() override {
        for (StatusBuffWin* win : m_kWins) {
            m_kMgr.Destroy(win);
        }
        m_kMgr.ProcessRequests();
        AbnormalStateViewInfoTab::ReleaseInstance();
        TextData::ReleaseInstance();
        DialogTest::TearDown();
    }
    StatusBuffWin* Make(std::int32_t kind) {
        StatusBuffWin* win = StatusBuffWin::New(&m_kGame, kind);
        if (win) {
            m_kWins.push_back(win);
        }
        return win;
    }
    // The state ids of the shown icons, slot by slot.
    static std::vector<int> ShownIds(const StatusBuffWin& win) {
        std::vector<int> ids;
        for (int i = 0; i < StatusBuffWin::kSlotCount; ++i) {
            if (win.GetIcon(i)->IsShown()) {
                ids.push_back(win.GetIcon(i)->GetAbstateId());
            }
        }
        return ids;
    }

    static constexpr std::size_t kViewRowSize = 530;
    GameFrameWork m_kGame;
    std::vector<StatusBuffWin*> m_kWins;
};

TEST_F(StatusBuffWinTest, EachKindNeedsItsFrameAndSlot) {
    for (std::int32_t kind : {0, 1, 2}) {
        StatusBuffWin* win = Make(kind);
        ASSERT_NE(win, nullptr) << kind;
        EXPECT_EQ(win->GetCapacity(), 20);
        EXPECT_NE(win->GetResizeBox(), nullptr);
    }
    EXPECT_EQ(StatusBuffWin::New(&m_kGame, 3), nullptr);
    WriteLayout("BuffDeBuffWin", "root BuffDeBuffWin\nquad BuffBox 0 0 420 20\n");
    EXPECT_EQ(StatusBuffWin::New(&m_kGame, 0), nullptr) << "no slot picture";
}

TEST_F(StatusBuffWinTest, IconsFollowTheDisplayGroupsAndTheGrid) {
    StatusBuffWin* buffs = Make(StatusBuffWin::KIND_BUFF);
    StatusBuffWin* debuffs = Make(StatusBuffWin::KIND_DEBUFF);
    ASSERT_NE(buffs, nullptr);
    ASSERT_NE(debuffs, nullptr);
    AbStateInfectee holder;
    for (std::uint16_t id : {1, 2, 3, 4, 5, 6, 9}) {
        holder.AddAbState(id, 30.0f, true);
    }
    buffs->FillFromStates(holder);
    debuffs->FillFromStates(holder);
    // State 4 is not for the buff windows and 9 has no view row.
    EXPECT_EQ(ShownIds(*buffs), (std::vector<int>{2, 6, 3, 1}));
    EXPECT_EQ(ShownIds(*debuffs), (std::vector<int>{5}));
    EXPECT_FALSE(buffs->IsOverflowShown());

    // A grid of 3 x 1: the fourth state is counted but hidden, and the window is shaded.
    buffs->LayoutGrid(3, 1);
    buffs->FillFromStates(holder);
    EXPECT_EQ(ShownIds(*buffs), (std::vector<int>{2, 6, 3}));
    EXPECT_EQ(buffs->GetUsedSlots(), 4);
    EXPECT_TRUE(buffs->IsOverflowShown());
    EXPECT_EQ(buffs->GetSlotFrame(1)->GetX() - buffs->GetSlotFrame(0)->GetX(), StatusBuffWin::kCell);

    // Hidden icons show nothing until they are shown again.
    buffs->SetIconsShown(false);
    EXPECT_TRUE(ShownIds(*buffs).empty());
    EXPECT_FALSE(buffs->IsOverflowShown());
}

// The window fills its slots each frame but builds them again only when the shown states
// or the grid change: after each added or removed state, a new count, a smaller grid and
// a passing second, the slots show what a fresh fill shows, tooltips included.
TEST_F(StatusBuffWinTest, SlotsFollowAddedAndRemovedStatesFrameByFrame) {
    StatusBuffWin* buffs = Make(StatusBuffWin::KIND_BUFF);
    ASSERT_NE(buffs, nullptr);
    // What the slots show: id (or 0 for a hidden slot), tooltip and place of each.
    const auto slots = [](const StatusBuffWin& win) {
        std::vector<std::string> out;
        for (int i = 0; i < StatusBuffWin::kSlotCount; ++i) {
            const AbstateIcon* icon = win.GetIcon(i);
            const char* tip = icon->GetTooltipText();
            out.push_back(icon->IsShown() ? std::to_string(icon->GetAbstateId()) + "|" + (tip ? tip : "") + "|" +
                                                std::to_string(icon->GetX()) + "," + std::to_string(icon->GetY())
                                          : "-");
        }
        out.push_back("used " + std::to_string(win.GetUsedSlots()));
        return out;
    };
    std::int32_t columns = 20;
    std::int32_t rows = 1;
    const auto expectAsFresh = [&](const AbStateInfectee& holder, const char* step) {
        buffs->LayoutGrid(columns, rows);
        buffs->FillFromStates(holder);
        StatusBuffWin* fresh = Make(StatusBuffWin::KIND_BUFF);
        ASSERT_NE(fresh, nullptr);
        fresh->LayoutGrid(columns, rows);
        fresh->FillFromStates(holder);
        EXPECT_EQ(slots(*buffs), slots(*fresh)) << step;
    };
    AbStateInfectee holder;
    holder.AddAbState(2, 30.0f, true);
    holder.AddAbState(1, 100.0f, true);
    expectAsFresh(holder, "two states");
    holder.AddAbState(6, 5.0f, true);
    expectAsFresh(holder, "a third added");
    EXPECT_EQ(ShownIds(*buffs), (std::vector<int>{2, 6, 1}));
    holder.RemoveAbState(2, true);
    expectAsFresh(holder, "the first removed");
    EXPECT_EQ(ShownIds(*buffs), (std::vector<int>{6, 1}));
    // Only the time left changes: the tooltip follows.
    holder.FindHeldState(6)->m_fRemaining = 3.0f;
    expectAsFresh(holder, "a second later");
    EXPECT_STREQ(buffs->GetIcon(0)->GetTooltipText(), "state6\n\n4 s");
    holder.AddAbState(3, 20.0f, true);
    holder.AddAbState(2, 20.0f, true);
    columns = 2;
    rows = 2;
    expectAsFresh(holder, "a 2 x 2 grid");
    EXPECT_EQ(buffs->GetIcon(2)->GetY() - buffs->GetIcon(0)->GetY(), StatusBuffWin::kCell);
    holder.RemoveAll(true);
    expectAsFresh(holder, "all removed");
    EXPECT_TRUE(ShownIds(*buffs).empty());
}

// A window with no state draws nothing: a click over it (a character standing behind it)
// is the field's, and hovering shows no resize box. Once a state shows, the window takes
// the mouse again, and so it does while the player has hidden its icons (its menu is
// opened by a right click on it).
TEST_F(StatusBuffWinTest, AnEmptyWindowLetsTheMouseThrough) {
    StatusBuffWin* buffs = Make(StatusBuffWin::KIND_BUFF);
    ASSERT_NE(buffs, nullptr);
    m_kMgr.Open(buffs);
    std::int32_t x = 0, y = 0;
    buffs->GetScreenPos(x, y);
    // Over the fifth slot of the resize box, one frame of hovering, then a click.
    const std::int32_t mx = x + 5 * StatusBuffWin::kCell + 5;
    const std::int32_t my = y + 5;
    const auto frame = [&](bool press) {
        ResetWinInput(mx, my);
        if (press) {
            PressLeft();
        }
        buffs->Update(0.0f);
        m_kMgr.ProcessInput(false);
        return m_kMgr.IsMouseOverUI() || !RkWin::ms_kLButtonPressed.IsSet();
    };
    AbStateInfectee holder;
    const struct {
        const char* m_pcStep;
        std::uint16_t m_usState; // 0: none held
        bool m_bIconsShown;
        bool m_bTaken;
    } cases[] = {
        {"no state", 0, true, false},
        {"a state shown", 2, true, true},
        {"the icons hidden", 2, false, true},
        {"the state gone", 0, true, false},
    };
    for (const auto& c : cases) {
        holder.RemoveAll(true);
        if (c.m_usState != 0) {
            holder.AddAbState(c.m_usState, 30.0f, true);
        }
        buffs->SetIconsShown(c.m_bIconsShown);
        if (c.m_bIconsShown) {
            buffs->FillFromStates(holder);
        }
        frame(false);
        EXPECT_EQ(buffs->GetResizeBox()->IsShown(), c.m_bTaken && c.m_bIconsShown) << c.m_pcStep;
        EXPECT_EQ(frame(true), c.m_bTaken) << c.m_pcStep;
        ResetWinInput();
        m_kMgr.ProcessInput(false);
    }
}

TEST_F(StatusBuffWinTest, TooltipsSayTheTimeLeft) {
    const struct {
        float m_fRemaining;
        const char* m_pcTip;
    } cases[] = {
        {45.0f, "Haste\n\n46 s"},
        {58.5f, "Haste\n\n59 s"},
        {59.0f, "Haste\n\n59 s"},
        {600.0f, "Haste\n\n10 min"},
        {600000.0f, "Haste\n\n10000 min"},
        {600001.0f, "Haste"},
        // A state without an end shows its name alone.
        {-1.0f, "Haste"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StatusBuffWin::StateTooltip("Haste", c.m_fRemaining), c.m_pcTip) << c.m_fRemaining;
    }
}

TEST_F(StatusBuffWinTest, ResizeBoxSnapsToWholeCells) {
    const struct {
        std::int32_t m_iLength;
        std::int32_t m_iSnapped;
    } cases[] = {{47, 40}, {31, 40}, {51, 60}, {30, 20}, {40, 40}, {10, 0}, {11, 20}};
    for (const auto& c : cases) {
        EXPECT_EQ(StatusBuffWin::SnapToCell(c.m_iLength), c.m_iSnapped) << c.m_iLength;
    }
}

} // namespace
