/*
 * Keeps raw pointers to attached effects and passes one visibility flag on to them: Add applies
 * the flag to a newcomer, and SetEffectsVisible sends a change to the effect manager for those
 * already listed. The destructor hands the remaining ones to the manager for removal.
 */
#include "effects/IEffectHolder.h"

#include "actors/MainChar.h"
#include "effects/AttachEff.h"
#include "effects/EffectMgr.h"

#include <algorithm>

IEffectHolder::~IEffectHolder() {
    std::list<AttachEff*> effects;
    // The member list is emptied first, so a Remove call that comes back during the walk finds
    // nothing and cannot invalidate the iterator.
    effects.swap(m_kEffects);
    EffectMgr* pkManager = EffectMgr::GetInstance();
    for (AttachEff* pkEffect : effects) {
        pkEffect->ForgetHolder();
        if (pkManager) {
            pkManager->RemoveEffect(pkEffect);
        }
    }
}

void IEffectHolder::Add(AttachEff* pkEffect) {
    if (!pkEffect) {
        return;
    }
    m_kEffects.push_back(pkEffect);
    pkEffect->SetVisible(m_bEffectsVisible != 0);
}

void IEffectHolder::Remove(AttachEff* pkEffect) {
    const auto found = std::find(m_kEffects.begin(), m_kEffects.end(), pkEffect);
    if (found != m_kEffects.end()) {
        m_kEffects.erase(found);
    }
}

void IEffectHolder::SetEffectsVisible(bool bVisible) {
    const std::uint8_t ucVisible = bVisible ? 1 : 0;
    if (ucVisible == m_bEffectsVisible) {
        return;
    }
    // Stored before the manager check, so effects added later follow the new flag even when there
    // is no manager now.
    m_bEffectsVisible = ucVisible;
    EffectMgr* pkManager = EffectMgr::GetInstance();
    if (!pkManager) {
        return;
    }
    const bool bMainCostume = g_pkMainChar && g_pkMainChar->GetShape().GetItemId(
                                                  CharShape::POS_WORLD_COS) != CharShape::kNoItem;
    // Copied: showing may change nothing here, but the list must not move under the walk.
    const std::list<AttachEff*> effects = m_kEffects;
    for (AttachEff* pkEffect : effects) {
        if (bMainCostume && pkEffect->GetCharHandle() == g_pkMainChar->GetHandle()) {
            continue;
        }
        pkManager->ShowEffect(pkEffect, bVisible, true);
    }
}
