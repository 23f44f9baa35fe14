#pragma once
// A scene-graph node that shows one text in one font inside a rectangle. It registers
// with its font, so that the font can lay it out again after emptying its glyph cache,
// and keeps one page entry per glyph page of the font.
//
// This is the part of the screen text the font relies on: the font, the text, the
// rectangle, wrap, markup and line spacing, the page table and the layout call. Until
// the quads are laid out per page, laying out takes the glyphs of every character of
// the text into the font's cache.

#include "engine/core/NiHeapString.h"
#include "engine/core/NiNode.h"
#include "engine/geometry/NiScreenElements.h"
#include "platform/D3D9Structs.h"
#include "ui/CSpFont.h"

#include <vector>

class SpScreenText : public NiNode {
    NiDeclareRTTI;

public:
    struct PageEntry {
        NiScreenElementsPtr m_spGeometry; // absent until a glyph of the page is drawn
        bool m_bUsed = false;
    };

    explicit SpScreenText(const char* pcText = nullptr);
    // Unregisters from the font and releases it.
    ~SpScreenText() override;

    // Unregisters from the old font, registers with the new one (holding a reference)
    // and makes a new page table.
    void SetFont(CSpFont* pkFont);
    CSpFont* GetFont() const { return m_spFont; }

    // False when equal to the stored text (both absent, or the same bytes); otherwise
    // stores a copy and marks the text for layout.
    bool SetText(const char* pcText);
    const char* GetText() const { return m_kText.Get(); }

    // Detaches the geometries of used pages and makes a new table of the font's current
    // page limit with empty entries.
    void ResetPages();
    int GetPageCount() const { return static_cast<int>(m_kPages.size()); }
    const PageEntry& GetPage(int iPage) const { return m_kPages[static_cast<std::size_t>(iPage)]; }

    // The layout box; starts (0, 0, 1600, 1200). A change marks the text for layout.
    virtual void SetClipRect(const RECT& kRect);
    const RECT& GetClipRect() const { return m_kClipRect; }
    void SetWrap(bool bWrap);
    bool GetWrap() const { return m_bWrap; }
    void SetMarkup(bool bMarkup);
    bool GetMarkup() const { return m_bMarkup; }
    // Extra pixels between lines (no new layout by itself).
    void SetLineSpacing(int iSpacing) { m_iLineSpacing = iSpacing; }
    int GetLineSpacing() const { return m_iLineSpacing; }

    bool IsDirty() const { return m_bDirty; }
    // Clears the used pages and lays the text out with the font.
    virtual void Layout();

protected:
    NiPointer<CSpFont> m_spFont;
    RECT m_kClipRect{0, 0, 1600, 1200};
    std::vector<PageEntry> m_kPages;
    bool m_bWrap = false;
    bool m_bMarkup = false;
    NiHeapString m_kText;
    bool m_bDirty = true;
    int m_iLineSpacing = 0;
};

NiSmartPointer(SpScreenText);
