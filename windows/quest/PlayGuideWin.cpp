/*
 * Runs the play guide, which switches one window between a list of rows and a page with text and
 * picture. m_bListMode says which view is on, and m_bResultMode whether an entry index means a
 * category or a place in the search results. Choosing an entry starts a collapse of the rows,
 * while a search or a return to the list starts an expansion. Update moves the rows a step per
 * frame and changes the widgets only when they have arrived, so the index, page and scroll fields
 * must be set before a slide starts.
 */
#include "windows/quest/PlayGuideWin.h"

#include "app/ResourcePaths.h"
#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/EditWin.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/UIUtil.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::uint32_t kGuideWinTitle = 0xE0EC2B54;   // TextData2
constexpr std::uint32_t kGuidePlaceholder = 0x8095BCC4; // TextData3
constexpr std::uint32_t kGuideSearchCaption = 0xBED5D4DE; // TextData3
constexpr std::uint32_t kGuidePageCounter = 0x1E390354; // TextData3, "%d/%d"
constexpr std::uint32_t kGuideTooShort = 0x4B70D6D2;    // TextData3
constexpr std::uint32_t kGuideNoResult = 0x487D7DCC;    // TextData3
constexpr int kGuideTitleFont = 0;
constexpr int kGuidePageFont = 8;
constexpr int kGuideCaptionFont = 1;
constexpr int kGuideTextFont = 0;
constexpr int kAlignTopCentre = 1;
constexpr int kGuideAlignCentre = 5;
constexpr int kExplanationSpacing = 4;
// The rows slide at most this many row heights a frame.
constexpr std::int32_t kRowSlideHeights = 2;
const NiColorA kGuideWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kGuideTitleColour(252 / 255.0f, 142 / 255.0f, 0.0f, 1.0f);

const char* TextOr(const char* pcText) {
    return pcText ? pcText : "";
}

void ShowWin(RkWin* pkWin, bool bShow) {
    if (pkWin) {
        pkWin->Show(bShow);
    }
}

} // namespace

PlayGuideWin* PlayGuideWin::New(IDirectMessenger* pkOwner) {
    return NewRegisteredWindow<PlayGuideWin>([&](PlayGuideWin& kWin) { return kWin.Create(pkOwner); });
}

// Null when the owner is some other framework; callers test for that and fall back or do nothing.
GameFrameWork* PlayGuideWin::Game() const {
    return dynamic_cast<GameFrameWork*>(GetOwnerFrameWork());
}

// Only a missing panel frame makes this fail. Other parts may stay null, which is why the methods
// below test their pointers before use.
bool PlayGuideWin::Create(IDirectMessenger* pkOwner) {
    UIUtil kBuilder;
    NiNodePtr spLayout;
    NiSourceTexture* pkPanel = OpenPanelFrame(kLayoutFile, pkOwner, "PlayGuideContent", spLayout, kBuilder);
    if (!pkPanel) {
        return false;
    }
    // Must come before RefreshList at the end, which takes the row captions from these tables.
    m_kTables.Read();
    m_pkTheme = kBuilder.CreateSpr("Theme", pkPanel);
    // The theme belongs to the page view, and the window starts on the list; ShowPageView brings
    // it back.
    ShowWin(m_pkTheme, false);
    kBuilder.CreateSpr("Panel01", pkPanel);
    kBuilder.CreateSpr("Panel02", pkPanel);
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, pkPanel);
    if (RkWinText* pkTitle =
            kBuilder.CreateTextAtNode("WinTitle", TextOr(TextData2::GetText(kGuideWinTitle)), kGuideWhite, kAlignTopCentre)) {
        pkTitle->SetFont(GetFontByIndex(kGuideTitleFont));
        // A new font draws in its own colour until one is set again.
        pkTitle->SetColor(kGuideWhite);
    }

    // One font shared by the page title and the page counter. If it cannot be made, both keep the
    // font they were created with.
    m_spPageFont = CreateFontByIndex(kGuidePageFont, 0);
    m_pkTitle = kBuilder.CreateTextAtNode("GuideTitle", "", kGuideTitleColour, kAlignTopCentre);
    if (m_pkTitle && m_spPageFont) {
        m_pkTitle->SetFont(m_spPageFont);
        m_pkTitle->SetColor(kGuideTitleColour);
    }
    m_pkExplanation = kBuilder.CreateTextAtNode("GuideExplanation", "", kGuideWhite, 0);
    if (m_pkExplanation) {
        m_pkExplanation->SetFont(GetFontByIndex(kGuideTextFont));
    }
    m_pkImage = kBuilder.CreateSpr("GuideImage", nullptr);
    m_pkPageNumber = kBuilder.CreateTextAtNode("GuidePageNumText", "", kGuideWhite, kAlignTopCentre);
    if (m_pkPageNumber && m_spPageFont) {
        m_pkPageNumber->SetFont(m_spPageFont);
    }
    // The page buttons keep their nodes' own picture (the arrows).
    m_pkPrev = kBuilder.CreateBut(CMD_PREV_PAGE, "GuidePage_Nor00", "GuidePage_Click00", "GuidePage_Over00", nullptr,
                                  nullptr);
    m_pkNext = kBuilder.CreateBut(CMD_NEXT_PAGE, "GuidePage_Nor01", "GuidePage_Click01", "GuidePage_Over01", nullptr,
                                  nullptr);
    // Works through the members set above, so it has to follow their creation.
    ShowPageWidgets(false);

    m_pkSearch = kBuilder.CreateEditBox("GuideSerchText", kSearchLength, EditWin::STYLE_PLAIN, pkPanel, false);
    SetSearchBoxText(TextOr(TextData3::GetText(kGuidePlaceholder)));
    // The placeholder is what the box holds: a longer text is cut to the box's length, and
    // the search must still know it for the placeholder.
    m_kPlaceholder = m_pkSearch ? SearchBoxText() : TextOr(TextData3::GetText(kGuidePlaceholder));
    // The box now equals the last search, so a Search with the box untouched counts as no change
    // and does not look through the pages.
    m_kLastSearch = m_kPlaceholder;
    if (RkWinBut* pkSearch = kBuilder.CreateBut(CMD_SEARCH, "ListBtnNor", "ListBtnClick", "ListBtnOver", nullptr, pkPanel)) {
        if (RkWinText* pkCaption = kBuilder.CreateCaption(
                pkSearch, TextOr(TextData3::GetText(kGuideSearchCaption)), kGuideWhite, kGuideAlignCentre)) {
            pkCaption->SetFont(GetFontByIndex(kGuideCaptionFont));
        }
    }
    // The rows come first: counting them sets m_iRange, which MakeSlideBar hands to the bar.
    MakeRows(kBuilder);
    MakeSlideBar(kBuilder);
    RefreshList();
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 1.0f, 0.5f);
    return true;
}

// The layout decides how many rows there are: TextList00Nor, TextList01Nor and so on are taken
// until the first missing number. The limit of 100 keeps the numbers at two digits.
void PlayGuideWin::MakeRows(UIUtil& kBuilder) {
    NiNode* pkLayout = kBuilder.GetLayout();
    for (int n = 0; n < 100; ++n) {
        char acNor[32], acClick[32], acOver[32];
        std::snprintf(acNor, sizeof(acNor), "TextList%02dNor", n);
        std::snprintf(acClick, sizeof(acClick), "TextList%02dClick", n);
        std::snprintf(acOver, sizeof(acOver), "TextList%02dOver", n);
        if (!pkLayout->GetObjectByName(acNor)) {
            break;
        }
        RkWinBut* pkButton = kBuilder.CreateBut(CMD_ROW, acNor, acClick, acOver, nullptr, nullptr);
        if (!pkButton) {
            break;
        }
        // A first value only; ShowEntryInRow replaces it with the index of the entry shown.
        pkButton->SetCommandData(n);
        RkWinText* pkCaption = kBuilder.CreateCaption(pkButton, "", kGuideWhite, kGuideAlignCentre);
        if (pkCaption) {
            pkCaption->SetFont(GetFontByIndex(kGuideCaptionFont));
        }
        // The Y from the layout is kept as the row's home, since the slides move the button away
        // from it and must find the way back.
        m_kRows.push_back({pkButton, pkCaption, pkButton->GetY()});
    }
    // With 30 entries and 12 rows, say, this gives 18; with more rows than entries it stays at 0.
    m_iRange = std::max(0, kListedEntries - GetRowCount());
}

void PlayGuideWin::MakeSlideBar(UIUtil& kBuilder) {
    NiNode* pkLayout = kBuilder.GetLayout();
    std::int32_t ox = 0, oy = 0, sx = 0, sy = 0;
    kBuilder.GetOrigin(ox, oy);
    RkSprDataPtr spSlider = CreateSprDataFromLayout(pkLayout, "SlideBar_SlideBtnMiddle", sx, sy);
    // Without the slider's picture there is no bar; the list still works but cannot be scrolled.
    m_pkBar = spSlider ? SlideBar::New(pkLayout, "SlideBar", "SlideBar_UpBtn", "SlideBar_DnBtn", spSlider, 0, this)
                       : nullptr;
    if (m_pkBar) {
        m_pkBar->SetCommandId(CMD_SCROLL);
        m_pkBar->SetOrientation(SlideBar::VERTICAL);
        // The bar finds its nodes in layout coordinates: bring it under the window.
        m_pkBar->RkWin::SetPos(-ox, -oy);
        m_pkBar->SetRange(m_iRange);
    }
}

// A row out of range gives null here, and an empty string or 0 in the two getters below.
RkWinBut* PlayGuideWin::GetRowButton(std::int32_t iRow) const {
    return iRow >= 0 && iRow < GetRowCount() ? m_kRows[static_cast<std::size_t>(iRow)].m_pkButton : nullptr;
}

std::string PlayGuideWin::GetRowText(std::int32_t iRow) const {
    if (iRow < 0 || iRow >= GetRowCount()) {
        return {};
    }
    const RkWinText* pkCaption = m_kRows[static_cast<std::size_t>(iRow)].m_pkCaption;
    return pkCaption && pkCaption->GetText() ? pkCaption->GetText() : "";
}

std::int32_t PlayGuideWin::GetRowHomeY(std::int32_t iRow) const {
    return iRow >= 0 && iRow < GetRowCount() ? m_kRows[static_cast<std::size_t>(iRow)].m_iHomeY : 0;
}

// ---- the list -------------------------------------------------------------------------------

const std::string* PlayGuideWin::EntryCaption(std::int32_t iIndex) const {
    // A null result stands for an entry that does not exist; ShowEntryInRow makes a blank,
    // disabled row of it.
    if (!m_bResultMode) {
        return m_kTables.GetCategory(iIndex);
    }
    if (iIndex < 0 || iIndex >= static_cast<std::int32_t>(m_kResults.size())) {
        return nullptr;
    }
    // Two steps: the index picks a page id from the results, and the id picks the page whose title
    // is shown.
    const PlayGuidePage* pkPage = m_kTables.GetPage(m_kResults[static_cast<std::size_t>(iIndex)]);
    return pkPage ? &pkPage->m_kTitle : nullptr;
}

void PlayGuideWin::ShowEntryInRow(Row& kRow, std::int32_t iIndex) {
    const std::string* pkCaption = EntryCaption(iIndex);
    if (kRow.m_pkCaption) {
        kRow.m_pkCaption->SetText(pkCaption ? pkCaption->c_str() : "");
    }
    if (kRow.m_pkButton) {
        kRow.m_pkButton->Show(true);
        // The button carries the entry's index, not the row's number, so a click tells SelectEntry
        // what was chosen whatever the scroll position.
        kRow.m_pkButton->SetCommandData(iIndex);
        kRow.m_pkButton->Enable(pkCaption != nullptr);
    }
}

// In the list, row i shows entry m_iScroll + i: at scroll 5, row 2 shows entry 7. In the page view
// only the outer rows remain, the first leading to the entry before the current one and the last
// to the entry after it.
void PlayGuideWin::RefreshList() {
    const std::int32_t iRows = GetRowCount();
    if (m_bListMode) {
        // A row past the entries shows nothing and takes no click (the list scrolls over
        // the full count of categories whether or not the tables have them).
        for (std::int32_t i = 0; i < iRows; ++i) {
            ShowEntryInRow(m_kRows[static_cast<std::size_t>(i)], m_iScroll + i);
        }
    } else if (iRows > 0) {
        // Leaves out the first and last row: with 12 rows it hides rows 1 to 10.
        for (std::int32_t i = 1; i + 1 < iRows; ++i) {
            if (RkWinBut* pkButton = m_kRows[static_cast<std::size_t>(i)].m_pkButton) {
                pkButton->Show(false);
                pkButton->Enable(false);
            }
        }
        ShowEntryInRow(m_kRows.front(), m_iBefore);
        // With a single row, first and last are the same button, which then keeps the entry
        // before.
        if (iRows > 1) {
            // The category list offers no category after the last one it scrolls to.
            const bool bAfter = m_bResultMode || m_iAfter < kLastNextCategory;
            // The index -1 blanks the last row.
            ShowEntryInRow(m_kRows.back(), bAfter ? m_iAfter : -1);
        }
    }
    if (m_pkBar) {
        // There is nothing to scroll in the page view, so the bar and its buttons are switched off
        // there.
        m_pkBar->Enable(m_bListMode);
        m_pkBar->EnableChildren(m_bListMode);
    }
}

void PlayGuideWin::ApplyScroll() {
    if (m_pkBar) {
        // The range goes first, so that the position is set against the new range and not the one
        // of the previous list or page.
        m_pkBar->SetRange(std::max(0, m_iRange));
        m_pkBar->SetPos(m_iScroll);
    }
}

void PlayGuideWin::SelectEntry(std::int32_t iIndex) {
    // m_kResults is indexed below, so a stale or foreign index must stop here.
    if (m_bResultMode && (iIndex < 0 || iIndex >= static_cast<std::int32_t>(m_kResults.size()))) {
        return;
    }
    m_iCurrent = iIndex;
    m_iBefore = iIndex - 1;
    m_iAfter = iIndex + 1;
    if (m_bResultMode) {
        m_iPage = m_kResults[static_cast<std::size_t>(iIndex)];
        const PlayGuidePage* pkPage = m_kTables.GetPage(m_iPage);
        m_iCategory = pkPage ? pkPage->m_iCategory : -1;
    } else {
        m_iCategory = iIndex;
        m_iPage = m_kTables.GetFirstPageOf(iIndex);
    }
    // Puts the entry in the second row where possible. With a range of 18, entry 7 gives scroll 6
    // and so row 1; entry 0 gives 0 and row 0; entry 25 is held at 17 and sits in row 8. StepRows
    // works out the row that stays put from this same difference.
    m_iScroll = std::max(0, std::min(iIndex - 1, m_iRange - 1));
    // The page itself appears later, when Update finds the rows collapsed.
    StartCollapse();
}

// Opens a page by its id, as a member of its category. Any search is dropped, because the
// neighbours and the scroll position set here are category numbers.
void PlayGuideWin::OpenAtPage(std::int32_t iPage) {
    const PlayGuidePage* pkPage = m_kTables.GetPage(iPage);
    if (!pkPage) {
        // A step without a page of its own opens on the categories.
        ReturnToList();
        return;
    }
    m_iCategory = pkPage->m_iCategory;
    m_iPage = iPage;
    m_iCurrent = m_iCategory;
    m_iBefore = m_iCategory - 1;
    m_iAfter = m_iCategory + 1;
    m_kResults.clear();
    m_bResultMode = false;
    if (GetRowCount() < kListedEntries) {
        m_iRange = std::max(0, kListedEntries - GetRowCount());
    }
    SetSearchBoxText(m_kPlaceholder.c_str());
    // Box and last search are reset together; if they differed, the next Search would take the
    // placeholder for a change.
    m_kLastSearch = m_kPlaceholder;
    m_iScroll = std::max(0, std::min(m_iCategory - 1, m_iRange - 1));
    // In the page view the rows can wait: Update refreshes them when the collapse ends.
    if (m_bListMode) {
        RefreshList();
    }
    StartCollapse();
}

// Looks up the search word for a topic name and shows what the search finds. A name without a word
// opens the general help window instead.
void PlayGuideWin::OpenByName(const char* pcName) {
    GameFrameWork* pkGame = Game();
    const std::string_view kWord = m_kTables.GetTopicWord(TextOr(pcName));
    if (kWord.empty()) {
        if (pkGame) {
            pkGame->ShowHelpWin();
        }
        return;
    }
    // The copy supplies the terminating zero that a string_view does not promise and SetText
    // needs.
    SetSearchBoxText(std::string(kWord).c_str());
    // Searching before opening means the window comes up with the new list already in place.
    Search();
    if (pkGame) {
        pkGame->ShowPlayGuideWin();
    } else if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
        pkMgr->Open(this);
    }
}

void PlayGuideWin::ReturnToList() {
    for (Row& kRow : m_kRows) {
        if (kRow.m_pkButton) {
            kRow.m_pkButton->Show(true);
            kRow.m_pkButton->Enable(true);
            // The rows jump straight home, so the expansion started below is finished at the next
            // Update, which then hides the page widgets.
            kRow.m_pkButton->SetPos(kRow.m_pkButton->GetX(), kRow.m_iHomeY);
        }
    }
    m_iScroll = 0;
    m_bListMode = true;
    ApplyScroll();
    RefreshList();
    StartExpand();
}

// ---- the search ------------------------------------------------------------------------------

std::string PlayGuideWin::SearchBoxText() const {
    // Without a box the last search is returned, so Search sees no change.
    return m_pkSearch ? TextOr(m_pkSearch->GetText()) : m_kLastSearch;
}

void PlayGuideWin::SetSearchBoxText(const char* pcText) {
    if (m_pkSearch) {
        m_pkSearch->SetText(pcText);
    }
}

void PlayGuideWin::ShowMessage(std::uint32_t uiText3) const {
    if (GameFrameWork* pkGame = Game()) {
        pkGame->ShowSystemMessage(TextOr(TextData3::GetText(uiText3)));
    }
}

void PlayGuideWin::Search() {
    // Changed text is searched for and sets up a new list; unchanged text only brings the present
    // list back. Both ways then meet to limit the scroll position, refresh the rows and start the
    // expansion. Text that is too short leaves early and changes nothing in the list.
    std::string kText = SearchBoxText();
    // Taken at the start, so keepFocus claims the focus only for a box that did not have it when
    // the search began.
    const bool bFocus = m_pkSearch && m_pkSearch->HasFocus();
    const auto keepFocus = [&] {
        if (m_pkSearch && !bFocus) {
            m_pkSearch->TakeFocus();
        }
    };
    if (kText != m_kLastSearch) {
        if (kText != m_kPlaceholder && !kText.empty()) {
            kText = PlayGuideTables::StripBlanks(kText);
            // Text made of blanks alone counts as no text: the box gets the placeholder back and
            // the search is cleared below.
            if (kText.empty()) {
                kText = m_kPlaceholder;
                SetSearchBoxText(m_kPlaceholder.c_str());
            }
        }
        if (kText != m_kPlaceholder && !kText.empty()) {
            // The length is in bytes, so a character stored in several bytes counts more than
            // once. m_kLastSearch is not updated here, so the same short text gets the message
            // again next time.
            if (kText.size() <= kShortestSearch) {
                ShowMessage(kGuideTooShort);
                keepFocus();
                return;
            }
            m_kResults = m_kTables.Search(kText);
            ++m_uiSearchBuilds;
            if (m_kResults.empty()) {
                // Nothing found leads back to the categories. m_kResults stays empty, by which a
                // repeated search for the same text knows to show the message again.
                m_bResultMode = false;
                m_iRange = kListedEntries - GetRowCount();
                ShowMessage(kGuideNoResult);
            } else {
                m_bResultMode = true;
                // With 20 results and 12 rows the range is 9, so positions run from 0 to 8, and at
                // 8 the rows show results 8 to 19. Fewer results than rows can make this negative;
                // it is raised to 0 below.
                m_iRange = static_cast<std::int32_t>(m_kResults.size()) - GetRowCount() + 1;
            }
        } else {
            // An emptied box or the placeholder ends the search and returns to the categories.
            m_kResults.clear();
            m_bResultMode = false;
            m_iRange = kListedEntries - GetRowCount();
        }
        m_kLastSearch = kText;
        m_iScroll = 0;
    } else {
        if (kText != m_kPlaceholder && !kText.empty() && m_kResults.empty()) {
            ShowMessage(kGuideNoResult);
        }
        // From the page view this works as a way back: the list returns to the scroll position
        // that ShowPageView saved.
        m_iScroll = m_bListMode ? 0 : m_iSavedScroll;
    }
    m_iRange = std::max(0, m_iRange);
    // Valid positions are 0 to range - 1; with a range of 0 only 0 is left.
    m_iScroll = std::max(0, std::min(m_iScroll, m_iRange > 0 ? m_iRange - 1 : 0));
    m_bListMode = true;
    ApplyScroll();
    for (Row& kRow : m_kRows) {
        if (kRow.m_pkButton) {
            kRow.m_pkButton->Show(true);
        }
    }
    RefreshList();
    // The page widgets stay until the rows are home; ShowPageView then sees m_bListMode set and
    // hides them.
    StartExpand();
    keepFocus();
}

// ---- the page view ---------------------------------------------------------------------------

void PlayGuideWin::ShowPageWidgets(bool bShow) {
    // The casts give the list one element type, without which the loop would not compile. Parts
    // that were not made are skipped by ShowWin.
    for (RkWin* pkWin : {static_cast<RkWin*>(m_pkTitle), static_cast<RkWin*>(m_pkExplanation),
                         static_cast<RkWin*>(m_pkImage), static_cast<RkWin*>(m_pkPageNumber),
                         static_cast<RkWin*>(m_pkPrev), static_cast<RkWin*>(m_pkNext)}) {
        ShowWin(pkWin, bShow);
    }
}

// Called when a slide has ended, to bring the widgets in line with m_bListMode.
void PlayGuideWin::ShowPageView() {
    if (m_bListMode) {
        ShowWin(m_pkTheme, false);
        ShowPageWidgets(false);
        return;
    }
    std::int32_t iPage = m_iPage;
    // The page is looked up again from the results; an index outside them becomes -1, for which
    // ShowPage leaves the page widgets hidden.
    if (m_bResultMode) {
        iPage = m_iCurrent >= 0 && m_iCurrent < static_cast<std::int32_t>(m_kResults.size())
                    ? m_kResults[static_cast<std::size_t>(m_iCurrent)]
                    : -1;
    }
    ShowPage(iPage);
    ShowWin(m_pkTheme, true);
    // Kept for the way back: Search restores it when the text has not changed.
    m_iSavedScroll = m_iScroll;
    if (m_pkBar) {
        // ApplyScroll gives the bar its range again when the list returns.
        m_pkBar->SetRange(0);
    }
}

void PlayGuideWin::ShowPage(std::int32_t iId) {
    const PlayGuidePage* pkPage = m_kTables.GetPage(iId);
    // Hiding everything first means that an unknown id leaves nothing of the previous page on
    // view.
    ShowPageWidgets(false);
    if (!pkPage) {
        return;
    }
    // The page buttons step from m_iPage, so it has to follow each page shown.
    m_iPage = iId;
    std::int32_t iCount = 0;
    const std::int32_t iPlace = m_kTables.GetPlaceOf(iId, iCount);
    if (m_pkTitle) {
        m_pkTitle->SetText(pkPage->m_kTitle.c_str());
        m_pkTitle->Show(true);
    }
    if (m_pkExplanation) {
        m_pkExplanation->FitText(pkPage->m_kExplanation.c_str(), kExplanationSpacing);
        m_pkExplanation->Show(true);
    }
    if (m_pkImage) {
        const std::string kPath = std::string(GetMenuResourcePath()) + "playguide\\" + pkPage->m_kPicture + ".png";
        // A page without a picture name reads no file. If there is no picture, the sprite is
        // hidden and so does not show the one from an earlier page.
        NiSourceTexturePtr spPicture = pkPage->m_kPicture.empty() ? nullptr : ReadPictureFile(kPath);
        if (spPicture) {
            m_pkImage->SetSprTexture(spPicture);
        }
        m_pkImage->Show(spPicture != nullptr);
    }
    if (m_pkPageNumber) {
        // The second page of five reads "2/5". The formatted string lives until the end of this
        // statement, long enough for SetText to read it.
        m_pkPageNumber->SetText(
            FormatChecked(TextOr(TextData3::GetText(kGuidePageCounter)), {iPlace, iCount}).c_str());
        m_pkPageNumber->Show(true);
    }
    // Places count from 1: the first page has no button back, the last none forward, and a
    // category of one page has neither.
    ShowWin(m_pkPrev, iPlace > 1);
    ShowWin(m_pkNext, iPlace < iCount);
}

// ---- the rows' slide ---------------------------------------------------------------------------

void PlayGuideWin::StartCollapse() {
    // At most one slide runs at a time. Each start clears the other flag, so a slide turned round
    // midway goes on from where the rows stand.
    m_bExpand = false;
    m_bCollapse = true;
}

void PlayGuideWin::StartExpand() {
    m_bCollapse = false;
    m_bExpand = true;
}

// Moves each row one step towards its goal and returns true once all have arrived; no rows at all
// count as arrived. When collapsing, rows above the current one gather at the first row's home and
// those below at the last row's, while the current row stays at its own.
bool PlayGuideWin::StepRows(bool bCollapse) {
    if (m_kRows.empty()) {
        return true;
    }
    const std::int32_t iCurrentRow = m_iCurrent - m_iScroll;
    bool bArrived = true;
    for (std::int32_t i = 0; i < GetRowCount(); ++i) {
        Row& kRow = m_kRows[static_cast<std::size_t>(i)];
        if (!kRow.m_pkButton) {
            continue;
        }
        std::int32_t iGoal = kRow.m_iHomeY;
        if (bCollapse && i < iCurrentRow) {
            iGoal = m_kRows.front().m_iHomeY;
        } else if (bCollapse && i > iCurrentRow) {
            iGoal = m_kRows.back().m_iHomeY;
        }
        const std::int32_t y = kRow.m_pkButton->GetY();
        // At least 1, so that a button of height 0 still gets there.
        const std::int32_t iStep = std::max<std::int32_t>(1, kRowSlideHeights * static_cast<std::int32_t>(kRow.m_pkButton->GetHeight()));
        if (y != iGoal) {
            // The step is cut off at the goal, so a row cannot overshoot. From 100 to 20 with a
            // height of 24 the step is 48: the row goes to 52, then to 20, and counts as arrived
            // in that same call.
            const std::int32_t iNext = y < iGoal ? std::min(y + iStep, iGoal) : std::max(y - iStep, iGoal);
            kRow.m_pkButton->SetPos(kRow.m_pkButton->GetX(), iNext);
            bArrived = bArrived && iNext == iGoal;
        }
    }
    return bArrived;
}

void PlayGuideWin::ScrollByWheel() {
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    // The wheel counts only in the list view and while this is the top window, so a window lying
    // over the guide does not scroll it.
    if (ms_iWheel == 0 || !m_bListMode || !m_pkBar || !pkMgr || pkMgr->GetTopWindow() != this) {
        return;
    }
    for (const Row& kRow : m_kRows) {
        if (kRow.m_pkButton && kRow.m_pkButton->IsShown() && kRow.m_pkButton->IsInside(ms_iMouseX, ms_iMouseY)) {
            if (ms_iWheel > 0) {
                // Only the bar is moved here; m_iScroll is read from it under CMD_SCROLL.
                m_pkBar->StepUp();
            } else {
                m_pkBar->StepDown();
            }
            // Tells the manager that the wheel has been dealt with. One row under the pointer is
            // enough, so the loop ends here.
            pkMgr->SetWheelUsed(true);
            return;
        }
    }
}

// ---- events --------------------------------------------------------------------------------------

void PlayGuideWin::OnOpen() {
    RkWinFrame::OnOpen();
}

void PlayGuideWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // The player types into an empty box, not after the placeholder.
    if (m_pkSearch && m_pkSearch->HasFocus() && SearchBoxText() == m_kPlaceholder) {
        SetSearchBoxText("");
    }
    if (m_bCollapse && StepRows(true)) {
        m_bCollapse = false;
        // The flag changes before the two calls below, as both choose what to show by it.
        m_bListMode = false;
        RefreshList();
        ShowPageView();
    }
    // m_bListMode was already set when the expansion began, so only the widgets remain to be
    // changed.
    if (m_bExpand && StepRows(false)) {
        m_bExpand = false;
        ShowPageView();
    }
    ScrollByWheel();
}

void PlayGuideWin::OnClose() {
    // The box gives up the focus first, so that a closed window does not hold on to the keyboard.
    if (m_pkSearch && m_pkSearch->HasFocus()) {
        m_pkSearch->DropFocus(true);
    }
    RkWinFrame::OnClose();
    // A guide moved by the player comes back to its place at the right edge.
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 1.0f, 0.5f);
}

void PlayGuideWin::OnEditNotify(std::int32_t, std::intptr_t) {
    // Any notification from an edit box starts the search; its id and data are not looked at.
    Search();
}

void PlayGuideWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    switch (iId) {
    case CMD_ROW:
        // The data is the entry index that ShowEntryInRow stored in the button.
        SelectEntry(static_cast<std::int32_t>(data));
        return;
    case CMD_SCROLL:
        if (m_pkBar) {
            m_iScroll = m_pkBar->GetScrollPos();
        }
        RefreshList();
        return;
    case CMD_CLOSE:
        // The game framework closes the guide if there is one; the window manager is only the
        // fallback.
        if (GameFrameWork* pkGame = Game()) {
            pkGame->ClosePlayGuideWin();
        } else if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
            pkMgr->Close(this);
        }
        return;
    case CMD_PREV_PAGE:
    case CMD_NEXT_PAGE: {
        const std::int32_t iPage =
            iId == CMD_PREV_PAGE ? m_kTables.GetPreviousPage(m_iPage) : m_kTables.GetNextPage(m_iPage);
        // A negative id means there is no page that way. Turning a page needs no slide, and the
        // two outer rows keep their entries.
        if (iPage >= 0) {
            ShowPage(iPage);
        }
        return;
    }
    case CMD_SEARCH:
        Search();
        return;
    default:
        RkWinFrame::OnCommand(iId, data);
        return;
    }
}
