/*
 * Builds the market search window from its layout and turns its controls into requests to the
 * game. OnCommand routes the clicks: Search stores the typed name in the game's MarketSearchList
 * and sends the grade and check flag, Locate asks about the selected offer, and a header click
 * sorts the game's rows. The window keeps no rows of its own, so RebuildList draws the list from
 * the game's and RefreshRowIcons refits a fixed set of icons after scrolling or a change of rows.
 * The time of the last search, also held by the game, limits how soon Search accepts another
 * request.
 */
#include "windows/items/MarketSearchWin.h"

#include "app/GameFrameClock.h"
#include "data/Item.h"
#include "data/ItemInfoTab.h"
#include "data/Money.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/DialogLayout.h"
#include "ui/EditWin.h"
#include "ui/FontSlots.h"
#include "ui/ImeEditWin.h"
#include "ui/InterfaceTexture.h"
#include "ui/ItemIcon.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "windows/items/ItemInfoWin.h"

#include <string>

namespace {

constexpr std::uint32_t kMarketTexture = 4;
constexpr int kMarketTitleFont = 7;
constexpr int kMarketTitleAlign = 1;
constexpr int kMarketCentreAlign = 5;
constexpr int kMarketLeftAlign = 4;
constexpr int kMarketRightAlign = 6;
constexpr std::int32_t kMarketRowGap = 0;
const NiColorA kMarketWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kMarketYellow(1.0f, 1.0f, 0.0f, 1.0f);

// The list's columns: the icon cell, name, level, then the four coins of the price.
constexpr const char* kMarketColumns[] = {"Column01", "Column02", "Column03", "GemInput", "GoldInput",
                                          "SilverInput", "CopperInput"};
// An index into kMarketColumns, so it has to change if a column is put in front of the name.
constexpr std::uint32_t kMarketNameColumn = 1;

// Turns a missing text into an empty string, so callers can pass the result straight on to
// captions and tooltips.
const char* MarketText3(std::uint32_t uiId) {
    const char* pcText = TextData3::GetText(uiId);
    return pcText ? pcText : "";
}

// Accepts null so that ShowPulldown can run over entries that were not created.
void MarketShow(RkWin* pkWin, bool bShow) {
    if (pkWin) {
        pkWin->Show(bShow);
    }
}

// A null button gives a null caption, which lets Create nest the making of the button in the call.
RkWinText* MarketCaption(UIUtil& kBuilder, RkWinBut* pkBut, const char* pcText) {
    return pkBut ? kBuilder.CreateCaption(pkBut, pcText, kMarketWhite, kMarketCentreAlign) : nullptr;
}

// Describes the list as one row item followed by a column item for each name in kMarketColumns,
// then resolves that against the layout. The order of adding fixes the cell numbers used later:
// icon 0, name 1, level 2, coins 3 to 6. A missing column node, a failed Resolve or a missing
// "ColumnBox" gives null, which makes Create fail.
SlideListWin* MarketMakeList(NiNode* pkLayout, RkWin* pkParent, std::int32_t fx, std::int32_t fy,
                             NiSourceTexture* pkTheme) {
    SLWCreateInfo kInfo;
    SLWCreateInfo::Item* pkRow = kInfo.AddItem();
    pkRow->m_iKind = SLWCreateInfo::KIND_ROW;
    pkRow->m_pkLayout = pkLayout;
    pkRow->m_kNames = {"ColumnBarNor", "ColumnBarClick", "ColumnBarOver"};
    for (const char* pcColumn : kMarketColumns) {
        if (!pkLayout->GetObjectByName(pcColumn)) {
            return nullptr;
        }
        SLWCreateInfo::Item* pkColumn = kInfo.AddItem();
        pkColumn->m_iKind = SLWCreateInfo::KIND_COLUMN;
        pkColumn->m_pkLayout = pkLayout;
        pkColumn->m_kNames = {pcColumn};
    }
    kInfo.m_iOriginX = -fx;
    kInfo.m_iOriginY = -fy;
    if (!kInfo.Resolve(pkTheme)) {
        return nullptr;
    }
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spBox = CreateSprDataFromLayout(pkLayout, "ColumnBox", x, y, pkTheme);
    // Layout positions become positions inside the frame by taking off the frame's corner: a box
    // at x 230 in a frame at x 200 is placed at 30.
    return spBox ? SlideListWin::New(x - fx, y - fy, spBox, pkParent, kInfo, kMarketRowGap, false) : nullptr;
}

} // namespace

MarketSearchWin::~MarketSearchWin() = default;

MarketSearchWin* MarketSearchWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<MarketSearchWin>(pkOwner);
}

// Fails without the layout, the "Frame" and "WinTitle" nodes, the list or the scroll bar. The
// remaining controls are optional, and the other methods test their pointers before use. The frame
// comes first because the controls are made as its children.
bool MarketSearchWin::Create(IDirectMessenger* pkOwner) {
    NiSourceTexture* pkTexture = GetInterfaceTexture(kMarketTexture);
    NiNodePtr spLayout;
    if (!LoadLayout("Game\\MarketSearch.nif", spLayout)) {
        return false;
    }
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    std::int32_t tx = 0, ty = 0, tw = 0, th = 0;
    if (!GetLayoutNodeRect(spLayout, "Frame", fx, fy, w, h) || !GetLayoutNodeRect(spLayout, "WinTitle", tx, ty, tw, th)) {
        return false;
    }
    if (!CreateFrameFromLayout(spLayout, "Frame", pkOwner, "MarketSearchWin", pkTexture)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    // The builder needs the frame's corner for the same reason the title subtracts it: nodes are
    // measured in the layout, controls from the frame.
    kBuilder.SetOrigin(fx, fy);
    AddDialogTheme(spLayout, this);
    kBuilder.CreateSpr("Plane01", pkTexture);
    kBuilder.CreateSpr("Line01", pkTexture);
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsOver", "ClsClick", nullptr, pkTexture);
    kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, pkTexture);
    // The size is raised to at least 1 before the cast, since a negative width would turn into a
    // huge unsigned one: -3 would become 4294967293.
    if (RkWinText* pkTitle = RkWinText::New(tx - fx, ty - fy, static_cast<std::uint32_t>(std::max(tw, 1)),
                                            static_cast<std::uint32_t>(std::max(th, 1)),
                                            GetFontByIndex(kMarketTitleFont), this, nullptr, 0)) {
        pkTitle->SetAlign(kMarketTitleAlign);
        pkTitle->SetColor(kMarketYellow);
        pkTitle->SetText(MarketText3(kTitleText3));
        pkTitle->Enable(false);
    }

    m_pkList = MarketMakeList(spLayout, this, fx, fy, pkTexture);
    std::int32_t sx = 0, sy = 0;
    RkSprDataPtr spSlider = CreateSprDataFromLayout(spLayout, "SlideBar_SlideBtnMiddle", sx, sy);
    m_pkBar = spSlider ? SlideBar::New(spLayout, "SlideBar", "SlideBar_UpBtn", "SlideBar_DnBtn", spSlider, 0, this)
                       : nullptr;
    if (!m_pkList || !m_pkBar) {
        return false;
    }
    m_pkBar->SetName("MarketSearchWinSlide");
    m_pkBar->SetCommandId(CMD_SLIDE);
    m_pkList->SetColumnAlign(kMarketNameColumn, kMarketLeftAlign);
    // Bounded by both the icon array and the row controls the layout produced. With 12 row
    // controls, icons 0 to 11 are made and the last three entries stay null, which RefreshRowIcons
    // skips.
    for (std::size_t i = 0; i < kVisibleRows && i < m_pkList->GetRowControlCount(); ++i) {
        const auto iRow = static_cast<std::int32_t>(i);
        m_apRowIcons[i] = ItemIcon::New(m_pkList->GetCellX(iRow, 0), m_pkList->GetCellY(iRow, 0), this);
        if (m_apRowIcons[i]) {
            m_apRowIcons[i]->SetTooltipWin(ItemInfoWin::GetInstance());
            // Hidden until RefreshRowIcons finds an item for it.
            m_apRowIcons[i]->Show(false);
        }
    }

    MarketCaption(kBuilder, kBuilder.CreateButByPrefix(CMD_SORT_NAME, "Title01", pkTexture, 3),
                  MarketText3(kNameHeaderText3));
    MarketCaption(kBuilder, kBuilder.CreateButByPrefix(CMD_SORT_LEVEL, "Title02", pkTexture, 3),
                  MarketText3(kLevelHeaderText3));
    kBuilder.CreateButByPrefix(CMD_SORT_PRICE, "Title03", pkTexture, 3);
    for (const char* pcCoin : {"GemBtn", "GoldBtn", "SilverBtn", "CopperBtn"}) {
        if (RkWinSpr* pkCoin = kBuilder.CreateSpr(pcCoin, pkTexture)) {
            pkCoin->Enable(false);
        }
    }

    kBuilder.CreateTextAtNode("Text_ItemName", MarketText3(kNameLabelText3), kMarketWhite, kMarketLeftAlign);
    m_pkNameBox = kBuilder.CreateImeEditBox("Text_ItemNameInput", kNameChars, EditWin::STYLE_PLAIN, pkTexture, false);
    m_pkNameCheckBut = kBuilder.CreateButByPrefix(CMD_NAME_CHECK, "MyNmCh", pkTexture, 1);
    kBuilder.CreateTextAtNode("Text01", MarketText3(kCheckLabelText3), kMarketWhite, kMarketLeftAlign);
    m_pkSearchBut = kBuilder.CreateButByPrefix(CMD_SEARCH, "SearchBtn", pkTexture, 3);
    MarketCaption(kBuilder, m_pkSearchBut, MarketText3(kSearchLabelText3));
    m_pkLocateBut = kBuilder.CreateButByPrefix(CMD_LOCATE, "Btn01", pkTexture, 3);
    if (m_pkLocateBut) {
        m_pkLocateBut->SetTooltipText(MarketText3(kLocateTipText3));
        m_pkLocateBut->SetTooltipWin(GetSharedTooltipWin());
    }
    MarketCaption(kBuilder, m_pkLocateBut, MarketText3(kLocateLabelText3));

    kBuilder.CreateTextAtNode("Text_ItemGrade", MarketText3(kGradeLabelText3), kMarketWhite, kMarketLeftAlign);
    m_pkPulldown = kBuilder.CreateSpr("ItemGradePulldown", pkTexture);
    m_pkGradeBut = kBuilder.CreateButByPrefix(CMD_GRADE, "ItemGrade", pkTexture, 3);
    // The dash is a placeholder; ResetSearchArea replaces it with the text of grade 0 before
    // Create returns.
    m_pkGradeCaption = MarketCaption(kBuilder, m_pkGradeBut, "-");
    kBuilder.CreateSpr("ItemGrade01", pkTexture);
    for (std::size_t i = 0; i < kGradeCount; ++i) {
        // Nodes count from 1 and grades from 0, so grade 2 uses "Text_ItemGradeList03" and command
        // 3. The zero is part of the literal, which suits single-digit numbers alone.
        const std::string kNode = "Text_ItemGradeList0" + std::to_string(i + 1);
        m_apGradeEntries[i] = kBuilder.CreateBut(CMD_GRADE_FIRST + static_cast<std::int32_t>(i), kNode.c_str(), nullptr,
                                                 nullptr, nullptr, pkTexture);
        MarketCaption(kBuilder, m_apGradeEntries[i], MarketText3(kGradeTexts3[i]));
    }
    // Has to follow the making of the controls, because these calls write into the caption and
    // name box and hide the pulldown entries.
    ResetSearchArea();
    ShowPulldown(false);
    CenterOnScreen(this);
    return true;
}

// Null when the owner is not a GameFrameWork; callers test for that and leave the game's side
// alone.
GameFrameWork* MarketSearchWin::Game() const {
    return dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork);
}

std::array<std::uint8_t, 3> MarketSearchWin::GradeColour(std::uint32_t uiGrade) {
    static constexpr std::array<std::array<std::uint8_t, 3>, 9> kColours = {{{255, 255, 255},
                                                                            {0, 255, 0},
                                                                            {13, 194, 254},
                                                                            {255, 228, 0},
                                                                            {253, 32, 239},
                                                                            {120, 120, 255},
                                                                            {225, 128, 0},
                                                                            {225, 0, 255},
                                                                            {255, 255, 0}}};
    // Grade 8 takes the last entry, 255, 255, 0, while 9 fails the test and falls back to entry 0,
    // white.
    return kColours[uiGrade < kColours.size() ? uiGrade : 0];
}

// Relies on SortState listing a header's ascending state directly after its descending one. The
// level header leads from kSortNone to 3, from 3 to 4, and from 4 back to 3. Coming from another
// header's state also starts at the descending one. A command that is neither level nor price
// counts as the name header.
MarketSearchWin::SortState MarketSearchWin::NextSortState(SortState eCurrent, std::int32_t iHeaderCommand) {
    SortState eFirst = kSortNameDown;
    if (iHeaderCommand == CMD_SORT_LEVEL) {
        eFirst = kSortLevelDown;
    } else if (iHeaderCommand == CMD_SORT_PRICE) {
        eFirst = kSortPriceDown;
    }
    return eCurrent == eFirst ? static_cast<SortState>(eFirst + 1) : eFirst;
}

// kSortNone ends in the default branch and gives kByOrdering.
MarketSearchList::Order MarketSearchWin::OrderOf(SortState eState) {
    switch (eState) {
    case kSortNameDown:
        return MarketSearchList::kByNameDown;
    case kSortNameUp:
        return MarketSearchList::kByNameUp;
    case kSortLevelDown:
        return MarketSearchList::kByLevelDown;
    case kSortLevelUp:
        return MarketSearchList::kByLevelUp;
    case kSortPriceDown:
        return MarketSearchList::kByPriceDown;
    case kSortPriceUp:
        return MarketSearchList::kByPriceUp;
    default:
        return MarketSearchList::kByOrdering;
    }
}

// The flag and the controls change together here, so OnCommand can toggle the pulldown by negating
// the flag.
void MarketSearchWin::ShowPulldown(bool bOpen) {
    m_bPulldownOpen = bOpen;
    MarketShow(m_pkPulldown, bOpen);
    for (RkWinBut* pkEntry : m_apGradeEntries) {
        MarketShow(pkEntry, bOpen);
    }
}

// Resets the inputs alone. The rows, the sort state and the pulldown stay as they are, which is
// why OnOpen deals with those separately.
void MarketSearchWin::ResetSearchArea() {
    m_uiGrade = 0;
    if (m_pkGradeCaption) {
        m_pkGradeCaption->SetText(MarketText3(kGradeTexts3[0]));
    }
    if (m_pkNameBox) {
        m_pkNameBox->SetText("");
    }
    m_bNameCheck = true;
}

// The icons are a fixed set that is reused while the list scrolls, not one per offer. It must
// therefore run again whenever the first visible row or the game's rows change.
void MarketSearchWin::RefreshRowIcons() {
    GameFrameWork* pkGame = Game();
    if (!pkGame || !m_pkList) {
        return;
    }
    const std::vector<MarketSearchList::Row>& kRows = pkGame->GetMarketSearch().GetRows();
    const std::uint32_t uiFirst = m_pkList->GetFirstVisible();
    for (std::size_t i = 0; i < kVisibleRows; ++i) {
        ItemIcon* pkIcon = m_apRowIcons[i];
        if (!pkIcon) {
            continue;
        }
        // With the list scrolled to 10, icon 3 takes row 13; past the end of the rows the item is
        // null and the icon is hidden.
        const std::size_t uiRow = uiFirst + i;
        Item* pkItem = uiRow < kRows.size() ? kRows[uiRow].m_spItem.Get() : nullptr;
        pkIcon->SetItem(pkItem, true);
        // The window's own state counts too, so an answer that arrives while the window is hidden
        // does not bring up icons.
        pkIcon->Show(pkItem != nullptr && IsShown());
    }
}

// Draws the rows in the order the game holds them and does no sorting itself, so SortBy has to
// sort first. The old rows are removed before new ones are added, otherwise the list would grow
// with each call.
void MarketSearchWin::RebuildList() {
    GameFrameWork* pkGame = Game();
    if (!pkGame || !m_pkList) {
        return;
    }
    m_pkList->RemoveAllRows();
    for (const MarketSearchList::Row& kRow : pkGame->GetMarketSearch().GetRows()) {
        if (kRow.m_uiRecordId == MarketSearchList::kEmptyRecord) {
            continue;
        }
        const std::int32_t iRow = m_pkList->AddRow("");
        const std::string kName(MarketSearchList::RowName(kRow));
        const std::array<std::uint8_t, 3> aucColour = GradeColour(MarketSearchList::RowGrade(kRow));
        const std::uint64_t ulPrice = kRow.m_ulPrice;
        // The order here must match columns 1 to 6 of kMarketColumns. The price is one number that
        // the money helpers split into its four coins.
        const std::string akCells[] = {kName,
                                       std::to_string(MarketSearchList::RowLevel(kRow)),
                                       std::to_string(GetMoneyGem(ulPrice)),
                                       std::to_string(GetMoneyGold(ulPrice)),
                                       std::to_string(GetMoneySilver(ulPrice)),
                                       std::to_string(GetMoneyCopper(ulPrice))};
        // Shifted by one because cell 0 belongs to the icon: akCells[0], the name, goes into cell
        // 1 and the copper into cell 6.
        for (std::uint32_t c = 0; c < std::size(akCells); ++c) {
            m_pkList->SetCellText(iRow, c + 1, akCells[c].c_str());
        }
        // Applies to the name cell alone; the grade is shown by this colour and has no cell of its
        // own.
        m_pkList->SetCellColor(iRow, kMarketNameColumn, aucColour[0], aucColour[1], aucColour[2]);
        if (SlideListWin::ListItem* pkItem = m_pkList->GetRow(iRow)) {
            pkItem->SetCellAlign(kMarketNameColumn, kMarketLeftAlign);
            pkItem->SetCellAlign(2, kMarketCentreAlign);
            for (std::uint32_t c = 3; c < 7; ++c) {
                pkItem->SetCellAlign(c, kMarketRightAlign);
            }
        }
    }
    if (m_pkBar) {
        m_pkBar->SetRange(m_pkList->GetScrollRange());
        // A shorter result can leave the list scrolled past its end. With the first visible row at
        // 20 and a new range of 5, list and bar both go back to 0; a position still within the
        // range is kept.
        if (static_cast<std::int32_t>(m_pkList->GetFirstVisible()) > m_pkList->GetScrollRange()) {
            m_pkList->SetFirstVisible(0);
            m_pkBar->SetPos(0);
        }
    }
    m_pkList->Refresh();
    // Comes last, as it reads the first visible row that may just have been changed above.
    RefreshRowIcons();
}

// Refuses with a message if the last search is too recent; otherwise it stores the name, starts a
// new search and sends the request. The offers are not available on return: the list is emptied
// here and filled again by RebuildList.
void MarketSearchWin::Search() {
    GameFrameWork* pkGame = Game();
    if (!pkGame) {
        return;
    }
    // Exactly 3 seconds is still too soon: after a search at 100.0, one at 103.0 is refused and
    // one at 103.5 goes out. The test is needed besides the disabled button, because OnClose moves
    // the time without disabling it.
    if (g_fAppTime - pkGame->GetLastMarketSearchTime() <= kSearchSeconds) {
        pkGame->ShowSystemMessage(MarketText3(kTooSoonText3));
        return;
    }
    MarketSearchList& kSearch = pkGame->GetMarketSearch();
    // The name is not an argument of the request below. It is placed in the search list before
    // sending, so it is there when the answers come in.
    kSearch.SetSearchText(m_pkNameBox && m_pkNameBox->GetText() ? m_pkNameBox->GetText() : "");
    kSearch.StartNewSearch();
    pkGame->SendMarketSearch19(m_uiGrade, m_bNameCheck ? 1 : 0, 0);
    if (m_pkList) {
        m_pkList->RemoveAllRows();
    }
    RefreshRowIcons();
    if (m_pkSearchBut) {
        // Update enables the button again once the waiting time is over.
        m_pkSearchBut->Enable(false);
    }
}

// The record id and owner come from the game's row rather than from the texts in the list.
void MarketSearchWin::Locate() {
    GameFrameWork* pkGame = Game();
    if (!pkGame || !m_pkList) {
        return;
    }
    const std::int32_t iSelected = m_pkList->GetSelectedRow();
    const std::vector<MarketSearchList::Row>& kRows = pkGame->GetMarketSearch().GetRows();
    // A negative index means that nothing is selected. The upper test protects the access below:
    // with 5 rows, 4 passes and 5 brings the message.
    if (iSelected < 0 || static_cast<std::size_t>(iSelected) >= kRows.size()) {
        pkGame->ShowSystemMessage(MarketText3(kNothingSelectedText3));
        return;
    }
    const MarketSearchList::Row& kRow = kRows[static_cast<std::size_t>(iSelected)];
    pkGame->SendMarketSearch21(kRow.m_uiRecordId, kRow.m_usOwner);
}

// Sorts the game's own rows in place and then redraws, so the new order lasts beyond this call.
void MarketSearchWin::SortBy(std::int32_t iHeaderCommand) {
    GameFrameWork* pkGame = Game();
    if (!pkGame) {
        return;
    }
    m_eSort = NextSortState(m_eSort, iHeaderCommand);
    pkGame->GetMarketSearch().SortRows(OrderOf(m_eSort));
    RebuildList();
}

// Here fTime is a clock reading and not a frame step, as it is compared with the stored time of
// the last search. A hidden window leaves the button alone and catches up on its first update
// after being shown.
void MarketSearchWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    GameFrameWork* pkGame = Game();
    if (!pkGame || !IsShown()) {
        return;
    }
    // The strict comparison mirrors the one in Search, so a button enabled here is not refused at
    // that same moment.
    if (m_pkSearchBut && !m_pkSearchBut->IsEnabled() &&
        fTime - pkGame->GetLastMarketSearchTime() > kSearchSeconds) {
        m_pkSearchBut->Enable(true);
    }
}

void MarketSearchWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_GRADE:
        ShowPulldown(!m_bPulldownOpen);
        break;
    case CMD_SEARCH:
        Search();
        break;
    case CMD_LOCATE:
        Locate();
        break;
    case CMD_SORT_NAME:
    case CMD_SORT_LEVEL:
    case CMD_SORT_PRICE:
        SortBy(iId);
        break;
    case CMD_NAME_CHECK:
        m_bNameCheck = !m_bNameCheck;
        break;
    case CMD_SLIDE:
        if (m_pkList && m_pkBar) {
            // The bar's position is used directly as the first visible row. The icons are separate
            // windows and do not move with the list, hence the extra refresh.
            m_pkList->SetFirstVisible(static_cast<std::uint32_t>(m_pkBar->GetScrollPos()));
            m_pkList->Refresh();
            RefreshRowIcons();
        }
        break;
    case CMD_CLOSE:
        PostEvent(this, EVENT_CLOSE, 0, 0);
        break;
    default:
        // The grade entries have consecutive ids, so the grade is the distance from the first:
        // command 4 selects grade 3. The upper bound keeps the index within kGradeTexts3.
        if (iId >= CMD_GRADE_FIRST && iId < CMD_GRADE_FIRST + static_cast<std::int32_t>(kGradeCount)) {
            m_uiGrade = static_cast<std::uint32_t>(iId - CMD_GRADE_FIRST);
            if (m_pkGradeCaption) {
                m_pkGradeCaption->SetText(MarketText3(kGradeTexts3[m_uiGrade]));
            }
            // An entry is shown just while the pulldown is open, so toggling closes it after a
            // choice.
            ShowPulldown(!m_bPulldownOpen);
        }
        // CMD_HELP has no page in this window.
        break;
    }
}

// Starts from nothing: inputs, pulldown, sort state, the game's rows and the list are reset, so a
// previous visit leaves no trace. The icons come last because they are read from the rows cleared
// before.
void MarketSearchWin::OnOpen() {
    RkWinFrame::OnOpen();
    ResetSearchArea();
    ShowPulldown(false);
    m_eSort = kSortNone;
    if (GameFrameWork* pkGame = Game()) {
        pkGame->GetMarketSearch().SetSearchText("");
        pkGame->GetMarketSearch().Clear();
    }
    if (m_pkList) {
        m_pkList->RemoveAllRows();
    }
    RefreshRowIcons();
}

// Drops the results and counts the closing as a search for the waiting time: closed at 50.0, the
// window refuses a search up to and including 53.0, even when it is reopened at once.
void MarketSearchWin::OnClose() {
    if (GameFrameWork* pkGame = Game()) {
        pkGame->GetMarketSearch().Clear();
        pkGame->SetLastMarketSearchTime(g_fAppTime);
    }
    if (m_pkList) {
        m_pkList->RemoveAllRows();
    }
    // Blanked directly because RefreshRowIcons returns early without a game. The icons were given
    // items from the rows cleared above, so they must let go of them here.
    for (ItemIcon* pkIcon : m_apRowIcons) {
        if (pkIcon) {
            pkIcon->SetItem(nullptr, true);
            pkIcon->Show(false);
        }
    }
    RkWinFrame::OnClose();
}
