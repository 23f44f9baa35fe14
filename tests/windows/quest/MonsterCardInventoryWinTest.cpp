// The monster card inventory on the demo data: the chat line opens it with the items of the
// item table's rows 3 to 32 (the same thirty on every opening), twenty on a page of the
// page and group tabs, the list of ids folding out with its slide bar, a click naming the
// item table's row of the icon's key (nothing past the table) over the main character's
// portrait, and the close button.

#include "tests/windows/items/NpcShopWinTestSupport.h"

#include "tests/windows/character/CharacterWinTestSupport.h"

#include "data/ItemInfoTab.h"
#include "engine/geometry/NiScreenElementsData.h"
#include "ui/ItemIcon.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "windows/quest/MonsterCardInventoryWin.h"
#include "windows/quest/QuestWinTexts.h"

#include <array>
#include <string>
#include <vector>

namespace {

using MonWin = MonsterCardInventoryWin;

class MonsterCardInventoryWinTest : public NpcShopWinTest {
protected:
    bool MakesRealWindow(GameWinClass eClass) const override {
        return eClass == GameWinClass::MonsterCardInventoryWin;
    }
    void SetUp() override {
        NpcShopWinTest::SetUp();
        m_pkWin = dynamic_cast<MonWin*>(m_kGame.GetWin(GameWinSlot::MonsterCardInventoryWin));
        ASSERT_NE(m_pkWin, nullptr) << "the window set makes the real inventory";
    }
    // "$MonsterCardInventoryWin" as the debug command runs it.
    void Toggle() {
        EXPECT_TRUE(m_kGame.RunDebugCommand("MonsterCardInventoryWin"));
        m_kMgr.ProcessRequests();
    }
    static std::uint16_t RowId(std::uint32_t uiRow) { return ItemInfoTab::GetInstance()->GetRow(uiRow).GetId(); }
    // The picture cell of the item's look (-1: an emptied icon).
    static std::int32_t Look(std::uint16_t usItem) { return GetItemViewInfo(usItem).I32(34); }
    static std::int32_t RowLook(std::uint32_t uiRow) { return Look(RowId(uiRow)); }
    // The picture cells the icons show, -1 for an empty one.
    std::vector<std::int32_t> Icons() const {
        std::vector<std::int32_t> cells;
        for (std::uint32_t i = 0; i < MonWin::kIcons; ++i) {
            const ItemIcon* pkIcon = m_pkWin->GetIcon(i);
            cells.push_back(pkIcon->IsShown() ? pkIcon->GetCell() : -1);
        }
        return cells;
    }
    std::array<NiPoint2, 4> PortraitCoords() const {
        std::array<NiPoint2, 4> q{};
        NiScreenElementsData* pkFrame = m_pkWin->GetPortrait()->GetSprData()->GetFrameData(0);
        EXPECT_TRUE(pkFrame->GetTextureQuad(0, 0, q[0], q[1], q[2], q[3]));
        return q;
    }

    MonWin* m_pkWin = nullptr;
};

TEST_F(MonsterCardInventoryWinTest, TheChatLineOpensItWithTheSameThirtyItemsEachTime) {
    ASSERT_GT(ItemInfoTab::GetInstance()->GetRowCount(), MonWin::kLastFixedRow);
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkWin));
    Toggle();
    ASSERT_TRUE(m_kMgr.IsOpen(m_pkWin));
    EXPECT_TRUE(m_pkWin->IsShown());
    ASSERT_EQ(m_pkWin->GetItems().size(), 30u);
    EXPECT_EQ(m_pkWin->GetItems().begin()->first, 0u);
    EXPECT_EQ(m_pkWin->GetItems().at(0), RowId(3));
    EXPECT_EQ(m_pkWin->GetItems().at(29), RowId(32));
    // The first page: keys 0-19.
    const std::vector<std::int32_t> shown = Icons();
    for (std::uint32_t i = 0; i < MonWin::kIcons; ++i) {
        EXPECT_EQ(shown[i], RowLook(3 + i)) << i;
    }
    // Closed and opened again: the same thirty, not sixty.
    Toggle();
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkWin));
    Toggle();
    EXPECT_EQ(m_pkWin->GetItems().size(), 30u);
    EXPECT_EQ(m_pkWin->GetItems().rbegin()->first, 29u);
}

TEST_F(MonsterCardInventoryWinTest, PageAndGroupTabsChooseTheKeysShown) {
    Toggle();
    const std::int32_t none = -1;
    struct Case {
        std::int32_t m_iCommand;
        std::uint32_t m_uiFirstKey;
        std::int32_t m_iIcon0; // the looks of icons 0, 9 and 10
        std::int32_t m_iIcon9;
        std::int32_t m_iIcon10;
    };
    const Case cases[] = {
        {MonWin::CMD_FIRST_PAGE + 1, 20, RowLook(23), RowLook(32), none}, // keys 20-29, then empty
        {MonWin::CMD_FIRST_PAGE + 2, 40, none, none, none},
        {MonWin::CMD_FIRST_GROUP + 1, 240, none, none, none}, // group 1, page 2 kept
        {MonWin::CMD_FIRST_PAGE + 0, 200, none, none, none},
        {MonWin::CMD_FIRST_GROUP + 0, 0, RowLook(3), RowLook(12), RowLook(13)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_iCommand);
        m_pkWin->OnCommand(c.m_iCommand, 0);
        EXPECT_EQ(m_pkWin->GetFirstKey(), c.m_uiFirstKey);
        const std::vector<std::int32_t> shown = Icons();
        EXPECT_EQ(shown[0], c.m_iIcon0);
        EXPECT_EQ(shown[9], c.m_iIcon9);
        EXPECT_EQ(shown[10], c.m_iIcon10);
    }
    // A new item lands after the largest key and on the page that shows its key.
    m_pkWin->OnCommand(MonWin::CMD_FIRST_PAGE + 1, 0);
    m_pkWin->AddItem(RowId(40));
    EXPECT_EQ(m_pkWin->GetItems().rbegin()->first, 30u);
    EXPECT_EQ(Icons()[10], RowLook(40));
}

TEST_F(MonsterCardInventoryWinTest, TheListFoldsOutWithEveryIdAndScrollsWithItsBar) {
    Toggle();
    EXPECT_FALSE(m_pkWin->IsListShown());
    EXPECT_FALSE(m_pkWin->GetList()->IsShown());
    m_pkWin->OnCommand(MonWin::CMD_LIST, 0);
    ASSERT_TRUE(m_pkWin->IsListShown());
    SlideListWin* list = m_pkWin->GetList();
    EXPECT_TRUE(list->IsShown());
    EXPECT_TRUE(m_pkWin->GetSlideBar()->IsShown());
    ASSERT_EQ(list->GetRowCount(), 30);
    EXPECT_EQ(std::string(list->GetCellText(0, 0)), std::to_string(RowId(3)));
    EXPECT_EQ(std::string(list->GetCellText(29, 0)), std::to_string(RowId(32)));
    EXPECT_EQ(m_pkWin->GetSlideBar()->GetRange(), 30);
    m_pkWin->GetSlideBar()->SetPos(7);
    m_pkWin->OnCommand(MonWin::CMD_SCROLL, 0);
    EXPECT_EQ(list->GetFirstVisible(), 7u);
    // Folded, then out again: refilled, not doubled.
    m_pkWin->OnCommand(MonWin::CMD_LIST, 0);
    EXPECT_FALSE(list->IsShown());
    m_pkWin->OnCommand(MonWin::CMD_LIST, 0);
    EXPECT_EQ(list->GetRowCount(), 30);
    // A new opening starts the list at its first row.
    Toggle();
    Toggle();
    EXPECT_EQ(list->GetFirstVisible(), 0u);
}

TEST_F(MonsterCardInventoryWinTest, AClickNamesTheRowOfItsKeyOverThePortraitUntilTheNextOpening) {
    Toggle();
    const std::array<NiPoint2, 4> made = PortraitCoords();
    NiSourceTexture* const pkMade = m_pkWin->GetPortrait()->GetSpr();
    const auto name = [](std::uint32_t uiRow) {
        return std::string(ItemInfoTab::GetInstance()->GetRow(uiRow).Text(ItemInfo::kNameOffset, ItemInfo::kNameSize)) +
               kQuestTextMonsterSuffix;
    };
    // Left: the key (page 1, icon 2 is key 22); right: the icon's place alone.
    m_pkWin->OnCommand(MonWin::CMD_FIRST_PAGE + 1, 0);
    m_pkWin->OnCommand(MonWin::CMD_ICON, 2);
    EXPECT_EQ(TextOf(m_pkWin->GetCaption()), name(22));
    m_pkWin->OnCommand(MonWin::CMD_ICON_RIGHT, 2);
    EXPECT_EQ(TextOf(m_pkWin->GetCaption()), name(2));
    // The whole picture of the main character's portrait.
    const std::array<NiPoint2, 4> full = PortraitCoords();
    EXPECT_EQ(full[0], NiPoint2(0.0f, 0.0f));
    EXPECT_EQ(full[1], NiPoint2(0.0f, 1.0f));
    EXPECT_EQ(full[2], NiPoint2(1.0f, 1.0f));
    EXPECT_EQ(full[3], NiPoint2(1.0f, 0.0f));
    // A key past the item table names nothing (group 5 starts at key 1000).
    m_pkWin->OnCommand(MonWin::CMD_FIRST_GROUP + 5, 0);
    m_pkWin->OnCommand(MonWin::CMD_FIRST_PAGE + 9, 0);
    ASSERT_LT(ItemInfoTab::GetInstance()->GetRowCount(), m_pkWin->GetFirstKey() + 19);
    m_pkWin->OnCommand(MonWin::CMD_ICON, 19);
    EXPECT_EQ(TextOf(m_pkWin->GetCaption()), "");
    // Icon data outside the page is ignored.
    m_pkWin->OnCommand(MonWin::CMD_ICON_RIGHT, 2);
    m_pkWin->OnCommand(MonWin::CMD_ICON_RIGHT, 20);
    EXPECT_EQ(TextOf(m_pkWin->GetCaption()), name(2));
    // The next opening shows the portrait as it was made.
    Toggle();
    Toggle();
    EXPECT_EQ(m_pkWin->GetPortrait()->GetSpr(), pkMade);
    EXPECT_EQ(PortraitCoords(), made);
}

TEST_F(MonsterCardInventoryWinTest, TheOutButtonCloses) {
    Toggle();
    m_pkWin->OnCommand(MonWin::CMD_CLOSE, 0);
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkWin));
}

} // namespace
