/*
 * Fills and places a ten-line box from an input method's candidate record. CreateList lays the
 * lines out once at fixed steps; after that only their text, colours and the outer box change.
 * ShowCandidates must run before FitAndPlace, because the fitting measures whatever text the lines
 * hold at that moment. A line that could not be made stays null, and each method steps over it.
 */
#include "ui/ImeCandListWin.h"

#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkImeCtrl.h"
#include "ui/RkWinText.h"

#include <algorithm>
#include <cstring>
#include <string>

NiImplementRTTI(ImeCandListWin, FrameBoxWin);

namespace {

constexpr std::uint32_t kCandListTexture = 1;

} // namespace

ImeCandListWin::ImeCandListWin() = default;
ImeCandListWin::~ImeCandListWin() = default;

ImeCandListWin* ImeCandListWin::New(RkWin* pkEditBox) {
    return NewRegisteredWindow<ImeCandListWin>([&](ImeCandListWin& kList) {
        return kList.CreateList(GetInterfaceTexture(kCandListTexture), kBorder, kBorder,
                                pkEditBox);
    });
}

RkWinText* ImeCandListWin::GetLine(int iIndex) const {
    return iIndex >= 0 && iIndex < kLineCount ? m_aspLines[iIndex].Get() : nullptr;
}

bool ImeCandListWin::CreateList(NiSourceTexture* pkTexture, std::int32_t iBorderHeight,
                                std::int32_t iBorderWidth, NiNode* pkParent) {
    if (!CreateBox(pkTexture, iBorderHeight, iBorderWidth, 0, 0, pkParent, nullptr)) {
        return false;
    }
    RkFont* pkFont = GetFontByIndex(0);
    // Fallback cell for when the font is missing or cannot measure "W": 8 wide with a 12-pixel
    // step.
    std::int32_t w = 8;
    std::int32_t d = 12;
    SpSize kCell;
    if (pkFont && pkFont->GetTextExtent("W", 1, kCell)) {
        w = kCell.cx;
        d = kCell.cy + 2;
    }
    for (int i = 0; i < kLineCount; ++i) {
        // Line i starts 2 pixels under the top border plus i steps. With the fallback cell and
        // 7-pixel borders the lines start at 9, 21, 33 and so on, each 256 wide.
        m_aspLines[i] = RkWinText::New(iBorderWidth, iBorderHeight + i * d + 2,
                                       static_cast<std::uint32_t>(std::max(32 * w, 0)),
                                       static_cast<std::uint32_t>(std::max(d + 2, 0)), pkFont,
                                       this, nullptr, 0);
        if (m_aspLines[i]) {
            m_aspLines[i]->Enable(false);
        }
    }
    // A provisional one-line size; FitAndPlace replaces it once a line has text.
    SetBoxSize(16 * w + 2 * iBorderWidth, d + 2 * iBorderHeight);
    Enable(false);
    Show(false);
    return true;
}

void ImeCandListWin::ClearLines() {
    for (const NiPointer<RkWinText>& spLine : m_aspLines) {
        if (spLine) {
            spLine->SetText("");
        }
    }
}

bool ImeCandListWin::SetLine(int iIndex, const char* pcText, std::uint8_t r, std::uint8_t g,
                             std::uint8_t b) {
    // The bound is the nine candidates, not the ten lines, so the counter line cannot be
    // overwritten from here.
    if (iIndex < 0 || iIndex >= kCandidateLines) {
        return false;
    }
    if (RkWinText* pkLine = m_aspLines[iIndex]) {
        pkLine->SetColorRGBA(r, g, b, 255);
        pkLine->SetTextFormat("%d: %s", iIndex + 1, pcText ? pcText : "");
    }
    return true;
}

void ImeCandListWin::ShowCandidates(const RkImeCandidates& kRecord) {
    // Without this, a page shorter than the last one would keep old candidates in its lower lines.
    ClearLines();
    if (kRecord.m_uiCount == 0) {
        Show(false);
        return;
    }
    Show(true);
    // The record promises at most nine candidates a page; a larger count must not read
    // past the nine texts.
    const int iOnPage =
        static_cast<int>(std::min<std::uint32_t>(kRecord.m_uiPageSize, RkImeCandidates::kPageRoom));
    for (int i = 0; i < iOnPage; ++i) {
        const char* pcEntry = kRecord.m_aacText[i];
        // An entry may fill its whole array with no terminator, so the length is bounded and the
        // copy supplies the ending zero.
        const std::string kEntry(pcEntry, strnlen(pcEntry, RkImeCandidates::kTextSize));
        if (kEntry.empty()) {
            // An empty entry keeps its number and its row, so the later candidates stay on their
            // own lines.
            SetLine(i, " ", 255, 255, 255);
        } else if (i == kRecord.m_iSelection) {
            SetLine(i, kEntry.c_str(), 0, 255, 0);
        } else {
            SetLine(i, kEntry.c_str(), 255, 255, 255);
        }
    }
    if (RkWinText* pkCounter = m_aspLines[kCandidateLines]) {
        // Selection and page start count from 0: start 9 with selection 2 shows 12. The sum is
        // made in 64 bits so that it cannot overflow.
        const std::int64_t iShown =
            std::int64_t{kRecord.m_uiPageStart} + kRecord.m_iSelection + 1;
        pkCounter->SetColorRGBA(255, 255, 255, 255);
        pkCounter->SetTextFormat("(%d/%d)", static_cast<int>(iShown),
                                 static_cast<int>(kRecord.m_uiCount));
    }
}

void ImeCandListWin::FitAndPlace(std::int32_t x, std::int32_t iYAbove, std::int32_t iYBelow) {
    RkWinText* pkFirst = m_aspLines[0];
    if (!pkFirst || !pkFirst->GetFont()) {
        return;
    }
    std::int32_t iWidest = 0;
    std::int32_t iHeight = 0;
    for (const NiPointer<RkWinText>& spLine : m_aspLines) {
        const char* pcText = spLine ? spLine->GetText() : nullptr;
        SpSize kSize;
        if (!pcText || *pcText == '\0' || !spLine->GetTextSize(kSize)) {
            continue;
        }
        iWidest = std::max(iWidest, kSize.cx);
        iHeight += kSize.cy + 2;
    }
    // With no text in any line the box keeps its last size.
    if (iWidest != 0) {
        SetBoxSize(iWidest + 2 * m_iBorderWidth, iHeight + 2 * m_iBorderHeight);
    }
    if (m_bBelow) {
        SetPos(x, iYBelow);
    } else {
        // Height and both borders come off so that the bottom edge lands on iYAbove: three lines
        // of 14 give 48, and 7-pixel borders make the top iYAbove - 62.
        SetPos(x, iYAbove - 2 * m_iBorderHeight - iHeight);
    }
}
