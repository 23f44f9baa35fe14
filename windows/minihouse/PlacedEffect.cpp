/*
 * Loads a NIF scene from the effect folder, plays a clone of it under a parent node, and lets the
 * caller step it, hide it or cut it short.
 */
#include "windows/minihouse/PlacedEffect.h"

#include "app/ResourcePaths.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiSceneHelpers.h"

#include <string>

std::unique_ptr<PlacedEffect> PlacedEffect::FromFile(const char* pcFile) {
    if (!pcFile) {
        return nullptr;
    }
    const std::string kPath = std::string(GetResourcePath(ResourceFolder::Effect)) + pcFile;
    NiNodePtr spScene;
    if (!LoadNifNode(kPath.c_str(), spScene) || !spScene) {
        return nullptr;
    }
    auto* pkClone = NiDynamicCast<NiNode>(spScene->Clone());
    return pkClone ? std::make_unique<PlacedEffect>(pkClone) : nullptr;
}

void PlacedEffect::PlayAt(NiNode* pkParent, const NiPoint3& kPoint, float fTime) {
    NiNode* pkRoot = GetRoot();
    if (!pkParent || !pkRoot) {
        return;
    }
    // An effect hidden earlier by Show(false) would otherwise play unseen when it is started
    // again.
    pkRoot->SetAppCulled(false);
    Play(pkParent, fTime);
    pkRoot->SetRotate(m_kRotate);
    pkRoot->SetScale(m_fScale);
    pkRoot->SetTranslate(kPoint);
}

bool PlacedEffect::Step(float fTime) {
    Update(fTime);
    return IsPlaying();
}

void PlacedEffect::Show(bool bShow) {
    if (NiNode* pkRoot = GetRoot()) {
        pkRoot->SetAppCulled(!bShow);
    }
}

bool PlacedEffect::IsShown() const {
    const NiNode* pkRoot = GetRoot();
    return pkRoot && !pkRoot->GetAppCulled();
}

void PlacedEffect::Stop() {
    NiNode* pkRoot = GetRoot();
    // The parent is read from the scene itself, so the caller need not remember which window it
    // played on; a missing root or parent passes null.
    Detach(pkRoot ? pkRoot->GetParent() : nullptr);
}
