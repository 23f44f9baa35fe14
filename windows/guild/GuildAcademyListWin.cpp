/*
 * Builds the common part of the academy list windows from a layout and keeps the list, its scroll
 * bar and the sort directions in step. BuildList has to succeed first: it creates the list and the
 * bar and sizes the direction table, and until then the other list methods find null pointers or
 * an empty table and do nothing. Once a window has put its rows in, FinishRows aligns them and
 * gives the bar its range; wheel turns then reach the list through Update and FollowScrollBar. The
 * free functions serve academy windows for captions, name fields, system texts, input and buttons.
 */
#include "windows/guild/GuildAcademyListWin.h"

#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SharedTooltip.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "windows/guild/GuildAcademyButtons.h"
#include "windows/guild/GuildListParts.h"

#include <algorithm>
#include <cstring>

namespace {

const NiColorA kAcademyWhite(1.0f, 1.0f, 1.0f, 1.0f);
constexpr int kAcademyTitleAlign = 1;
constexpr int kAcademyCellAlign = 4;
constexpr int kAcademyCentred = 5;
constexpr std::uint32_t kAcademySystemText = 25;

} // namespace

const char* AcademyWinText(std::uint32_t uiId, bool bThird) {
    const char* text = bThird ? TextData3::GetText(uiId) : TextData::GetText(uiId);
    return text ? text : "";
}

// The length stops at the first zero byte or at uiSize, whichever comes first, so a field with no
// terminator is not read past its end: 20 filled bytes give 20 characters, and "Ann" padded with
// zeros gives 3. A null field gives an empty string.
std::string AcademyField(const std::uint8_t* pucField, std::size_t uiSize) {
    return pucField ? std::string(reinterpret_cast<const char*>(pucField),
                                  strnlen(reinterpret_cast<const char*>(pucField), uiSize))
                    : std::string();
}

// The receiver gets a pointer into kText, which is good only while the caller's string lives, so a
// receiver that keeps the text must copy it.
void PostAcademyWinText(RkWin* pkWin, const std::string& kText) {
    if (pkWin) {
        pkWin->Dispatch(kAcademySystemText, const_cast<char*>(kText.c_str()), pkWin);
    }
}

void HideAcademyTooltip(RkWin* pkWin) {
    HideSharedTooltipOf(pkWin);
}

void AcademyFrameInput(RkWinFrame& kFrame, bool& bTook) {
    if (!kFrame.IsActive()) {
        return;
    }
    RkWin::Bool* states[] = {&RkWin::ms_kLButtonPressed, &RkWin::ms_kLButtonReleased};
    for (RkWin::Bool* state : states) {
        if (state->m_iCount != 0) {
            ++state->m_iCount;
        }
    }
    // The qualified name calls the frame's own step without virtual dispatch, so a window can call
    // this helper from its ProcessInput override without recursing into itself.
    kFrame.RkWinFrame::ProcessInput(bTook);
    for (RkWin::Bool* state : states) {
        state->m_bMarker = false;
        state->Consume();
    }
}

bool GuildAcademyListWin::BuildList(const ListLayout& kLayout, IDirectMessenger* pkOwner, UIUtil& kBuilder,
                                    NiNodePtr& spLayout) {
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    // The order of the tests matters: LoadLayout fills spLayout, which the later tests use, and
    // the "Frame" rectangle read here becomes the origin for the controls below.
    if (!LoadLayout(kLayout.m_pcFile, spLayout) || !spLayout->GetObjectByName("WinTitle") ||
        !GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh) ||
        !CreateFrameFromLayout(spLayout, "Frame", nullptr, kLayout.m_pcFrameName)) {
        return false;
    }
    // The owner hears what the window posts once, as its parent target.
    SetParentTarget(pkOwner);
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    for (const char* pcPanel : {"Theme", "IconSlot", "Plane", "Panel01", "Panel03"}) {
        if (RkWinSpr* pkPanel = kBuilder.CreateSpr(pcPanel, nullptr)) {
            pkPanel->Enable(false);
        }
    }
    kBuilder.CreateBut(kLayout.m_iCloseCommand, "ClsNor", "ClsClick", "ClsOver", nullptr, nullptr);
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(kLayout.m_iHelpCommand, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, nullptr);
    }
    if (RkWinText* pkTitle = kBuilder.CreateTextAtNode("WinTitle", AcademyWinText(kLayout.m_uiTitleText),
                                                       kAcademyWhite, kAcademyTitleAlign)) {
        pkTitle->Enable(false);
    }
    m_pkList = MakeGuildList(spLayout, this, fx, fy, kLayout.m_pcListBox,
                             {"ColumnBarNor", "ColumnBarClick", "ColumnBarOver"}, kLayout.m_kColumns);
    m_pkScrollBar =
        MakeGuildBar(spLayout, this, fx, fy, "SlideBar", "SlideBar_UpBtn", "SlideBar_DnBtn", kLayout.m_iScrollCommand);
    std::int32_t command = kLayout.m_iFirstHeaderCommand;
    std::size_t column = 1;
    // Commands count up together with the title numbers, whether or not a button could be made:
    // with a first command of 20, "Title01" posts 20 and "Title03" posts 22. A window can
    // therefore get the zero-based column by subtracting the first command.
    for (const std::uint32_t uiText : kLayout.m_kHeaderTexts) {
        char prefix[16] = {};
        std::snprintf(prefix, sizeof(prefix), "Title%02zu", column++);
        MakeAcademyButton(kBuilder, command++, prefix, AcademyWinText(uiText));
    }
    // The size of this table is also the column count that SortByHeader checks against and
    // FinishRows loops over.
    m_kSortDesc.assign(kLayout.m_kColumns.size(), false);
    // Copied, because an initializer_list does not own its numbers and they are needed at each
    // later sort.
    m_kNumericColumns.assign(kLayout.m_kNumericColumns.begin(), kLayout.m_kNumericColumns.end());
    return true;
}

bool GuildAcademyListWin::IsNumericColumn(std::int32_t iColumn) const {
    return std::find(m_kNumericColumns.begin(), m_kNumericColumns.end(), iColumn) != m_kNumericColumns.end();
}

void GuildAcademyListWin::SortByHeader(std::int32_t iColumn) {
    if (iColumn < 0 || static_cast<std::size_t>(iColumn) >= m_kSortDesc.size()) {
        return;
    }
    m_iSortColumn = iColumn;
    // Two clicks on column 2 sort it descending, then ascending; a click on column 0 in between
    // leaves the direction of column 2 as it was.
    const bool descending = !m_kSortDesc[iColumn];
    m_kSortDesc[iColumn] = descending;
    if (m_pkList) {
        m_pkList->SortByColumn(static_cast<std::uint32_t>(iColumn), descending, IsNumericColumn(iColumn));
        m_pkList->Refresh();
    }
}

void GuildAcademyListWin::FollowScrollBar() {
    if (m_pkList && m_pkScrollBar) {
        // A negative position is raised to 0 before the cast, since -1 would turn into 4294967295
        // as an unsigned row.
        m_pkList->SetFirstVisible(static_cast<std::uint32_t>(std::max(0, m_pkScrollBar->GetScrollPos())));
        m_pkList->Refresh();
    }
}

// Call this after the rows have changed, because the bar's range is read from the list as it
// stands now.
void GuildAcademyListWin::FinishRows() {
    if (!m_pkList) {
        return;
    }
    m_pkList->SetAlignAll(kAcademyCellAlign);
    for (std::uint32_t column = 0; column < m_kSortDesc.size(); ++column) {
        m_pkList->SetColumnAlign(column, kAcademyCentred);
    }
    m_pkList->Refresh();
    if (m_pkScrollBar) {
        m_pkScrollBar->SetRange(m_pkList->GetScrollRange());
    }
}

void GuildAcademyListWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    if (TurnGuildListByWheel(m_pkList, m_pkScrollBar)) {
        FollowScrollBar();
    }
}

void GuildAcademyListWin::CloseWin() {
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->Close(this);
    }
}

std::string GuildAcademyListWin::CellText(std::int32_t iRow, std::uint32_t uiColumn) const {
    // Both a missing list and a null cell end up as "", since a std::string must not be built from
    // a null pointer.
    const char* text = m_pkList ? m_pkList->GetCellText(iRow, uiColumn) : nullptr;
    return text ? text : "";
}

std::int32_t GuildAcademyListWin::GetRowCount() const {
    return m_pkList ? m_pkList->GetRowCount() : 0;
}

// Layouts name the normal picture in two ways. For "Title01" the node "Title01Nor" is looked up
// first, and if it exists MakeGuildButton does the work; otherwise "Title01" itself is the normal
// picture, beside "Title01Click" and "Title01Over", and the caption is added here. Returns null
// without a layout or a prefix.
RkWinBut* MakeAcademyButton(UIUtil& kBuilder, std::int32_t iCommand, const char* pcPrefix, const char* pcCaption) {
    const std::string prefix(pcPrefix ? pcPrefix : "");
    NiNode* layout = kBuilder.GetLayout();
    if (!layout || prefix.empty()) {
        return nullptr;
    }
    if (layout->GetObjectByName((prefix + "Nor").c_str())) {
        return MakeGuildButton(kBuilder, iCommand, pcPrefix, pcCaption);
    }
    RkWinBut* button = kBuilder.CreateBut(iCommand, prefix.c_str(), (prefix + "Click").c_str(),
                                          (prefix + "Over").c_str(), nullptr, nullptr);
    if (button && pcCaption) {
        kBuilder.CreateCaption(button, pcCaption, kAcademyWhite, kAcademyCentred);
    }
    return button;
}
