/*
 * Keeps a text's settings and turns them into glyph geometry only when needed. Setters that change
 * the picture compare first and set a dirty flag; UpdateDownPass sees the flag and calls Layout,
 * which empties the used pages, has the font fill the page table and attaches the pages it drew
 * on. The table is sized by the font, so a font change rebuilds it. Text and font refer to each
 * other: the text holds a reference, and the font is told of the text by registration.
 */
#include "ui/SpScreenText.h"

#include <cstring>
#include <string>

NiImplementRTTI(SpScreenText, NiNode);

SpScreenText::SpScreenText(const char* pcText) : m_kText(pcText) {}

SpScreenText::~SpScreenText() {
    // The font was given this object's address, so it has to be withdrawn before the object goes
    // away.
    if (m_spFont) {
        m_spFont->UnregisterText(this);
    }
}

void SpScreenText::SetFont(CSpFont* pkFont) {
    if (m_spFont) {
        m_spFont->UnregisterText(this);
    }
    m_spFont = pkFont;
    if (m_spFont) {
        m_spFont->RegisterText(this);
    }
    // Comes after the font is assigned, because the new table takes its size from it; with no font
    // the table is empty.
    ResetPages();
    m_kColor = NiColorA(1.0f, 1.0f, 1.0f, 1.0f);
    m_iShadow = 0;
    m_bDirty = true;
}

bool SpScreenText::SetText(const char* pcText) {
    if (m_kText.Equals(pcText)) {
        return false;
    }
    m_kText.Set(pcText);
    m_bDirty = true;
    return true;
}

void SpScreenText::ResetPages() {
    for (PageEntry& page : m_kPages) {
        if (page.m_bUsed && page.m_spGeometry) {
            DetachChild(page.m_spGeometry);
        }
    }
    m_kPages.clear();
    const int count = m_spFont ? m_spFont->GetMaxPages() : 0;
    m_kPages.resize(static_cast<std::size_t>(count > 0 ? count : 0));
}

void SpScreenText::SetClipRect(const RECT& kRect) {
    if (std::memcmp(&kRect, &m_kClipRect, sizeof(RECT)) != 0) {
        m_kClipRect = kRect;
        m_bDirty = true;
    }
}

void SpScreenText::SetWrap(bool bWrap) {
    if (bWrap != m_bWrap) {
        m_bWrap = bWrap;
        m_bDirty = true;
    }
}

void SpScreenText::SetMarkup(bool bMarkup) {
    if (bMarkup != m_bMarkup) {
        m_bMarkup = bMarkup;
        m_bDirty = true;
    }
}

void SpScreenText::SetColorRGB(float fRed, float fGreen, float fBlue) {
    if (fRed != m_kColor.r || fGreen != m_kColor.g || fBlue != m_kColor.b) {
        m_kColor.r = fRed;
        m_kColor.g = fGreen;
        m_kColor.b = fBlue;
        m_bDirty = true;
    }
}

void SpScreenText::SetAlpha(float fAlpha) {
    if (fAlpha != m_kColor.a) {
        m_kColor.a = fAlpha;
        m_bDirty = true;
    }
}

void SpScreenText::SetShadow(int iPixels) {
    if (iPixels != m_iShadow) {
        m_iShadow = iPixels;
        m_bDirty = true;
    }
}

void SpScreenText::SetAlignFlags(int iFlags) {
    if (iFlags != m_iAlign) {
        m_iAlign = iFlags;
        m_bDirty = true;
    }
}

void SpScreenText::SetClipEnabled(bool bEnabled) {
    // Needs no new layout, since clipping only changes how finished geometry is drawn. Pages not
    // in use get the flag from AttachUsedPages when a layout next draws on them.
    m_bClip = bEnabled;
    for (PageEntry& page : m_kPages) {
        if (page.m_bUsed && page.m_spGeometry) {
            page.m_spGeometry->SetClipEnabled(bEnabled);
        }
    }
}

// The emptied geometry stays in its page entry, so a later layout can fill it again instead of
// making another. Must run before new quads are added, or the old glyphs would remain beside them.
void SpScreenText::ClearUsedPages() {
    for (PageEntry& page : m_kPages) {
        if (!page.m_bUsed) {
            continue;
        }
        if (page.m_spGeometry) {
            if (NiScreenElementsData* data = page.m_spGeometry->GetScreenData()) {
                data->RemoveAll();
            }
            DetachChild(page.m_spGeometry);
        }
        page.m_bUsed = false;
    }
}

void SpScreenText::AttachUsedPages() {
    bool attached = false;
    for (PageEntry& page : m_kPages) {
        if (!page.m_bUsed || !page.m_spGeometry) {
            continue;
        }
        SpScreenGeometryClip* geometry = page.m_spGeometry;
        if (NiScreenElementsData* data = geometry->GetScreenData()) {
            data->SetChangedMarks(NiGeometryData::POSITIONS_CHANGED |
                                  NiGeometryData::TEXTURES_CHANGED);
        }
        geometry->SetClipEnabled(m_bClip);
        // The geometry may have been made for an earlier rectangle.
        geometry->SetClipRect(&m_kClipRect);
        // Into the slots the last layout freed, so that the child array does not grow.
        AttachChild(geometry, true);
        attached = true;
    }
    if (attached) {
        UpdateProperties();
    }
}

void SpScreenText::Layout() {
    // Cleared before the early returns, so an empty text or one without a font also counts as laid
    // out and is not tried again on each update.
    m_bDirty = false;
    ClearUsedPages();
    if (m_kText.IsEmpty() || !m_spFont) {
        return;
    }
    // A layout may empty the font's cache, which lays every registered text out again
    // (this one included) and replaces the page table: nothing of the table is used
    // after a pass that failed.
    CSpFont& font = *m_spFont;
    const int count = GetPageCount();
    if (m_iShadow != 0) {
        // Both passes see the colour a previous text left open.
        const std::string carried = font.GetCarriedPrefix();
        // The shadow takes the text's alpha, so both fade together. Its quads go in before the
        // coloured ones; a shadow of 2 passes an offset of 2 in x and in y.
        const NiColorA black(0.0f, 0.0f, 0.0f, m_kColor.a);
        if (font.LayoutText(m_kPages.data(), count, m_kClipRect, m_kText.Get(), black, m_bWrap,
                            m_bMarkup, m_iShadow, m_iShadow, m_iAlign, m_iLineSpacing) != 0) {
            return;
        }
        // The shadow pass may have moved the carried colour on, so it is put back for the coloured
        // pass to start from the same state.
        font.RestoreCarriedPrefix(carried.c_str());
    }
    if (font.LayoutText(m_kPages.data(), count, m_kClipRect, m_kText.Get(), m_kColor, m_bWrap,
                        m_bMarkup, 0, 0, m_iAlign, m_iLineSpacing) != 0) {
        return;
    }
    AttachUsedPages();
}

void SpScreenText::UpdateDownPass(float fTime, bool bRunControllers) {
    // A culled text stays dirty and is laid out on the first update after it is shown. Layout runs
    // before the base call so that geometries attached by it are updated in the same pass.
    if (m_bDirty && !GetAppCulled()) {
        Layout();
    }
    NiNode::UpdateDownPass(fTime, bRunControllers);
}
