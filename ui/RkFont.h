#pragma once
// The font the program creates for its font slots: the window framework's font with the
// slot's nominal height, and the measuring operations the windows ask of it.

#include "ui/CSpFont.h"

class RkFont : public CSpFont {
public:
    // Bytes a line break may look back inside a word before it cuts the word.
    static constexpr int kLookBackBytes = 25;

    int GetNominalHeight() const { return m_iNominalHeight; }
    void SetNominalHeight(int iHeight) { m_iNominalHeight = iHeight; }

    // The size of the first n bytes on one line without markup. When a glyph cannot be
    // had the system measures the bytes instead (an outline widens every character other
    // than " " and the height by twice its width).
    bool GetTextExtent(const char* pcText, int n, SpSize& kSize);
    bool GetCaretPos(const char* pcText, int n, SpPoint& kPoint, int iSpacing, bool bWrap,
                     bool bMarkup, const RECT* pkRect, int iAlign) {
        return CSpFont::GetCaretPos(pcText, n, kPoint, iSpacing, bWrap, bMarkup, pkRect, iAlign);
    }

    // Where the next line starts when the text is broken at `iWidth` pixels: after a line
    // feed, after a space whose following word does not fit, or inside a word too long
    // for the line (at a space at most 25 bytes back, else 25 bytes back, else before the
    // character that did not fit). The end of the text when everything fits. A line
    // holds at least one character, so the result always lies past the start. With markup
    // a "{" hides everything up to its second comma. Null for an absent or empty text, or
    // when a glyph cannot be had.
    const char* FindLineEnd(const char* pcText, int iWidth, bool bMarkup);

private:
    int m_iNominalHeight = 0;
};

using RkFontPtr = NiPointer<RkFont>;
