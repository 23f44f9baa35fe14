/*
 * Builds a framed box with a fixed set of text lines and resizes the frame around the lines that
 * hold text. Callers fill the lines first, through SetTooltipString or SetLine, and then show the
 * box. ShowFor and the Show without arguments both go through Present, which measures the lines by
 * Fit, so text changed later needs another Fit. Text stays in a line until it is overwritten or
 * cleared. The shared instance is held by the window helpers, not by this class.
 */
#include "windows/character/ToolTipWin.h"

#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkFont.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"

#include <algorithm>
#include <cstring>

NiImplementRTTI(ToolTipWin, FrameBoxWin);

namespace {

// The room a box has before its first fit, beside its borders.
constexpr std::int32_t kToolTipStartWidth = 128;
constexpr std::int32_t kToolTipStartHeight = 12;
// Pixels between two measured lines.
constexpr std::int32_t kToolTipLineGap = 2;

// A null line, a null text and an empty string all count as no text.
bool ToolTipHasText(const RkWinText* pkLine) {
    const char* pcText = pkLine ? pkLine->GetText() : nullptr;
    return pcText && pcText[0] != '\0';
}

} // namespace

ToolTipWin::ToolTipWin() = default;
ToolTipWin::~ToolTipWin() = default;

ToolTipWin* ToolTipWin::New(NiSourceTexture* pkTexture, std::int32_t iBorderHeight,
                            std::int32_t iBorderWidth) {
    return NewRegisteredWindow<ToolTipWin>(
        [&](ToolTipWin& kTip) { return kTip.Create(pkTexture, iBorderHeight, iBorderWidth); });
}

RkWin* ToolTipWin::MakeShared() {
    if (RkWin* pkShared = GetSharedTooltipWin()) {
        return pkShared;
    }
    // The manager is looked up before the box is made, so no box is created that could not be
    // opened.
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    if (!pkMgr) {
        return nullptr;
    }
    ToolTipWin* pkTip = New(GetInterfaceTexture(kSharedTexture), kSharedBorder, kSharedBorder);
    if (!pkTip) {
        return nullptr;
    }
    pkMgr->Open(pkTip);
    pkTip->Show(false);
    pkTip->Enable(false);
    SetSharedTooltipWin(pkTip);
    return pkTip;
}

void ToolTipWin::DestroyShared() {
    RkWin* pkShared = GetSharedTooltipWin();
    // The shared slot is emptied before the window is destroyed, so a lookup during the
    // destruction cannot return the dying window.
    SetSharedTooltipWin(nullptr);
    if (pkShared) {
        if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
            pkMgr->Destroy(pkShared);
        }
    }
}

bool ToolTipWin::Create(NiSourceTexture* pkTexture, std::int32_t iBorderHeight,
                        std::int32_t iBorderWidth) {
    if (!CreateBox(pkTexture, iBorderHeight, iBorderWidth, 0, 0, nullptr, nullptr)) {
        return false;
    }
    RkFont* pkFont = GetFontByIndex(0);
    for (int i = 0; i < kLineCount; ++i) {
        RkWinText* pkLine =
            RkWinText::New(iBorderWidth, iBorderHeight + kLineStep * i + kToolTipLineGap,
                           kLineWidth, kLineHeight, pkFont, this, nullptr, 0);
        if (!pkLine) {
            return false;
        }
        pkLine->Enable(false);
        if (RkTextGeometry* pkText = pkLine->GetTextGeometry()) {
            pkText->SetWrap(false);
        }
        m_aspLines[static_cast<std::size_t>(i)] = pkLine;
    }
    SetBoxSize(2 * iBorderWidth + kToolTipStartWidth, 2 * iBorderHeight + kToolTipStartHeight);
    return true;
}

RkWinText* ToolTipWin::GetLine(int iLine) const {
    if (iLine < 0 || iLine >= kLineCount) {
        return nullptr;
    }
    return m_aspLines[static_cast<std::size_t>(iLine)];
}

void ToolTipWin::ClearText() {
    for (const NiPointer<RkWinText>& spLine : m_aspLines) {
        if (spLine) {
            spLine->SetText("");
        }
    }
}

void ToolTipWin::SetTooltipString(const char* pcText) {
    ClearText();
    if (pcText && m_aspLines[0]) {
        m_aspLines[0]->SetText(pcText);
    }
}

// Touches this one line only, so a caller with fewer lines than the last time has to call
// ClearText first.
bool ToolTipWin::SetLine(int iLine, const char* pcText, std::uint8_t r, std::uint8_t g,
                         std::uint8_t b, int iFontSlot) {
    RkWinText* pkLine = GetLine(iLine);
    if (!pkLine) {
        return false;
    }
    pkLine->SetFont(GetFontByIndex(iFontSlot));
    pkLine->SetColorRGBA(r, g, b, 255);
    pkLine->SetText(pcText);
    return true;
}

// Two lines measuring 80 x 14 and 120 x 14 with 7-pixel borders give a box 134 wide (120 + 14) and
// 46 high (2 x 16 + 14).
void ToolTipWin::Fit() {
    // Each line is measured in its own font, with its colour tags taking no room, so the
    // box is never narrower than a line drawn in a larger font than line 0's.
    std::int32_t iWidest = 0;
    std::int32_t iHeight = 0;
    for (const NiPointer<RkWinText>& spLine : m_aspLines) {
        if (!ToolTipHasText(spLine)) {
            continue;
        }
        RkFont* pkFont = spLine->GetFont();
        const char* pcText = spLine->GetText();
        SpSize kSize;
        if (!pkFont || !pkFont->MeasureText(pcText, static_cast<int>(std::strlen(pcText)), kSize, 0,
                                            false, true, nullptr)) {
            continue;
        }
        iHeight += kSize.cy + kToolTipLineGap;
        iWidest = std::max(iWidest, kSize.cx);
    }
    // With nothing measured the old size is kept, as the box would otherwise shrink to its bare
    // borders.
    if (iWidest > 0) {
        SetBoxSize(iWidest + 2 * m_iBorderWidth, iHeight + 2 * m_iBorderHeight);
    }
}

void ToolTipWin::OnTooltipShown() {
    Fit();
}

void ToolTipWin::Present(RkWin* pkOwner) {
    // This is the overload with a flag; the one without arguments calls Present itself and would
    // recurse.
    Show(true);
    m_pkShownFor = pkOwner;
    Fit();
    if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
        pkMgr->BringToFront(this);
        pkMgr->SetShownTooltipWin(this);
    }
}

void ToolTipWin::ShowFor(RkWin* pkOwner) {
    if (pkOwner) {
        Present(pkOwner);
    }
}

void ToolTipWin::Show() {
    Present(nullptr);
}
