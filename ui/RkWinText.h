#pragma once
// The window that shows text: one text geometry drawing a string with a font, a colour
// and an alignment, clipped to the window's rectangle. Also the routines windows use to
// fit a text: cutting it to a pixel width, wrapping it into a window's width and
// spreading it over several one-line text windows.

#include "platform/FontDC.h"
#include "ui/RkTextGeometry.h"
#include "ui/RkWin.h"

#include <cstddef>
#include <cstdint>

class RkWinText : public RkWin {
    NiDeclareRTTI;

public:
    // Room of the formatting and fitting buffers, terminator included.
    static constexpr std::size_t kTextBufferSize = 256;

    RkWinText() = default;

    // A text window: registered with the manager, created, then OnCreate. Null when
    // there is no manager or the creation fails.
    static RkWinText* New(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                          RkFont* pkFont, NiNode* pkParent, const char* pcName, std::int32_t iId);

    // The size also becomes the text's clip rectangle.
    void SetWidth(std::uint32_t uiWidth) override;
    void SetHeight(std::uint32_t uiHeight) override;
    // The text's alpha (0 without a text).
    void SetAlpha(float fAlpha) override;
    float GetAlpha() override;

    // Every operation below does nothing (or answers null, 0 or false) without a text.
    virtual void SetFont(RkFont* pkFont);
    virtual RkFont* GetFont() const;
    virtual void SetClipRect(const RECT& kRect);
    virtual void SetColorRGBA(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    virtual void SetColor(const NiColorA& kColor);
    // The text is read with colour markup.
    virtual void SetText(const char* pcText);
    // Formats into 256 bytes (longer results are cut) and shows the result.
    virtual void SetTextFormat(const char* pcFormat, ...) __attribute__((format(printf, 2, 3)));
    // Breaks the text into lines of the window's width and shows it with the spacing.
    virtual void FitText(const char* pcText, int iLineSpacing);
    virtual const char* GetText() const;
    // Text format bits (1 centre, 2 right, 4 middle, 8 bottom).
    virtual void SetAlign(int iFlags);
    // The pixel size of the current text on one line; (0, 0) for an empty text. False
    // without a text or font.
    virtual bool GetTextSize(SpSize& kSize) const;
    // The base creation; with a font, a text geometry over the client rectangle is
    // attached as the last child.
    virtual bool Create(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                        RkFont* pkFont, NiNode* pkParent, const char* pcName, std::int32_t iId);
    using RkWin::Create;

    RkTextGeometry* GetTextGeometry() const { return m_spText; }

protected:
    // Makes the text geometry over the client rectangle and attaches it.
    void MakeTextGeometry(RkFont* pkFont);
    void ClipToClientRect();

    RkTextGeometryPtr m_spText;
};

NiSmartPointer(RkWinText);

// Copies the longest leading part of the text that fits `uiWidth` pixels in the
// context's font into `pcOut` (room `uiOutSize` bytes), preferring to break after a
// space; double-byte characters stay whole. Returns the bytes taken (a break space is
// not counted); the output is terminated there. 0 when not even the first character fits.
std::uint32_t FitTextToWidth(char* pcOut, std::size_t uiOutSize, const char* pcText,
                             const platform::FontDC& kDC, std::uint32_t uiWidth);
// Spreads the text over the windows, one fitted line each, in the first window's width
// and font; the last window takes the whole rest (at most 255 bytes). Returns the
// windows filled.
int FitTextIntoWindows(RkWinText* const* ppkWindows, int iCount, const char* pcText);
// Moves the cursor over spaces and tabs.
void SkipBlanks(const char*& pcCursor);
