/*
 * Keeps the entries of a list and draws the first of them as text rows, pairing item and row by
 * index alone. The rows are built once in Create, while the items come and go later, so an item
 * may have no row and a row no item. A press on a row's button comes back through OnCommand and
 * OnSelect to SelectItem, which moves the selection colour and tells the parent. Update repaints
 * the other filled rows from the mouse position and leaves the selected one to SelectItem.
 */
#include "ui/ListWin.h"

#include "ui/RkFont.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"

#include <cstring>

ListItem::~ListItem() {
    delete[] m_pcText;
}

// Null keeps the array and its capacity for the next text.
void ListItem::SetText(const char* pcText) {
    if (!pcText) {
        if (m_pcText) {
            m_pcText[0] = '\0';
        }
        return;
    }
    const std::size_t uiLength = std::strlen(pcText);
    // The capacity counts the terminator: "abc" allocates 4 chars, "xyz" then reuses them, and
    // "abcd" (length 4, not below 4) needs a new array of 5.
    if (uiLength >= m_uiCapacity) {
        delete[] m_pcText;
        m_uiCapacity = static_cast<std::uint32_t>(uiLength + 1);
        m_pcText = new char[m_uiCapacity];
    }
    std::memcpy(m_pcText, pcText, uiLength + 1);
}

ListWin::ListWin()
    : m_kNormalColor(ColorFromBytes(255, 255, 255, 255)),
      m_kSelectedColor(ColorFromBytes(0, 255, 0, 255)) {}

ListWin::~ListWin() {
    // Items and row texts are counted references and are dropped here; the buttons are plain
    // pointers, so clearing their array deletes none of them.
    m_kItems.clear();
    m_kRowTexts.clear();
    m_kRowButtons.clear();
}

ListWin* ListWin::New(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                      RkFont* pkFont, NiNode* pkParent, std::int32_t iRowGap) {
    return NewRegisteredWindow<ListWin>(
        [&](ListWin& kList) { return kList.Create(x, y, w, h, pkFont, pkParent, iRowGap); });
}

bool ListWin::Create(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                     RkFont* pkFont, NiNode* pkParent, std::int32_t iRowGap) {
    // The base window comes first because the rows are created as children of this window; the
    // font is tested before it is asked for its extent.
    if (!RkWin::Create(x, y, w, h, pkParent, nullptr, 0) || !pkFont) {
        return false;
    }
    SpSize kSize;
    pkFont->GetTextExtent("W", 1, kSize);
    const std::int32_t iTextHeight = kSize.cy;
    m_iRowGap = iRowGap;
    // A pitch of 0 or less (a font without height, a negative gap) fits no row.
    const std::int64_t iPitch = static_cast<std::int64_t>(iRowGap) + iTextHeight;
    // With a height of 100, a text height of 14 and a gap of 2 the pitch is 16, which gives 6 rows
    // and leaves 4 pixels unused.
    m_uiRowCount = iPitch > 0 ? static_cast<std::uint32_t>(h / static_cast<std::uint64_t>(iPitch)) : 0;
    if (m_uiRowCount == 0) {
        return false;
    }
    std::int32_t iRowY = 0;
    for (std::uint32_t i = 0; i < m_uiRowCount; ++i) {
        RkWinText* pkText = RkWinText::New(0, iRowY, w, static_cast<std::uint32_t>(iTextHeight),
                                           pkFont, this, nullptr, 0);
        // The button is as tall as the pitch, not the text, so it also covers the gap and
        // neighbouring buttons meet without a dead strip.
        RkWinBut* pkButton =
            RkWinBut::NewSized(0, iRowY, w, static_cast<std::uint32_t>(iPitch), this, 0, nullptr, 0);
        if (!pkText || !pkButton) {
            return false;
        }
        m_kRowTexts.emplace_back(pkText);
        pkButton->SetFireMode(RkWinBut::FIRE_ON_PRESS);
        // All row buttons share command id 0; the row number in the command data is what tells
        // them apart in OnCommand.
        pkButton->SetCommandData(static_cast<std::intptr_t>(i));
        m_kRowButtons.push_back(pkButton);
        iRowY += static_cast<std::int32_t>(iPitch);
    }
    return true;
}

std::int32_t ListWin::GetItemCount() const {
    return static_cast<std::int32_t>(m_kItems.size());
}

// Tests against the rows only. A selection of -1 gives null, so callers can pass m_iSelected
// without checking it.
RkWinText* ListWin::RowTextAt(std::int32_t iIndex) const {
    return iIndex >= 0 && static_cast<std::size_t>(iIndex) < m_kRowTexts.size()
               ? m_kRowTexts[static_cast<std::size_t>(iIndex)].Get()
               : nullptr;
}

RkWinText* ListWin::GetRowText(std::int32_t iIndex) const {
    return iIndex < GetItemCount() ? RowTextAt(iIndex) : nullptr;
}

ListItem* ListWin::GetItem(std::int32_t iIndex) const {
    return iIndex >= 0 && iIndex < GetItemCount() ? m_kItems[static_cast<std::size_t>(iIndex)].Get()
                                                  : nullptr;
}

std::int32_t ListWin::AddItem(const char* pcText) {
    // The count before the append is the new index. With 6 rows the seventh item gets index 6,
    // finds no row and is only stored.
    const std::int32_t iIndex = GetItemCount();
    ListItemPtr spItem = new ListItem;
    spItem->SetText(pcText);
    m_kItems.push_back(spItem);
    if (RkWinText* pkRow = RowTextAt(iIndex)) {
        pkRow->SetText(pcText);
    }
    return iIndex;
}

bool ListWin::RemoveItem(std::int32_t iIndex) {
    if (!GetItem(iIndex)) {
        return false;
    }
    // Later items move down one index: removing 1 from A, B, C makes C item 1, while row 1 still
    // shows B.
    m_kItems.erase(m_kItems.begin() + iIndex);
    return true;
}

bool ListWin::SetItemData(std::int32_t iIndex, std::int32_t iValue) {
    ListItem* pkItem = GetItem(iIndex);
    if (pkItem) {
        pkItem->SetData(iValue);
    }
    return pkItem != nullptr;
}

std::int32_t ListWin::GetItemData(std::int32_t iIndex) const {
    const ListItem* pkItem = GetItem(iIndex);
    // A stored 0 and a missing item look the same to the caller.
    return pkItem ? pkItem->GetData() : 0;
}

bool ListWin::SelectItem(std::int32_t iIndex) {
    // Only the upper bound is tested, so -1 passes even on an empty list and deselects.
    if (iIndex >= GetItemCount()) {
        return false;
    }
    if (iIndex == m_iSelected) {
        return true;
    }
    // The old row must be recoloured before m_iSelected is overwritten, or its index is lost.
    if (RkWinText* pkOld = RowTextAt(m_iSelected)) {
        pkOld->SetColor(m_kNormalColor);
    }
    m_iSelected = iIndex;
    if (RkWinText* pkNew = RowTextAt(m_iSelected)) {
        pkNew->SetColor(m_kSelectedColor);
    }
    // Deselecting posts too, with -1 as the index.
    if (RkWin* pkParent = GetParentWin()) {
        RkWin::PostEvent(pkParent, EVENT_LIST_SELECT, m_iSelected,
                         reinterpret_cast<std::intptr_t>(this));
    }
    return true;
}

void ListWin::RemoveAllItems() {
    // The colour is reset while m_iSelected still names the row. Unlike SelectItem(-1), this posts
    // no event.
    if (RkWinText* pkSelected = RowTextAt(m_iSelected)) {
        pkSelected->SetColor(m_kNormalColor);
    }
    for (const RkWinTextPtr& spRow : m_kRowTexts) {
        spRow->SetText("");
    }
    m_kItems.clear();
    m_iSelected = -1;
}

void ListWin::SetNormalColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    // Only stored: rows that are filled, unselected and not hovered take it at the next Update.
    m_kNormalColor = ColorFromBytes(r, g, b, a);
}

void ListWin::SetSelectedColorValue(const NiColorA& kColor) {
    // The row already selected keeps its old colour until the selection changes, since Update
    // skips it.
    m_kSelectedColor = kColor;
}

void ListWin::SetSelectedColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    m_kSelectedColor = ColorFromBytes(r, g, b, a);
}

void ListWin::OnSelect(std::int32_t iIndex) {
    SelectItem(iIndex);
}

void ListWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    if (iId == 0) {
        OnSelect(static_cast<std::int32_t>(data));
    }
}

void ListWin::Update(float) {
    for (std::size_t i = 0; i < m_kRowButtons.size(); ++i) {
        const auto iRow = static_cast<std::int32_t>(i);
        if (iRow >= GetItemCount() || i >= m_kRowTexts.size() || iRow == m_iSelected) {
            continue;
        }
        RkWinText* pkText = m_kRowTexts[i];
        if (m_kRowButtons[i]->HitTestAt(ms_iMouseX, ms_iMouseY)) {
            pkText->SetColorRGBA(kHoverRGBA[0], kHoverRGBA[1], kHoverRGBA[2], kHoverRGBA[3]);
        } else {
            // Repainting on every call is what returns a row to normal once the mouse has left it.
            pkText->SetColor(m_kNormalColor);
        }
    }
}
