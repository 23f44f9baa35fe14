/*
 * Checks the sliding list, from the description of its rows to the commands its parent hears. A
 * description is filled in, resolved once and handed to the list, which makes as many row controls
 * as fit its box. The data rows are kept apart from these controls and may be more or fewer.
 * Refresh puts the rows from the first visible one into the controls, and a click goes the other
 * way, from the control's index to the data row. Around this path the tests try boxes that hold no
 * row, indexes outside the rows and columns, and sorts over missing cells.
 */
#include "tests/ui/LayoutTestSupport.h"
#include "ui/ColumnBut.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/SlideListWin.h"

#include <algorithm>
#include <functional>

namespace {

// A list box 200 high (and one 205 high), a row button of 18-pixel frames, two columns
// and extra controls for the rows: a picture, a column button and a text place.
constexpr const char* kSlideListLayout = R"(root SlideListTest
texture rows color 60 60 60 255 size 64 64
paint rows 0 18 64 18 90 90 140 255
quad ListBox 10 10 300 200 texture rows
quad TallBox 10 10 300 205 texture rows
button Row 0 0 280 18 texture rows uv 0 0 16 18 states Nor Click Over
quad Col1 5 2 100 14
quad Col2 120 2 100 14
quad Mark 250 1 16 16 texture rows
button Sort 230 0 20 18 states Nor Click
quad Dash 200 2 30 14
)";

// Two different ids, so a test can tell a left-button selection from a right-button one.
constexpr std::int32_t kSlideListSelectCommand = 14;
constexpr std::int32_t kSlideListAltCommand = 15;

class SlideListWinTest : public LayoutButtonTest {
protected:
    const char* GetLayoutDescription() const override { return kSlideListLayout; }

    // Item 0 the row button, items 1 and 2 the columns.
    void Describe(SLWCreateInfo& kInfo) {
        SLWCreateInfo::Item* pkRow = kInfo.AddItem();
        // The row has to be item 0 and the only one of its kind; Resolve refuses a description in
        // any other order.
        pkRow->m_iKind = SLWCreateInfo::KIND_ROW;
        pkRow->m_pkLayout = m_spLayout;
        // The order of the names sets the frame numbers: 0 normal, 1 clicked, 2 mouse over.
        pkRow->m_kNames = {"RowNor", "RowClick", "RowOver"};
        for (const char* pcColumn : {"Col1", "Col2"}) {
            SLWCreateInfo::Item* pkColumn = kInfo.AddItem();
            pkColumn->m_iKind = SLWCreateInfo::KIND_COLUMN;
            pkColumn->m_pkLayout = m_spLayout;
            pkColumn->m_kNames = {pcColumn};
        }
    }

    // The gap is added to the 18-pixel row height to give the pitch, 20 by default. The result is
    // null when the list cannot be made, so callers check it.
    SlideListWin* MakeList(const char* pcBox = "ListBox", std::int32_t iGap = 2) {
        SLWCreateInfo kInfo;
        Describe(kInfo);
        // Must come before New, which makes no list from an unresolved description.
        EXPECT_TRUE(kInfo.Resolve(nullptr));
        std::int32_t x = 0, y = 0;
        RkSprDataPtr spBox = CreateSprDataFromLayout(m_spLayout, pcBox, x, y);
        // x and y now hold the place of the box node, so the list stands where the layout puts its
        // box, at 10, 10.
        SlideListWin* pkList = SlideListWin::New(x, y, spBox, m_pkParent, kInfo, iGap, false);
        if (pkList) {
            pkList->SetSelectCommand(kSlideListSelectCommand);
            pkList->SetAltSelectCommand(kSlideListAltCommand);
        }
        return pkList;
    }

    static void Fill(SlideListWin& kList, std::int32_t iRows) {
        for (std::int32_t i = 0; i < iRows; ++i) {
            // The text names the row's first index, so a test can still recognise the row after
            // others are removed or it is scrolled.
            kList.AddRow(("row" + std::to_string(i)).c_str());
        }
    }

    static std::vector<std::string> Column(const SlideListWin& kList, std::uint32_t uiColumn) {
        std::vector<std::string> kTexts;
        for (std::int32_t i = 0; i < kList.GetRowCount(); ++i) {
            const char* pcText = kList.GetCellText(i, uiColumn);
            // A std::string must not be built from a null pointer, so a missing cell gets a text
            // of its own that tests can look for.
            kTexts.emplace_back(pcText ? pcText : "<none>");
        }
        return kTexts;
    }

    // The commands the parent heard (sent at once, without a request pass).
    std::vector<EventWin::Event> Heard() { return m_pkParent->TakeEvents(RkWin::EVENT_COMMAND); }
};

TEST_F(SlideListWinTest, RowControlsFillTheHeightCentred) {
    SlideListWin* pkList = MakeList();
    ASSERT_TRUE(pkList);
    // 200 / (18 + 2) = 10 rows, margin 0.
    EXPECT_EQ(pkList->GetVisibleRows(), 10u);
    EXPECT_EQ(pkList->GetRowControlCount(), 10u);
    EXPECT_EQ(pkList->GetColumnCount(), 2u);
    Fill(*pkList, 10);
    for (std::int32_t r = 0; r < 10; ++r) {
        ColumnBut* pkRow = pkList->GetRowControl(r);
        ASSERT_TRUE(pkRow);
        EXPECT_EQ(pkRow->GetY(), 20 * r);
        EXPECT_EQ(pkRow->GetRowIndex(), r);
        EXPECT_EQ(pkRow->GetColumnCount(), 2u);
        // The command comes when the button is let go, so a click in these tests takes a press
        // frame and a release frame.
        EXPECT_EQ(pkRow->GetFireMode(), RkWinBut::FIRE_ON_RELEASE);
    }
    // Column texts stand where their nodes stand relative to the row node.
    RkWinAbbreviateText* pkColumn = pkList->GetRowControl(3)->GetColumnText(1);
    // The column node is at 120, 2 and the row node at 0, 0, so the offset equals the node's own
    // place.
    EXPECT_EQ(pkColumn->GetX(), 120);
    EXPECT_EQ(pkColumn->GetY(), 2);
    EXPECT_EQ(pkColumn->GetWidth(), 100);
    EXPECT_EQ(pkList->GetCellX(3, 1), 10 + 0 + 120);
    // Cell places are on the screen: 10 for the list, 3 * 20 = 60 for the row and 2 for the column
    // give 72.
    EXPECT_EQ(pkList->GetCellY(3, 1), 10 + 60 + 2);
    // Columns 0 and 1 and row controls 0 to 9 exist; an index past either gives 0.
    EXPECT_EQ(pkList->GetCellX(3, 2), 0);
    EXPECT_EQ(pkList->GetCellX(10, 0), 0);

    ReloadLayout();
    SlideListWin* pkTall = MakeList("TallBox");
    ASSERT_TRUE(pkTall);
    EXPECT_EQ(pkTall->GetVisibleRows(), 10u);
    Fill(*pkTall, 1);
    // 205 / 20 still gives 10 rows; the 5 pixels left over are halved in whole numbers to 2 above
    // the first row.
    EXPECT_EQ(pkTall->GetRowControl(0)->GetY(), 2) << "margin (205 - 200) / 2";
}

TEST_F(SlideListWinTest, ListsThatCannotHoldARowAreNotMade) {
    // Taken before the attempts and compared at the end: a list that is not made must leave no
    // window registered.
    const std::uint32_t uiRegistered = m_kMgr.GetRegisteredCount();
    EXPECT_FALSE(MakeList("ListBox", 200)) << "a pitch of 218 in 200 pixels";
    ReloadLayout();
    // The number of rows is the height divided by the pitch, so a pitch of 0 has to be refused
    // before that division.
    EXPECT_FALSE(MakeList("ListBox", -18)) << "a pitch of 0";
    SLWCreateInfo kUnresolved;
    Describe(kUnresolved);
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spBox = CreateSprDataFromLayout(m_spLayout, "ListBox", x, y);
    EXPECT_FALSE(SlideListWin::New(x, y, spBox, m_pkParent, kUnresolved, 2, false));
    EXPECT_EQ(m_kMgr.GetRegisteredCount(), uiRegistered);
}

TEST_F(SlideListWinTest, TheScrollRangeFollowsTheRows) {
    SlideListWin* pkList = MakeList();
    ASSERT_TRUE(pkList);
    const struct {
        std::int32_t m_iRows, m_iRange;
    } kCases[] = {{3, 0}, {10, 1}, {25, 16}};
    for (const auto& kCase : kCases) {
        pkList->RemoveAllRows();
        Fill(*pkList, kCase.m_iRows);
        EXPECT_EQ(pkList->GetScrollRange(), kCase.m_iRange) << kCase.m_iRows;
    }
    EXPECT_TRUE(pkList->RemoveRow(0));
    EXPECT_EQ(pkList->GetScrollRange(), 15);
    // 24 rows are left, so 23 is the last index and 24 is refused.
    EXPECT_FALSE(pkList->RemoveRow(24));
    EXPECT_EQ(pkList->InsertRowAtTop("top"), 0);
    EXPECT_STREQ(pkList->GetCellText(0, 0), "top");
    // row0 was removed above, so row1 had become the first row and the insertion moves it down to
    // index 1.
    EXPECT_STREQ(pkList->GetCellText(1, 0), "row1");
    EXPECT_EQ(pkList->GetScrollRange(), 16);
}

TEST_F(SlideListWinTest, RefreshShowsTheRowsFromTheFirstVisibleOne) {
    SlideListWin* pkList = MakeList();
    ASSERT_TRUE(pkList);
    Fill(*pkList, 8);
    // Colour and text are set on data row 6, not on a control; they are looked for below in the
    // control that shows this row after Refresh.
    pkList->SetCellColor(6, 1, 10, 20, 30);
    pkList->SetCellText(6, 1, "second");
    // Of rows 0 to 7 only 5, 6 and 7 are left to show, so three controls are filled and the others
    // must be hidden and disabled.
    pkList->SetFirstVisible(5);
    pkList->Refresh();
    for (std::int32_t k = 0; k < 10; ++k) {
        // GetRowControl hands out only controls below the row count.
        ColumnBut* pkRow = pkList->GetRowControl(k);
        if (k >= 8) {
            EXPECT_FALSE(pkRow);
            continue;
        }
        ASSERT_TRUE(pkRow);
        EXPECT_EQ(pkRow->IsShown(), k < 3) << k;
        EXPECT_EQ(pkRow->IsEnabled(), k < 3) << k;
        if (k < 3) {
            EXPECT_STREQ(pkRow->GetColumnText(0)->GetText(), ("row" + std::to_string(5 + k)).c_str());
        }
    }
    // Control 1 shows row 5 + 1 = 6, the one changed above.
    RkWinAbbreviateText* pkCell = pkList->GetRowControl(1)->GetColumnText(1);
    EXPECT_STREQ(pkCell->GetText(), "second");
    EXPECT_EQ(pkCell->GetTextGeometry()->GetColorRGB(), NiColor(10 / 255.0f, 20 / 255.0f, 30 / 255.0f));
}

TEST_F(SlideListWinTest, AClickSelectsTheRowUnderItAndTellsTheParent) {
    SlideListWin* pkList = MakeList();
    ASSERT_TRUE(pkList);
    Fill(*pkList, 8);
    pkList->SetFirstVisible(5);
    pkList->Refresh();
    // Drops what the parent heard during the setup, so that only the commands of the clicks are
    // compared.
    m_pkParent->m_kEvents.clear();

    // Row control 2 stands at y 40 of the list (50 on the screen).
    RunFrame({30, 55, true, true});
    RunFrame({30, 55, false, false, true});
    // The row button's command waits as a request until this pass; while the list handles it, the
    // list sends its own command to the parent at once.
    m_kMgr.ProcessRequests();
    EXPECT_EQ(pkList->GetSelectedRow(), 7);
    EXPECT_EQ(Heard(), (std::vector<EventWin::Event>{{RkWin::EVENT_COMMAND, kSlideListSelectCommand, 7}}));
    // The selected row shows the click frame from the next input step on.
    RunFrame({500, 500});
    EXPECT_EQ(pkList->GetRowControl(2)->GetFrame(), 1);
    EXPECT_EQ(pkList->GetRowControl(0)->GetFrame(), 0);

    // 35 is 25 inside the list, so this is control 1 and row 6, and the right button sends the
    // other command.
    RunRightFrame({30, 35, true, true});
    RunRightFrame({30, 35, false, false, true});
    m_kMgr.ProcessRequests();
    EXPECT_EQ(pkList->GetSelectedRow(), 6);
    EXPECT_EQ(Heard(), (std::vector<EventWin::Event>{{RkWin::EVENT_COMMAND, kSlideListAltCommand, 6}}));

    // A disabled list ignores its rows; a row control without a row selects nothing.
    pkList->Enable(false);
    // Called directly with a control index, without the button, to test the list's own check of
    // whether it is enabled.
    pkList->OnCommand(SlideListWin::kLeftSelect, 0);
    EXPECT_EQ(pkList->GetSelectedRow(), 6);
    pkList->Enable(true);
    // Control 4 would show row 5 + 4 = 9, but there are only 8 rows: the selection is cleared and
    // the parent hears nothing.
    pkList->OnCommand(SlideListWin::kLeftSelect, 4);
    EXPECT_EQ(pkList->GetSelectedRow(), -1);
    // Only controls 0 to 9 exist, so this index has no control at all.
    pkList->OnCommand(SlideListWin::kLeftSelect, 10);
    EXPECT_TRUE(Heard().empty());
}

TEST_F(SlideListWinTest, HiddenSelectionIsStillSelectedAndReported) {
    SlideListWin* pkList = MakeList();
    ASSERT_TRUE(pkList);
    pkList->SetShowSelection(false);
    Fill(*pkList, 8);
    pkList->Refresh();
    m_pkParent->m_kEvents.clear();
    pkList->OnCommand(SlideListWin::kLeftSelect, 2);
    EXPECT_EQ(pkList->GetSelectedRow(), 2);
    EXPECT_EQ(Heard(), (std::vector<EventWin::Event>{{RkWin::EVENT_COMMAND, kSlideListSelectCommand, 2}}));
    // The frame of a selected row changes only with an input step, so without this one the checks
    // below would prove nothing.
    RunFrame({500, 500});
    for (std::int32_t k = 0; k < 8; ++k) {
        EXPECT_FALSE(pkList->GetRowControl(k)->IsSelected()) << k;
        EXPECT_NE(pkList->GetRowControl(k)->GetFrame(), 1) << k;
    }
}

TEST_F(SlideListWinTest, SortingByTextOrNumber) {
    SlideListWin* pkList = MakeList();
    ASSERT_TRUE(pkList);
    const struct {
        // As text, "10" comes before "100" and both before "9", because characters are compared
        // from the left; as numbers, 9 comes first.
        bool m_bDescending, m_bNumeric;
        std::vector<std::string> m_kOrder;
    } kCases[] = {
        {false, false, {"10", "100", "9"}},
        {false, true, {"9", "10", "100"}},
        {true, true, {"100", "10", "9"}},
        {true, false, {"9", "100", "10"}},
    };
    for (const auto& kCase : kCases) {
        // The rows are added again for each case, so every sort starts from the same order and not
        // from the result of the one before.
        pkList->RemoveAllRows();
        for (const char* pcText : {"10", "9", "100"}) {
            pkList->AddRow(pcText);
        }
        pkList->SortByColumn(0, kCase.m_bDescending, kCase.m_bNumeric);
        EXPECT_EQ(Column(*pkList, 0), kCase.m_kOrder)
            << kCase.m_bDescending << kCase.m_bNumeric;
    }
}

// Rows without the column (or with texts that are no number) must still give the sort a
// strict order: otherwise it may run past the rows.
TEST_F(SlideListWinTest, RowsLackingTheColumnSortFirstWithoutReadingPastThem) {
    SlideListWin* pkList = MakeList();
    ASSERT_TRUE(pkList);
    for (std::int32_t i = 0; i < 64; ++i) {
        // 22 of the 64 rows hold "nan". As a number it is neither less nor greater than any other,
        // so a plain comparison would treat it as equal to all of them and break the strict order
        // std::sort requires. The other rows get distinct numbers, since 37 and 64 share no
        // factor.
        pkList->AddRow(i % 3 == 0 ? "nan" : std::to_string((i * 37) % 64).c_str());
    }
    // No row has a column 7, so all rows rank equal; what counts is that the sort ends and keeps
    // every row.
    pkList->SortByColumn(7, false, false);
    pkList->SortByColumn(7, true, true);
    pkList->SortByColumn(0, false, true);
    EXPECT_EQ(pkList->GetRowCount(), 64);

    // Every third row gets a third cell; sorted by it, the others come first.
    for (std::int32_t i = 0; i < 64; ++i) {
        if (i % 3 == 1) {
            // AddRow has made two cells, so the added one gets index 2. The values fall from 99 to
            // 39 as i grows, so an ascending sort has to reverse them.
            pkList->GetRow(i)->AddCell(std::to_string(100 - i).c_str());
        }
    }
    pkList->SortByColumn(2, false, true);
    const std::vector<std::string> kThird = Column(*pkList, 2);
    const auto itFirstCell = std::find_if(kThird.begin(), kThird.end(),
                                          [](const std::string& k) { return k != "<none>"; });
    // After the first row with a third cell no row without one may follow; this is what shows that
    // rows lacking it come first.
    EXPECT_TRUE(std::all_of(itFirstCell, kThird.end(), [](const std::string& k) { return k != "<none>"; }));
    std::vector<double> kNumbers;
    for (auto it = itFirstCell; it != kThird.end(); ++it) {
        kNumbers.push_back(std::stod(*it));
    }
    // i % 3 == 1 holds for 1, 4, up to 61, which makes 21 rows.
    EXPECT_EQ(kNumbers.size(), 21u);
    EXPECT_TRUE(std::is_sorted(kNumbers.begin(), kNumbers.end()));
}

TEST_F(SlideListWinTest, CellAndSelectionOperationsOutsideTheRows) {
    SlideListWin* pkList = MakeList();
    ASSERT_TRUE(pkList);
    Fill(*pkList, 3);
    // The result tells whether the row exists, not whether something was written: a missing column
    // or a null text still returns true, a missing row false.
    EXPECT_TRUE(pkList->SetCellText(1, 99, "x")) << "a missing column changes nothing";
    EXPECT_TRUE(pkList->SetCellText(1, 0, nullptr));
    EXPECT_STREQ(pkList->GetCellText(1, 0), "row1");
    EXPECT_FALSE(pkList->SetCellText(3, 0, "x"));
    EXPECT_FALSE(pkList->GetCellText(1, 99));
    EXPECT_TRUE(pkList->SetCellValue(0, 99, 5));
    EXPECT_FALSE(pkList->SetRowColor(5, 1, 2, 3));
    std::int32_t iData = -1;
    EXPECT_TRUE(pkList->SetRowData(2, 44));
    EXPECT_TRUE(pkList->GetRowData(2, iData));
    EXPECT_EQ(iData, 44);
    EXPECT_FALSE(pkList->GetRowData(-1, iData));

    EXPECT_TRUE(pkList->SelectRow(1));
    // An index past the end and -1 both return false but differ in effect: the first keeps the
    // selection, the second clears it. The result alone does not tell which happened.
    EXPECT_FALSE(pkList->SelectRow(3));
    EXPECT_EQ(pkList->GetSelectedRow(), 1) << "a row past the end keeps the selection";
    EXPECT_FALSE(pkList->SelectRow(-1));
    EXPECT_EQ(pkList->GetSelectedRow(), -1);

    pkList->SetColumnAlign(1, 0);
    // Comes after the alignment of the single column and replaces it, so column 1 ends with 2 and
    // not 0.
    pkList->SetAlignAll(2);
    std::int32_t iAlign = 0;
    EXPECT_TRUE(pkList->GetRow(0)->GetCellAlign(1, iAlign));
    EXPECT_EQ(iAlign, 2);
}

TEST_F(SlideListWinTest, DescriptionsResolveOnceAndOnlyWhenWellFormed) {
    SLWCreateInfo kInfo;
    Describe(kInfo);
    EXPECT_TRUE(kInfo.Resolve(nullptr));
    EXPECT_FALSE(kInfo.Resolve(nullptr)) << "twice";
    // The height comes from the 18-pixel row frames and needs a resolved row; an empty description
    // gives -1, as checked at the end.
    EXPECT_FLOAT_EQ(kInfo.GetRowHeight(), 18.0f);
    EXPECT_EQ(kInfo.GetItem(0)->m_kSprData[0]->GetFrameCount(), 3u);
    EXPECT_EQ(kInfo.GetItem(2)->m_iX, 120);
    EXPECT_FALSE(kInfo.GetItem(3));

    // Each entry spoils one thing in a good description: a second row item, no row at item 0, a
    // column without a name, and a column without a layout.
    const std::function<void(SLWCreateInfo&)> kBreakers[] = {
        [](SLWCreateInfo& k) { k.GetItem(1)->m_iKind = SLWCreateInfo::KIND_ROW; },
        [](SLWCreateInfo& k) { k.GetItem(0)->m_iKind = SLWCreateInfo::KIND_COLUMN; },
        [](SLWCreateInfo& k) { k.GetItem(2)->m_kNames.clear(); },
        [](SLWCreateInfo& k) { k.GetItem(1)->m_pkLayout = nullptr; },
    };
    for (const auto& fnBreak : kBreakers) {
        // Each case gets a freshly loaded layout and a new description, so a refusal can come only
        // from its own flaw.
        ReloadLayout();
        SLWCreateInfo kBroken;
        Describe(kBroken);
        fnBreak(kBroken);
        EXPECT_FALSE(kBroken.Resolve(nullptr));
        EXPECT_FALSE(kBroken.IsResolved());
    }
    EXPECT_FLOAT_EQ(SLWCreateInfo().GetRowHeight(), -1.0f);
}

TEST_F(SlideListWinTest, ExtraControlsStandAtTheSamePlaceInEveryRow) {
    SLWCreateInfo kInfo;
    Describe(kInfo);
    SLWCreateInfo::Item* pkColumn = kInfo.GetItem(1);
    // The names are numbered and the kinds are looked up by name. Number 4 is left out: the entry
    // after this gap makes no control, and neither does the one of kind CONTROL_NONE, so each row
    // ends up with three.
    pkColumn->m_kControlNames = {{0, "Mark"}, {1, "Sort"}, {2, "Dash"}, {3, "Nothing"}, {5, "Skipped"}};
    pkColumn->m_kControlKinds = {{"Mark", SLWCreateInfo::CONTROL_SPRITE},
                                 {"Sort", SLWCreateInfo::CONTROL_COLUMN_BUTTON},
                                 {"Dash", SLWCreateInfo::CONTROL_TEXT},
                                 {"Nothing", SLWCreateInfo::CONTROL_NONE},
                                 {"Skipped", SLWCreateInfo::CONTROL_SPRITE}};
    ASSERT_TRUE(kInfo.Resolve(nullptr));
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spBox = CreateSprDataFromLayout(m_spLayout, "ListBox", x, y);
    SlideListWin* pkList = SlideListWin::New(x, y, spBox, m_pkParent, kInfo, 2, true);
    ASSERT_TRUE(pkList);
    Fill(*pkList, 10);
    const struct {
        const char* m_pcName;
        // Places are relative to the row control, so they are the same in every row. The text
        // control stands 2 pixels left of its node and 2 below it: 200, 2 becomes 198, 4.
        std::int32_t x, y;
    } kExpected[] = {{"Mark", 250, 1}, {"Sort", 230, 0}, {"Dash", 198, 4}};
    for (std::int32_t r : {0, 1, 9}) {
        const std::vector<RkWin*>& kControls = pkList->GetRowControl(r)->GetControls();
        ASSERT_EQ(kControls.size(), 3u) << r;
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_STREQ(kControls[i]->GetName(), kExpected[i].m_pcName);
            EXPECT_EQ(kControls[i]->GetX(), kExpected[i].x) << kExpected[i].m_pcName << " row " << r;
            EXPECT_EQ(kControls[i]->GetY(), kExpected[i].y) << kExpected[i].m_pcName << " row " << r;
            EXPECT_EQ(kControls[i]->GetParentWin(), pkList->GetRowControl(r));
        }
        // The cast relies on the order checked above: the third control is the one described as
        // CONTROL_TEXT.
        EXPECT_STREQ(static_cast<RkWinText*>(kControls[2])->GetText(), "-");
    }
}

TEST_F(SlideListWinTest, ColumnButtonsShowTheFrameOfTheirState) {
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spThree = CreateSprDataFromLayout(m_spLayout, "RowNor", x, y);
    // Frames are numbered in the order they are added, which gives the same 0, 1, 2 as the names
    // of a row item.
    spThree->AddFrame(m_spLayout, "RowClick");
    spThree->AddFrame(m_spLayout, "RowOver");
    RkSprDataPtr spOne = CreateSprDataFromLayout(m_spLayout, "Mark", x, y);
    ColumnBut* pkThree = ColumnBut::New(0, 300, spThree, m_pkParent, 7, 8);
    ColumnBut* pkOne = ColumnBut::New(0, 340, spOne, m_pkParent, 7, 8);
    ASSERT_TRUE(pkThree && pkOne);
    const struct {
        std::uint32_t m_uiState;
        // The button with a single frame stays at frame 0 in every state, as it has no others to
        // show.
        std::int32_t m_iThree, m_iOne;
    } kCases[] = {
        {RkWinBut::STATE_OVER, 2, 0},   {RkWinBut::STATE_NORMAL, 0, 0},
        {ColumnBut::STATE_SELECTED, 1, 0}, {RkWinBut::STATE_PRESSED, 1, 0}, // pressed keeps the frame
        {RkWinBut::STATE_DISABLED, 0, 0},
    };
    // The order of the cases matters: pressed keeps the frame of the state before it, so its 1
    // comes from the selected case just ahead. After the normal state it would be 0.
    for (const auto& kCase : kCases) {
        pkThree->SetState(kCase.m_uiState);
        pkOne->SetState(kCase.m_uiState);
        EXPECT_EQ(pkThree->GetFrame(), kCase.m_iThree) << kCase.m_uiState;
        EXPECT_EQ(pkOne->GetFrame(), kCase.m_iOne) << kCase.m_uiState;
    }

    // Both commands carry the row index.
    pkThree->SetRowIndex(6);
    pkThree->FireCommand();
    pkThree->FireRightCommand();
    // 7 and 8 are the command ids given to New for the left and the right button; 6 is the row
    // index, sent as the data of both.
    EXPECT_EQ(Deliver(), (std::vector<EventWin::Event>{{RkWin::EVENT_COMMAND, 7, 6},
                                                       {RkWin::EVENT_COMMAND, 8, 6}}));
}

} // namespace
