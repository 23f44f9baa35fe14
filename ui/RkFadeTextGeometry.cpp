#include "ui/RkFadeTextGeometry.h"

#include <algorithm>

float RkFadeTextGeometry::UpdateFade(float fTime) {
    if (m_fLifeTime < 0.0f) {
        m_fFadeAlpha = 1.0f;
    } else {
        if (m_fStart < 0.0f) {
            m_fStart = fTime;
        }
        const float fAge = fTime - m_fStart;
        m_fFadeAlpha = fAge <= m_fLifeTime
                           ? 1.0f
                           : std::max(0.0f, 1.0f - (fAge - m_fLifeTime) / kFadeSeconds);
    }
    SetAlpha(m_fFadeAlpha);
    return m_fFadeAlpha;
}
