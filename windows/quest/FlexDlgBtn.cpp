/*
 * Builds a dialogue button from up to three sprites in a row with a caption laid over them. Create
 * measures the sprites, makes the pieces at their first places and then calls Layout, which fixes
 * the widths: the ends keep theirs and the middle takes what is left. SetCaption can feed the
 * measured text width back into Layout, so the button follows its text. A sprite piece or the
 * caption may be absent, so later steps test the pointers they use.
 */
#include "windows/quest/FlexDlgBtn.h"

#include "ui/FontSlots.h"
#include "ui/RkFont.h"
#include "ui/RkSprData.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"

#include <algorithm>
#include <cstring>

namespace {

// A missing sprite counts as zero width, so the sums in Create work without a case for each absent
// piece.
std::int32_t FlexDlgSprWidth(const RkSprData* pkData) {
    return pkData ? static_cast<std::int32_t>(pkData->GetFrameWidth(0)) : 0;
}

RkWinSpr* FlexDlgPiece(RkSprData* pkData, std::int32_t x, NiNode* pkParent) {
    RkWinSpr* pkPiece = pkData ? RkWinSpr::New(x, 0, pkData, pkParent, nullptr, 0) : nullptr;
    if (pkPiece) {
        // The piece is only a picture on the button, so it is disabled as a window of its own.
        pkPiece->Enable(false);
    }
    return pkPiece;
}

} // namespace

FlexDlgBtn* FlexDlgBtn::New(std::int32_t x, std::int32_t y, RkSprData* pkLeft, RkSprData* pkRight,
                            RkSprData* pkMiddle, NiNode* pkParent, std::int32_t iCommandId) {
    return NewRegisteredWindow<FlexDlgBtn>(
        [&](FlexDlgBtn& kBut) { return kBut.Create(x, y, pkLeft, pkRight, pkMiddle, pkParent, iCommandId); });
}

bool FlexDlgBtn::Create(std::int32_t x, std::int32_t y, RkSprData* pkLeft, RkSprData* pkRight, RkSprData* pkMiddle,
                        NiNode* pkParent, std::int32_t iCommandId) {
    if (!pkLeft && !pkRight && !pkMiddle) {
        return false;
    }
    m_iLeftWidth = FlexDlgSprWidth(pkLeft);
    m_iRightWidth = FlexDlgSprWidth(pkRight);
    const std::int32_t iWidth = m_iLeftWidth + m_iRightWidth + FlexDlgSprWidth(pkMiddle);
    // The left sprite alone sets the height. Without it the height is 0, which CreateSized and the
    // caption receive as 1.
    const std::int32_t iHeight = pkLeft ? static_cast<std::int32_t>(pkLeft->GetFrameHeight(0)) : 0;
    if (!CreateSized(x, y, static_cast<std::uint32_t>(std::max(iWidth, 1)), static_cast<std::uint32_t>(std::max(iHeight, 1)),
                     pkParent, iCommandId, nullptr, 0)) {
        return false;
    }
    m_pkLeft = FlexDlgPiece(pkLeft, 0, this);
    m_pkMiddle = FlexDlgPiece(pkMiddle, m_iLeftWidth, this);
    m_pkRight = FlexDlgPiece(pkRight, iWidth - m_iRightWidth, this);
    m_pkCaption = RkWinText::New(0, 0, static_cast<std::uint32_t>(std::max(iWidth, 1)),
                                 static_cast<std::uint32_t>(std::max(iHeight, 1)), GetFontByIndex(kCaptionFont), this,
                                 nullptr, 0);
    if (m_pkCaption) {
        m_pkCaption->SetAlign(kCaptionAlign);
        m_pkCaption->Enable(false);
    }
    // Called by hand once the caption exists, because OnStateChanged does nothing without one;
    // this gives the caption its first colour.
    OnStateChanged(STATE_NORMAL);
    Layout(iWidth);
    return true;
}

void FlexDlgBtn::Layout(std::int32_t iWidth) {
    // Raising the width first keeps the middle at kMinMiddle or more, so the subtraction below
    // cannot go negative before its unsigned cast. With ends of 12 each, a request for 20 becomes
    // 27 and the middle gets 3.
    iWidth = std::max(iWidth, m_iLeftWidth + m_iRightWidth + kMinMiddle);
    m_iTotalWidth = iWidth;
    SetWidth(static_cast<std::uint32_t>(iWidth));
    if (m_pkCaption) {
        m_pkCaption->SetWidth(static_cast<std::uint32_t>(iWidth));
        m_pkCaption->SetHeight(static_cast<std::uint32_t>(std::max(GetHeight(), 1)));
    }
    if (m_pkMiddle) {
        m_pkMiddle->SetX(m_iLeftWidth);
        m_pkMiddle->SetSprWidth(static_cast<std::uint32_t>(iWidth - m_iLeftWidth - m_iRightWidth));
    }
    if (m_pkRight) {
        m_pkRight->SetX(iWidth - m_iRightWidth);
    }
}

std::int32_t FlexDlgBtn::CaptionWidth() const {
    const char* pcText = m_pkCaption ? m_pkCaption->GetText() : nullptr;
    RkFont* pkFont = m_pkCaption ? m_pkCaption->GetFont() : nullptr;
    SpSize kSize{};
    // The tests run in order, so the text is measured only when there is a non-empty string and a
    // font; a failed measurement also gives 0.
    if (!pcText || !*pcText || !pkFont ||
        !pkFont->GetTextExtent(pcText, static_cast<int>(std::strlen(pcText)), kSize)) {
        return 0;
    }
    return kSize.cx;
}

void FlexDlgBtn::SetCaption(const char* pcText, bool bRelayout) {
    if (!m_pkCaption) {
        return;
    }
    m_pkCaption->SetText(pcText ? pcText : "");
    if (bRelayout) {
        // The middle comes out as wide as the text: ends of 12 and a caption of 80 give 104. An
        // empty caption measures 0, and Layout then applies its minimum.
        Layout(m_iLeftWidth + m_iRightWidth + CaptionWidth());
    }
}

void FlexDlgBtn::OnStateChanged(std::uint32_t uiState) {
    if (!m_pkCaption) {
        return;
    }
    switch (uiState) {
    case STATE_NORMAL:
        m_pkCaption->SetColorRGBA(255, 255, 255, 255);
        break;
    case STATE_PRESSED:
        m_pkCaption->SetColorRGBA(0, 255, 204, 255);
        break;
    case STATE_OVER:
        m_pkCaption->SetColorRGBA(246, 255, 0, 255);
        break;
    // A state not listed keeps the colour set last.
    default:
        break;
    }
}
