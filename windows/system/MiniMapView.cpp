/*
 * Works out which part of the map picture the minimap shows and where a world point lands on it.
 * Both results go through UnitsPerPixel, so picture and marks share one zoom, and both rely on the
 * centre that CentreOn set last. World y grows upwards while picture and window rows run
 * downwards, so both turn y round.
 */
#include "windows/system/MiniMapView.h"

#include <cmath>

float MiniMapView::UnitsPerPixel() const {
    // The bounds are inclusive: 0 to 511 gives 512, so a pixel is 0.4 map units zoomed in and 0.7
    // zoomed out.
    const float fNx = static_cast<float>(m_iBx1 - m_iBx0 + 1);
    return fNx / 512.0f * Zoom();
}

MiniMapTexRect MiniMapView::ViewRect() const {
    const float fNx = static_cast<float>(m_iBx1 - m_iBx0 + 1);
    const float fNy = static_cast<float>(m_iBy1 - m_iBy0 + 1);
    const float s = UnitsPerPixel();
    const float vw = m_fW * s;
    const float vh = m_fH * s;
    const float u0 = m_fCx - vw / 2.0f - static_cast<float>(m_iBx0) * m_fK;
    const float v0 = m_fTh - (static_cast<float>(m_iBy0) * m_fK + m_fCy) - vh / 2.0f;
    MiniMapTexRect kRect;
    const float fSpanX = fNx * m_fK;
    const float fSpanY = fNy * m_fK;
    // A scale of 0 would divide by zero below, so the all-zero rectangle goes back instead.
    if (fSpanX == 0.0f || fSpanY == 0.0f) {
        return kRect;
    }
    kRect.m_fLeft = u0 / fSpanX;
    kRect.m_fTop = v0 / fSpanY;
    kRect.m_fWidth = (u0 + vw) / fSpanX - kRect.m_fLeft;
    kRect.m_fHeight = (v0 + vh) / fSpanY - kRect.m_fTop;
    return kRect;
}

bool MiniMapView::WorldToMap(float x, float y, float fPlayerX, float& fOutX,
                             float& fOutY) const {
    const float s = UnitsPerPixel();
    if (s <= 0.0f) {
        return false;
    }
    const float dx = (x * kWorldToMap - m_fCx) / s;
    const float dy = (y * kWorldToMap - m_fCy) / s;
    if (std::fabs(dx) > m_fW / 2.0f || std::fabs(dy) > m_fH / 2.0f) {
        return false;
    }
    // The x position leads by the player's own step since the centre was taken.
    float ex = (x - fPlayerX) * kWorldToMap;
    if (!m_bZoomedIn) {
        ex *= 0.5f;
    }
    const float fX = m_fL + m_fW / 2.0f + dx + ex;
    const float fY = m_fT + m_fH / 2.0f - dy + 0.5f;
    const std::int32_t r = static_cast<std::int32_t>(m_fW) / 2;
    const std::int32_t ix = static_cast<std::int32_t>(fX) - static_cast<std::int32_t>(m_fL) - r;
    const std::int32_t iy = static_cast<std::int32_t>(fY) - static_cast<std::int32_t>(m_fH) / 2 -
                            static_cast<std::int32_t>(m_fT);
    // For an area 160 pixels wide r is 80, and marks need a squared distance under 6400 - 900 =
    // 5500, about 74 pixels from the centre.
    if (ix * ix + iy * iy >= r * r - kRimMargin) {
        return false;
    }
    fOutX = fX;
    fOutY = fY;
    return true;
}
