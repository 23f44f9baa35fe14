#include "ui/SpScreenText.h"

#include <algorithm>
#include <climits>
#include <cstring>

NiImplementRTTI(SpScreenText, NiNode);

SpScreenText::SpScreenText(const char* pcText) : m_kText(pcText) {}

SpScreenText::~SpScreenText() {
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
    ResetPages();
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

void SpScreenText::Layout() {
    m_bDirty = false;
    for (PageEntry& page : m_kPages) {
        if (page.m_bUsed) {
            if (page.m_spGeometry) {
                DetachChild(page.m_spGeometry);
            }
            page.m_bUsed = false;
        }
    }
    if (m_kText.IsEmpty() || !m_spFont) {
        return;
    }
    SpSize size;
    m_spFont->MeasureText(
        m_kText.Get(), static_cast<int>(std::min<std::size_t>(m_kText.GetString().size(), INT_MAX)),
        size, m_iLineSpacing, m_bWrap, m_bMarkup, &m_kClipRect);
}
