#pragma once
// The text of text windows and edit boxes: a screen text that also measures itself, and
// its edit variants. An edit geometry keeps the end of a long text in view (right
// aligned and clipped when the text is wider than its box, else aligned as its format
// says); a password geometry shows
// "*" for every byte; an IME geometry draws the text with the composition string
// inserted at the caret in two colours and finds where the converted clause is drawn,
// for the candidate list.

#include "ui/RkFont.h"
#include "ui/SpScreenText.h"

#include <cstdint>
#include <string>
#include <vector>

class RkTextGeometry : public SpScreenText {
    NiDeclareRTTI;

public:
    // Text format bits as the system's text drawing takes them.
    enum : int {
        FORMAT_CENTRE = 1,
        FORMAT_RIGHT = 2,
        FORMAT_VCENTRE = 4,
        FORMAT_BOTTOM = 8,
        FORMAT_DEFAULT = 64, // no alignment bit
    };
    // The screen text's alignment flags for a text format.
    static int FormatToAlign(int iFormat);

    explicit RkTextGeometry(RkFont* pkFont);

    virtual void SetFont(RkFont* pkFont);
    // Stores the text; a changed, non-empty text is measured (its lines, wrap, markup and
    // rectangle), an empty one measures (0, 0).
    virtual void SetText(const char* pcText);
    // Null when absent or empty.
    virtual const char* GetText() const;
    virtual int GetTextWidth() const { return m_iTextWidth; }
    virtual int GetTextHeight() const { return m_iTextHeight; }
    // Kept for the owner window; the text does not use it.
    virtual void SetOwnerFlag(std::uint8_t ucFlag) { m_ucOwnerFlag = ucFlag; }
    virtual std::uint8_t GetOwnerFlag() const { return m_ucOwnerFlag; }
    virtual void SetClip(const RECT& kRect) { SetClipRect(kRect); }
    virtual void SetColor(float fRed, float fGreen, float fBlue, float fAlpha);

    RkFont* GetMeasureFont() const { return m_spMeasureFont; }
    void SetFormat(int iFormat);
    int GetFormat() const { return m_iFormat; }

protected:
    // Right aligned and clipped when `iTextWidth` is wider than the rectangle, else aligned
    // as the format says (left by default) without clipping; the vertical part stays.
    void KeepEndVisible(int iTextWidth, const RECT& kRect);

    int m_iFormat = FORMAT_DEFAULT;
    RkFontPtr m_spMeasureFont;
    int m_iTextWidth = 0;
    int m_iTextHeight = 0;
    std::uint8_t m_ucOwnerFlag = 0;
};

NiSmartPointer(RkTextGeometry);

class RkEditTextGeometry : public RkTextGeometry {
    NiDeclareRTTI;

public:
    explicit RkEditTextGeometry(RkFont* pkFont) : RkTextGeometry(pkFont) {}

    void SetKeepEndVisible(bool bKeep) { m_bKeepEndVisible = bKeep; }
    bool GetKeepEndVisible() const { return m_bKeepEndVisible; }

    // A new rectangle re-applies the end-visible rule to the text measured in it.
    void SetClipRect(const RECT& kRect) override;
    void SetText(const char* pcText) override;

protected:
    bool m_bKeepEndVisible = true;
};

class RkPasswdTextGeometry : public RkTextGeometry {
    NiDeclareRTTI;

public:
    explicit RkPasswdTextGeometry(RkFont* pkFont) : RkTextGeometry(pkFont) {}

    // Shows one "*" per byte of the text.
    void SetText(const char* pcText) override;
    // The real text; null when empty.
    const char* GetText() const override;

private:
    std::string m_kRealText;
};

class RkImeEditTextGeometry : public RkEditTextGeometry {
    NiDeclareRTTI;

public:
    explicit RkImeEditTextGeometry(RkFont* pkFont) : RkEditTextGeometry(pkFont) {}

    // Stores the text, the composition, the caret byte and the composition's attributes
    // (one byte per composition byte, 1 for the converted clause; copied), and finds
    // where the clause is drawn. False when nothing changed or without a font.
    bool SetComposition(const char* pcText, const char* pcComposition, int iCaret,
                        const std::uint8_t* pucAttributes);
    // Null when absent or empty.
    const char* GetComposition() const;
    int GetCaret() const { return m_iCaret; }
    // Where the converted clause starts, relative to the node; (0, 0) when there is none.
    int GetTargetX() const { return m_iTargetX; }
    int GetTargetY() const { return m_iTargetY; }
    void SetCompositionColors(const NiColorA& kComposition, const NiColorA& kClause);

    // The text followed by the whole composition; null when both are empty.
    const char* GetText() const override;
    void Layout() override;

private:
    int m_iCaret = -1;
    std::string m_kComposition;
    NiColorA m_kCompositionColor{0.7f, 1.0f, 0.7f, 1.0f};
    NiColorA m_kClauseColor{1.0f, 1.0f, 0.6f, 1.0f};
    std::vector<std::uint8_t> m_kAttributes;
    int m_iTargetX = 0;
    int m_iTargetY = 0;
    mutable std::string m_kJoined;
};
