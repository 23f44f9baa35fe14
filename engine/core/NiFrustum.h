#pragma once
// A camera's view volume. For a perspective frustum left, right, top and bottom are the
// extents of the view window at distance 1 along the view direction (left and bottom
// normally negative); for an orthographic one they are extents in world units. Near and
// far are distances along the view direction.

#include "engine/core/NiStringFormat.h"

#include <string>

class NiFrustum {
public:
    // Only the projection kind; the extents start as a camera's defaults (±0.5 window,
    // near 1, far 2) until the caller sets them.
    constexpr explicit NiFrustum(bool ortho = false) : m_bOrtho(ortho) {}
    constexpr NiFrustum(float left, float right, float top, float bottom, float nearPlane,
                        float farPlane, bool ortho = false)
        : m_fLeft(left), m_fRight(right), m_fTop(top), m_fBottom(bottom), m_fNear(nearPlane),
          m_fFar(farPlane), m_bOrtho(ortho) {}

    constexpr bool operator==(const NiFrustum& f) const {
        return m_fLeft == f.m_fLeft && m_fRight == f.m_fRight && m_fTop == f.m_fTop &&
               m_fBottom == f.m_fBottom && m_fNear == f.m_fNear && m_fFar == f.m_fFar &&
               m_bOrtho == f.m_bOrtho;
    }
    constexpr bool operator!=(const NiFrustum& f) const { return !(*this == f); }

    float m_fLeft = -0.5f;
    float m_fRight = 0.5f;
    float m_fTop = 0.5f;
    float m_fBottom = -0.5f;
    float m_fNear = 1.0f;
    float m_fFar = 2.0f;
    bool m_bOrtho = false;
};

// "%s = (N=%g,F=%g,L=%g,R=%g,T=%g,B=%g,O=%u)".
inline std::string NiMakeDebugFrustum(const char* name, const NiFrustum& f) {
    return NiFormatString("%s = (N=%g,F=%g,L=%g,R=%g,T=%g,B=%g,O=%u)", name, f.m_fNear, f.m_fFar,
                          f.m_fLeft, f.m_fRight, f.m_fTop, f.m_fBottom, f.m_bOrtho ? 1u : 0u);
}
