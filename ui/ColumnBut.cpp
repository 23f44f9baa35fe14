/*
 * Implements a row button whose look follows its state and whose clicks reach the parent window
 * together with the row index. ProcessInput lets the base class handle the mouse and then puts a
 * selected button back into the selected state. SetState maps states to sprite frames, and the
 * column setters go through WithColumn, which looks the text up and reports whether it was found.
 */
#include "ui/ColumnBut.h"

#include "ui/FontSlots.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinFactory.h"

ColumnBut::ColumnBut() {
    m_kControls.reserve(kReservedControls);
}

ColumnBut::~ColumnBut() = default;

ColumnBut* ColumnBut::New(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                          std::int32_t iCommandId, std::int32_t iRightCommandId) {
    return NewRegisteredWindow<ColumnBut>([&](ColumnBut& kBut) {
        return kBut.CreateBut(x, y, pkData, pkParent, iCommandId, iRightCommandId);
    });
}

void ColumnBut::ProcessInput(bool& bTook) {
    RkWinLRBut::ProcessInput(bTook);
    // Has to follow the base step, which may have set another state. SetSelected only stores the
    // flag, so a new selection becomes visible here.
    if (m_bSelected) {
        SetState(STATE_SELECTED);
    }
}

// Without a parent window there is nobody to receive the command and the click is dropped.
void ColumnBut::FireCommand() {
    if (RkWin* pkParent = GetParentWin()) {
        RkWin::PostCommand(pkParent, m_iCommandId, m_iRowIndex);
    }
}

void ColumnBut::FireRightCommand() {
    if (RkWin* pkParent = GetParentWin()) {
        RkWin::PostCommand(pkParent, m_iRightCommandId, m_iRowIndex);
    }
}

void ColumnBut::SetState(std::uint32_t uiState) {
    // An unchanged state sets no frame again, so calling this on every input step is cheap.
    if (uiState == m_uiState) {
        return;
    }
    m_uiState = uiState;
    // Without sprite data the count is 0, and the comparisons below then fall back to frame 0.
    // With two frames, selected shows frame 1 while over and disabled show frame 0.
    const std::uint32_t uiFrames = GetSprData() ? GetSprData()->GetFrameCount() : 0;
    switch (uiState) {
    case STATE_NORMAL:
        SetFrame(0);
        break;
    case STATE_PRESSED:
        // The pressed look is the selected one; the frame shown stays.
        break;
    case STATE_OVER:
        SetFrame(uiFrames > 2 ? 2 : 0);
        break;
    case STATE_DISABLED:
        SetFrame(uiFrames > 3 ? 3 : 0);
        break;
    case STATE_SELECTED:
        SetFrame(uiFrames > 1 ? 1 : 0);
        break;
    default:
        break;
    }
}

void ColumnBut::AddColumnText(RkWinAbbreviateText* pkText) {
    m_kColumnTexts.push_back(pkText);
}

RkWinAbbreviateText* ColumnBut::GetColumnText(std::uint32_t uiIndex) const {
    return uiIndex < m_kColumnTexts.size() ? m_kColumnTexts[uiIndex] : nullptr;
}

bool ColumnBut::SetColumnText(std::uint32_t uiIndex, const char* pcText) {
    return WithColumn(uiIndex, [&](RkWinAbbreviateText& kText) { kText.SetText(pcText); });
}

bool ColumnBut::SetColumnFont(std::uint32_t uiIndex, int iFontSlot) {
    return WithColumn(uiIndex,
                      [&](RkWinAbbreviateText& kText) { kText.SetFont(GetFontByIndex(iFontSlot)); });
}

bool ColumnBut::SetColumnColor(std::uint32_t uiIndex, std::uint8_t r, std::uint8_t g,
                               std::uint8_t b) {
    return WithColumn(uiIndex,
                      [&](RkWinAbbreviateText& kText) { kText.SetColorRGBA(r, g, b, 255); });
}

bool ColumnBut::SetColumnAlign(std::uint32_t uiIndex, int iAlign) {
    return WithColumn(uiIndex, [&](RkWinAbbreviateText& kText) { kText.SetAlign(iAlign); });
}
