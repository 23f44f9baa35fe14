#pragma once
// The blind overlay: while the player's character is blinded the whole screen goes dark
// through a vignette picture ("BlindEffect.dds" in the effect folder), leaving a tenth of
// the scene to be seen; in the closing phase the darkness lifts and, near the end, the
// vignette opens wider every frame until the overlay goes.
//
// The screen is dark from the start: there is no opening phase in which it darkens.

#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"
#include "engine/geometry/NiScreenElements.h"

class NiRenderer;

class CBlindEffect : public NiRefObject {
public:
    static constexpr const char* kTextureFile = "BlindEffect.dds";
    // How much of the scene shows through during the dark phase.
    static constexpr float kDarkAlpha = 0.1f;
    // Above this alpha the vignette widens every frame.
    static constexpr float kWidenAlpha = 0.88f;

    CBlindEffect();
    ~CBlindEffect() override;

    // Dark for `duration` seconds, the last `fadeTime` of them brightening. True.
    bool Start(float fDuration, float fFadeTime);
    void Update(float fTime);
    void Render(NiRenderer* pkRenderer);
    // The blinding state was removed: the closing phase ends within one second.
    void EndSoon();
    void Reset();

    bool IsActive() const { return m_bActive; }
    float GetRemaining() const { return m_fRemaining; }
    float GetFadeTime() const { return m_fFadeTime; }
    float GetDuration() const { return m_fDuration; }
    NiScreenElements* GetQuad() const { return m_spQuad; }
    // The overlay's alpha: the share of the scene that shows through (0 without the quad).
    float GetAlpha() const;

private:
    float m_fRemaining = 0.0f;
    float m_fFadeTime = 0.0f;
    float m_fLastTime = 0.0f;
    NiPointer<NiScreenElements> m_spQuad;
    bool m_bActive = false;
    float m_fStartThreshold = 0.0f;
    float m_fDuration = 0.0f;
};

using CBlindEffectPtr = NiPointer<CBlindEffect>;
