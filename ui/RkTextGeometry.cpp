/*
 * Stores and measures text, then settles its alignment and clipping. A new text goes to
 * SpScreenText first, and only when that call returns true are the width and height taken again.
 * In the edit variant both a new text and a new clip rectangle lead to KeepEndVisible, because the
 * choice rests on text width against box width. That step rewrites the alignment flags but leaves
 * m_iFormat alone, so the format's own alignment can return once the text fits.
 */
#include "ui/RkTextGeometry.h"

#include <climits>
#include <cstring>

NiImplementRTTI(RkTextGeometry, SpScreenText);
NiImplementRTTI(RkEditTextGeometry, RkTextGeometry);
NiImplementRTTI(RkPasswdTextGeometry, RkTextGeometry);

namespace {

// A null text counts as empty, and a length beyond the int range is capped at INT_MAX.
int Length(const char* text) {
    return text ? static_cast<int>(std::min<std::size_t>(std::strlen(text), INT_MAX)) : 0;
}

long long Width(const RECT& rect) {
    return static_cast<long long>(rect.right) - rect.left;
}

} // namespace

// Centre wins over right, and vertical centre over bottom, when both bits are set: 1 | 2 | 8 gives
// centre and bottom, while 64 alone gives left and top.
int RkTextGeometry::FormatToAlign(int iFormat) {
    int across = CSpFont::kAlignLeft;
    if (iFormat & FORMAT_CENTRE) {
        across = CSpFont::kAlignCentre;
    } else if (iFormat & FORMAT_RIGHT) {
        across = CSpFont::kAlignRight;
    }
    int down = CSpFont::kAlignTop;
    if (iFormat & FORMAT_VCENTRE) {
        down = CSpFont::kAlignMiddle;
    } else if (iFormat & FORMAT_BOTTOM) {
        down = CSpFont::kAlignBottom;
    }
    return across | down;
}

RkTextGeometry::RkTextGeometry(RkFont* pkFont) : SpScreenText(nullptr), m_spMeasureFont(pkFont) {
    SpScreenText::SetFont(pkFont);
}

void RkTextGeometry::SetFont(RkFont* pkFont) {
    SpScreenText::SetFont(pkFont);
    m_spMeasureFont = pkFont;
}

void RkTextGeometry::SetText(const char* pcText) {
    if (!SpScreenText::SetText(pcText)) {
        return;
    }
    // Cleared first, so that an empty text or a missing font leaves 0 x 0 and not the size of the
    // previous text.
    m_iTextWidth = 0;
    m_iTextHeight = 0;
    const char* text = m_kText.Get();
    if (text && *text && m_spFont) {
        SpSize size;
        m_spFont->MeasureText(text, Length(text), size, m_iLineSpacing, m_bWrap, m_bMarkup,
                              &m_kClipRect);
        m_iTextWidth = size.cx;
        m_iTextHeight = size.cy;
    }
}

const char* RkTextGeometry::GetText() const {
    const char* text = m_kText.Get();
    return text && *text ? text : nullptr;
}

void RkTextGeometry::SetColor(float fRed, float fGreen, float fBlue, float fAlpha) {
    SetColorRGB(fRed, fGreen, fBlue);
    SetAlpha(fAlpha);
}

void RkTextGeometry::SetFormat(int iFormat) {
    m_iFormat = iFormat;
    SetAlignFlags(FormatToAlign(iFormat));
}

// In a box from 10 to 110 a text 100 wide still fits and is not clipped; at 101 it is right
// aligned and clipped.
void RkTextGeometry::KeepEndVisible(int iTextWidth, const RECT& kRect) {
    const bool wider = Width(kRect) < iTextWidth;
    // A text that fits keeps the box's own alignment (a centred name box stays centred).
    const int across =
        wider ? CSpFont::kAlignRight : FormatToAlign(m_iFormat) & CSpFont::kAlignAcrossMask;
    SetAlignFlags((m_iAlign & ~CSpFont::kAlignAcrossMask) | across);
    SetClipEnabled(wider);
}

// --- RkEditTextGeometry ---

void RkEditTextGeometry::SetText(const char* pcText) {
    RkTextGeometry::SetText(pcText);
    if (!m_bKeepEndVisible || !m_spMeasureFont) {
        return;
    }
    SpSize size;
    const char* text = m_kText.Get();
    m_spMeasureFont->GetTextExtent(text ? text : "", Length(text), size);
    KeepEndVisible(size.cx, m_kClipRect);
}

void RkEditTextGeometry::SetClipRect(const RECT& kRect) {
    if (std::memcmp(&kRect, &m_kClipRect, sizeof(RECT)) == 0) {
        return;
    }
    const char* text = m_kText.Get();
    if (text && m_spFont) {
        SpSize size;
        m_spFont->MeasureText(text, Length(text), size, m_iLineSpacing, m_bWrap, m_bMarkup, &kRect);
        // Takes kRect, since m_kClipRect holds the old rectangle until the assignment below.
        KeepEndVisible(size.cx, kRect);
    }
    m_kClipRect = kRect;
    m_bDirty = true;
}

// --- RkPasswdTextGeometry ---

namespace {

// The masked copy handed to the shown text; shared by every password text.
std::string& MaskBuffer() {
    static std::string buffer;
    return buffer;
}

} // namespace

void RkPasswdTextGeometry::SetText(const char* pcText) {
    const char* text = pcText ? pcText : "";
    // The real texts are compared because masks of equal length look alike: "abc" and "xyz" both
    // show "***".
    if (m_kRealText == text) {
        return;
    }
    m_kRealText = text;
    std::string& mask = MaskBuffer();
    mask.assign(m_kRealText.size(), '*');
    RkTextGeometry::SetText(mask.c_str());
}

// The pointer leads into m_kRealText and holds only until the next changed text.
const char* RkPasswdTextGeometry::GetText() const {
    return m_kRealText.empty() ? nullptr : m_kRealText.c_str();
}
