/*
 * Fades a text by its own clock state: UpdateDownPass first runs UpdateFade, which lets one
 * Advance through per new time, and the base pass then works with the alpha set there. The two
 * free functions treat a row of such texts as a scrolling list.
 */
#include "ui/RkFadeTextGeometry.h"

#include "app/GameFrameClock.h"

#include <algorithm>
#include <cmath>
#include <numbers>

NiImplementRTTI(RkFadeTextGeometry, RkTextGeometry);

void RkFadeTextGeometry::SetLifeTime(float fSeconds) {
    m_fLifeTime = fSeconds;
    m_fFade = 1.0f;
    SetAlpha(1.0f);
}

float RkFadeTextGeometry::GetFadeAlpha() const {
    return m_fFade <= 0.0f ? 0.0f : std::sin(m_fFade * std::numbers::pi_v<float> / 2.0f);
}

float RkFadeTextGeometry::Advance(float fFrameTime) {
    if (m_fLifeTime < kForever) {
        if (m_fLifeTime > 0.0f) {
            // The frame that uses up the life starts no fade, and its surplus is dropped: life
            // 0.05 with a 0.1 s frame gives -0.05 at full alpha, and the next frame takes the fade
            // to 0.8.
            m_fLifeTime -= fFrameTime;
        } else {
            m_fFade -= 2.0f * fFrameTime;
            // Steps of the frame time rarely sum to exactly 1: the rest of a rounding
            // error counts as faded, so the text reaches alpha 0.
            if (m_fFade < kFadeEpsilon) {
                m_fFade = 0.0f;
            }
            SetAlpha(GetFadeAlpha());
        }
    }
    return GetAlpha();
}

float RkFadeTextGeometry::UpdateFade(float fTime) {
    // The last time starts at -1, so a first pass at time 0 still advances.
    if (fTime == m_fLastTime) {
        return GetAlpha();
    }
    m_fLastTime = fTime;
    return Advance(g_fFrameTime);
}

void RkFadeTextGeometry::CopyFrom(const RkFadeTextGeometry& kOther) {
    m_fLifeTime = kOther.m_fLifeTime;
    m_fFade = kOther.m_fFade;
    SetText(kOther.GetText());
    const NiColor kRGB = kOther.GetColorRGB();
    SetColorRGB(kRGB.r, kRGB.g, kRGB.b);
    SetAlpha(GetFadeAlpha());
}

void RkFadeTextGeometry::UpdateDownPass(float fTime, bool bRunControllers) {
    UpdateFade(fTime);
    RkTextGeometry::UpdateDownPass(fTime, bRunControllers);
}

void ClearFadeLines(std::span<RkFadeTextGeometryPtr> aspLines) {
    for (RkFadeTextGeometryPtr& spLine : aspLines) {
        if (spLine) {
            spLine->SetText("");
            spLine->SetLifeTime(-1.0f);
        }
    }
}

void ShiftFadeLinesUp(std::span<RkFadeTextGeometryPtr> aspLines) {
    // Going upward reads each line before it is overwritten: A, B, C becomes B, C, C.
    for (std::size_t i = 0; i + 1 < aspLines.size(); ++i) {
        if (aspLines[i] && aspLines[i + 1]) {
            aspLines[i]->CopyFrom(*aspLines[i + 1]);
        }
    }
}
