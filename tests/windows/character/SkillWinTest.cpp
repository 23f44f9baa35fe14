// The skill book on the demo skills: level tags, the groups of each tab and their pages,
// level browsing, the drag record of a row and the right click on a trade.

#include "windows/character/SkillWin.h"

#include "game/ITask.h"
#include "platform/KeyboardFocus.h"
#include "tests/windows/character/CharacterWinTestSupport.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "data/GameInfoTables.h"
#include "data/SkillTables.h"
#include "tests/data/DataTestFiles.h"
#include "ui/InterfaceTexture.h"
#include "windows/character/SkillInfoWin.h"
#include "windows/character/SkillInvWin.h"
#include "ui/AutoSizingTextWin.h"
#include "ui/RkWinSpr.h"
#include "windows/character/ShortCut.h"
#include "windows/character/ShortCutIconWin.h"
#include "windows/character/ShortCutMgr.h"
#include "windows/character/ShortCutWin.h"

#include <memory>
#include <string>
#include <utility>

namespace {

void Learn(std::initializer_list<std::uint16_t> ids) {
    for (const std::uint16_t id : ids) {
        ASSERT_TRUE(AddLearnedSkill(id, nullptr, 0)) << id;
    }
}

// A task that keeps the game-wide messages it hears.
class HeardTask : public ITask {
public:
    using ITask::ITask;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger*) override {
        m_kHeard.emplace_back(uiId, pvData ? *static_cast<const std::uint16_t*>(pvData) : 0);
    }
    std::vector<std::pair<std::uint32_t, std::uint16_t>> m_kHeard;
};

// An edit box that holds the keyboard focus.
class FocusedEditBox : public platform::KeyboardTarget {
public:
    bool OnKeyboardMessage(std::uint32_t, std::uintptr_t, std::intptr_t) override { return false; }
};

} // namespace

class SkillWinTest : public CharacterWinTest {
protected:
    void SetUp() override {
        CharacterWinTest::SetUp();
        m_pkWin = Win<SkillWin>(GameWinSlot::SkillWin);
        ASSERT_NE(m_pkWin, nullptr) << "the window set makes the real skill book";
    }
    void OpenBookBesideBar(std::unique_ptr<ShortCutMgr>& shortCuts, ShortCutWin*& bar);
    void Open() {
        m_kGame.ToggleSkillWin();
        ASSERT_TRUE(m_pkWin->IsShown());
    }
    std::string Row(int i) const {
        return TextOf(m_pkWin->GetRowName(i)) + " " + TextOf(m_pkWin->GetRowLevel(i));
    }
    std::uint16_t RowSkill(int i) const { return m_pkWin->GetRowIcon(i)->GetShownSkill(); }

    SkillWin* m_pkWin = nullptr;
};

TEST(SkillWinLevelTag, TheLastFourCharactersCarryTheLevel) {
    const struct {
        const char* m_pcName;
        bool m_bTagged;
        const char* m_pcKey;
        int m_iLevel;
    } cases[] = {
        {"Slash[03]", true, "Slash", 3},
        {"Fire Bolt (12)", true, "Fire Bolt ", 12},
        {"[07]", true, "", 7},
        {"Herbing", false, "", 0}, // no digits where the level stands
        {"01]", false, "", 0},     // too short for a tag
        {"", false, "", 0},
    };
    for (const auto& c : cases) {
        std::string key;
        std::uint8_t level = 0;
        EXPECT_EQ(SkillWin::SplitLevelTag(c.m_pcName, key, level), c.m_bTagged) << c.m_pcName;
        if (c.m_bTagged) {
            EXPECT_EQ(key, c.m_pcKey) << c.m_pcName;
            EXPECT_EQ(level, c.m_iLevel) << c.m_pcName;
        }
    }
}

TEST_F(SkillWinTest, EachTabGroupsItsLearnedSkills) {
    // The chain learned out of order, the two passive levels, a recipe and a trade (both
    // in the production list; the trade comes first there).
    Learn({2, 1, 10, 3, 20001, 20000, 20100, 29101});
    const auto groups = [](std::int32_t tab) {
        std::vector<std::string> rows;
        for (const SkillGroup& g : SkillWin::BuildGroups(tab)) {
            rows.push_back(g.m_kKey + " " + std::to_string(g.m_ucLevel) + " " + std::to_string(g.m_usSkillId));
        }
        return rows;
    };
    EXPECT_EQ(groups(SkillWin::TAB_ACTIVE), (std::vector<std::string>{"Slash 3 3", "GroupStrike 1 10"}));
    EXPECT_EQ(groups(SkillWin::TAB_PASSIVE), (std::vector<std::string>{"SwordMastery 2 20001"}));
    EXPECT_EQ(groups(SkillWin::TAB_PRODUCTION),
              (std::vector<std::string>{"DemoAlchemy 0 29101", "DemoPotionBrew 0 20100"}));
    EXPECT_EQ(SkillWin::CountSkillGroups(SkillWin::TAB_POINTS), -1);

    Open();
    EXPECT_EQ(Row(0), "Slash 03/03");
    EXPECT_EQ(RowSkill(0), 3);
    EXPECT_TRUE(m_pkWin->GetNextLevelButton(0)->IsShown());
    EXPECT_EQ(RowSkill(2), 0xFFFF);
    EXPECT_FALSE(m_pkWin->GetRowIcon(2)->IsShown());
    m_pkWin->OnCommand(SkillWin::CMD_PASSIVE_TAB, 0);
    EXPECT_EQ(Row(0), "SwordMastery 02");
    EXPECT_FALSE(m_pkWin->GetNextLevelButton(0)->IsShown());
    EXPECT_FALSE(m_pkWin->GetPowerButton(0)->IsShown());
    m_pkWin->OnCommand(SkillWin::CMD_PRODUCTION_TAB, 0);
    EXPECT_EQ(Row(0), "DemoAlchemy ");
    EXPECT_EQ(Row(1), "DemoPotionBrew ");
    EXPECT_FALSE(m_pkWin->GetPointBox(0)->IsShown());
}

TEST_F(SkillWinTest, PagesHoldEightGroups) {
    Open();
    EXPECT_EQ(TextOf(m_pkWin->GetPageText()), "1 / 1");
    m_pkWin->OnCommand(SkillWin::CMD_NEXT_PAGE, 0);
    m_pkWin->OnCommand(SkillWin::CMD_PREV_PAGE, 0);
    EXPECT_EQ(m_pkWin->GetPage(), 0u);
    EXPECT_EQ(RowSkill(0), 0xFFFF);

    // Ten groups: the chain counts once.
    Learn({1, 2, 3, 10, 11, 12, 13, 20, 21, 30, 31, 32});
    m_pkWin->RefreshSkillList();
    EXPECT_EQ(TextOf(m_pkWin->GetPageText()), "1 / 2");
    EXPECT_EQ(RowSkill(7), 30);
    m_pkWin->OnCommand(SkillWin::CMD_NEXT_PAGE, 0);
    EXPECT_EQ(TextOf(m_pkWin->GetPageText()), "2 / 2");
    EXPECT_EQ(RowSkill(0), 31);
    EXPECT_EQ(RowSkill(1), 32);
    EXPECT_EQ(RowSkill(2), 0xFFFF);
    m_pkWin->OnCommand(SkillWin::CMD_NEXT_PAGE, 0);
    EXPECT_EQ(m_pkWin->GetPage(), 1u) << "no page after the last";
    // A tab starts on its first page; the page survives closing the book.
    m_pkWin->OnCommand(SkillWin::CMD_PASSIVE_TAB, 0);
    EXPECT_EQ(m_pkWin->GetPage(), 0u);
    m_pkWin->OnCommand(SkillWin::CMD_ACTIVE_TAB, 0);
    m_pkWin->OnCommand(SkillWin::CMD_NEXT_PAGE, 0);
    m_kGame.ToggleSkillWin();
    m_kGame.ToggleSkillWin();
    EXPECT_EQ(TextOf(m_pkWin->GetPageText()), "2 / 2");
}

TEST_F(SkillWinTest, LevelButtonsBrowseTheChainAndWrap) {
    Learn({1, 2, 3});
    Open();
    const struct {
        std::int32_t m_iCommand;
        const char* m_pcLevel;
        std::uint16_t m_usSkill;
    } steps[] = {
        {SkillWin::CMD_NEXT_LEVEL, "01/03", 1}, // the highest wraps to the first
        {SkillWin::CMD_NEXT_LEVEL, "02/03", 2},
        {SkillWin::CMD_PREV_LEVEL, "01/03", 1},
        {SkillWin::CMD_PREV_LEVEL, "03/03", 3}, // the first wraps to the highest
    };
    for (const auto& s : steps) {
        m_pkWin->OnCommand(s.m_iCommand, 0);
        EXPECT_EQ(TextOf(m_pkWin->GetRowLevel(0)), s.m_pcLevel);
        EXPECT_EQ(RowSkill(0), s.m_usSkill);
    }
    // A level that is not learned changes nothing; an empty row has no levels.
    ASSERT_TRUE(RemoveActiveSkill(1));
    m_pkWin->OnCommand(SkillWin::CMD_NEXT_LEVEL, 0);
    EXPECT_EQ(TextOf(m_pkWin->GetRowLevel(0)), "03/03");
    m_pkWin->OnCommand(SkillWin::CMD_NEXT_LEVEL, 1);
    EXPECT_EQ(TextOf(m_pkWin->GetRowLevel(1)), "");
}

TEST_F(SkillWinTest, OnlyActiveSkillsAndTradesStartADrag) {
    Learn({3, 20000, 20100, 29101});
    Open();
    RkWinMgr::ms_pkDrag = nullptr;
    m_pkWin->OnCommand(SkillWin::CMD_ICON, 0);
    ASSERT_EQ(RkWinMgr::ms_pkDrag, m_pkWin->GetDrag());
    EXPECT_EQ(RkWinMgr::ms_pkDrag->m_pkSource, m_pkWin);
    const DropContents* drag = RkWinMgr::ms_pkDrag->m_pkContents;
    EXPECT_EQ(drag->m_iLocation, SkillWin::kDragSourceKind);
    EXPECT_EQ(drag->m_iSlot, 0);
    EXPECT_EQ(drag->m_iKind, DropContents::KIND_SKILL);
    EXPECT_EQ(drag->m_usSkillId, 3);
    RkWinMgr::ms_pkDrag = nullptr;

    // A passive row's icon posts nothing; a recipe is no shortcut; an empty row neither.
    m_pkWin->OnCommand(SkillWin::CMD_PASSIVE_TAB, 0);
    m_pkWin->GetRowIcon(0)->FireCommand();
    m_pkWin->OnCommand(SkillWin::CMD_ICON, 0);
    EXPECT_EQ(RkWinMgr::ms_pkDrag, nullptr);
    m_pkWin->OnCommand(SkillWin::CMD_PRODUCTION_TAB, 0);
    m_pkWin->OnCommand(SkillWin::CMD_ICON, 1);
    m_pkWin->OnCommand(SkillWin::CMD_ICON, 5);
    EXPECT_EQ(RkWinMgr::ms_pkDrag, nullptr);
    m_pkWin->OnCommand(SkillWin::CMD_ICON, 0);
    ASSERT_NE(RkWinMgr::ms_pkDrag, nullptr);
    EXPECT_EQ(RkWinMgr::ms_pkDrag->m_pkContents->m_usSkillId, 29101);
    RkWinMgr::ms_pkDrag = nullptr;
}

// The main quick-slot bar at the bottom and the book (skill 3 learned) above it, apart:
// a drag's start and end must not overlap. The model is made when none runs.
void SkillWinTest::OpenBookBesideBar(std::unique_ptr<ShortCutMgr>& shortCuts, ShortCutWin*& bar) {
    if (!ShortCutMgr::GetInstance()) {
        shortCuts = std::make_unique<ShortCutMgr>();
    }
    bar = ShortCutWin::New(&m_kGame, 0, -1);
    ASSERT_NE(bar, nullptr);
    m_kMgr.Open(bar);
    bar->Show(true);
    Learn({3});
    Open();
    m_kMgr.BringToFront(m_pkWin);
    bar->SetPos(0, 700);
    m_pkWin->SetPos(100, 100);
}

// The player's gesture: the button goes down on a book icon, the mouse moves onto a
// quick slot and the button comes up there; the slot then holds the skill.
TEST_F(SkillWinTest, ASkillDraggedFromTheBookLandsOnAQuickSlot) {
    std::unique_ptr<ShortCutMgr> shortCuts;
    ShortCutWin* bar = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenBookBesideBar(shortCuts, bar));
    ShortCutMgr* mgr = ShortCutMgr::GetInstance();
    MouseDrag drag(m_kMgr);
    drag.Press(m_pkWin->GetRowIcon(0));
    ASSERT_EQ(RkWinMgr::ms_pkDrag, m_pkWin->GetDrag()) << "the press on the icon starts the drag";
    drag.MoveAndRelease(bar->GetIcon(4));
    const ShortCut* shortcut = mgr->GetShortCut(bar->SlotOf(4));
    ASSERT_NE(shortcut, nullptr) << "the drop reached the slot";
    ASSERT_EQ(shortcut->GetKind(), ShortCut::KIND_SKILL);
    EXPECT_EQ(static_cast<const ShortCutSkill*>(shortcut)->GetSkillId(), 3);
    EXPECT_EQ(RkWinMgr::ms_pkDrag, nullptr) << "the drag ends with the release";
    mgr->ClearAll();
    m_kMgr.Close(bar);
}

// The icons stand a few pixels apart: a drop on the seam lands on the nearer icon's slot.
TEST_F(SkillWinTest, ADropBetweenTwoQuickSlotIconsLandsOnTheNearerOne) {
    std::unique_ptr<ShortCutMgr> shortCuts;
    ShortCutWin* bar = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenBookBesideBar(shortCuts, bar));
    ShortCutMgr* mgr = ShortCutMgr::GetInstance();
    std::int32_t leftX = 0, leftY = 0, rightX = 0, rightY = 0;
    bar->GetIcon(4)->GetScreenPos(leftX, leftY);
    bar->GetIcon(5)->GetScreenPos(rightX, rightY);
    const std::int32_t leftEnd = leftX + static_cast<std::int32_t>(bar->GetIcon(4)->GetWidth());
    ASSERT_GT(rightX, leftEnd) << "the demo bar has a seam between its icons";
    const std::int32_t y = leftY + static_cast<std::int32_t>(bar->GetIcon(4)->GetHeight()) / 2;
    struct Case {
        std::int32_t x;
        std::int32_t position;
    };
    for (const Case c : {Case{leftEnd, 4}, Case{rightX - 1, 5}}) {
        SCOPED_TRACE(c.x);
        mgr->ClearAll();
        MouseDrag drag(m_kMgr);
        drag.Press(m_pkWin->GetRowIcon(0));
        drag.MoveAndReleaseAt(c.x, y);
        const ShortCut* shortcut = mgr->GetShortCut(bar->SlotOf(c.position));
        ASSERT_NE(shortcut, nullptr) << "the drop on the seam reached the nearer slot";
        EXPECT_EQ(shortcut->GetKind(), ShortCut::KIND_SKILL);
    }
    mgr->ClearAll();
    m_kMgr.Close(bar);
}

TEST_F(SkillWinTest, ARightClickOnATradeAsksForProduction) {
    NiPointer<ITask> root = new ITask();
    ITask::SetRootTask(root);
    auto* heard = new HeardTask(root);
    Learn({3, 20100, 29101});
    Open();
    m_pkWin->OnCommand(SkillWin::CMD_ICON_RIGHT, 0); // active tab: nothing
    m_pkWin->OnCommand(SkillWin::CMD_PRODUCTION_TAB, 0);
    m_pkWin->OnCommand(SkillWin::CMD_ICON_RIGHT, 1); // a recipe: nothing
    m_pkWin->OnCommand(SkillWin::CMD_ICON_RIGHT, 0);
    using Heard = std::vector<std::pair<std::uint32_t, std::uint16_t>>;
    EXPECT_EQ(heard->m_kHeard, (Heard{{SkillWin::kProductionMessage, 29101}}));
    EXPECT_EQ(Zone(), std::vector<Bytes>{}) << "the book sends nothing itself";
    ITask::FinishTree(root);
    ITask::SetRootTask(nullptr);
}

TEST_F(SkillWinTest, PointBoxesShowPointsAndResetItems) {
    SetSkillPowerPoint(7);
    Open();
    m_pkWin->Update(1.0f);
    EXPECT_EQ(TextOf(m_pkWin->GetPointBox(0)), " 7");
    EXPECT_EQ(TextOf(m_pkWin->GetPointBox(1)), " 0");
}

TEST_F(SkillWinTest, TheKeyWaitsWhileAnEditBoxHoldsTheFocusButTheButtonDoesNot) {
    FocusedEditBox box;
    platform::SetKeyboardFocus(&box);
    m_kGame.HandleMessage(107, 0, 0); // the key
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkWin));
    m_kGame.HandleMessage(14, 0, 0); // the menu button
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkWin));
    platform::RemoveKeyboardFocus();
    m_kGame.HandleMessage(107, 0, 0);
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkWin));
}

// A row icon's tooltip is the skill information panel of the skill it shows, in the
// form of its kind.
TEST_F(SkillWinTest, RowIconsShowTheSkillInformationPanel) {
    SkillInfoWin* pkInfo = SkillInfoWin::New(GetInterfaceTexture(4), 8, 8);
    ASSERT_NE(pkInfo, nullptr);
    Learn({3, 20000});
    Open();
    m_pkWin->ShowActiveTab();
    m_pkWin->GetRowIcon(0)->ShowTooltip();
    EXPECT_EQ(m_pkWin->GetRowIcon(0)->GetTooltipWin(), pkInfo);
    EXPECT_EQ(TextOf(pkInfo->GetLine(0)), GetActiveSkillInfo(3).GetDisplayName());
    m_pkWin->ShowPassiveTab();
    m_pkWin->GetRowIcon(0)->SetTooltipWin(nullptr);
    m_pkWin->GetRowIcon(0)->ShowTooltip();
    EXPECT_EQ(m_pkWin->GetRowIcon(0)->GetTooltipWin(), pkInfo) << "a passive row has its own form";
    EXPECT_EQ(TextOf(pkInfo->GetLine(0)), "SwordMastery[01]");
    // An empty row shows nothing.
    m_pkWin->GetRowIcon(1)->ShowTooltip();
    EXPECT_EQ(m_pkWin->GetRowIcon(1)->GetTooltipWin(), nullptr);
}

// The shop's form of a skill already learned: the red learned line, a blank line, the
// price as money under it; the box grows by the coins' row.
TEST_F(SkillWinTest, TheSaleFormOfALearnedSkillIsRedWithItsPrice) {
    SkillInfoWin* pkInfo = SkillInfoWin::New(GetInterfaceTexture(4), 8, 8);
    ASSERT_NE(pkInfo, nullptr);
    pkInfo->ShowActiveSkill(3, true, nullptr, false);
    pkInfo->OnTooltipShown();
    const std::int32_t iPlainHeight = pkInfo->GetBoxHeight();
    Learn({3});
    pkInfo->ShowActiveSkillForSale(3, 1234567);
    pkInfo->OnTooltipShown();
    const SkillInfoLines& lines = pkInfo->GetLines();
    EXPECT_EQ(lines.GetLine(3).m_kColour, SkillInfoLines::kRed);
    const char* learned = TextData::GetText(SkillInfoLines::kLearnedText);
    EXPECT_EQ(lines.GetLine(3).m_kText, learned ? learned : "");
    const CoinRow& coins = pkInfo->GetCoins();
    const std::vector<std::string> figures = {"", "1", "234", "567"};
    for (int c = 0; c < CoinRow::kCoins; ++c) {
        const auto u = static_cast<std::size_t>(c);
        ASSERT_NE(coins.m_apCoins[u], nullptr) << c;
        EXPECT_EQ(coins.m_apCoins[u]->IsShown(), c != 0) << c;
        if (c != 0) {
            EXPECT_EQ(TextOf(coins.m_apFigures[u]), figures[u]) << c;
        }
    }
    EXPECT_GT(pkInfo->GetBoxHeight(), iPlainHeight + coins.GetCoinHeight());
    // The plain form again hides the money.
    pkInfo->ShowPassiveSkill(20000, false);
    EXPECT_FALSE(coins.m_apCoins[3]->IsShown());
}

// The guild tournament's skill icons take the tournament tables' rows of one kind, one
// after the other, and show the tournament description as their tooltip.
TEST_F(SkillWinTest, TournamentIconsWalkTheirKindAndShowTheDescription) {
    SkillInfoWin* pkInfo = SkillInfoWin::New(GetInterfaceTexture(4), 8, 8);
    ASSERT_NE(pkInfo, nullptr);
    {
    DataTestRoot root;
    ZrnWriter skills(GuildTournamentStateTab::kTableId);
    ZrnWriter descs(GuildTournamentStateDescTab::kTableId);
    const struct {
        std::uint16_t m_usKey, m_usSkill, m_usDescSkill;
        std::uint32_t m_uiKind;
    } rows[] = {{1, 70, 70, 10}, {2, 71, 71, 9}, {3, 72, 99, 10}, {4, 73, 73, 10}};
    for (const auto& r : rows) {
        skills.AddRow(ZrnRowBuilder(80).U16(0, r.m_usKey).U16(2, r.m_usSkill).U32(38, r.m_uiKind));
        descs.AddRow(ZrnRowBuilder(200)
                         .U16(0, r.m_usKey)
                         .U16(2, r.m_usDescSkill)
                         .U32(4, r.m_usKey)
                         .Text(8, 32, "SkillIcon01")
                         .Text(40, 32, "Team skill")
                         .Text(72, 128, "Helps the team."));
    }
    root.Write("ResSystem/GuildTournamentSkill.zrn", skills);
    root.Write("ResSystem/GuildTournamentSkillDesc.zrn", descs);
    ASSERT_TRUE(GuildTournamentStateTab::Load("ResSystem/GuildTournamentSkill.zrn"));
    ASSERT_TRUE(GuildTournamentStateDescTab::Load("ResSystem/GuildTournamentSkillDesc.zrn"));
    }
    DemoDataRoot::Use();
    Open();
    SkillInvWin* pkIcon = m_pkWin->GetRowIcon(0);
    // Kind 10: rows 0 and 3 (row 2's description names another skill).
    EXPECT_EQ(pkIcon->SetGuildTournamentSkill(-1, 10), 0);
    EXPECT_TRUE(pkIcon->IsGuildTournamentSkill());
    EXPECT_TRUE(pkIcon->IsShown());
    EXPECT_EQ(pkIcon->SetGuildTournamentSkill(0, 10), 3);
    EXPECT_EQ(pkIcon->GetTournamentKey(1), 73);
    pkIcon->ShowTooltip();
    EXPECT_EQ(TextOf(pkInfo->GetLine(0)), "Team skill");
    EXPECT_EQ(TextOf(pkInfo->GetLine(2)), "Helps the team.");
    EXPECT_EQ(pkIcon->SetGuildTournamentSkill(3, 10), -1);
    EXPECT_FALSE(pkIcon->IsGuildTournamentSkill());
    EXPECT_FALSE(pkIcon->IsEnabled());
}
