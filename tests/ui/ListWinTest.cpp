/*
 * Checks a list window that shows its items in a fixed number of text rows, and the item class
 * that holds one text. The fixture supplies a font of known height and a parent window; the tests
 * then drive the list by direct calls, by a mouse frame or by setting the mouse position. Results
 * are read back from the row texts and colours and from the events that reach the parent. Tests
 * that compare events call Deliver once beforehand, so that the next call returns only what the
 * tested step caused.
 */
#include "tests/ui/ButtonTestSupport.h"
#include "tests/ui/TextTestSupport.h"
#include "ui/ListWin.h"

namespace {

// The font size whose "W" measures 12 pixels high.
constexpr int kListWinFontSize = 12;

class ListWinTest : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        m_spFont = fonttest::MakeFont(kListWinFontSize);
        SpSize kSize;
        // The row positions and counts in these tests are worked out from a text height of 12, so
        // a font that measures otherwise stops the test here.
        ASSERT_TRUE(m_spFont->GetTextExtent("W", 1, kSize));
        ASSERT_EQ(kSize.cy, 12);
    }
    void TearDown() override {
        // The font reference is dropped before the base fixture is torn down instead of lasting
        // until the fixture object is destroyed.
        m_spFont = nullptr;
        ButtonTest::TearDown();
    }

    // A 100-pixel list of 7 rows (pitch 13) at (10, 10) under the parent.
    ListWin* MakeList() {
        ListWin* pkList = ListWin::New(10, 10, 120, 100, m_spFont, m_pkParent, 1);
        // ASSERT_TRUE needs a function returning void, so this only records the failure; callers
        // assert the pointer again before using it.
        EXPECT_TRUE(pkList);
        return pkList;
    }

    static std::string RowText(ListWin& kList, std::int32_t i) {
        RkWinText* pkRow = kList.GetRowText(i);
        return pkRow ? pkRow->GetText() : "<none>";
    }
    // Joins the colour and the alpha, which the text geometry gives separately. The row is not
    // checked for null, so the index must be one for which GetRowText returns a row.
    static NiColorA RowColor(ListWin& kList, std::int32_t i) {
        const RkTextGeometry* pkText = kList.GetRowText(i)->GetTextGeometry();
        const NiColor kRGB = pkText->GetColorRGB();
        return NiColorA(kRGB.r, kRGB.g, kRGB.b, pkText->GetAlpha());
    }

    NiPointer<RkFont> m_spFont;
};

TEST_F(ListWinTest, RowsAreAsManyAsFitTheHeight) {
    ListWin* pkList = MakeList();
    ASSERT_TRUE(pkList);
    // The pitch is the text height plus the gap, 12 + 1 = 13, and 100 / 13 leaves room for 7 whole
    // rows.
    EXPECT_EQ(pkList->GetRowCount(), 7u);
    EXPECT_EQ(pkList->GetRowGap(), 1);

    // Each refused list must leave no window registered. A height of 10 is less than one pitch of
    // 13, and a gap of -12 makes the pitch 12 - 12 = 0.
    const std::uint32_t uiRegistered = m_kMgr.GetRegisteredCount();
    EXPECT_FALSE(ListWin::New(0, 0, 120, 10, m_spFont, m_pkParent, 1)) << "no row fits";
    EXPECT_FALSE(ListWin::New(0, 0, 120, 100, nullptr, m_pkParent, 1)) << "no font";
    EXPECT_FALSE(ListWin::New(0, 0, 120, 100, m_spFont, m_pkParent, -12)) << "no pitch";
    EXPECT_EQ(m_kMgr.GetRegisteredCount(), uiRegistered);
}

TEST_F(ListWinTest, ItemsPastTheRowsAreStoredButNotShown) {
    ListWin* pkList = MakeList();
    ASSERT_TRUE(pkList);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(pkList->AddItem(("item" + std::to_string(i)).c_str()), i);
    }
    EXPECT_EQ(pkList->GetItemCount(), 10);
    EXPECT_EQ(RowText(*pkList, 6), "item6");
    EXPECT_EQ(RowText(*pkList, 7), "<none>");
    EXPECT_STREQ(pkList->GetItem(8)->GetText(), "item8");

    Deliver();
    // Item 8 has no row, yet it can be selected and the parent is told its item index.
    EXPECT_TRUE(pkList->SelectItem(8));
    EXPECT_EQ(pkList->GetSelected(), 8);
    EXPECT_EQ(Deliver(), (std::vector<EventWin::Event>{
                             {RkWin::EVENT_LIST_SELECT, 8, reinterpret_cast<std::intptr_t>(pkList)}}));
    // With the selected item out of view, none of the 7 visible rows may take the selected colour.
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(texttest::SameColor(RowColor(*pkList, i), pkList->GetNormalColor())) << i;
    }
    // Index 10 is one past the last item, 9; the refusal keeps the earlier selection.
    EXPECT_FALSE(pkList->SelectItem(10));
    EXPECT_EQ(pkList->GetSelected(), 8);
}

TEST_F(ListWinTest, SelectingRecoloursRowsAndTellsTheParentOnce) {
    ListWin* pkList = MakeList();
    ASSERT_TRUE(pkList);
    pkList->AddItem("a");
    pkList->AddItem("b");
    Deliver();

    EXPECT_TRUE(pkList->SelectItem(1));
    EXPECT_TRUE(texttest::SameColor(RowColor(*pkList, 1), pkList->GetSelectedColor()));
    EXPECT_EQ(Deliver().size(), 1u);

    // Selecting the current item succeeds but sends no second event.
    EXPECT_TRUE(pkList->SelectItem(1)) << "the same row again";
    EXPECT_TRUE(Deliver().empty());

    EXPECT_TRUE(pkList->SelectItem(-1)) << "deselects";
    EXPECT_EQ(pkList->GetSelected(), -1);
    EXPECT_TRUE(texttest::SameColor(RowColor(*pkList, 1), pkList->GetNormalColor()));
    EXPECT_EQ(Deliver(), (std::vector<EventWin::Event>{
                             {RkWin::EVENT_LIST_SELECT, -1, reinterpret_cast<std::intptr_t>(pkList)}}));
}

TEST_F(ListWinTest, AClickOnARowSelectsItThroughItsButton) {
    ListWin* pkList = MakeList();
    ASSERT_TRUE(pkList);
    pkList->AddItem("a");
    pkList->AddItem("b");
    pkList->AddItem("c");
    Deliver();
    // Row 2 spans y 26..38 of the list, 36..48 on the screen; the button fires on press.
    RunFrame({20, 40, true, true});
    m_kMgr.ProcessRequests(); // the row's command reaches the list
    EXPECT_EQ(pkList->GetSelected(), 2);
    EXPECT_EQ(Deliver(), (std::vector<EventWin::Event>{
                             {RkWin::EVENT_LIST_SELECT, 2, reinterpret_cast<std::intptr_t>(pkList)}}));
}

TEST_F(ListWinTest, RemovingKeepsTheRowsUntilTheyAreRewritten) {
    ListWin* pkList = MakeList();
    ASSERT_TRUE(pkList);
    pkList->AddItem("a");
    pkList->AddItem("b");
    pkList->SetItemData(1, 77);
    // With two items, 2 is the first index out of range. -1 is refused here, although SelectItem
    // accepts it as "no selection".
    EXPECT_FALSE(pkList->RemoveItem(2));
    EXPECT_FALSE(pkList->RemoveItem(-1));
    EXPECT_TRUE(pkList->RemoveItem(0));
    EXPECT_EQ(pkList->GetItemCount(), 1);
    // "b" moves down to index 0 and brings its data, 77, along; an index without an item reads as
    // data 0.
    EXPECT_STREQ(pkList->GetItem(0)->GetText(), "b");
    EXPECT_EQ(pkList->GetItemData(0), 77);
    EXPECT_EQ(pkList->GetItemData(5), 0);
    // RemoveItem changes the items only, so row 0 still shows the removed "a" while item 0 is
    // already "b".
    EXPECT_STREQ(pkList->GetRowText(0)->GetText(), "a");
    // The row text of an index past the items is not handed out.
    EXPECT_FALSE(pkList->GetRowText(1));

    // Gives RemoveAllItems a selection to clear; the normal colour of row 0 at the end shows that
    // no highlight is left behind.
    pkList->SelectItem(0);
    pkList->RemoveAllItems();
    EXPECT_EQ(pkList->GetSelected(), -1);
    EXPECT_EQ(pkList->GetItemCount(), 0);
    pkList->AddItem("z");
    EXPECT_STREQ(pkList->GetRowText(0)->GetText(), "z");
    EXPECT_TRUE(texttest::SameColor(RowColor(*pkList, 0), pkList->GetNormalColor()));
}

TEST_F(ListWinTest, TheRowUnderTheMouseTakesTheHoverColour) {
    ListWin* pkList = MakeList();
    ASSERT_TRUE(pkList);
    pkList->AddItem("a");
    pkList->AddItem("b");
    pkList->AddItem("c");
    pkList->SetSelectedColor(0, 0, 255, 255);
    pkList->SelectItem(2);
    // The test sets no hover colour, so this green is the one the list starts with.
    const NiColorA kHover = ColorFromBytes(0, 255, 0, 255);

    RkWin::ms_iMouseX = 20;
    RkWin::ms_iMouseY = 14; // row 0
    pkList->Update(0.0f);
    EXPECT_TRUE(texttest::SameColor(RowColor(*pkList, 0), kHover));
    EXPECT_TRUE(texttest::SameColor(RowColor(*pkList, 1), pkList->GetNormalColor()));

    // Row 2 covers 36 to 48 on the screen. The selected colour wins over the hover colour there,
    // and row 0 goes back to normal once the mouse has left it.
    RkWin::ms_iMouseY = 40; // over the selected row 2
    pkList->Update(0.0f);
    EXPECT_TRUE(texttest::SameColor(RowColor(*pkList, 0), pkList->GetNormalColor()));
    EXPECT_TRUE(texttest::SameColor(RowColor(*pkList, 2), ColorFromBytes(0, 0, 255, 255)));
}

TEST(ListItemTest, TheTextArrayGrowsOnlyWhenTheTextDoesNotFit) {
    ListItemPtr spItem = new ListItem;
    EXPECT_STREQ(spItem->GetText(), "");
    spItem->SetText("hello");
    // The capacity counts the closing zero: 5 + 1 = 6 for "hello". The shorter "hi" keeps that
    // array, and the 11 characters of "longer text" need 12.
    EXPECT_EQ(spItem->GetCapacity(), 6u);
    spItem->SetText("hi");
    EXPECT_STREQ(spItem->GetText(), "hi");
    EXPECT_EQ(spItem->GetCapacity(), 6u);
    spItem->SetText(nullptr);
    EXPECT_STREQ(spItem->GetText(), "");
    spItem->SetText("longer text");
    EXPECT_STREQ(spItem->GetText(), "longer text");
    EXPECT_EQ(spItem->GetCapacity(), 12u);
}

} // namespace
