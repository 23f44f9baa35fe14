#include "windows/social/boards/ScreenBoardGeometry.h"

void ScreenBoardGeometry::SetText(const BoardLineDesc& kDesc) {
    m_kDesc = kDesc;
    m_kSize = m_kCache.GetTextSize(kDesc.m_kText);
    if (m_kSize.m_iWidth == 0) {
        m_spCell.reset();
        return;
    }
    m_spCell = m_kCache.GetDesc(kDesc.m_kText, kDesc.m_uiColour);
}

void ScreenBoardGeometry::GetRect(float& fLeft, float& fTop, float& fRight, float& fBottom) const {
    const float halfWidth = static_cast<float>(m_kSize.m_iWidth) / 2.0f;
    fLeft = m_kDesc.m_fX - halfWidth;
    fRight = m_kDesc.m_fX + halfWidth;
    fTop = m_kDesc.m_fY - static_cast<float>(m_kSize.m_iHeight);
    fBottom = m_kDesc.m_fY;
}
