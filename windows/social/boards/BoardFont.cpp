/*
 * Makes a platform font from a window font slot's description plus two style switches, and passes
 * measuring and drawing on to it; without a font, measuring reports false and drawing does
 * nothing.
 */
#include "windows/social/boards/BoardFont.h"

#include "platform/FontDC.h"
#include "platform/PlatformFont.h"
#include "ui/FontSlots.h"

BoardFont::BoardFont(int iSlot) : BoardFont(iSlot, Style{}) {}

BoardFont::BoardFont(int iSlot, Style kStyle) : m_iSlot(iSlot) {
    if (iSlot < 0 || iSlot >= kFontSlotCount) {
        return;
    }
    const FontDesc desc = GetFontDesc(iSlot);
    platform::FontRequest request;
    request.m_kFaceName = desc.m_kFaceName;
    request.m_iHeight = desc.m_iHeight;
    request.m_iWidth = desc.m_iWidth;
    request.m_iWeight = desc.m_iWeight;
    // The style can only take the slant away: an upright slot stays upright whatever the flag
    // says.
    request.m_bItalic = !kStyle.m_bNoItalic && desc.m_iItalic != 0;
    request.m_bMonochrome = kStyle.m_bMonochrome;
    m_spFont = platform::PlatformFont::Create(request);
}

// Defined here, where PlatformFont is a complete type, because the unique_ptr member needs that to
// delete it.
BoardFont::~BoardFont() = default;

bool BoardFont::MeasureChar(std::string_view kChar, int& iWidth, int& iHeight) const {
    if (!m_spFont || kChar.empty()) {
        return false;
    }
    m_spFont->MeasureText(kChar, iWidth, iHeight);
    return true;
}

void BoardFont::DrawText(platform::TextBitmap& kBitmap, int iX, int iY, std::string_view kText,
                         std::uint32_t uiPixel) const {
    if (m_spFont) {
        m_spFont->DrawText(kBitmap, iX, iY, kText, uiPixel, false, 0);
    }
}
