#pragma once
// A scene-graph node that shows one text in one font inside a rectangle, with alignment,
// word wrap, colour markup, a colour and alpha, an optional drop shadow, extra line
// spacing and optional clipping to the rectangle's left and right edges.
//
// The text is laid out into one quad per glyph, gathered into one geometry per glyph
// page of the font (one draw per page). Changes only mark the text dirty; the layout runs
// at the node's next update while the node is shown. The text registers with its font,
// so that the font can lay it out again after emptying its glyph cache.

#include "engine/core/NiColor.h"
#include "engine/core/NiHeapString.h"
#include "engine/core/NiNode.h"
#include "platform/D3D9Structs.h"
#include "ui/CSpFont.h"
#include "ui/SpScreenGeometryClip.h"

#include <vector>

class SpScreenText : public NiNode {
    NiDeclareRTTI;

public:
    using PageEntry = SpTextPage;
    static constexpr int kDefaultAlign = CSpFont::kAlignLeft | CSpFont::kAlignTop;

    explicit SpScreenText(const char* pcText = nullptr);
    // Unregisters from the font and releases it.
    ~SpScreenText() override;

    // Unregisters from the old font, registers with the new one (holding a reference),
    // makes a new page table; the colour becomes opaque white and the shadow 0.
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

    // The layout box and clip box; starts (0, 0, 1600, 1200). A change marks the text
    // for layout.
    virtual void SetClipRect(const RECT& kRect);
    void SetClipRectLTRB(int iLeft, int iTop, int iRight, int iBottom) {
        SetClipRect(RECT{iLeft, iTop, iRight, iBottom});
    }
    const RECT& GetClipRect() const { return m_kClipRect; }
    void SetWrap(bool bWrap);
    bool GetWrap() const { return m_bWrap; }
    void SetMarkup(bool bMarkup);
    bool GetMarkup() const { return m_bMarkup; }
    // Extra pixels between lines (no new layout by itself).
    void SetLineSpacing(int iSpacing) { m_iLineSpacing = iSpacing; }
    int GetLineSpacing() const { return m_iLineSpacing; }
    // Changes mark the text for layout.
    void SetColorRGB(float fRed, float fGreen, float fBlue);
    NiColor GetColorRGB() const { return NiColor(m_kColor.r, m_kColor.g, m_kColor.b); }
    void SetAlpha(float fAlpha);
    float GetAlpha() const { return m_kColor.a; }
    // Offset of the drop shadow in x and y, 0 for none.
    void SetShadow(int iPixels);
    int GetShadow() const { return m_iShadow; }
    // Alignment flags: low four bits 1 left, 2 centred, 3 right (0 counts as 1); high
    // four bits 0x10 top, 0x20 middle, 0x30 bottom (0 counts as 0x20).
    void SetAlignFlags(int iFlags);
    int GetAlignFlags() const { return m_iAlign; }
    // Clipping of the glyph geometries to the rectangle's left and right edges; applied
    // to the drawn pages at once.
    void SetClipEnabled(bool bEnabled);
    bool GetClipEnabled() const { return m_bClip; }

    bool IsDirty() const { return m_bDirty; }
    void MarkDirty() { m_bDirty = true; }
    // Clears the used pages and lays the text out with the font (a shadow pass first).
    virtual void Layout();

    // Lays the text out when it is dirty and shown, then updates the children.
    void UpdateDownPass(float fTime, bool bRunControllers) override;

protected:
    // Clears the pages the last layout drew on and detaches their geometries.
    void ClearUsedPages();
    // Attaches the drawn pages after a layout that succeeded.
    void AttachUsedPages();

    NiPointer<CSpFont> m_spFont;
    RECT m_kClipRect{0, 0, 1600, 1200};
    std::vector<PageEntry> m_kPages;
    int m_iShadow = 0;
    NiColorA m_kColor{1.0f, 1.0f, 1.0f, 1.0f};
    int m_iAlign = kDefaultAlign;
    bool m_bWrap = false;
    bool m_bMarkup = false;
    bool m_bClip = false;
    NiHeapString m_kText;
    bool m_bDirty = true;
    int m_iLineSpacing = 0;
};

NiSmartPointer(SpScreenText);
