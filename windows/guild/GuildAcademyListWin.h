#pragma once
// What the academy's list windows (the academy selection, the hall of fame and the
// ranking) share: the frame of their layout with its head (title, close and help
// buttons), a sortable list with its scroll bar and header buttons, and the sort by a
// header: each column keeps its own direction, which a click flips before sorting, so the
// first click sorts descending.

#include "ui/RkWinFrame.h"
#include "windows/guild/GuildListParts.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class NiNode;
class SlideBar;
class SlideListWin;
class UIUtil;

class GuildAcademyListWin : public RkWinFrame {
public:
    // The list's columns, for the windows' tests.
    SlideListWin* GetList() const { return m_pkList; }
    SlideBar* GetScrollBar() const { return m_pkScrollBar; }
    std::int32_t GetSortColumn() const { return m_iSortColumn; }
    bool IsSortDescending(std::size_t uiColumn) const {
        return uiColumn < m_kSortDesc.size() && m_kSortDesc[uiColumn];
    }
    // The text of a cell (empty outside the list).
    std::string CellText(std::int32_t iRow, std::uint32_t uiColumn) const;
    std::int32_t GetRowCount() const;

    // A header click on column c: its direction flips and the list sorts by it (numbers
    // for the numeric columns).
    void SortByHeader(std::int32_t iColumn);

    void Update(float fTime) override;

protected:
    struct ListLayout {
        const char* m_pcFile;
        const char* m_pcFrameName;
        std::uint32_t m_uiTitleText;
        std::int32_t m_iCloseCommand;
        std::int32_t m_iHelpCommand;
        const char* m_pcListBox;
        std::initializer_list<GuildListColumn> m_kColumns;
        std::int32_t m_iScrollCommand;
        std::int32_t m_iFirstHeaderCommand;
        std::initializer_list<std::uint32_t> m_kHeaderTexts;
        // Which columns compare as numbers.
        std::initializer_list<std::int32_t> m_kNumericColumns;
    };
    // Loads the layout and builds the head, the list, the bar and the headers ("Title01"
    // on); false without the layout, its "Frame" or "WinTitle". The builder is left on
    // the frame for the window's own controls.
    bool BuildList(const ListLayout& kLayout, IDirectMessenger* pkOwner, UIUtil& kBuilder, NiNodePtr& spLayout);
    // The scroll bar moved: the list follows it.
    void FollowScrollBar();
    // The list drawn again with the cells' and columns' alignment, the bar's range set.
    void FinishRows();
    void CloseWin();
    bool IsNumericColumn(std::int32_t iColumn) const;

    SlideListWin* m_pkList = nullptr;
    SlideBar* m_pkScrollBar = nullptr;
    std::int32_t m_iSortColumn = 0;
    std::vector<bool> m_kSortDesc;
    std::vector<std::int32_t> m_kNumericColumns;
};

// A caption of the academy windows (TextData, TextData3 with `bThird`); "" for none.
const char* AcademyWinText(std::uint32_t uiId, bool bThird = false);
// A zero-padded name field as a text of at most `uiSize` characters.
std::string AcademyField(const std::uint8_t* pucField, std::size_t uiSize);
// A system text from a window: message 25 to its messenger target (the academy task,
// which hands it to the game framework).
void PostAcademyWinText(RkWin* pkWin, const std::string& kText);
// The shared tooltip window hidden when it shows a tooltip of the window or one of its
// children.
void HideAcademyTooltip(RkWin* pkWin);
// The input step of the academy's list and community windows: only while the window is
// active, the frame's own step runs with the pending left press and release each held one
// count higher (a pending one only), so that the frame's step cannot use them up for the
// windows behind; afterwards their marks are cleared and the extra count is taken back.
void AcademyFrameInput(RkWinFrame& kFrame, bool& bTook);
