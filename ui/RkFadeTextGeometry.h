#pragma once
// A screen text that stays for its life time and then fades out: its alpha is 1 while it
// lives and falls to 0 over the fade time afterwards. A life time of -1 keeps it forever.
// The owner advances it with its own clock (UpdateFade); a new life time starts counting
// at the next advance.

#include "ui/RkTextGeometry.h"

class RkFadeTextGeometry : public RkTextGeometry {
public:
    static constexpr float kFadeSeconds = 1.0f;

    explicit RkFadeTextGeometry(RkFont* pkFont) : RkTextGeometry(pkFont) {}

    // Restarts the text's life.
    void SetLifeTime(float fSeconds) {
        m_fLifeTime = fSeconds;
        m_fStart = -1.0f;
    }
    float GetLifeTime() const { return m_fLifeTime; }
    // Sets the alpha for the time; returns it.
    float UpdateFade(float fTime);
    float GetFadeAlpha() const { return m_fFadeAlpha; }

private:
    float m_fLifeTime = -1.0f;
    float m_fStart = -1.0f;
    float m_fFadeAlpha = 1.0f;
};

NiSmartPointer(RkFadeTextGeometry);
