#pragma once
// A screen text that stays for its life time and then fades out. While the life is
// below 1,000,000 seconds it counts down by the frame time; once it is 0 or less the
// fade falls by twice the frame time (half a second from full) and the text's alpha is
// sin(fade x pi / 2). A life of 1,000,000 or more never runs out (the value a new text
// has). The text advances once per frame in its update pass, with the frame clock.

#include "ui/RkTextGeometry.h"

#include <span>

class RkFadeTextGeometry : public RkTextGeometry {
    // A kind of its own: the window manager's frame update skips a tree whose texts are at
    // rest, and a fading text taken for plain text never faded.
    NiDeclareRTTI;

public:
    static constexpr float kForever = 1000000.0f;
    static constexpr float kFadeEpsilon = 1e-5f;

    explicit RkFadeTextGeometry(RkFont* pkFont) : RkTextGeometry(pkFont) {}

    // A new life: the fade back at 1 and the text fully opaque.
    void SetLifeTime(float fSeconds);
    float GetLifeTime() const { return m_fLifeTime; }
    float GetFade() const { return m_fFade; }
    // Whether the clock still changes it: a life running down or a fade under way (a text
    // that never fades, or has faded, is at rest).
    bool IsRunning() const { return m_fLifeTime < kForever && (m_fLifeTime > 0.0f || m_fFade > 0.0f); }
    // The alpha the fade gives: sin(fade x pi / 2), 0 at 0.
    float GetFadeAlpha() const;
    // One frame of `fFrameTime` seconds; returns the alpha.
    float Advance(float fFrameTime);
    // Advance by the frame clock, once per distinct application time (a second call with
    // the same time only answers the alpha).
    float UpdateFade(float fTime);
    // Life, fade, text and colour of the other text; its fade then becomes the alpha.
    void CopyFrom(const RkFadeTextGeometry& kOther);

    void UpdateDownPass(float fTime, bool bRunControllers) override;

private:
    float m_fLifeTime = kForever;
    float m_fFade = 1.0f;
    float m_fLastTime = -1.0f;
};

NiSmartPointer(RkFadeTextGeometry);

// A stack of fading lines, the oldest first (the announcement windows): every line emptied
// and fading at once; or each line taking the next one's text, so the oldest leaves and the
// last is free for a new line. Missing lines are skipped.
void ClearFadeLines(std::span<RkFadeTextGeometryPtr> aspLines);
void ShiftFadeLinesUp(std::span<RkFadeTextGeometryPtr> aspLines);
