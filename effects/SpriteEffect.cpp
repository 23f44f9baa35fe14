/*
 * Plays a cloned scene under a window for as long as its controllers last. Play attaches the
 * scene, reads the length from its controllers and starts the countdown; Update, called with the
 * running time, moves the countdown on and ends the play. m_bPlaying is set only after Play has
 * checked m_spRoot, so Update uses the root without testing it.
 */
#include "effects/SpriteEffect.h"

#include "data/DataServices.h"
#include "effects/EffectMgr.h"

#include <string>

SpriteEffect::SpriteEffect(NiNode* pkScene) : m_spRoot(pkScene) {}

SpriteEffect::~SpriteEffect() {
    m_spRoot = nullptr;
}

std::unique_ptr<SpriteEffect> SpriteEffect::FromEffectScene(std::string_view name) {
    EffectMgr* pkEffects = EffectMgr::GetInstance();
    NiNode* pkScene = pkEffects ? pkEffects->GetEffectNif(std::string(name).c_str()) : nullptr;
    if (!pkScene) {
        return nullptr;
    }
    return std::make_unique<SpriteEffect>(NiDynamicCast<NiNode>(pkScene->Clone()));
}

void SpriteEffect::Play(NiNode* pkWindow) {
    Play(pkWindow, GetApplicationTime());
}

void SpriteEffect::Play(NiNode* pkWindow, float fNow) {
    if (!pkWindow || !m_spRoot) {
        return;
    }
    pkWindow->AttachChild(m_spRoot);
    m_kControllers.Attach(m_spRoot);
    m_kControllers.UpdateAll(fNow);
    m_kCountdown.m_fDuration = m_kControllers.GetEndTime();
    m_kCountdown.Start(fNow, CountdownTimer::EXPIRED);
    m_bPlaying = true;
    pkWindow->UpdateProperties();
    pkWindow->UpdateEffects();
}

std::int32_t SpriteEffect::Update(float fTime) {
    if (!m_bPlaying) {
        return m_kCountdown.m_iState;
    }
    if (!m_bHold && m_ucKeepOnEnd == 0) {
        const std::int32_t iState = m_kCountdown.Update(fTime);
        if (iState == CountdownTimer::EXPIRED) {
            if (NiNode* pkParent = m_spRoot->GetParent()) {
                pkParent->DetachChild(m_spRoot);
            }
            m_bPlaying = false;
        }
        return iState;
    }
    // A value of 1 wins over m_bHold: the countdown runs and the scene stays attached after
    // expiry. With the hold set and 0 here, or with a value above 1, the countdown stands still
    // and its last state is returned.
    if (m_ucKeepOnEnd == 1) {
        const std::int32_t iState = m_kCountdown.Update(fTime);
        if (iState == CountdownTimer::EXPIRED) {
            m_bPlaying = false;
        }
        return iState;
    }
    return m_kCountdown.m_iState;
}

void SpriteEffect::Detach(NiNode* pkWindow) {
    if (pkWindow && m_spRoot) {
        pkWindow->DetachChild(m_spRoot);
    }
    m_bPlaying = false;
}
