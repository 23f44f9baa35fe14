/*
 * Keeps the world's effects alive, updates them and releases them. Scenes are loaded once into a
 * cache, cloned, wrapped in an effect and put on the live list, whose references own the effects;
 * a map from effect address to list position answers whether a pointer is still live. Each update
 * first removes finished effects, then starts their follow-ups, then updates a snapshot of the
 * list, because callbacks may change the list meanwhile. The keyed map and the held slot own
 * nothing, so they must be emptied before the effects they name are released. Server timing
 * records set the controller speed of matching state effects.
 */
#include "effects/EffectMgr.h"

#include "app/ResourcePaths.h"
#include "data/DataRow.h"
#include "data/DataServices.h"
#include "data/ItemTables.h"
#include "effects/AfterImgEff.h"
#include "effects/AttachEff.h"
#include "engine/core/NiCloneContext.h"
#include "engine/core/NiSceneHelpers.h"
#include "engine/core/NiTimeController.h"
#include "world/FieldScene.h"

#include <iterator>

EffectMgr* EffectMgr::ms_pkInstance = nullptr;
bool EffectMgr::ms_bEffectsEnabled = true;
// Null until the projectile kind is installed; FindArrowEffect finds nothing while this or the
// type below is missing.
EffectMgr::ArrowAttackId EffectMgr::ms_pfnArrowAttackId = nullptr;
const NiRTTI* EffectMgr::ms_pkArrowType = nullptr;

namespace {

constexpr const char* kSizeBoundName = "SizeBound";

// The abnormal-state row of the state id (16-bit key at 34) and the sub-state row of its
// sub-state name (at 212) with the strength.
DataRow EffectMgrSubAbState(std::uint32_t uiStateId, std::uint32_t uiStrength) {
    const AbnormalStateInfoTab* pkStates = AbnormalStateInfoTab::GetInstance();
    const SubAbStateInfoTab* pkSubStates = SubAbStateInfoTab::GetInstance();
    if (!pkStates || !pkSubStates) {
        return {};
    }
    // Stays empty until a row matches; the loop condition tests it, so the first matching row
    // wins.
    DataRow state;
    for (std::uint32_t i = 0; i < pkStates->GetRowCount() && !state; ++i) {
        const DataRow row = pkStates->GetRow(i);
        // The read takes four bytes but the key fills two, so both sides are cut to 16 bits and
        // the neighbouring field cannot spoil the match.
        if (static_cast<std::uint16_t>(row.U32(34)) == static_cast<std::uint16_t>(uiStateId)) {
            state = row;
        }
    }
    if (!state) {
        return {};
    }
    const std::string_view name = state.Text(212, 32);
    for (std::uint32_t i = 0; i < pkSubStates->GetRowCount(); ++i) {
        const DataRow row = pkSubStates->GetRow(i);
        if (row.Text(2, 32) == name && row.U32(34) == uiStrength) {
            return row;
        }
    }
    return {};
}

// A clone of a cached scene with its names: the effect finds its cue nodes, trails,
// decal and size marker by name.
NiAVObjectPtr EffectMgrCloneScene(NiNode& kScene) {
    // The copy type is a shared default, so it is set before each clone rather than relying on
    // what other code left there.
    NiCloneContext::SetDefaultCopyType(COPY_EXACT);
    return static_cast<NiAVObject*>(kScene.Clone());
}

} // namespace

EffectMgr::EffectMgr() {
    // The first manager built becomes the global instance; a later one works but is not returned
    // by GetInstance.
    if (!ms_pkInstance) {
        ms_pkInstance = this;
    }
    InstallEffectKinds();
}

EffectMgr::~EffectMgr() {
    // Effects still live are released with the list; their raw references go first.
    m_pkHeldEffect = nullptr;
    m_kKeyedEffects.clear();
    // Emptied before the list, since it holds iterators into it. An effect that calls back while
    // being destroyed then counts as not live, and its removal does nothing.
    m_kManagedSet.clear();
    m_kLive.clear();
    AfterImgEff::ClearUpgradeCaches();
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

// ---- cache and scene ---------------------------------------------------------------------

void EffectMgr::CreateTexturePalette() {
    m_spTexturePalette = new NiDefaultTexturePalette();
}

NiNode* EffectMgr::GetEffectNif(const char* pcName) {
    // Tested before the cache, so switching effects off also hides scenes that are already loaded.
    if (!ms_bEffectsEnabled || !pcName) {
        return nullptr;
    }
    if (auto it = m_kNifCache.find(pcName); it != m_kNifCache.end()) {
        return it->second;
    }
    InitResourcePaths();
    const std::string kPath = std::string(GetEffectResourcePath()) + pcName + ".nif";
    NiNodePtr spScene = LoadNifObject(kPath.c_str(), m_spTexturePalette);
    if (!spScene) {
        return nullptr;
    }
    // The root takes the requested name, the same string that keys the cache, and not whatever
    // name the file stored.
    spScene->SetName(pcName);
    m_kNifCache[pcName] = spScene;
    return spScene;
}

float EffectMgr::ComputeSizeBoundScale(NiAVObject* pkEffectScene, NiAVObject* pkModel) {
    NiAVObject* pkEffectBound =
        pkEffectScene ? pkEffectScene->GetObjectByName(kSizeBoundName) : nullptr;
    NiAVObject* pkModelBound = pkModel ? pkModel->GetObjectByName(kSizeBoundName) : nullptr;
    if (!pkEffectBound || !pkModelBound) {
        return 1.0f;
    }
    // World bounds are used, so scaling already applied to either scene counts. An effect radius
    // of 2 and a model radius of 5 give 2.5; the zero test below keeps the division defined.
    const float r1 = pkEffectBound->GetWorldBound().GetRadius();
    const float r2 = pkModelBound->GetWorldBound().GetRadius();
    if (r1 == 0.0f || r2 == 0.0f) {
        return 1.0f;
    }
    return r2 / r1;
}

float EffectMgr::GetSizeBoundScale(const char* pcName, NiAVObject* pkModel) {
    if (!pkModel) {
        return 1.0f;
    }
    NiNode* pkScene = GetEffectNif(pcName);
    return pkScene ? ComputeSizeBoundScale(pkScene, pkModel) : 1.0f;
}

void EffectMgr::AttachTree(Effect& kEffect) {
    // Children go first, at every depth, so each nested effect's own node is handed to the field
    // scene before its parent's.
    for (const EffectPtr& spChild : kEffect.GetChildren()) {
        AttachTree(*spChild);
    }
    FieldScene::Instance().AttachEffectNode(kEffect.GetNode());
}

void EffectMgr::DetachTree(Effect& kEffect) {
    for (const EffectPtr& spChild : kEffect.GetChildren()) {
        DetachTree(*spChild);
    }
    FieldScene::Instance().DetachEffectNode(kEffect.GetNode());
}

void EffectMgr::AttachToScene(Effect* pkEffect) {
    if (pkEffect) {
        AttachTree(*pkEffect);
    }
}

void EffectMgr::DetachFromScene(Effect* pkEffect) {
    // The liveness test only looks the address up and does not read the effect, so a pointer to an
    // effect already released is ignored.
    if (pkEffect && IsLive(pkEffect)) {
        DetachTree(*pkEffect);
    }
}

void EffectMgr::StartEffect(Effect* pkEffect) {
    if (pkEffect) {
        AttachToScene(pkEffect);
        pkEffect->Start(GetApplicationTime());
    }
}

// ---- list ------------------------------------------------------------------------------------

void EffectMgr::AddEffect(Effect* pkEffect) {
    if (!pkEffect || IsLive(pkEffect)) {
        return;
    }
    // A std::list is used because its iterators survive other insertions and removals; the map can
    // therefore keep this position and RemoveFromList needs no search through the list.
    m_kLive.emplace_back(pkEffect);
    m_kManagedSet.emplace(pkEffect, std::prev(m_kLive.end()));
}

void EffectMgr::RemoveFromList(Effect* pkEffect) {
    const auto found = m_kManagedSet.find(pkEffect);
    if (found == m_kManagedSet.end()) {
        return;
    }
    // Held while it leaves: the release at the end may destroy it.
    const EffectPtr spKeep = pkEffect;
    // The position lives in the map entry, so the list is erased first and the entry second. The
    // extra reference delays destruction until both agree, and a destructor that calls back sees a
    // consistent manager.
    m_kLive.erase(found->second);
    m_kManagedSet.erase(found);
}

void EffectMgr::RemoveEffect(Effect* pkEffect) {
    if (!pkEffect) {
        return;
    }
    // Must precede the removal, because DetachFromScene ignores effects that are no longer live.
    // Unlike Update, this path calls no OnRemove and starts no follow-up.
    DetachFromScene(pkEffect);
    RemoveFromList(pkEffect);
}

void EffectMgr::ShowEffect(Effect* pkEffect, bool bVisible, bool bScene) {
    if (!IsLive(pkEffect)) {
        return;
    }
    pkEffect->SetVisible(bVisible);
    if (bScene) {
        if (bVisible) {
            AttachToScene(pkEffect);
        } else {
            DetachFromScene(pkEffect);
        }
    }
}

void EffectMgr::ShowFlaggedEffects(bool bVisible) {
    for (const EffectPtr& spEffect : m_kLive) {
        if (spEffect->IsHideable()) {
            spEffect->SetVisible(bVisible);
        }
    }
}

void EffectMgr::SetHeldEffect(Effect* pkEffect) {
    if (m_pkHeldEffect && !pkEffect) {
        m_pkHeldEffect->Stop();
        m_pkHeldEffect->SetLifeTime(-1.0f);
        m_pkHeldEffect->SetKeepAlive(false);
    }
    m_pkHeldEffect = pkEffect;
}

// ---- creation --------------------------------------------------------------------------------

Effect* EffectMgr::CreateEffectByName(const char* pcName, const NiPoint3& kPosition,
                                      const NiMatrix3& kRotation) {
    if (!pcName || !*pcName) {
        return nullptr;
    }
    NiNode* pkScene = GetEffectNif(pcName);
    if (!pkScene) {
        return nullptr;
    }
    const NiAVObjectPtr spClone = EffectMgrCloneScene(*pkScene);
    if (!spClone) {
        return nullptr;
    }
    EffectPtr spEffect = new Effect(spClone);
    spEffect->SetName(pcName);
    spEffect->SetTranslate(kPosition);
    spEffect->GetPosNode()->SetRotate(kRotation);
    // The list takes its own reference here, which keeps the effect alive once the local one goes;
    // the returned pointer is borrowed.
    AddEffect(spEffect);
    return spEffect;
}

bool EffectMgr::AttachNifToNode(Effect*& out, NiAVObject* pkScene, NiAVObject* pkNode,
                                float fStartTime, bool bKeepAlive, std::uint16_t usId) {
    out = nullptr;
    if (!pkScene) {
        return false;
    }
    // The effect takes the given scene as its own, so pass a clone: a scene from the cache would
    // be changed for everyone who clones it later.
    NiPointer<AttachEff> spEffect = new AttachEff(pkScene);
    spEffect->Attach(pkNode, nullptr);
    spEffect->SetKeepAlive(bKeepAlive);
    spEffect->SetCharHandle(usId);
    out = spEffect;
    AddEffect(spEffect);
    AttachToScene(spEffect);
    spEffect->Start(fStartTime);
    return true;
}

bool EffectMgr::AttachEffectToNode(Effect*& out, const char* pcName, NiNode* pkNode,
                                   float fStartTime, bool bKeepAlive) {
    out = nullptr;
    NiNode* pkScene = GetEffectNif(pcName);
    if (!pkScene || !pkNode) {
        return false;
    }
    const NiAVObjectPtr spClone = EffectMgrCloneScene(*pkScene);
    // A failed clone arrives as null and is refused there, with the out pointer null again.
    return AttachNifToNode(out, spClone, pkNode, fStartTime, bKeepAlive, Effect::kNoHandle);
}

// ---- lookups ---------------------------------------------------------------------------------

AttachEff* EffectMgr::FindAttachEffect(std::uint32_t uiId) const {
    // Only the low 16 bits count, so id 0x00020005 looks for handle 5. The list keeps the order of
    // adding, so the oldest match is returned.
    const auto usHandle = static_cast<std::uint16_t>(uiId);
    for (const EffectPtr& spEffect : m_kLive) {
        AttachEff* pkAttached = NiDynamicCast<AttachEff>(spEffect.Get());
        if (pkAttached && pkAttached->GetCharHandle() == usHandle) {
            return pkAttached;
        }
    }
    return nullptr;
}

Effect* EffectMgr::FindArrowEffect(std::uint16_t usAttackId, std::uint16_t usShooterHandle) const {
    if (!ms_pkArrowType || !ms_pfnArrowAttackId) {
        return nullptr;
    }
    for (const EffectPtr& spEffect : m_kLive) {
        // The order of the tests matters: the hook expects a projectile, so it is called only
        // after the kind test has passed.
        if (spEffect->GetOwnerHandle() == usShooterHandle &&
            IsKindOf(ms_pkArrowType, spEffect.Get()) &&
            ms_pfnArrowAttackId(*spEffect) == usAttackId) {
            return spEffect;
        }
    }
    return nullptr;
}

// ---- keyed effects ---------------------------------------------------------------------------

void EffectMgr::StopKeyedEffects(std::int32_t iKey) {
    // The keyed entries go, but the effects stay on the live list; stopping does not release them
    // here.
    const auto [first, last] = m_kKeyedEffects.equal_range(iKey);
    for (auto it = first; it != last; ++it) {
        if (it->second) {
            it->second->Stop();
        }
    }
    m_kKeyedEffects.erase(first, last);
}

void EffectMgr::ClearKeyedEffects() {
    for (const auto& [key, pkEffect] : m_kKeyedEffects) {
        if (pkEffect) {
            pkEffect->Stop();
        }
    }
    m_kKeyedEffects.clear();
}

void EffectMgr::ForgetKeyedEffect(const Effect* pkEffect) {
    // Compares addresses without reading the effect, so it also works while the effect is being
    // destroyed. It returns right after the erase, which invalidates the iterator.
    for (auto it = m_kKeyedEffects.begin(); it != m_kKeyedEffects.end(); ++it) {
        if (it->second == pkEffect) {
            m_kKeyedEffects.erase(it);
            return;
        }
    }
}

// ---- abnormal-state timing -------------------------------------------------------------------

void EffectMgr::SetAbStateTiming(std::uint16_t usHandle, const std::uint32_t (&auiRecord)[3]) {
    const AbStateTiming kTiming{auiRecord[0], auiRecord[1], auiRecord[2], usHandle};
    bool bMatched = false;
    // A new record replaces the stored one for the same state and character, so the list holds one
    // entry per pair and repeated reports do not pile up.
    for (AbStateTiming& stored : m_kAbStateTimings) {
        if (stored.m_uiStateId == kTiming.m_uiStateId && stored.m_usHandle == usHandle) {
            stored = kTiming;
            bMatched = true;
        }
    }
    if (!bMatched) {
        m_kAbStateTimings.push_back(kTiming);
    }
    ApplyAbStateTiming(kTiming.m_uiStateId);
}

void EffectMgr::ApplyAbStateTiming(std::uint32_t uiStateId) {
    const float fNow = GetApplicationTime();
    for (const EffectPtr& spEffect : m_kLive) {
        Effect& kEffect = *spEffect;
        // The tracked id is a signed 16-bit value, so the state id is cut the same way before
        // comparing; 0xFFFF, for example, matches -1.
        if (kEffect.GetTrackKind() != 1 ||
            kEffect.GetTrackSkillId() != static_cast<std::int16_t>(uiStateId)) {
            continue;
        }
        for (const AbStateTiming& timing : m_kAbStateTimings) {
            if (timing.m_usHandle != static_cast<std::uint16_t>(kEffect.GetTrackOwnerHandle()) ||
                timing.m_uiStateId != uiStateId) {
                continue;
            }
            const DataRow sub = EffectMgrSubAbState(uiStateId, timing.m_uiStrength);
            if (!sub) {
                continue;
            }
            const std::uint32_t uiDuration = sub.U32(43);
            const std::uint32_t uiRate = sub.U32(51);
            if (uiDuration == 0) {
                continue; // a state without length gives the scene no speed
            }
            // Stretches or squeezes the scene to the state's length: 10000 ms gives 6.667 / 10,
            // about 0.667. With 4000 ms left the phase is 0.667 * 6000 / 1000, about 4 seconds
            // into the scene. The signed subtraction gives a small negative phase, not a huge one,
            // when more time remains than the duration.
            const float fFrequency =
                kAbStateSceneLength / (static_cast<float>(uiDuration) / 1000.0f);
            const float fPhase =
                fFrequency *
                static_cast<float>(static_cast<std::int64_t>(uiDuration) -
                                   static_cast<std::int64_t>(timing.m_uiRemainingMs)) /
                1000.0f;
            for (NiTimeController* pkController : kEffect.GetController()->GetControllers()) {
                if (!pkController) {
                    continue;
                }
                // The rate is in thousandths: 500 halves the frequency, 0.667 to about 0.333. At
                // 1000 with the full time remaining, the controller keeps the phase it already
                // has.
                if (uiRate != 1000) {
                    pkController->SetFrequency(fFrequency * static_cast<float>(uiRate) / 1000.0f);
                    pkController->SetPhase(fPhase);
                } else {
                    pkController->SetFrequency(fFrequency);
                    if (uiDuration != timing.m_uiRemainingMs) {
                        pkController->SetPhase(fPhase);
                    }
                }
            }
            // Started once, when the first record of its char arrives.
            if (!kEffect.IsTrackStarted()) {
                kEffect.Start(fNow);
            }
            kEffect.SetTrackStarted(true);
        }
    }
}

// ---- per frame and lifecycle -------------------------------------------------------------

void EffectMgr::Update(float fTime) {
    m_fTime = fTime;
    // Collected before anything is removed, because erasing from the live list inside a loop over
    // it would invalidate the iteration.
    std::vector<Effect*> finished;
    for (const EffectPtr& spEffect : m_kLive) {
        if (spEffect->IsFinished(fTime)) {
            finished.push_back(spEffect);
        }
    }
    std::vector<Effect*> followUps;
    for (auto it = finished.rbegin(); it != finished.rend(); ++it) {
        Effect* pkEffect = *it;
        // Removing an earlier entry may have taken this one along, leaving a dangling pointer; the
        // check compares the address before anything is read.
        if (!IsLive(pkEffect)) {
            continue;
        }
        // Taken over before the effect is released, and started only once all finished effects are
        // gone.
        if (Effect* pkFollowUp = pkEffect->GetFollowUp()) {
            followUps.push_back(pkFollowUp);
            pkEffect->SetFollowUp(nullptr);
        }
        DetachTree(*pkEffect);
        pkEffect->OnRemove(fTime);
        if (pkEffect == m_pkHeldEffect) {
            m_pkHeldEffect = nullptr;
        }
        RemoveFromList(pkEffect);
    }
    if (!followUps.empty()) {
        const float fNow = GetApplicationTime();
        for (Effect* pkFollowUp : followUps) {
            // A follow-up must already have been handed to AddEffect; one that is not live, or was
            // itself removed above, is skipped without being read.
            if (IsLive(pkFollowUp)) {
                AttachTree(*pkFollowUp);
                pkFollowUp->Start(fNow);
            }
        }
    }
    // Taken first: an update may remove effects (a holder going away with its char).
    const std::vector<EffectPtr> live(m_kLive.begin(), m_kLive.end());
    // The copy holds references, so no effect is destroyed during its own update. Effects removed
    // meanwhile are skipped, and ones added meanwhile wait for the next frame.
    for (const EffectPtr& spEffect : live) {
        if (IsLive(spEffect)) {
            spEffect->Update(fTime);
        }
    }
}

void EffectMgr::ForgetChar(const Char* pkChar) {
    if (!pkChar) {
        return;
    }
    for (const EffectPtr& effect : m_kLive) {
        if (effect && effect->GetOwner() == pkChar) {
            effect->ForgetOwner();
        }
    }
    // The last request outlives its playing, so its raw pointers need clearing too. Both are
    // tested, as a character can be caster and target at once.
    if (m_kLastSkillEffect.m_pkCaster == pkChar) {
        m_kLastSkillEffect.m_pkCaster = nullptr;
    }
    if (m_kLastSkillEffect.m_pkTarget == pkChar) {
        m_kLastSkillEffect.m_pkTarget = nullptr;
    }
}

void EffectMgr::DetachAll() {
    // The list is taken whole first: releasing an effect may reach back into the manager.
    std::list<EffectPtr> live;
    live.swap(m_kLive);
    for (const EffectPtr& spEffect : live) {
        DetachTree(*spEffect);
    }
    // Its iterators belong to the elements about to be released; with the map empty, callbacks
    // find no effect live.
    m_kManagedSet.clear();
    m_kAbStateTimings.clear();
    // The held effect goes with the others; the slot must not point at it afterwards.
    m_pkHeldEffect = nullptr;
    // Must come before the local list is cleared: it calls Stop through raw pointers, and that
    // list may hold the last references to those effects.
    ClearKeyedEffects();
    live.clear();
}

void EffectMgr::Shutdown() {
    m_spTexturePalette = nullptr;
    DetachAll();
    // Scene pointers borrowed from GetEffectNif end here. The palette is gone as well, so scenes
    // loaded later get none until CreateTexturePalette runs again.
    m_kNifCache.clear();
    m_kAbStateTimings.clear();
    ClearKeyedEffects();
}
