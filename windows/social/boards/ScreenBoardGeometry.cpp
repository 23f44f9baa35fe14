/*
 * Turns one line of text into a textured quad: SetText measures the text, takes a cache cell for
 * it and maps the cell onto the rectangle from GetRect. The alpha is kept here so that a rebuilt
 * quad starts at the current fade.
 */
#include "windows/social/boards/ScreenBoardGeometry.h"

#include "windows/social/boards/BoardQuad.h"

void ScreenBoardGeometry::SetText(const BoardLineDesc& kDesc) {
    m_kDesc = kDesc;
    m_kSize = m_kCache.GetTextSize(kDesc.m_kText);
    // Dropped first, so that the early returns below leave no quad of the former text.
    m_spQuad = nullptr;
    if (m_kSize.m_iWidth == 0) {
        m_spCell.reset();
        return;
    }
    m_spCell = m_kCache.GetDesc(kDesc.m_kText, kDesc.m_uiColour);
    const BoardPage* page = m_spCell ? m_kCache.GetPage(*m_spCell) : nullptr;
    if (!page) {
        return;
    }
    float cellX = 0.0f;
    float cellY = 0.0f;
    m_kCache.GetCellOrigin(*m_spCell, cellX, cellY);
    // A large line of 120 by 42 samples 118 by 40 texels but still covers 120 by 42 pixels.
    const float inset = m_bLargeStyle ? 1.0f : 0.0f;
    const auto width = static_cast<float>(m_kSize.m_iWidth);
    const auto height = static_cast<float>(m_kSize.m_iHeight);
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    GetRect(left, top, right, bottom);
    m_spQuad = MakeBoardQuad(page->GetTexture(), page->GetWidth(), page->GetHeight(),
                             {left, top, width, height},
                             {cellX + inset, cellY + inset, width - 2.0f * inset,
                              height - 2.0f * inset},
                             m_bLargeStyle);
    SetBoardQuadAlpha(m_spQuad, m_fAlpha);
}

void ScreenBoardGeometry::SetAlpha(float fAlpha) {
    m_fAlpha = fAlpha;
    SetBoardQuadAlpha(m_spQuad, fAlpha);
}

void ScreenBoardGeometry::GetRect(float& fLeft, float& fTop, float& fRight, float& fBottom) const {
    const float halfWidth = static_cast<float>(m_kSize.m_iWidth) / 2.0f;
    fLeft = m_kDesc.m_fX - halfWidth;
    fRight = m_kDesc.m_fX + halfWidth;
    fTop = m_kDesc.m_fY - static_cast<float>(m_kSize.m_iHeight);
    fBottom = m_kDesc.m_fY;
}
