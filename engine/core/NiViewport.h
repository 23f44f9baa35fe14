#pragma once
// A rectangle of the render target in normalised units: 0..1 from left to right and
// from bottom to top.

struct NiViewport {
    float m_fLeft = 0.0f;
    float m_fRight = 1.0f;
    float m_fTop = 1.0f;
    float m_fBottom = 0.0f;

    bool operator==(const NiViewport& v) const {
        return m_fLeft == v.m_fLeft && m_fRight == v.m_fRight && m_fTop == v.m_fTop &&
               m_fBottom == v.m_fBottom;
    }
};
