#pragma once
// The scrolling multi-column list. Its rows are data records of any number; a fixed set
// of row controls (ColumnBut), one per visible line, shows the rows from the first visible
// one on. The layout of a row (the row button, its column texts and any extra controls)
// comes from named nodes of a layout scene, described by an SLWCreateInfo. A click on a
// row selects it and sends the list's parent window a command (kind 5, at once) with the
// row index; rows sort by a column, as text or as numbers.
//
// The list owns no scroll bar: its owner keeps a SlideBar beside it and, on the bar's
// command, calls SlideBar::SetRange (GetScrollRange ()), copies the bar's position into
// SetFirstVisible and calls Refresh.

#include "engine/core/NiNode.h"
#include "engine/core/NiSourceTexture.h"
#include "ui/RkSprData.h"
#include "ui/RkWinSpr.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

class ColumnBut;
class RkFont;
class UIUtil;

// The description of a list row, filled by the owner window and resolved once: item 0
// is the row button (kind 1) with its frames' node names, items 1.. are the columns
// (kind 2), each with its text node first.
class SLWCreateInfo {
public:
    enum ItemKind : std::int32_t { KIND_ROW = 1, KIND_COLUMN = 2 };
    // Kinds of the extra controls of a row, made from node names.
    enum ControlKind : std::int32_t {
        CONTROL_SPRITE = 0,
        CONTROL_NONE = 1,
        CONTROL_COLUMN_BUTTON = 2,
        CONTROL_ITEM_ICON = 3,
        CONTROL_TEXT = 4,
    };

    class Item {
    public:
        std::int32_t m_iKind = 0;
        // The layout scene whose nodes are named below (not counted: the owner keeps the
        // scene until the list is made).
        NiObject* m_pkLayout = nullptr;
        // Built by Resolve.
        std::vector<RkSprDataPtr> m_kSprData;
        std::map<std::string, std::int32_t> m_kControlKinds;
        std::map<std::uint32_t, std::string> m_kControlNames;
        // Set by Resolve: the row node's layout position (item 0), or a column node's
        // position relative to the row node.
        std::int32_t m_iX = 0;
        std::int32_t m_iY = 0;
        std::vector<std::string> m_kNames;
        // Passed to the column's abbreviating text.
        bool m_bTooltip = false;
        std::int32_t m_iByteLimit = 0;
    };
    using ItemPtr = boost::shared_ptr<Item>;

    // A new empty item (kind 0) at the end; the owner fills it.
    Item* AddItem();
    std::uint32_t GetItemCount() const { return static_cast<std::uint32_t>(m_kItems.size()); }
    // Null out of range.
    Item* GetItem(std::uint32_t uiIndex) const;
    // The height of item 0's first sprite frame; -1 when there is none.
    float GetRowHeight() const;
    // Builds every item's sprite data: the row's from its frames (the texture override,
    // else the row node's picture), each column's from its own nodes. False when resolved
    // already, or for an item without layout or names or of the wrong kind (then the info
    // stays unresolved).
    bool Resolve(NiSourceTexture* pkTextureOverride);
    bool IsResolved() const { return m_bResolved; }

    // Added to the row controls' and the columns' positions.
    std::int32_t m_iOriginX = 0;
    std::int32_t m_iOriginY = 0;

private:
    std::vector<ItemPtr> m_kItems;
    bool m_bResolved = false;
};

class SlideListWin : public RkWinSpr {
public:
    // One column of a row.
    struct Cell {
        std::string m_strText;
        std::int32_t m_iValue = 0;
        std::int32_t m_iRed = 255;
        std::int32_t m_iGreen = 255;
        std::int32_t m_iBlue = 255;
        std::int32_t m_iAlign = 5;
    };

    // A row: a user value, the selected flag and one cell per column. The operations on
    // one cell answer false outside the cells.
    class ListItem {
    public:
        std::uint32_t GetCellCount() const { return static_cast<std::uint32_t>(m_kCells.size()); }
        bool SetCellText(std::uint32_t uiColumn, const char* pcText);
        // Null outside the cells.
        const char* GetCellText(std::uint32_t uiColumn) const;
        bool SetCellValue(std::uint32_t uiColumn, std::int32_t iValue);
        bool GetCellValue(std::uint32_t uiColumn, std::int32_t& iValue) const;
        bool SetCellColor(std::uint32_t uiColumn, std::int32_t r, std::int32_t g, std::int32_t b);
        bool GetCellColor(std::uint32_t uiColumn, std::int32_t& r, std::int32_t& g,
                          std::int32_t& b) const;
        bool SetCellAlign(std::uint32_t uiColumn, std::int32_t iAlign);
        bool GetCellAlign(std::uint32_t uiColumn, std::int32_t& iAlign) const;
        void SetAllValues(std::int32_t iValue);
        void SetAllColors(std::int32_t r, std::int32_t g, std::int32_t b);
        void SetAllAligns(std::int32_t iAlign);
        // False when there is room for n cells already.
        bool ReserveCells(std::uint32_t n);
        // A default cell with the text (null: empty).
        void AddCell(const char* pcText);
        void SetData(std::int32_t iData) { m_iData = iData; }
        std::int32_t GetData() const { return m_iData; }
        void SetSelected(bool bSelected) { m_bSelected = bSelected; }
        bool IsSelected() const { return m_bSelected; }
        const Cell* GetCell(std::uint32_t uiColumn) const;

    private:
        // Runs `use` on the cell; false outside the cells.
        template <class Self, class Use> static bool WithCellOf(Self& kSelf, std::uint32_t uiColumn, Use&& use) {
            if (uiColumn >= kSelf.m_kCells.size()) {
                return false;
            }
            use(kSelf.m_kCells[uiColumn]);
            return true;
        }
        template <class Use> bool WithCell(std::uint32_t uiColumn, Use&& use) {
            return WithCellOf(*this, uiColumn, use);
        }
        template <class Use> bool WithCell(std::uint32_t uiColumn, Use&& use) const {
            return WithCellOf(*this, uiColumn, use);
        }

        std::int32_t m_iData = 0;
        bool m_bSelected = false;
        std::vector<Cell> m_kCells;
    };
    using ListItemPtr = boost::shared_ptr<ListItem>;

    // The command ids of the row controls (to the list).
    static constexpr std::int32_t kLeftSelect = 0;
    static constexpr std::int32_t kRightSelect = 1;

    SlideListWin() = default;
    ~SlideListWin() override;

    // Registered, created (see Create), OnCreate; null when there is no manager or the
    // creation fails.
    static SlideListWin* New(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                             const SLWCreateInfo& kInfo, std::int32_t iRowGap, bool bMarkup);
    // The same with the font of the column texts.
    static SlideListWin* NewWithFont(std::int32_t x, std::int32_t y, RkSprData* pkData,
                                     NiNode* pkParent, RkFont* pkFont, const SLWCreateInfo& kInfo,
                                     std::int32_t iRowGap, bool bMarkup);
    // The sprite window from the data, then as many row controls (with their column texts
    // and extra controls) as rows of the row frame's height plus the gap fit its height,
    // centred. False for an unresolved info, when no row fits or without row sprite data.
    bool Create(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                const SLWCreateInfo& kInfo, std::int32_t iRowGap, bool bMarkup);
    bool CreateWithFont(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                        RkFont* pkFont, const SLWCreateInfo& kInfo, std::int32_t iRowGap,
                        bool bMarkup);
    using RkWinSpr::Create;

    // --- rows (none of these refreshes the row controls) --------------------------------
    // A row of the list's columns, the first cell holding the text; its index.
    std::int32_t AddRow(const char* pcText);
    // The same row put in front; 0.
    std::int32_t InsertRowAtTop(const char* pcText);
    bool RemoveRow(std::int32_t iIndex);
    // Also refreshes; the first visible row stays.
    void RemoveAllRows();
    std::int32_t GetRowCount() const { return static_cast<std::int32_t>(m_kRows.size()); }
    // Null out of range.
    ListItem* GetRow(std::int32_t iIndex) const;
    bool SetRowData(std::int32_t iIndex, std::int32_t iValue);
    bool GetRowData(std::int32_t iIndex, std::int32_t& iValue) const;
    // False without the row; a column outside the cells or a null text changes nothing
    // but answers true.
    bool SetCellText(std::int32_t iRow, std::uint32_t uiColumn, const char* pcText);
    const char* GetCellText(std::int32_t iRow, std::uint32_t uiColumn) const;
    // True whenever the row exists.
    bool SetCellValue(std::int32_t iRow, std::uint32_t uiColumn, std::int32_t iValue);
    bool SetCellColor(std::int32_t iRow, std::uint32_t uiColumn, std::int32_t r, std::int32_t g,
                      std::int32_t b);
    bool SetRowCellValue(std::int32_t iRow, std::int32_t iValue);
    bool SetRowColor(std::int32_t iRow, std::int32_t r, std::int32_t g, std::int32_t b);
    void SetAlignAll(std::int32_t iAlign);
    void SetColumnAlign(std::uint32_t uiColumn, std::int32_t iAlign);
    // The first selected row, -1 when none.
    std::int32_t GetSelectedRow() const;
    // A row index selects that row alone; -1 (any negative) deselects every row and
    // answers false; an index past the rows answers false and changes nothing.
    bool SelectRow(std::int32_t iIndex);
    // Sorts the rows by the column's text (byte order) or number, then reverses them for
    // descending. Rows without the column come first in ascending order.
    void SortByColumn(std::uint32_t uiColumn, bool bDescending, bool bNumeric);

    // --- row controls -------------------------------------------------------------------
    // Shows the rows from the first visible one in the row controls; the others hide.
    void Refresh();
    void DeselectAllAndRefresh();
    ColumnBut* GetRowControl(std::int32_t iIndex) const;
    std::uint32_t GetRowControlCount() const { return static_cast<std::uint32_t>(m_kRowControls.size()); }
    void SetRowTooltipWin(RkWin* pkWin);
    void SetRowTooltipText(std::int32_t iIndex, const char* pcText);
    void SetColumnTooltipWin(std::uint32_t uiColumn, RkWin* pkWin);
    void SetColumnTooltipText(std::uint32_t uiColumn, const char* pcText);
    // Where a column text of a row control stands in the coordinates of the list's
    // parent; 0 out of range.
    std::int32_t GetCellX(std::int32_t iRowControl, std::uint32_t uiColumn) const;
    std::int32_t GetCellY(std::int32_t iRowControl, std::uint32_t uiColumn) const;

    // A row control's click (ignored while the list is disabled): the row becomes the one
    // selected row, the parent hears of it, and the list refreshes.
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    std::uint32_t GetColumnCount() const { return m_uiColumnCount; }
    std::uint32_t GetVisibleRows() const { return m_uiVisibleRows; }
    std::int32_t GetScrollRange() const { return m_iScrollRange; }
    std::uint32_t GetFirstVisible() const { return m_uiFirstVisible; }
    void SetFirstVisible(std::uint32_t uiFirst) { m_uiFirstVisible = uiFirst; }
    bool GetShowSelection() const { return m_bShowSelection; }
    void SetShowSelection(bool bShow) { m_bShowSelection = bShow; }
    std::int32_t GetSelectCommand() const { return m_iSelectCommand; }
    void SetSelectCommand(std::int32_t iId) { m_iSelectCommand = iId; }
    std::int32_t GetAltSelectCommand() const { return m_iAltSelectCommand; }
    void SetAltSelectCommand(std::int32_t iId) { m_iAltSelectCommand = iId; }
    RkFont* GetFont() const { return m_pkFont; }

private:
    // Runs `change` on the row; false without the row.
    template <class Change> bool WithRow(std::int32_t iRow, Change&& change) {
        ListItem* pkRow = GetRow(iRow);
        if (pkRow) {
            change(*pkRow);
        }
        return pkRow != nullptr;
    }
    ListItemPtr NewRow(const char* pcText) const;
    void UpdateScrollRange();
    // The row control's column text; null out of range.
    RkWin* CellWindow(std::int32_t iRowControl, std::uint32_t uiColumn) const;
    // Where the first row's extra controls stand, by control index.
    using ControlPlaces = std::map<std::uint32_t, std::pair<std::int32_t, std::int32_t>>;
    // One row control with its column texts and extra controls.
    bool MakeRowControl(const SLWCreateInfo& kInfo, std::uint32_t uiRow, std::int32_t y,
                        bool bMarkup, UIUtil& kBuilder, ControlPlaces& kPlaces);
    void MakeExtraControls(const SLWCreateInfo::Item& kItem, ColumnBut& kRow, UIUtil& kBuilder,
                           ControlPlaces& kPlaces);

    std::vector<ColumnBut*> m_kRowControls;
    std::vector<ListItemPtr> m_kRows;
    std::uint32_t m_uiColumnCount = 0;
    std::uint32_t m_uiVisibleRows = 0;
    std::int32_t m_iScrollRange = 0;
    std::uint32_t m_uiFirstVisible = 0;
    bool m_bShowSelection = true;
    std::int32_t m_iSelectCommand = -1;
    std::int32_t m_iAltSelectCommand = -1;
    RkFont* m_pkFont = nullptr;
};

NiSmartPointer(SlideListWin);

// A list made from the builder's layout: one row of the header's frames (null names
// skipped) and a column per name, in the box of the layout node `pcBox` placed under the
// builder's origin and parent, with the theme's pictures and no markup. Null when the
// layout, the parent, a column or the box is missing.
SlideListWin* MakeLayoutSlideList(UIUtil& kBuilder, NiSourceTexture* pkTheme, const char* pcBox,
                                  std::initializer_list<const char*> kHeader,
                                  std::initializer_list<const char*> kColumns, std::int32_t iRowGap);
