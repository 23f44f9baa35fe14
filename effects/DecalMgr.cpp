/*
 * Owns the field's ground decals in one list and keeps their nodes attached to the field scene
 * while they are listed. A new decal is built from a model, checked for a node, attached and then
 * listed. The removal methods go through Discard, which detaches the node before deleting the
 * decal. The list is the owner, so a pointer handed out by the Add methods dies with its entry,
 * which UpdateDecals may drop on expiry.
 */
#include "effects/DecalMgr.h"

#include "actors/MainChar.h"
#include "engine/core/NiSceneHelpers.h"
#include "world/FieldScene.h"

#include <algorithm>
#include <vector>

namespace {

NiPoint3 DecalMainBoardPoint() {
    return g_pkMainChar ? g_pkMainChar->GetNameBoardPosition() : NiPoint3(0.0f, 0.0f, 0.0f);
}

} // namespace

// At exit the field scene may be gone already: the decals only go.
DecalMgr::~DecalMgr() = default;

DecalMgr& DecalMgr::Instance() {
    static DecalMgr kInstance;
    return kInstance;
}

void DecalMgr::Init(NiNode* pkDecalRoot, NiNode* pkGroundScene) {
    if (pkDecalRoot) {
        m_pkDecalRoot = pkDecalRoot;
    }
    if (pkGroundScene) {
        m_pkGroundScene = pkGroundScene;
    }
}

void DecalMgr::SetDecalRoot(NiNode* pkDecalRoot) {
    if (pkDecalRoot) {
        m_pkDecalRoot = pkDecalRoot;
    }
}

CharDecal* DecalMgr::AddDecal(NiAVObject* pkModel) {
    if (!pkModel) {
        return nullptr;
    }
    auto spDecal = std::make_unique<CharDecal>();
    spDecal->Init(m_pkDecalRoot, m_pkGroundScene);
    spDecal->SetupFromNif(pkModel);
    spDecal->SetPosition(DecalMainBoardPoint());
    // Without a node there is nothing to attach: the local unique_ptr deletes the half-built decal
    // and the list stays untouched.
    if (!spDecal->GetDecalNode()) {
        return nullptr;
    }
    FieldScene::Instance().AttachEffectNode(spDecal->GetDecalNode());
    m_kDecals.push_back(std::move(spDecal));
    return m_kDecals.back().get();
}

CharDecal* DecalMgr::AddDecalForChar(NiAVObject* pkModel, float fSize, const Char* pkChar) {
    CharDecal* pkDecal = AddDecal(pkModel);
    if (!pkDecal) {
        return nullptr;
    }
    pkDecal->SetCharFrom(pkChar);
    pkDecal->SetSize(fSize);
    return pkDecal;
}

CharDecal* DecalMgr::AddDecalFromFile(const char* pcPath, float fSize, const Char* pkChar) {
    const NiNodePtr spModel = pcPath ? LoadNifObject(pcPath) : nullptr;
    return spModel ? AddDecalForChar(spModel, fSize, pkChar) : nullptr;
}

// Leaves a null entry behind, so the caller must erase it before the list is searched again:
// RemoveDecalById dereferences the entries it passes.
void DecalMgr::Discard(std::unique_ptr<CharDecal>& spDecal) {
    if (spDecal && spDecal->GetDecalNode()) {
        FieldScene::Instance().DetachEffectNode(spDecal->GetDecalNode());
    }
    spDecal.reset();
}

// The argument is compared by address and not dereferenced, so a pointer that is not in the list
// changes nothing.
void DecalMgr::RemoveDecal(CharDecal* pkDecal) {
    if (!pkDecal) {
        return;
    }
    const auto found =
        std::find_if(m_kDecals.begin(), m_kDecals.end(),
                     [pkDecal](const auto& spDecal) { return spDecal.get() == pkDecal; });
    if (found == m_kDecals.end()) {
        return; // not ours to delete
    }
    Discard(*found);
    m_kDecals.erase(found);
}

// Only the first match goes: with two decals on one handle, a second call is needed for the other.
void DecalMgr::RemoveDecalById(std::uint16_t usHandle) {
    const auto found =
        std::find_if(m_kDecals.begin(), m_kDecals.end(), [usHandle](const auto& spDecal) {
            return spDecal->GetCharHandle() == usHandle;
        });
    if (found != m_kDecals.end()) {
        Discard(*found);
        m_kDecals.erase(found);
    }
}

void DecalMgr::RemoveDecalOfChar(const Char* pkChar) {
    if (pkChar) {
        RemoveDecalById(pkChar->GetHandle());
    }
}

void DecalMgr::RemoveAll() {
    for (auto& spDecal : m_kDecals) {
        Discard(spDecal);
    }
    m_kDecals.clear();
}

void DecalMgr::UpdateDecals(float fTime) {
    for (auto it = m_kDecals.begin(); it != m_kDecals.end();) {
        if ((*it)->IsExpired(fTime)) {
            Discard(*it);
            // erase returns the next entry, so the loop must not advance again here. Expiry is
            // tested first, so an expired decal gets no further update.
            it = m_kDecals.erase(it);
        } else {
            (*it)->Update(fTime);
            ++it;
        }
    }
}
