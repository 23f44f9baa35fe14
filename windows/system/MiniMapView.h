#pragma once
// The minimap's window onto the map picture: which part of the picture lies around the
// player, and where a world point falls inside the round map area (or that it falls
// outside it). Map units are world units x 0.02; the picture spans the map's bounds
// times its scale k.

#include <cstdint>

struct MiniMapTexRect {
    float m_fLeft = 0.0f;
    float m_fTop = 0.0f;
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
};

struct MiniMapView {
    static constexpr float kWorldToMap = 0.02f;
    static constexpr float kZoomedIn = 0.4f;
    static constexpr float kZoomedOut = 0.7f;
    // Pixels cut from the squared radius of the round area, so that marks stay off its rim.
    static constexpr std::int32_t kRimMargin = 900;

    // The map area in the window (left, top) and its size in pixels.
    float m_fL = 0.0f;
    float m_fT = 0.0f;
    float m_fW = 0.0f;
    float m_fH = 0.0f;
    // The map's scale and bounds from its view record.
    float m_fK = 1.0f;
    std::int32_t m_iBx0 = 0;
    std::int32_t m_iBy0 = 0;
    std::int32_t m_iBx1 = 0;
    std::int32_t m_iBy1 = 0;
    // The picture's height in map units (512 without a picture).
    float m_fTh = 512.0f;
    bool m_bZoomedIn = true;
    // The view centre in map units (the player's position x 0.02).
    float m_fCx = -0.02f;
    float m_fCy = -0.02f;

    float Zoom() const { return m_bZoomedIn ? kZoomedIn : kZoomedOut; }
    // Map units per pixel.
    float UnitsPerPixel() const;
    // The texture rectangle the picture shows around the centre.
    MiniMapTexRect ViewRect() const;
    // Centres the view on the world point.
    void CentreOn(float fWorldX, float fWorldY) {
        m_fCx = fWorldX * kWorldToMap;
        m_fCy = fWorldY * kWorldToMap;
    }
    // Where the world point (x, y) shows in the window, given the player's current x;
    // false when it lies outside the round map area.
    bool WorldToMap(float x, float y, float fPlayerX, float& fOutX, float& fOutY) const;
};
