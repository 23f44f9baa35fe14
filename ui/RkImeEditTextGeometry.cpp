/*
 * Shows an edit text together with the composition still being typed, kept as two strings so that
 * each can have its own colours. SetComposition stores a changed state, marks it dirty and updates
 * the scroll and the composition target; Layout later builds the glyph pages from the same
 * members.
 */
#include "ui/RkTextGeometry.h"

#include <climits>
#include <cstring>

NiImplementRTTI(RkImeEditTextGeometry, RkEditTextGeometry);

// True means that something changed and a font was there to place it; without a font the new state
// is still stored, but the answer is false. The attributes, when given, must hold one byte for
// each byte of the composition.
bool RkImeEditTextGeometry::SetComposition(const char* pcText, const char* pcComposition,
                                           int iCaret, const std::uint8_t* pucAttributes) {
    const char* composition = pcComposition ? pcComposition : "";
    const std::size_t compositionLength = std::strlen(composition);
    const char* stored = m_kText.Get();
    // A null text and an empty one count as the same.
    const bool sameText =
        (stored ? std::strcmp(stored, pcText ? pcText : "") == 0 : !pcText || *pcText == '\0');
    std::vector<std::uint8_t> attributes;
    if (pucAttributes) {
        attributes.assign(pucAttributes, pucAttributes + compositionLength);
    }
    if (sameText && m_kComposition == composition && m_iCaret == iCaret &&
        attributes == m_kAttributes) {
        return false;
    }
    SpScreenText::SetText(pcText);
    m_kComposition = composition;
    m_iCaret = iCaret;
    m_kAttributes = std::move(attributes);
    m_bDirty = true;
    if (!m_spFont) {
        return false;
    }
    if (m_bKeepEndVisible && m_spMeasureFont) {
        // GetText must run before m_kJoined.size() is read, because it is what fills m_kJoined.
        // The width then covers text and composition together.
        const char* joined = GetText();
        SpSize size;
        m_spMeasureFont->GetTextExtent(
            joined ? joined : "",
            static_cast<int>(std::min<std::size_t>(m_kJoined.size(), INT_MAX)), size);
        KeepEndVisible(size.cx, m_kClipRect);
    }
    m_spFont->FindCompositionTarget(
        m_iTargetX, m_iTargetY, GetPageCount(), m_kClipRect, m_kText.Get() ? m_kText.Get() : "",
        m_kComposition.c_str(), m_iCaret, m_kAttributes.empty() ? nullptr : m_kAttributes.data(),
        m_bWrap, 0, 0, m_iAlign, m_iLineSpacing);
    return true;
}

const char* RkImeEditTextGeometry::GetComposition() const {
    return m_kComposition.empty() ? nullptr : m_kComposition.c_str();
}

void RkImeEditTextGeometry::SetCompositionColors(const NiColorA& kComposition,
                                                 const NiColorA& kClause) {
    m_kCompositionColor = kComposition;
    m_kClauseColor = kClause;
    // The colours are handed to the font during layout, so a new colour needs a new layout.
    m_bDirty = true;
}

// The composition goes at the end wherever the caret is. The pointer is into a buffer rebuilt by
// each call, so it holds only until the next one.
const char* RkImeEditTextGeometry::GetText() const {
    const char* text = m_kText.Get();
    m_kJoined.assign(text ? text : "");
    m_kJoined += m_kComposition;
    return m_kJoined.empty() ? nullptr : m_kJoined.c_str();
}

void RkImeEditTextGeometry::Layout() {
    m_bDirty = false;
    // Comes before the early returns, so that a text that became empty does not keep its old pages
    // in use.
    ClearUsedPages();
    const char* text = m_kText.Get() ? m_kText.Get() : "";
    if ((*text == '\0' && m_kComposition.empty()) || !m_spFont) {
        return;
    }
    CSpFont& font = *m_spFont;
    const int count = GetPageCount();
    const std::uint8_t* attributes = m_kAttributes.empty() ? nullptr : m_kAttributes.data();
    // The shadow is the same layout in black, moved by m_iShadow both ways and put into the pages
    // before the text. It takes the text's alpha, so both fade together.
    if (m_iShadow != 0) {
        const NiColorA black(0.0f, 0.0f, 0.0f, m_kColor.a);
        if (font.LayoutTextWithComposition(m_kPages.data(), count, m_kClipRect, text, black,
                                           m_kComposition.c_str(), black, black, m_iCaret,
                                           attributes, m_bWrap, m_iShadow, m_iShadow, m_iAlign,
                                           m_iLineSpacing) != 0) {
            return;
        }
    }
    if (font.LayoutTextWithComposition(m_kPages.data(), count, m_kClipRect, text, m_kColor,
                                       m_kComposition.c_str(), m_kCompositionColor, m_kClauseColor,
                                       m_iCaret, attributes, m_bWrap, 0, 0, m_iAlign,
                                       m_iLineSpacing) != 0) {
        return;
    }
    // Reached only when every layout pass returned 0; otherwise no pages are attached.
    AttachUsedPages();
}
