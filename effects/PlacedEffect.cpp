/*
 * Plays a private clone of a NIF scene for as long as its controllers last. Play and PlayAt share
 * Start, which attaches the clone, restarts the controllers and sets the countdown; they then
 * place the node and update it once. The owner has to call Update regularly, since that call both
 * advances the scene and ends it.
 */
#include "effects/PlacedEffect.h"

#include "app/ResourcePaths.h"
#include "engine/core/NiMatrix3.h"
#include "world/WdSceneSearch.h"

#include <string>

PlacedEffect::PlacedEffect(NiNode* pkScene) {
    // With a null scene the root stays null, Play and PlayAt return early, and m_bPlaying
    // therefore never becomes true.
    if (pkScene) {
        m_spRoot = NiDynamicCast<NiNode>(pkScene->Clone());
    }
}

// A scene still attached stays with its parent, which holds it.
PlacedEffect::~PlacedEffect() = default;

std::unique_ptr<PlacedEffect> PlacedEffect::FromEffectFile(std::string_view file) {
    InitResourcePaths();
    const std::string kPath = std::string(GetEffectResourcePath()) + std::string(file);
    NiNodePtr spScene = LoadNifAsNode(kPath.c_str(), nullptr);
    if (!spScene) {
        return nullptr;
    }
    return std::make_unique<PlacedEffect>(spScene);
}

// Needs a parent and a root that are not null; both callers check this first.
void PlacedEffect::Start(NiNode* pkParent, float fTime) {
    if (NiNode* pkOld = m_spRoot->GetParent(); pkOld && pkOld != pkParent) {
        pkOld->DetachChild(m_spRoot);
    }
    if (m_spRoot->GetParent() != pkParent) {
        pkParent->AttachChild(m_spRoot);
    }
    // Undoes a Show(false) from an earlier run, which would otherwise keep the replay hidden.
    m_spRoot->SetAppCulled(false);
    m_kControllers.Attach(m_spRoot);
    m_kControllers.UpdateAll(fTime);
    // The length comes from the attached controllers, so it can be read only after Attach and must
    // be set before the countdown starts.
    m_kCountdown.m_fDuration = m_kControllers.GetEndTime();
    m_kCountdown.Start(fTime, CountdownTimer::EXPIRED);
    m_bPlaying = true;
    m_spRoot->UpdateProperties();
    m_spRoot->UpdateEffects();
}

void PlacedEffect::Play(NiNode* pkParent, float fTime, const NiQuaternion& kTurn, const NiPoint3& kPlace) {
    if (!pkParent || !m_spRoot) {
        return;
    }
    Start(pkParent, fTime);
    NiMatrix3 kRotate;
    kTurn.ToRotation(kRotate);
    m_spRoot->SetRotate(kRotate);
    m_spRoot->SetTranslate(kPlace);
    // Start has updated the controllers but not the node, so this update has to follow the new
    // turn and place to carry them into the world transforms.
    m_spRoot->Update(fTime);
}

void PlacedEffect::PlayAt(NiNode* pkParent, const NiPoint3& kPlace, float fTime) {
    if (!pkParent || !m_spRoot) {
        return;
    }
    Start(pkParent, fTime);
    m_spRoot->SetRotate(m_kTurn);
    m_spRoot->SetScale(m_fScale);
    m_spRoot->SetTranslate(kPlace);
    m_spRoot->Update(fTime);
}

bool PlacedEffect::Update(float fTime) {
    if (!m_bPlaying) {
        return false;
    }
    if (m_kCountdown.Update(fTime) == CountdownTimer::EXPIRED) {
        m_bPlaying = false;
        // A kept scene stays attached in its last state, but it no longer counts as playing.
        if (!m_bKeep) {
            Stop();
        }
        return false;
    }
    m_spRoot->Update(fTime);
    return true;
}

void PlacedEffect::Stop() {
    if (m_spRoot) {
        if (NiNode* pkParent = m_spRoot->GetParent()) {
            pkParent->DetachChild(m_spRoot);
        }
    }
    m_bPlaying = false;
}

void PlacedEffect::Show(bool bShow) {
    if (m_spRoot) {
        m_spRoot->SetAppCulled(!bShow);
    }
}

bool PlacedEffect::IsShown() const {
    return m_spRoot && !m_spRoot->GetAppCulled();
}
