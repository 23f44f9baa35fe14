#include "windows/social/boards/BoardFont.h"

#include "ui/FontSlots.h"

BoardFont::BoardFont(int iSlot) : m_iSlot(iSlot), m_pkFont(GetFontByIndex(iSlot)) {}

bool BoardFont::MeasureChar(std::string_view kChar, int& iWidth, int& iHeight) const {
    SpSize size;
    if (!m_pkFont || kChar.empty() ||
        !m_pkFont->GetTextExtent(kChar.data(), static_cast<int>(kChar.size()), size)) {
        return false;
    }
    iWidth = size.cx;
    iHeight = size.cy;
    return true;
}
