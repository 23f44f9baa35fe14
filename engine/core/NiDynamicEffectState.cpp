/*
 * Sorts dynamic effects into separate places by kind: lights, projected lights and projected
 * shadows go into linked lists ordered by effect index, and an environment map and a fog map have
 * one slot each. AddEffect and RemoveEffect pick the place and keep the multi-texture flag true
 * exactly while a texture effect is held. Copy duplicates the list items but points them at the
 * same effects. The list items belong to this object and are deleted with it.
 */
#include "engine/core/NiDynamicEffectState.h"

#include "engine/core/NiTextureEffect.h"

NiDynamicEffectState::~NiDynamicEffectState() {
    FreeList(m_pkLightList);
    FreeList(m_pkProjLightList);
    FreeList(m_pkProjShadowList);
}

NiDynamicEffectState* NiDynamicEffectState::Copy() const {
    auto* copy = new NiDynamicEffectState;
    copy->m_bMultiTexture = m_bMultiTexture;
    copy->m_pkLightList = CopyList(m_pkLightList);
    copy->m_pkProjLightList = CopyList(m_pkProjLightList);
    copy->m_pkProjShadowList = CopyList(m_pkProjShadowList);
    copy->m_pkEnvMap = m_pkEnvMap;
    copy->m_pkFogMap = m_pkFogMap;
    return copy;
}

void NiDynamicEffectState::AddEffect(NiDynamicEffect* effect) {
    if (!effect) {
        return;
    }
    const int type = effect->GetEffectType();
    if (type >= NiDynamicEffect::AMBIENT_LIGHT && type <= NiDynamicEffect::SPOT_LIGHT) {
        InsertOrdered(m_pkLightList, effect);
        return;
    }
    if (type != NiDynamicEffect::TEXTURE_EFFECT) {
        return;
    }
    auto* textureEffect = static_cast<NiTextureEffect*>(effect);
    switch (textureEffect->GetTextureType()) {
    case NiTextureEffect::PROJECTED_LIGHT:
        InsertOrdered(m_pkProjLightList, effect);
        break;
    case NiTextureEffect::PROJECTED_SHADOW:
        InsertOrdered(m_pkProjShadowList, effect);
        break;
    case NiTextureEffect::ENVIRONMENT_MAP:
        // A single slot: a later environment map replaces the earlier one, whereas projected
        // effects accumulate.
        m_pkEnvMap = textureEffect;
        break;
    case NiTextureEffect::FOG_MAP:
        m_pkFogMap = textureEffect;
        break;
    default:
        // An effect of another texture type is not stored, so it must not reach the line that sets
        // the flag.
        return;
    }
    m_bMultiTexture = true;
}

void NiDynamicEffectState::RemoveEffect(NiDynamicEffect* effect) {
    if (!effect) {
        return;
    }
    const int type = effect->GetEffectType();
    if (type >= NiDynamicEffect::AMBIENT_LIGHT && type <= NiDynamicEffect::SPOT_LIGHT) {
        RemoveByIndex(m_pkLightList, effect);
        return;
    }
    // By identity in every place: the effect's texture mode may have changed since it
    // was added.
    RemoveItem(m_pkProjLightList, effect);
    RemoveItem(m_pkProjShadowList, effect);
    if (m_pkEnvMap == effect) {
        m_pkEnvMap = nullptr;
    }
    if (m_pkFogMap == effect) {
        m_pkFogMap = nullptr;
    }
    // Recomputed rather than cleared: with two projected lights, removing one must leave the flag
    // true.
    UpdateTextureFlag();
}

NiTextureEffect* NiDynamicEffectState::GetNextProjLight(Iterator& pos) const {
    // The cast holds for a position in the projected-light list, where AddEffect places only
    // texture effects.
    return static_cast<NiTextureEffect*>(Next(pos));
}

NiTextureEffect* NiDynamicEffectState::GetNextProjShadow(Iterator& pos) const {
    return static_cast<NiTextureEffect*>(Next(pos));
}

bool NiDynamicEffectState::Contains(const NiDynamicEffect* effect) const {
    for (const ListItem* list : {m_pkLightList, m_pkProjLightList, m_pkProjShadowList}) {
        for (const ListItem* item = list; item; item = item->m_pkNext) {
            if (item->m_pkItem == effect) {
                return true;
            }
        }
    }
    // The null test keeps a null argument from matching an empty map slot.
    return effect && (effect == m_pkEnvMap || effect == m_pkFogMap);
}

unsigned int NiDynamicEffectState::Count(const ListItem* head) {
    unsigned int count = 0;
    for (; head; head = head->m_pkNext) {
        ++count;
    }
    return count;
}

void NiDynamicEffectState::InsertOrdered(ListItem*& head, NiDynamicEffect* effect) {
    const std::int32_t index = effect->GetIndex();
    ListItem** link = &head;
    // link points at the pointer to be changed, so the head needs no special case. Inserting 7
    // into 2, 5, 9 passes 2 and 5 and stops at the link holding 9; inserting 5 stops at 5 and
    // returns below.
    while (*link && (*link)->m_pkItem->GetIndex() < index) {
        link = &(*link)->m_pkNext;
    }
    if (*link && (*link)->m_pkItem->GetIndex() == index) {
        return;
    }
    *link = new ListItem{*link, effect};
}

void NiDynamicEffectState::RemoveByIndex(ListItem*& head, const NiDynamicEffect* effect) {
    for (ListItem** link = &head; *link; link = &(*link)->m_pkNext) {
        if ((*link)->m_pkItem->GetIndex() == effect->GetIndex()) {
            ListItem* item = *link;
            *link = item->m_pkNext;
            delete item;
            return;
        }
    }
}

void NiDynamicEffectState::RemoveItem(ListItem*& head, const NiDynamicEffect* effect) {
    for (ListItem** link = &head; *link; link = &(*link)->m_pkNext) {
        if ((*link)->m_pkItem == effect) {
            ListItem* item = *link;
            *link = item->m_pkNext;
            delete item;
            return;
        }
    }
}

NiDynamicEffectState::ListItem* NiDynamicEffectState::CopyList(const ListItem* head) {
    ListItem* copy = nullptr;
    ListItem** tail = &copy;
    for (; head; head = head->m_pkNext) {
        *tail = new ListItem{nullptr, head->m_pkItem};
        // Appending through tail keeps the source order, which is already sorted, without a search
        // for each item.
        tail = &(*tail)->m_pkNext;
    }
    return copy;
}

void NiDynamicEffectState::FreeList(ListItem*& head) {
    while (head) {
        // Read before the delete, after which the item can no longer be read. The caller's head
        // pointer ends up null.
        ListItem* next = head->m_pkNext;
        delete head;
        head = next;
    }
}

void NiDynamicEffectState::UpdateTextureFlag() {
    m_bMultiTexture = m_pkProjLightList || m_pkProjShadowList || m_pkEnvMap || m_pkFogMap;
}
