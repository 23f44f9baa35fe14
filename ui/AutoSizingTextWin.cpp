/*
 * Keeps a text window exactly as large as its text: the window is created at 0 x 0, and each
 * SetTextAndFit sets the text, measures it with the window's font and resizes.
 */
#include "ui/AutoSizingTextWin.h"

#include "ui/RkWinFactory.h"

#include <cstring>

NiImplementRTTI(AutoSizingTextWin, RkWinText);

AutoSizingTextWin* AutoSizingTextWin::New(std::int32_t x, std::int32_t y, RkFont* pkFont,
                                          NiNode* pkParent) {
    return NewRegisteredWindow<AutoSizingTextWin>(
        [&](AutoSizingTextWin& kWin) { return kWin.CreateAt(x, y, pkFont, pkParent); });
}

bool AutoSizingTextWin::CreateAt(std::int32_t x, std::int32_t y, RkFont* pkFont,
                                 NiNode* pkParent) {
    return RkWinText::Create(x, y, 0, 0, pkFont, pkParent, nullptr, 0);
}

void AutoSizingTextWin::SetTextAndFit(const char* pcText) {
    if (m_spText) {
        m_spText->SetText(pcText);
    }
    RkFont* pkFont = GetFont();
    SpSize kSize;
    // A failed measurement is treated like an empty text, so the window collapses instead of
    // keeping the size of the previous text.
    if (!pcText || *pcText == '\0' || !pkFont ||
        !pkFont->GetTextExtent(pcText, static_cast<int>(std::strlen(pcText)), kSize)) {
        SetWidth(0);
        SetHeight(0);
        return;
    }
    // Negative extents are raised to 0 before the cast, which would otherwise turn -1 into
    // 4294967295.
    SetWidth(static_cast<std::uint32_t>(kSize.cx > 0 ? kSize.cx : 0));
    SetHeight(static_cast<std::uint32_t>(kSize.cy > 0 ? kSize.cy : 0));
    if (m_spText) {
        m_spText->SetClip(RECT{0, 0, kSize.cx, kSize.cy});
    }
}
