#pragma once
// A simple single-column list: a fixed number of text rows from top to bottom, one
// invisible button per row. It stores any number of items but shows only those whose
// index is below the number of rows (it does not scroll). The selected row is drawn in
// the selection colour and the row under the mouse in the hover colour; selecting a row
// (a click or SelectItem) posts window event kind 0 {a = the index, b = the list} to the
// list's parent window.

#include "engine/core/NiColor.h"
#include "engine/core/NiRefObject.h"
#include "ui/RkWin.h"
#include "ui/RkWinText.h"

#include <cstdint>
#include <vector>

class RkFont;
class RkWinBut;

// One stored entry of a ListWin: a text and a user value.
class ListItem : public NiRefObject {
public:
    ListItem() = default;
    ~ListItem() override;
    ListItem(const ListItem&) = delete;
    ListItem& operator=(const ListItem&) = delete;

    // Null makes the text empty. The array grows only when the text does not fit.
    void SetText(const char* pcText);
    // The stored text; "" before the first one.
    const char* GetText() const { return m_pcText ? m_pcText : ""; }
    std::uint32_t GetCapacity() const { return m_uiCapacity; }
    std::int32_t GetData() const { return m_iData; }
    void SetData(std::int32_t iData) { m_iData = iData; }

private:
    std::int32_t m_iData = 0;
    char* m_pcText = nullptr;
    std::uint32_t m_uiCapacity = 0;
};

NiSmartPointer(ListItem);

class ListWin : public RkWin {
public:
    // The colour of a hovered row that is not selected, whatever the selection colour.
    static constexpr std::uint8_t kHoverRGBA[4] = {0, 255, 0, 255};

    ListWin();
    ~ListWin() override;

    // Registered, created (see Create), OnCreate; null when there is no manager or the
    // creation fails.
    static ListWin* New(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                        RkFont* pkFont, NiNode* pkParent, std::int32_t iRowGap);

    virtual std::int32_t GetItemCount() const;
    // Appends an item (shown at once when a row exists for it); returns its index.
    virtual std::int32_t AddItem(const char* pcText);
    // The rows keep their texts and the selection its index: callers rewrite them.
    virtual bool RemoveItem(std::int32_t iIndex);
    virtual bool SetItemData(std::int32_t iIndex, std::int32_t iValue);
    // 0 when there is no item.
    virtual std::int32_t GetItemData(std::int32_t iIndex) const;
    // False for an index at or past the items. The same index again changes nothing;
    // otherwise the rows are recoloured (-1 deselects) and event 0 is posted.
    virtual bool SelectItem(std::int32_t iIndex);
    virtual std::int32_t GetSelected() const { return m_iSelected; }
    // Empties every row and deselects.
    virtual void RemoveAllItems();
    // Null for an index outside the items.
    virtual ListItem* GetItem(std::int32_t iIndex) const;
    virtual void SetNormalColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    virtual void SetSelectedColorValue(const NiColorA& kColor);
    virtual void SetSelectedColor(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                  std::uint8_t a);
    // The base window, then one text and one press-firing button per row: as many rows of
    // the height of "W" plus the gap as fit the height. False without a font or when no
    // row fits.
    virtual bool Create(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                        RkFont* pkFont, NiNode* pkParent, std::int32_t iRowGap);
    using RkWin::Create;
    virtual void OnSelect(std::int32_t iIndex);

    // Hover colouring of the rows with items.
    void Update(float fTime) override;
    // Command 0 (a row's button) selects the row in the data.
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // The row's text window; null for an index outside the items or the rows.
    RkWinText* GetRowText(std::int32_t iIndex) const;
    std::uint32_t GetRowCount() const { return m_uiRowCount; }
    std::int32_t GetRowGap() const { return m_iRowGap; }
    const NiColorA& GetNormalColor() const { return m_kNormalColor; }
    const NiColorA& GetSelectedColor() const { return m_kSelectedColor; }

private:
    // The row's text window whether or not an item exists for it; null outside the rows.
    RkWinText* RowTextAt(std::int32_t iIndex) const;

    std::int32_t m_iSelected = -1;
    std::int32_t m_iRowGap = 1;
    NiColorA m_kNormalColor;
    NiColorA m_kSelectedColor;
    std::uint32_t m_uiRowCount = 0;
    std::vector<ListItemPtr> m_kItems;
    std::vector<RkWinTextPtr> m_kRowTexts;
    // Child windows, not counted.
    std::vector<RkWinBut*> m_kRowButtons;
};

NiSmartPointer(ListWin);
