#pragma once
// A two-button (left and right click) button with a selected state: the row control of
// the multi-column lists, and on its own a column header or a selectable tab. A selected
// button always shows its click frame. It carries the column texts of a list row and
// the row's extra controls, and sends its row index with both commands.

#include "ui/RkWinBut.h"

#include <cstdint>
#include <vector>

class RkWinAbbreviateText;

class ColumnBut : public RkWinLRBut {
public:
    // The state a selected button shows (the click frame).
    static constexpr std::uint32_t STATE_SELECTED = 4;
    // Room kept for the extra controls of a row.
    static constexpr std::size_t kReservedControls = 60;

    ColumnBut();
    ~ColumnBut() override;

    // Registered, created from the sprite data with both command ids, OnCreate; null when
    // there is no manager or the creation fails.
    static ColumnBut* New(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                          std::int32_t iCommandId, std::int32_t iRightCommandId);

    // The two-button step; then a selected button shows the click frame.
    void ProcessInput(bool& bTook) override;
    // Both commands post (kind 5) to the parent window with the row index as data.
    void FireCommand() override;
    void FireRightCommand() override;
    // The frame of a state: 0 normal, 1 pressed (the frame stays), 2 over, 3 disabled,
    // 4 selected (the click frame); frame 0 for a frame the sprite lacks.
    void SetState(std::uint32_t uiState) override;

    // The column texts (child windows, not counted).
    void AddColumnText(RkWinAbbreviateText* pkText);
    std::uint32_t GetColumnCount() const { return static_cast<std::uint32_t>(m_kColumnTexts.size()); }
    // Null outside the column texts.
    RkWinAbbreviateText* GetColumnText(std::uint32_t uiIndex) const;
    // False for an index outside the column texts.
    bool SetColumnText(std::uint32_t uiIndex, const char* pcText);
    bool SetColumnFont(std::uint32_t uiIndex, int iFontSlot);
    bool SetColumnColor(std::uint32_t uiIndex, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    bool SetColumnAlign(std::uint32_t uiIndex, int iAlign);

    // The extra controls of a list row (child windows, not counted).
    std::vector<RkWin*>& GetControls() { return m_kControls; }
    const std::vector<RkWin*>& GetControls() const { return m_kControls; }

    bool IsSelected() const { return m_bSelected; }
    void SetSelected(bool bSelected) { m_bSelected = bSelected; }
    std::int32_t GetRowIndex() const { return m_iRowIndex; }
    void SetRowIndex(std::int32_t iIndex) { m_iRowIndex = iIndex; }

private:
    // Runs `change` on the column text; false for an index outside them.
    template <class Change> bool WithColumn(std::uint32_t uiIndex, Change&& change) {
        RkWinAbbreviateText* pkText = GetColumnText(uiIndex);
        if (pkText) {
            change(*pkText);
        }
        return pkText != nullptr;
    }

    std::vector<RkWinAbbreviateText*> m_kColumnTexts;
    std::vector<RkWin*> m_kControls;
    bool m_bSelected = false;
    std::int32_t m_iRowIndex = -1;
};

NiSmartPointer(ColumnBut);
