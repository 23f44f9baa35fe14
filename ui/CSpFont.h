#pragma once
// The window framework's font. It never draws text through the system at display time:
// each character is rendered once into a memory bitmap and cached as a cell of one of a
// few glyph pages (GlyphPageCache); screen texts are laid out as one quad per character
// on those pages. The font also measures texts with the same glyph widths, so measured
// and drawn texts agree.
//
// Every screen text that uses the font registers with it. When the pages are full the
// font empties its whole cache and lays every registered text out again, so that only
// the characters in current use come back.
//
// Texts are zero-terminated code page 949 bytes. Measuring reads at most up to the
// terminator; a byte count limits which characters are taken (a double-byte character
// whose lead byte is counted is taken whole).

#include "engine/core/NiColor.h"
#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"
#include "engine/core/NiTPointerList.h"
#include "platform/D3D9Structs.h"
#include "platform/FontDC.h"
#include "platform/PlatformFont.h"
#include "ui/GlyphPageCache.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>

class SpScreenText;
struct SpTextPage;

// A text's size in pixels.
struct SpSize {
    int cx = 0;
    int cy = 0;
    bool operator==(const SpSize&) const = default;
};

// A point in pixels.
struct SpPoint {
    int x = 0;
    int y = 0;
    bool operator==(const SpPoint&) const = default;
};

class CSpFont : public NiRefObject {
public:
    static constexpr std::size_t kCarriedPrefixSize = 128;
    // Alignment flags of screen texts: the low four bits.
    static constexpr int kAlignAcrossMask = 0x0F;
    static constexpr int kAlignRight = 3;
    static constexpr int kAlignLeft = 1;
    static constexpr int kAlignCentre = 2;
    // The high four bits: the vertical part.
    static constexpr int kAlignDownMask = 0xF0;
    static constexpr int kAlignTop = 0x10;
    static constexpr int kAlignMiddle = 0x20;
    static constexpr int kAlignBottom = 0x30;
    // Texts needing more lines than this are refused by the layout.
    static constexpr int kMaxLayoutLines = 1000;

    // Results of the layout operations.
    enum LayoutResult : int {
        LAYOUT_DONE = 0,
        LAYOUT_NOTHING = 1,       // rectangle narrower than a space, too many lines, bad alignment
        LAYOUT_MISSING_GLYPH = 2, // a glyph could not be had (the cache may have been emptied)
        LAYOUT_PAGE_BEYOND = 3,   // a glyph lies on a page beyond the page table
    };

    CSpFont();
    ~CSpFont() override;

    // Makes the font's memory context and font (face name in code page 949, height,
    // width, weight and italic as the system takes them; character set, precision,
    // quality and pitch are accepted for the record), measures a blank for the line
    // metrics, makes the glyph bitmap (line height + 16 pixels square) and the first page.
    // False at the first step that fails; the font is then not usable. A font is
    // initialised once: a second call fails.
    bool Init(std::string_view kFaceName, int iHeight, int iWidth, int iWeight, int iItalic,
              int iCharSet, int iOutPrecision, int iQuality, int iPitchAndFamily, int iOutlineWidth,
              int iPageSize, int iPageLimit);

    bool IsReady() const { return m_pkFont != nullptr; }
    // The page cache's page limit: screen texts size their page tables by it.
    int GetMaxPages() const { return m_kPageCache.GetPageLimit(); }
    // The limit the next flush gives the cache (it grows when a flush runs short).
    int GetPageLimit() const { return m_iPageLimit; }
    int GetSpaceWidth() const { return m_iSpaceWidth; }
    int GetTextHeight() const { return m_iTextHeight; }
    int GetLineHeight() const { return m_iLineHeight; }
    int GetBitmapSide() const { return m_iBitmapSide; }
    int GetPageSize() const { return m_iPageSize; }
    int GetOutlineWidth() const { return m_iOutlineWidth; }

    // The memory context glyphs are drawn with (font and bitmap selected), and the bitmap.
    platform::FontDC* GetDC() { return IsReady() ? &m_kDC : nullptr; }
    platform::TextBitmap* GetBitmap() { return m_pkBitmap.get(); }
    const platform::PlatformFont* GetPlatformFont() const { return m_pkFont.get(); }
    GlyphPageCache& GetPageCache() { return m_kPageCache; }

    // --- the glyph cache --------------------------------------------------------------
    // The cached character at the start of `kChar` (1 or 2 bytes), rendered when new.
    // Null when it cannot be cached: then, outside a flush, the cache is emptied and every
    // registered text laid out again (the caller's text included); during a flush of any
    // font the page limit grows by one instead (at most 32, used from the next flush).
    FontBucket* GetGlyph(std::string_view kChar);
    // True while some font lays its texts out again after emptying its cache.
    static bool IsFlushing() { return ms_bFlushing; }

    // Registered texts (no references held), each once: a text registered again keeps its
    // place (a second entry would outlive the text's one unregistering).
    void RegisterText(SpScreenText* pkText);
    void UnregisterText(SpScreenText* pkText);
    unsigned int GetRegisteredTextCount() const { return m_kTexts.GetSize(); }
    // Rebuilds the page table of every registered text and lays it out, in list order.
    void RelayoutAllTexts();

    // --- colour markup ----------------------------------------------------------------
    // The colour tag still open at the end of the last drawn text; empty when none.
    const char* GetCarriedPrefix() const { return m_acCarriedPrefix; }
    // Becomes "{color,<word>,".
    void SetCarriedPrefix(const char* pcColorWord);
    void ClearCarriedPrefix() { m_acCarriedPrefix[0] = '\0'; }
    // Puts back a whole prefix read before (cut to the prefix's room).
    void RestoreCarriedPrefix(const char* pcPrefix);

    // --- measuring --------------------------------------------------------------------
    // The size of the first n bytes of the text: the widest line, and (extra spacing +
    // line height) per line. With wrap, lines break at the rectangle's width (a wrapped
    // measure needs the rectangle). With markup, colour tags take no room. An empty text
    // measures (0, 0). False with (0, 0) when a glyph cannot be had or a wrap has no
    // rectangle.
    bool MeasureText(const char* pcText, int n, SpSize& kSize, int iSpacing, bool bWrap,
                     bool bMarkup, const RECT* pkRect);
    // Where the character at byte n starts when the text is laid out in the rectangle:
    // x the width of its line so far, y the top of its line. Right alignment (low bits of
    // the flags 3) measures from the rectangle's right edge instead. False with (0, 0)
    // when a glyph cannot be had.
    bool GetCaretPos(const char* pcText, int n, SpPoint& kPoint, int iSpacing, bool bWrap,
                     bool bMarkup, const RECT* pkRect, int iAlign);
    // The caret of right-aligned one-line text: the rectangle's width less the width of
    // the text after byte n (n is cut to the text's length). True for an empty text; false
    // without a rectangle.
    bool GetCaretPosRightAligned(const char* pcText, int n, SpPoint& kPoint, int iSpacing,
                                 const RECT* pkRect);
    // Whether the word at `pcText` (one leading space skipped) fits in `iRoom` pixels. In
    // "{" ... "}" only the characters after the tag's second comma count, and the "}".
    // A negative room always fits. A glyph that cannot be had adds no width.
    bool WordFits(const char* pcText, int iRoom);

    // --- layout -----------------------------------------------------------------------
    // Lays the text out in the rectangle as one quad per glyph, gathered into one geometry
    // per glyph page of the table (made on first use), each quad moved by the offsets.
    // Lines break at line feeds and, with wrap, at the rectangle's width; alignment flags
    // as screen texts hold them (0 counts as left and as middle). With markup, colour tags
    // colour the glyphs and the font's carried prefix is applied.
    int LayoutText(SpTextPage* pkPages, int iPageCount, const RECT& kRect, const char* pcText,
                   const NiColorA& kColor, bool bWrap, bool bMarkup, int iXOffset, int iYOffset,
                   int iAlign, int iSpacing);
    // The same for the text with a composition inserted at the caret byte (cut to the
    // text's length), without markup: composition bytes whose attribute is 1 take the
    // clause colour, the rest of the composition its colour. Attributes, when given, hold
    // one byte per composition byte.
    int LayoutTextWithComposition(SpTextPage* pkPages, int iPageCount, const RECT& kRect,
                                  const char* pcText, const NiColorA& kTextColor,
                                  const char* pcComposition, const NiColorA& kCompositionColor,
                                  const NiColorA& kClauseColor, int iCaret,
                                  const std::uint8_t* pucAttributes, bool bWrap, int iXOffset,
                                  int iYOffset, int iAlign, int iSpacing);
    // Where the composition's converted clause (its first byte with attribute 1) would be
    // drawn, plus the bases; (0, 0) and true when there is none. False when nothing could
    // be laid out.
    bool FindCompositionTarget(int& iX, int& iY, int iPageCount, const RECT& kRect,
                               const char* pcText, const char* pcComposition, int iCaret,
                               const std::uint8_t* pucAttributes, bool bWrap, int iXBase,
                               int iYBase, int iAlign, int iSpacing);

protected:
    // The width a glyph adds, or -1 when it cannot be had.
    int GlyphWidth(std::string_view kChar);

private:
    struct ScanResult {
        bool m_bOk = true;
        int m_iWidth = 0;
        int m_iLineWidth = 0;
        int m_iLines = 0;
    };
    // Walks the first n bytes as the measuring operations do.
    ScanResult Scan(const char* pcText, int n, bool bWrap, bool bMarkup, int iWrapWidth);
    // Selects back what the context held and drops the font and bitmap.
    void Release();
    void Flush();

    static bool ms_bFlushing;

    GlyphPageCache m_kPageCache;
    std::unique_ptr<platform::PlatformFont> m_pkFont;
    const platform::PlatformFont* m_pkPrevFont = nullptr;
    platform::FontDC m_kDC;
    std::unique_ptr<platform::TextBitmap> m_pkBitmap;
    platform::TextBitmap* m_pkPrevBitmap = nullptr;
    std::uint32_t* m_puiBitmapPixels = nullptr;
    int m_iBitmapSide = 0;
    int m_iSpaceWidth = 0;
    int m_iTextHeight = 0;
    int m_iLineHeight = 0;
    int m_iPageSize = 0;
    int m_iPageLimit = 0;
    NiTList<SpScreenText*> m_kTexts;
    // Each registered text's node of the list: every text made or dropped (a screen
    // change drops thousands) leaves without a walk of the list.
    std::unordered_map<const SpScreenText*, NiTList<SpScreenText*>::Iterator> m_kTextIndex;
    int m_iOutlineWidth = 0;
    char m_acCarriedPrefix[kCarriedPrefixSize] = {};
};

using CSpFontPtr = NiPointer<CSpFont>;
