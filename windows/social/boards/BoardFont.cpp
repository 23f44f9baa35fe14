#include "windows/social/boards/BoardFont.h"

#include "ui/FontSlots.h"

BoardFont::BoardFont(int iSlot) : m_iSlot(iSlot) {}

bool BoardFont::MeasureChar(std::string_view kChar, int& iWidth, int& iHeight) const {
    RkFont* font = GetFontByIndex(m_iSlot);
    SpSize size;
    if (!font || kChar.empty() ||
        !font->GetTextExtent(kChar.data(), static_cast<int>(kChar.size()), size)) {
        return false;
    }
    iWidth = size.cx;
    iHeight = size.cy;
    return true;
}
