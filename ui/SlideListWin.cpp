/*
 * Shows a scrolling table through a fixed set of row controls that is smaller than or equal to the
 * number of rows that fit the list's height. SLWCreateInfo first turns named layout nodes into
 * pictures and offsets; Create then makes one ColumnBut for each visible place. The rows
 * themselves are plain data, and Refresh copies those from the first visible one onwards into the
 * controls. Edits, sorting and selection by code change only the data, so the caller refreshes
 * when done. A click arrives in OnCommand as a control index, is turned into a row index and is
 * passed on to the parent window.
 */
#include "ui/SlideListWin.h"

#include "engine/core/NiTexturingProperty.h"
#include "ui/ColumnBut.h"
#include "ui/FontSlots.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// The text of the column texts before a refresh fills them.
constexpr const char* kSlideListPlaceholder = "Column";
// The alignment a text gets when it is made; Refresh replaces it in the column texts with the one
// stored in the cell.
constexpr int kSlideListCellAlign = 5;

// The base picture of the named layout object's own texturing property, or null.
NiSourceTexture* SlideListNodeTexture(NiAVObject* pkLayout, const std::string& kName) {
    NiAVObject* pkNode = pkLayout->GetObjectByName(kName.c_str());
    auto* pkTexturing =
        pkNode ? NiDynamicCast<NiTexturingProperty>(pkNode->GetProperty(NiProperty::TEXTURING))
               : nullptr;
    return pkTexturing ? NiDynamicCast<NiSourceTexture>(pkTexturing->GetBaseTexture()) : nullptr;
}

// A cell's number for a numeric sort: its text read as a double; a text that is no number
// (including "nan") counts as 0, so that every pair of rows compares.
double SlideListNumber(const SlideListWin::Cell& kCell) {
    // Reading stops at the first character that does not belong to a number, so "12abc" counts as
    // 12 and an empty text as 0. A nan must not get through, because it compares false with
    // everything and would break the strict order that std::sort requires.
    const double dValue = std::atof(kCell.m_strText.c_str());
    return std::isnan(dValue) ? 0.0 : dValue;
}

} // namespace

// --- SLWCreateInfo ----------------------------------------------------------------------------

SLWCreateInfo::Item* SLWCreateInfo::AddItem() {
    // The vector holds pointers to the items, so the address returned here stays good while
    // further items are added.
    m_kItems.push_back(ItemPtr(new Item));
    return m_kItems.back().get();
}

// Index 0 is the row's own item and the columns start at 1, an order that Resolve enforces.
SLWCreateInfo::Item* SLWCreateInfo::GetItem(std::uint32_t uiIndex) const {
    return uiIndex < m_kItems.size() ? m_kItems[uiIndex].get() : nullptr;
}

// The height of the row picture's first frame, or -1 when there is no row picture; Create turns
// the -1 into a height of 0.
float SLWCreateInfo::GetRowHeight() const {
    const Item* pkRow = GetItem(0);
    if (!pkRow || pkRow->m_kSprData.empty() || !pkRow->m_kSprData[0]) {
        return -1.0f;
    }
    return static_cast<float>(pkRow->m_kSprData[0]->GetFrameHeight(0));
}

// Builds the pictures of the items and makes the column places relative to the row. It succeeds
// once: a second call returns false although the data is ready, so readiness is to be asked with
// IsResolved. An item without layout or names, or of the wrong kind for its index, stops the work
// and leaves the info unresolved.
bool SLWCreateInfo::Resolve(NiSourceTexture* pkTextureOverride) {
    if (m_bResolved) {
        return false;
    }
    std::int32_t iRowX = 0;
    std::int32_t iRowY = 0;
    for (std::size_t a = 0; a < m_kItems.size(); ++a) {
        Item* pkItem = m_kItems[a].get();
        auto* pkLayout = pkItem ? NiDynamicCast<NiAVObject>(pkItem->m_pkLayout) : nullptr;
        if (!pkLayout || pkItem->m_kNames.empty()) {
            return false;
        }
        pkItem->m_kSprData.clear();
        std::int32_t x = 0;
        std::int32_t y = 0;
        if (a == 0) {
            if (pkItem->m_iKind != KIND_ROW) {
                return false;
            }
            // The override replaces the texture of the row picture only; the columns below keep
            // the textures of their own nodes.
            NiSourceTexture* pkTexture = pkTextureOverride
                                             ? pkTextureOverride
                                             : SlideListNodeTexture(pkLayout, pkItem->m_kNames[0]);
            RkSprDataPtr spRow =
                CreateSprDataFromLayout(pkLayout, pkItem->m_kNames[0].c_str(), x, y, pkTexture);
            pkItem->m_iX = iRowX = x;
            pkItem->m_iY = iRowY = y;
            if (spRow) {
                // The names after the first become further frames of the same row picture, in the
                // order in which they are listed.
                for (std::size_t n = 1; n < pkItem->m_kNames.size(); ++n) {
                    spRow->AddFrame(pkLayout, pkItem->m_kNames[n].c_str());
                }
                pkItem->m_kSprData.push_back(spRow);
            }
            continue;
        }
        if (pkItem->m_iKind != KIND_COLUMN) {
            return false;
        }
        for (std::size_t n = 0; n < pkItem->m_kNames.size(); ++n) {
            const std::string& kName = pkItem->m_kNames[n];
            RkSprDataPtr spData = CreateSprDataFromLayout(pkLayout, kName.c_str(), x, y,
                                                          SlideListNodeTexture(pkLayout, kName));
            // Only the first name decides the column's place. With the row at (100, 200) and the
            // column's node at (130, 204) the item stores (30, 4), which lets the same offsets
            // serve each row control.
            if (n == 0) {
                pkItem->m_iX = x - iRowX;
                pkItem->m_iY = y - iRowY;
            }
            // A column picture that cannot be made is no failure here: the column stays without
            // one, and MakeRowControl gives its text a size of 0 x 0.
            if (spData) {
                pkItem->m_kSprData.push_back(spData);
            }
        }
    }
    m_bResolved = true;
    return true;
}

// --- SlideListWin::ListItem -------------------------------------------------------------------

const SlideListWin::Cell* SlideListWin::ListItem::GetCell(std::uint32_t uiColumn) const {
    // Null for a column the row does not have; sorting relies on this to recognise such rows.
    return uiColumn < m_kCells.size() ? &m_kCells[uiColumn] : nullptr;
}

// A null text is refused and leaves the cell as it was; to empty a cell, pass an empty string.
bool SlideListWin::ListItem::SetCellText(std::uint32_t uiColumn, const char* pcText) {
    return pcText && WithCell(uiColumn, [&](Cell& kCell) { kCell.m_strText = pcText; });
}

// The pointer leads into the cell's own string, so it must not be kept past a change of the text
// or the removal of the row.
const char* SlideListWin::ListItem::GetCellText(std::uint32_t uiColumn) const {
    const Cell* pkCell = GetCell(uiColumn);
    return pkCell ? pkCell->m_strText.c_str() : nullptr;
}

bool SlideListWin::ListItem::SetCellValue(std::uint32_t uiColumn, std::int32_t iValue) {
    return WithCell(uiColumn, [&](Cell& kCell) { kCell.m_iValue = iValue; });
}

bool SlideListWin::ListItem::GetCellValue(std::uint32_t uiColumn, std::int32_t& iValue) const {
    // The output is written only inside the callback, so the caller's value stays as it was when
    // no cell is visited.
    return WithCell(uiColumn, [&](const Cell& kCell) { iValue = kCell.m_iValue; });
}

bool SlideListWin::ListItem::SetCellColor(std::uint32_t uiColumn, std::int32_t r, std::int32_t g,
                                          std::int32_t b) {
    return WithCell(uiColumn, [&](Cell& kCell) {
        kCell.m_iRed = r;
        kCell.m_iGreen = g;
        kCell.m_iBlue = b;
    });
}

bool SlideListWin::ListItem::GetCellColor(std::uint32_t uiColumn, std::int32_t& r,
                                          std::int32_t& g, std::int32_t& b) const {
    return WithCell(uiColumn, [&](const Cell& kCell) {
        r = kCell.m_iRed;
        g = kCell.m_iGreen;
        b = kCell.m_iBlue;
    });
}

bool SlideListWin::ListItem::SetCellAlign(std::uint32_t uiColumn, std::int32_t iAlign) {
    return WithCell(uiColumn, [&](Cell& kCell) { kCell.m_iAlign = iAlign; });
}

bool SlideListWin::ListItem::GetCellAlign(std::uint32_t uiColumn, std::int32_t& iAlign) const {
    return WithCell(uiColumn, [&](const Cell& kCell) { iAlign = kCell.m_iAlign; });
}

// Reaches only the cells the row has now; a cell added later starts with its own defaults.
void SlideListWin::ListItem::SetAllValues(std::int32_t iValue) {
    for (Cell& kCell : m_kCells) {
        kCell.m_iValue = iValue;
    }
}

void SlideListWin::ListItem::SetAllColors(std::int32_t r, std::int32_t g, std::int32_t b) {
    for (Cell& kCell : m_kCells) {
        kCell.m_iRed = r;
        kCell.m_iGreen = g;
        kCell.m_iBlue = b;
    }
}

void SlideListWin::ListItem::SetAllAligns(std::int32_t iAlign) {
    for (Cell& kCell : m_kCells) {
        kCell.m_iAlign = iAlign;
    }
}

// Only sets memory aside and adds no cells. True means that the capacity grew, false that it
// already sufficed, so false is not an error.
bool SlideListWin::ListItem::ReserveCells(std::uint32_t n) {
    if (m_kCells.capacity() >= n) {
        return false;
    }
    m_kCells.reserve(n);
    return true;
}

void SlideListWin::ListItem::AddCell(const char* pcText) {
    // The cell is added even for a null text, because the position of a cell in the row is its
    // column number.
    m_kCells.emplace_back();
    if (pcText) {
        m_kCells.back().m_strText = pcText;
    }
}

// --- creation ---------------------------------------------------------------------------------

SlideListWin::~SlideListWin() {
    m_kRows.clear();
    m_kRowControls.clear();
}

SlideListWin* SlideListWin::New(std::int32_t x, std::int32_t y, RkSprData* pkData,
                                NiNode* pkParent, const SLWCreateInfo& kInfo,
                                std::int32_t iRowGap, bool bMarkup) {
    return NewWithFont(x, y, pkData, pkParent, nullptr, kInfo, iRowGap, bMarkup);
}

SlideListWin* SlideListWin::NewWithFont(std::int32_t x, std::int32_t y, RkSprData* pkData,
                                        NiNode* pkParent, RkFont* pkFont,
                                        const SLWCreateInfo& kInfo, std::int32_t iRowGap,
                                        bool bMarkup) {
    return NewRegisteredWindow<SlideListWin>([&](SlideListWin& kList) {
        return kList.CreateWithFont(x, y, pkData, pkParent, pkFont, kInfo, iRowGap, bMarkup);
    });
}

bool SlideListWin::CreateWithFont(std::int32_t x, std::int32_t y, RkSprData* pkData,
                                  NiNode* pkParent, RkFont* pkFont, const SLWCreateInfo& kInfo,
                                  std::int32_t iRowGap, bool bMarkup) {
    // The font has to be stored before Create runs, as the column texts are made in there and take
    // it from this member.
    m_pkFont = pkFont;
    return Create(x, y, pkData, pkParent, kInfo, iRowGap, bMarkup);
}

// Needs an info that Resolve has completed, and a list high enough for at least one row. The
// number of row controls is fixed here from the height of the list and does not follow the number
// of rows added later.
bool SlideListWin::Create(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                          const SLWCreateInfo& kInfo, std::int32_t iRowGap, bool bMarkup) {
    if (!RkWinSpr::Create(x, y, pkData, pkParent, nullptr, 0) || !kInfo.IsResolved()) {
        return false;
    }
    const float fRowHeight = kInfo.GetRowHeight();
    // Without a row picture the height is 0; the missing picture fails the creation below.
    const std::int64_t iHeight = fRowHeight > 0.0f ? static_cast<std::int64_t>(fRowHeight) : 0;
    // Item 0 describes the row itself and is no column.
    m_uiColumnCount = kInfo.GetItemCount() - 1;
    const std::int64_t iPitch = iHeight + iRowGap;
    const auto iListHeight = static_cast<std::int64_t>(GetHeight());
    // A pitch of 0 or less fits no row.
    m_uiVisibleRows = iPitch > 0 ? static_cast<std::uint32_t>(iListHeight / iPitch) : 0;
    if (m_uiVisibleRows == 0) {
        return false;
    }
    // The height left over is split above and below the rows. A list 205 high with rows of 18 and
    // a gap of 2 has a pitch of 20, so 10 rows fit and 5 remain; half of that, cut to 2, is the
    // margin, and the rows start at 2, 22, 42 and so on from the origin.
    const std::int64_t iMargin = (iListHeight - m_uiVisibleRows * iPitch) >> 1;

    UIUtil kBuilder;
    // Lives outside the loop because the first row fills it and the later rows read it.
    ControlPlaces kPlaces;
    for (std::uint32_t r = 0; r < m_uiVisibleRows; ++r) {
        const auto iRowY = static_cast<std::int32_t>(kInfo.m_iOriginY + iMargin + r * iPitch);
        if (!MakeRowControl(kInfo, r, iRowY, bMarkup, kBuilder, kPlaces)) {
            return false;
        }
    }
    return true;
}

// Builds one visible place: the row button, then for each column item its text and its extra
// controls as children of that button. The button is stored only at the end, so an index into
// m_kRowControls equals the row index given to the button.
bool SlideListWin::MakeRowControl(const SLWCreateInfo& kInfo, std::uint32_t uiRow,
                                  std::int32_t y, bool bMarkup, UIUtil& kBuilder,
                                  ControlPlaces& kPlaces) {
    const SLWCreateInfo::Item* pkRowItem = kInfo.GetItem(0);
    if (!pkRowItem || pkRowItem->m_kSprData.empty()) {
        return false;
    }
    // The list is the button's parent, and the two command ids passed here are the ones OnCommand
    // accepts.
    ColumnBut* pkRow = ColumnBut::New(kInfo.m_iOriginX, y, pkRowItem->m_kSprData[0], this,
                                      kLeftSelect, kRightSelect);
    if (!pkRow) {
        return false;
    }
    pkRow->SetFireMode(RkWinBut::FIRE_ON_RELEASE);
    // This is the index of the visible place, not of a data row; OnCommand adds the first visible
    // row to the index it receives.
    pkRow->SetRowIndex(static_cast<std::int32_t>(uiRow));
    pkRow->SetSelected(false);
    // The builder is pointed at this button before any extra control is made, so that those
    // controls become its children and move and hide with it.
    kBuilder.SetParent(pkRow);
    kBuilder.SetOrigin(0, 0);
    kBuilder.SetLayout(NiDynamicCast<NiNode>(pkRowItem->m_pkLayout));

    // A list created without a font of its own uses the font with index 0.
    RkFont* pkFont = m_pkFont ? m_pkFont : GetFontByIndex(0);
    for (std::uint32_t i = 1; i < kInfo.GetItemCount(); ++i) {
        const SLWCreateInfo::Item* pkItem = kInfo.GetItem(i);
        if (pkItem->m_iKind == SLWCreateInfo::KIND_COLUMN) {
            // The column's picture is not drawn: it only lends the size of its first frame to the
            // text.
            const RkSprData* pkData =
                pkItem->m_kSprData.empty() ? nullptr : pkItem->m_kSprData[0].Get();
            RkWinAbbreviateText* pkText = RkWinAbbreviateText::New(
                pkItem->m_iX + kInfo.m_iOriginX, pkItem->m_iY + kInfo.m_iOriginY,
                pkData ? pkData->GetFrameWidth(0) : 0, pkData ? pkData->GetFrameHeight(0) : 0,
                pkFont, pkRow, nullptr, 0, static_cast<std::uint32_t>(pkItem->m_iByteLimit),
                pkItem->m_bTooltip, GetSharedTooltipWin(), RkWinAbbreviateText::kDefaultWidthReserve);
            if (pkText) {
                pkText->SetAlign(kSlideListCellAlign);
                pkText->SetText(kSlideListPlaceholder);
                // The text may have no geometry, in which case there is nothing to switch markup
                // on for.
                if (bMarkup && pkText->GetTextGeometry()) {
                    pkText->GetTextGeometry()->SetMarkup(true);
                }
                pkRow->AddColumnText(pkText);
            }
        }
        MakeExtraControls(*pkItem, *pkRow, kBuilder, kPlaces);
    }
    m_kRowControls.push_back(pkRow);
    return true;
}

// Finds each control in two steps: its number leads to a name, and the name leads to a kind. A
// number without a name, a name without a kind and a control that cannot be made are skipped, and
// the row is still created.
void SlideListWin::MakeExtraControls(const SLWCreateInfo::Item& kItem, ColumnBut& kRow,
                                     UIUtil& kBuilder, ControlPlaces& kPlaces) {
    // The numbers tried run from 0 to the count of names less one, so the names have to be
    // numbered from 0 without gaps for all to be reached.
    for (std::uint32_t j = 0; j < kItem.m_kControlNames.size(); ++j) {
        const auto kName = kItem.m_kControlNames.find(j);
        if (kName == kItem.m_kControlNames.end()) {
            continue;
        }
        const auto kKind = kItem.m_kControlKinds.find(kName->second);
        if (kKind == kItem.m_kControlKinds.end()) {
            continue;
        }
        const char* pcName = kName->second.c_str();
        RkWin* pkControl = nullptr;
        switch (kKind->second) {
        case SLWCreateInfo::CONTROL_SPRITE:
            pkControl = kBuilder.CreateSpr(pcName, nullptr);
            break;
        case SLWCreateInfo::CONTROL_COLUMN_BUTTON:
            pkControl = kBuilder.CreateColumnButByPrefix(0, pcName, nullptr, 2);
            break;
        case SLWCreateInfo::CONTROL_TEXT:
            if (RkWinText* pkText = kBuilder.CreateTextAtNode(pcName, "-", NiColorA(1, 1, 1, 1),
                                                              kSlideListCellAlign)) {
                pkText->SetFont(GetFontByIndex(0));
                pkControl = pkText;
            }
            break;
        // CONTROL_ITEM_ICON: the item icon class (ItemIcon) will make these; until it
        // exists, like CONTROL_NONE and unknown kinds, nothing is made.
        default:
            break;
        }
        if (!pkControl) {
            continue;
        }
        // The control takes the name of its layout node, so it can be told apart from its
        // neighbours by that name.
        pkControl->SetName(pcName);
        // Building a picture moves its layout node to the origin, so only the first row
        // reads the node's place: every later row puts the control where the first did.
        const auto kPlace = kPlaces.find(j);
        if (kPlace == kPlaces.end()) {
            kPlaces[j] = {pkControl->GetX(), pkControl->GetY()};
        } else {
            pkControl->SetPos(kPlace->second.first, kPlace->second.second);
        }
        // Skipped entries leave no gap: if number 0 yields nothing, the control of number 1
        // becomes the first in the row's vector.
        kRow.GetControls().push_back(pkControl);
    }
}

// --- rows -------------------------------------------------------------------------------------

SlideListWin::ListItemPtr SlideListWin::NewRow(const char* pcText) const {
    ListItemPtr spRow(new ListItem);
    spRow->ReserveCells(m_uiColumnCount);
    // A row gets a cell for each column at once, with the text in the first and the others empty,
    // so that later calls can set any of the list's columns.
    for (std::uint32_t i = 0; i < m_uiColumnCount; ++i) {
        spRow->AddCell(i == 0 ? pcText : nullptr);
    }
    return spRow;
}

void SlideListWin::UpdateScrollRange() {
    // Counts the possible first rows, which is the meaning SlideBar gives to its range: 25 rows
    // with 10 visible give 16, positions 0 to 15; 10 rows give 1 and 9 give 0. The sum is signed
    // and 64 bits wide, so fewer rows than places do not wrap round.
    const std::int64_t iRange =
        static_cast<std::int64_t>(m_kRows.size()) - static_cast<std::int64_t>(m_uiVisibleRows) + 1;
    m_iScrollRange = iRange > 0 ? static_cast<std::int32_t>(iRange) : 0;
}

// Returns the index of the new row, which holds until rows are inserted, removed or sorted.
std::int32_t SlideListWin::AddRow(const char* pcText) {
    m_kRows.push_back(NewRow(pcText));
    UpdateScrollRange();
    return GetRowCount() - 1;
}

std::int32_t SlideListWin::InsertRowAtTop(const char* pcText) {
    m_kRows.push_back(NewRow(pcText));
    // Seen from the back, the rotation moves the last element to the front and keeps the order of
    // the rest: A, B, C and the new N become N, A, B, C. Every earlier row index goes up by one.
    std::rotate(m_kRows.rbegin(), m_kRows.rbegin() + 1, m_kRows.rend());
    UpdateScrollRange();
    return 0;
}

// The rows behind the removed one move down by one index, so a caller that removes several by
// index should go from the highest to the lowest.
bool SlideListWin::RemoveRow(std::int32_t iIndex) {
    if (!GetRow(iIndex)) {
        return false;
    }
    m_kRows.erase(m_kRows.begin() + iIndex);
    UpdateScrollRange();
    return true;
}

void SlideListWin::RemoveAllRows() {
    m_kRows.clear();
    // With no rows left, this hides and disables all the row controls.
    Refresh();
    m_iScrollRange = 0;
}

// Holds the range test for row indices, so that the accessors built on it need none; null means no
// such row.
SlideListWin::ListItem* SlideListWin::GetRow(std::int32_t iIndex) const {
    return iIndex >= 0 && iIndex < GetRowCount() ? m_kRows[static_cast<std::size_t>(iIndex)].get()
                                                 : nullptr;
}

bool SlideListWin::SetRowData(std::int32_t iIndex, std::int32_t iValue) {
    return WithRow(iIndex, [&](ListItem& kRow) { kRow.SetData(iValue); });
}

// Leaves the output untouched when the row does not exist.
bool SlideListWin::GetRowData(std::int32_t iIndex, std::int32_t& iValue) const {
    const ListItem* pkRow = GetRow(iIndex);
    if (pkRow) {
        iValue = pkRow->GetData();
    }
    return pkRow != nullptr;
}

// The inner result is dropped, so the return value does not tell of a missing column or of a null
// text; the other cell setters below work alike.
bool SlideListWin::SetCellText(std::int32_t iRow, std::uint32_t uiColumn, const char* pcText) {
    return WithRow(iRow, [&](ListItem& kRow) { kRow.SetCellText(uiColumn, pcText); });
}

const char* SlideListWin::GetCellText(std::int32_t iRow, std::uint32_t uiColumn) const {
    const ListItem* pkRow = GetRow(iRow);
    return pkRow ? pkRow->GetCellText(uiColumn) : nullptr;
}

bool SlideListWin::SetCellValue(std::int32_t iRow, std::uint32_t uiColumn, std::int32_t iValue) {
    return WithRow(iRow, [&](ListItem& kRow) { kRow.SetCellValue(uiColumn, iValue); });
}

bool SlideListWin::SetCellColor(std::int32_t iRow, std::uint32_t uiColumn, std::int32_t r,
                                std::int32_t g, std::int32_t b) {
    return WithRow(iRow, [&](ListItem& kRow) { kRow.SetCellColor(uiColumn, r, g, b); });
}

bool SlideListWin::SetRowCellValue(std::int32_t iRow, std::int32_t iValue) {
    return WithRow(iRow, [&](ListItem& kRow) { kRow.SetAllValues(iValue); });
}

bool SlideListWin::SetRowColor(std::int32_t iRow, std::int32_t r, std::int32_t g, std::int32_t b) {
    return WithRow(iRow, [&](ListItem& kRow) { kRow.SetAllColors(r, g, b); });
}

// Changes the cells of the rows present now; rows added afterwards are not affected.
void SlideListWin::SetAlignAll(std::int32_t iAlign) {
    for (const ListItemPtr& spRow : m_kRows) {
        spRow->SetAllAligns(iAlign);
    }
}

void SlideListWin::SetColumnAlign(std::uint32_t uiColumn, std::int32_t iAlign) {
    for (const ListItemPtr& spRow : m_kRows) {
        spRow->SetCellAlign(uiColumn, iAlign);
    }
}

// Returns the first marked row. SelectRow and OnCommand clear every mark before they set one, so
// no second one is expected.
std::int32_t SlideListWin::GetSelectedRow() const {
    for (std::size_t i = 0; i < m_kRows.size(); ++i) {
        if (m_kRows[i]->IsSelected()) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

// An index past the end changes nothing, while a negative one clears the selection; both return
// false. Unlike a click, this sends no event to the parent and does not refresh the controls.
bool SlideListWin::SelectRow(std::int32_t iIndex) {
    if (iIndex >= GetRowCount()) {
        return false;
    }
    for (const ListItemPtr& spRow : m_kRows) {
        spRow->SetSelected(false);
    }
    if (iIndex < 0) {
        return false;
    }
    m_kRows[static_cast<std::size_t>(iIndex)]->SetSelected(true);
    return true;
}

void SlideListWin::SortByColumn(std::uint32_t uiColumn, bool bDescending, bool bNumeric) {
    // Rows without the column go before the others, and two such rows count as equal, so
    // the order stays strict whatever the rows hold.
    if (bNumeric) {
        // Each row's number is read once, not at every comparison.
        struct NumberedRow {
            // Points into the row that m_spRow owns. Moving the owning pointer about leaves the
            // row where it is, so the cell address survives the sort.
            const Cell* m_pkCell;
            double m_dNumber;
            ListItemPtr m_spRow;
        };
        std::vector<NumberedRow> kNumbered;
        kNumbered.reserve(m_kRows.size());
        for (ListItemPtr& spRow : m_kRows) {
            const Cell* pkCell = spRow->GetCell(uiColumn);
            // The cell is read before the row is moved out. From here until the loop after the
            // sort, the entries of m_kRows are empty and must not be used.
            kNumbered.push_back({pkCell, pkCell ? SlideListNumber(*pkCell) : 0.0, std::move(spRow)});
        }
        std::sort(kNumbered.begin(), kNumbered.end(), [](const NumberedRow& a, const NumberedRow& b) {
            if (!a.m_pkCell || !b.m_pkCell) {
                return !a.m_pkCell && b.m_pkCell;
            }
            return a.m_dNumber < b.m_dNumber;
        });
        for (std::size_t i = 0; i < kNumbered.size(); ++i) {
            m_kRows[i] = std::move(kNumbered[i].m_spRow);
        }
    } else {
        // Compares texts, so "10" comes before "9"; numbers need the numeric branch. Rows that
        // compare equal may change places in either branch, because std::sort does not keep their
        // order.
        std::sort(m_kRows.begin(), m_kRows.end(), [uiColumn](const ListItemPtr& a, const ListItemPtr& b) {
            const Cell* pkA = a->GetCell(uiColumn);
            const Cell* pkB = b->GetCell(uiColumn);
            if (!pkA || !pkB) {
                return !pkA && pkB;
            }
            // Byte order (unsigned), a prefix first: std::string compares that way.
            return pkA->m_strText < pkB->m_strText;
        });
    }
    if (bDescending) {
        // Reversing the finished order also moves the rows without the column from the front to
        // the end. The selection mark belongs to the row and travels with it.
        std::reverse(m_kRows.begin(), m_kRows.end());
    }
}

// --- row controls ------------------------------------------------------------------------------

void SlideListWin::Refresh() {
    // All controls are hidden first, so those left over when the rows run out stay hidden and take
    // no clicks.
    for (ColumnBut* pkControl : m_kRowControls) {
        pkControl->Show(false);
        pkControl->Enable(false);
    }
    std::size_t k = 0;
    // Control k shows the k-th row from the first visible one: with 12 rows, 10 controls and a
    // first visible row of 5, rows 5 to 11 fill controls 0 to 6 and the last three stay hidden. A
    // first visible row past the end shows nothing.
    for (std::size_t j = m_uiFirstVisible; j < m_kRows.size(); ++j) {
        const ListItem* pkRow = m_kRows[j].get();
        if (!pkRow) {
            continue;
        }
        if (k >= m_kRowControls.size()) {
            break;
        }
        ColumnBut* pkControl = m_kRowControls[k++];
        pkControl->Show(true);
        pkControl->Enable(true);
        // Selection stays recorded in the row even when the list is set not to show it.
        pkControl->SetSelected(m_bShowSelection && pkRow->IsSelected());
        // Bounded by both counts, as a row's cells and the texts made for the control need not be
        // equally many.
        for (std::uint32_t l = 0; l < pkRow->GetCellCount() && l < pkControl->GetColumnCount(); ++l) {
            const Cell& kCell = *pkRow->GetCell(l);
            RkWinAbbreviateText* pkText = pkControl->GetColumnText(l);
            // Each colour part is cut to its low 8 bits, so values belong in 0 to 255; 256 would
            // turn into 0.
            pkText->SetColorRGBA(static_cast<std::uint8_t>(kCell.m_iRed),
                                 static_cast<std::uint8_t>(kCell.m_iGreen),
                                 static_cast<std::uint8_t>(kCell.m_iBlue), 255);
            pkText->SetAlign(kCell.m_iAlign);
            pkText->SetText(kCell.m_strText.c_str());
        }
    }
}

void SlideListWin::DeselectAllAndRefresh() {
    for (const ListItemPtr& spRow : m_kRows) {
        spRow->SetSelected(false);
    }
    Refresh();
}

// Takes the index of a visible place and ignores the scroll position. It also returns null for
// places beyond the number of rows: with 3 rows and 10 controls, only 0 to 2 give a control.
ColumnBut* SlideListWin::GetRowControl(std::int32_t iIndex) const {
    if (iIndex < 0 || iIndex >= GetRowCount() || static_cast<std::uint32_t>(iIndex) >= m_uiVisibleRows ||
        static_cast<std::size_t>(iIndex) >= m_kRowControls.size()) {
        return nullptr;
    }
    return m_kRowControls[static_cast<std::size_t>(iIndex)];
}

void SlideListWin::SetRowTooltipWin(RkWin* pkWin) {
    for (ColumnBut* pkControl : m_kRowControls) {
        pkControl->SetTooltipWin(pkWin);
    }
}

// The text belongs to the visible place, not to the data row, so it stays put when the list
// scrolls. It is taken only after SetRowTooltipWin has given the control a tooltip window.
void SlideListWin::SetRowTooltipText(std::int32_t iIndex, const char* pcText) {
    if (iIndex < 0 || static_cast<std::size_t>(iIndex) >= m_kRowControls.size()) {
        return;
    }
    ColumnBut* pkControl = m_kRowControls[static_cast<std::size_t>(iIndex)];
    if (pkControl->GetTooltipWin()) {
        pkControl->SetTooltipText(pcText);
    }
}

void SlideListWin::SetColumnTooltipWin(std::uint32_t uiColumn, RkWin* pkWin) {
    for (ColumnBut* pkControl : m_kRowControls) {
        if (RkWinAbbreviateText* pkText = pkControl->GetColumnText(uiColumn)) {
            pkText->SetTooltipWin(pkWin);
        }
    }
}

// Gives the same text to this column in every row control, again only where a tooltip window was
// set before.
void SlideListWin::SetColumnTooltipText(std::uint32_t uiColumn, const char* pcText) {
    for (ColumnBut* pkControl : m_kRowControls) {
        RkWinAbbreviateText* pkText = pkControl->GetColumnText(uiColumn);
        if (pkText && pkText->GetTooltipWin()) {
            pkText->SetTooltipText(pcText);
        }
    }
}

// Does the range check for GetCellX and GetCellY: a window returned from here proves that the row
// control's index is valid, so they can use it directly.
RkWin* SlideListWin::CellWindow(std::int32_t iRowControl, std::uint32_t uiColumn) const {
    if (iRowControl < 0 || static_cast<std::size_t>(iRowControl) >= m_kRowControls.size()) {
        return nullptr;
    }
    return m_kRowControls[static_cast<std::size_t>(iRowControl)]->GetColumnText(uiColumn);
}

std::int32_t SlideListWin::GetCellX(std::int32_t iRowControl, std::uint32_t uiColumn) const {
    const RkWin* pkText = CellWindow(iRowControl, uiColumn);
    // Adds up the nested positions: a list at 40, a row control at 5 in it and a text at 30 in
    // that give 75, measured in the space the list itself is placed in. A cell that does not exist
    // gives 0.
    return pkText ? GetX() + m_kRowControls[static_cast<std::size_t>(iRowControl)]->GetX() +
                        pkText->GetX()
                  : 0;
}

std::int32_t SlideListWin::GetCellY(std::int32_t iRowControl, std::uint32_t uiColumn) const {
    const RkWin* pkText = CellWindow(iRowControl, uiColumn);
    return pkText ? GetY() + m_kRowControls[static_cast<std::size_t>(iRowControl)]->GetY() +
                        pkText->GetY()
                  : 0;
}

void SlideListWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    if (!IsEnabled() || (iId != kLeftSelect && iId != kRightSelect)) {
        return;
    }
    // The data is the index of the row control that was clicked; anything outside the controls is
    // ignored before the selection is touched.
    if (data < 0 || static_cast<std::uint64_t>(data) >= m_kRowControls.size()) {
        return;
    }
    for (const ListItemPtr& spRow : m_kRows) {
        spRow->SetSelected(false);
    }
    // Control 3 with a first visible row of 5 means row 8. The 64-bit sum cannot wrap before it is
    // compared with the number of rows.
    const std::uint64_t uiRow = static_cast<std::uint64_t>(data) + m_uiFirstVisible;
    if (uiRow >= m_kRows.size()) {
        return;
    }
    m_kRows[uiRow]->SetSelected(true);
    // The event goes out after the new selection is set and before the refresh, so the parent's
    // handler can already ask for the selected row, and changes it makes to the rows are drawn by
    // the refresh that follows. The handler must leave the list alive, as it is still used here.
    if (RkWin* pkParent = GetParentWin()) {
        RkWin::SendEvent(pkParent, EVENT_COMMAND,
                         iId == kLeftSelect ? m_iSelectCommand : m_iAltSelectCommand,
                         static_cast<std::intptr_t>(uiRow));
    }
    Refresh();
}

// Builds a whole list from named nodes of the builder's layout: a box for the list, the frames of
// a row and one node for each column. Returns null when the builder has no layout or parent, or
// when a part needed for the list is missing. At least one header name that is not null is
// required, since Resolve refuses an item without names.
SlideListWin* MakeLayoutSlideList(UIUtil& kBuilder, NiSourceTexture* pkTheme, const char* pcBox,
                                  std::initializer_list<const char*> kHeader,
                                  std::initializer_list<const char*> kColumns, std::int32_t iRowGap) {
    NiNode* pkLayout = kBuilder.GetLayout();
    RkWin* pkParent = kBuilder.GetParent();
    if (!pkLayout || !pkParent) {
        return nullptr;
    }
    SLWCreateInfo kInfo;
    SLWCreateInfo::Item* pkRow = kInfo.AddItem();
    pkRow->m_iKind = SLWCreateInfo::KIND_ROW;
    pkRow->m_pkLayout = pkLayout;
    for (const char* pcFrame : kHeader) {
        if (pcFrame) {
            pkRow->m_kNames.emplace_back(pcFrame);
        }
    }
    for (const char* pcColumn : kColumns) {
        // Tested here because Resolve would let a column without a picture pass, and the list
        // would then get a text of no size.
        if (!pkLayout->GetObjectByName(pcColumn)) {
            return nullptr;
        }
        SLWCreateInfo::Item* pkColumn = kInfo.AddItem();
        pkColumn->m_iKind = SLWCreateInfo::KIND_COLUMN;
        pkColumn->m_pkLayout = pkLayout;
        pkColumn->m_kNames = {pcColumn};
    }
    // The theme texture applies to the row frames here and to the box below, while the columns are
    // read with their own.
    if (!kInfo.Resolve(pkTheme)) {
        return nullptr;
    }
    std::int32_t ox = 0, oy = 0, x = 0, y = 0;
    kBuilder.GetOrigin(ox, oy);
    RkSprDataPtr spBox = CreateSprDataFromLayout(pkLayout, pcBox, x, y, pkTheme);
    // The box's place in the layout becomes relative to the builder's origin: a box at x 120 with
    // an origin of 100 puts the list at 20 inside the parent.
    return spBox ? SlideListWin::New(x - ox, y - oy, spBox, pkParent, kInfo, iRowGap, false) : nullptr;
}
