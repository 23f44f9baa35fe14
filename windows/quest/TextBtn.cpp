/*
 * Builds a reply button from an optional icon and a text caption, and sizes it to fit them. Create
 * makes both children and applies the normal look; SetCaption then measures the text and sets the
 * final size. Later state changes recolour the caption and switch the icon frame.
 */
#include "windows/quest/TextBtn.h"

#include "ui/RkFont.h"
#include "ui/RkSprData.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"

#include <algorithm>
#include <cstring>

TextBtn* TextBtn::New(std::int32_t x, std::int32_t y, RkSprData* pkSprite, RkFont* pkFont, NiNode* pkParent,
                      std::int32_t iCommandId) {
    return NewRegisteredWindow<TextBtn>(
        [&](TextBtn& kBut) { return kBut.Create(x, y, pkSprite, pkFont, pkParent, iCommandId); });
}

bool TextBtn::Create(std::int32_t x, std::int32_t y, RkSprData* pkSprite, RkFont* pkFont, NiNode* pkParent,
                     std::int32_t iCommandId) {
    // At least 1, so the window has a valid height without a font or with one that reports zero.
    const std::int32_t iFontHeight = pkFont ? std::max(pkFont->GetNominalHeight(), 1) : 1;
    if (!CreateSized(x, y, 1, static_cast<std::uint32_t>(iFontHeight), pkParent, iCommandId, nullptr, 0)) {
        return false;
    }
    if (pkSprite) {
        m_iIconWidth = static_cast<std::int32_t>(pkSprite->GetFrameWidth(0));
        m_iIconHeight = static_cast<std::int32_t>(pkSprite->GetFrameHeight(0));
        // Centres the icon on the font height; a taller icon starts above the button, so font 12
        // and icon 16 give -2.
        m_pkIcon = RkWinSpr::New(0, (iFontHeight - m_iIconHeight) / 2, pkSprite, this, nullptr, 0);
        if (m_pkIcon) {
            m_pkIcon->Enable(false);
        }
    }
    m_pkCaption = RkWinText::New(m_iIconWidth + kCaptionGap, 0, 1, static_cast<std::uint32_t>(iFontHeight), pkFont,
                                 this, nullptr, 0);
    if (m_pkCaption) {
        m_pkCaption->SetAlign(kCaptionAlign);
        m_pkCaption->Enable(false);
    }
    // Called after both children exist, as it sets the caption's colour and the icon's frame.
    OnStateChanged(STATE_NORMAL);
    SetWidth(static_cast<std::uint32_t>(std::max(m_iIconWidth, 1)));
    return true;
}

void TextBtn::SetCaption(const char* pcText) {
    if (!m_pkCaption) {
        return;
    }
    pcText = pcText ? pcText : "";
    m_pkCaption->SetText(pcText);
    SpSize kSize{};
    RkFont* pkFont = m_pkCaption->GetFont();
    if (pkFont && *pcText) {
        pkFont->GetTextExtent(pcText, static_cast<int>(std::strlen(pcText)), kSize);
    }
    const std::int32_t iHeight = std::max(kSize.cy, 1);
    m_pkCaption->SetWidth(static_cast<std::uint32_t>(std::max(kSize.cx, 1)));
    m_pkCaption->SetHeight(static_cast<std::uint32_t>(iHeight));
    // An icon 16 wide and a text 50 wide give 16 + 50 + 3 = 69. Empty text leaves the icon plus
    // the gap, and a height of 1.
    SetWidth(static_cast<std::uint32_t>(m_iIconWidth + kSize.cx + kCaptionGap));
    SetHeight(static_cast<std::uint32_t>(iHeight));
}

void TextBtn::OnStateChanged(std::uint32_t uiState) {
    struct Look {
        std::uint8_t r, g, b;
    };
    static constexpr Look kLooks[] = {{246, 255, 0}, {0, 255, 204}, {54, 255, 0}};
    // Keeps the index inside the three looks; a higher state leaves the present look in place. The
    // same number picks the icon frame, so table and frames must share their order.
    if (uiState > STATE_OVER) {
        return;
    }
    const Look& kLook = kLooks[uiState];
    if (m_pkCaption) {
        m_pkCaption->SetColorRGBA(kLook.r, kLook.g, kLook.b, 255);
    }
    if (m_pkIcon) {
        m_pkIcon->SetFrame(uiState);
    }
}
