#pragma once
// A NIF animation played once on a window (the success and finish flashes of the
// interface). The window that plays it owns it; the scene it is given is a clone made by
// the caller, held for the effect's life. The windows make theirs through the window
// framework's services (ui/UiServices.h), which FromEffectScene answers.

#include "app/IntervalTimer.h"
#include "engine/core/NiNode.h"
#include "ui/WindowEffect.h"
#include "world/WdEffect.h"

#include <cstdint>
#include <memory>
#include <string_view>

class SpriteEffect : public WindowEffect {
public:
    explicit SpriteEffect(NiNode* pkScene);
    ~SpriteEffect() override;
    SpriteEffect(const SpriteEffect&) = delete;
    SpriteEffect& operator=(const SpriteEffect&) = delete;

    // An effect playing a clone of the effect manager's scene of that name; null without
    // the manager or such a scene.
    static std::unique_ptr<SpriteEffect> FromEffectScene(std::string_view name);

    // Attaches the scene under the window and starts its controllers at the application
    // time (or the time given: the window's frame time); the countdown runs for the
    // controllers' length.
    void Play(NiNode* pkWindow) override;
    void Play(NiNode* pkWindow, float fNow);
    // Advances the countdown; on expiry the scene is detached (unless kept) and playing
    // ends. Answers the countdown state (0 idle, -1 running, 1 expired).
    std::int32_t Update(float fTime) override;
    void Detach(NiNode* pkWindow);

    bool IsPlaying() const { return m_bPlaying; }
    // The length of the last play (its controllers' end), in seconds.
    float GetDuration() const { return m_kCountdown.m_fDuration; }
    NiNode* GetRoot() const { return m_spRoot; }

    bool m_bHold = false;
    std::uint8_t m_ucKeepOnEnd = 0;

private:
    NiNodePtr m_spRoot;
    CountdownTimer m_kCountdown;
    WdEffect m_kControllers;
    bool m_bPlaying = false;
};
