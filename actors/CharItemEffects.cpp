// The effects an item model carries in its own scene (glows that must not take the
// outline): they leave the model and run as effects attached where they hung.

#include "actors/Char.h"
#include "app/GameFrameClock.h"
#include "effects/EffectMgr.h"
#include "engine/core/NiNode.h"
#include "world/WdSceneSearch.h"

namespace {

// Every object of the name below the root becomes an attached effect of the handle.
void ItemEffectsOfName(NiNode* root, const char* name, std::uint16_t handle, std::vector<Effect*>& out) {
    EffectMgr* effects = EffectMgr::GetInstance();
    WdFindObjectByName finder;
    if (!effects || !finder.Find(root, name)) {
        return;
    }
    for (unsigned int i = 0; i < finder.GetCount(); ++i) {
        NiPointer<NiAVObject> object = finder.GetAt(i);
        NiNode* parent = object ? object->GetParent() : nullptr;
        if (!parent) {
            continue;
        }
        parent->DetachChild(object);
        Effect* made = nullptr;
        if (effects->AttachNifToNode(made, object, parent, g_fAppTime, true, handle) && made) {
            out.push_back(made);
        }
    }
}

} // namespace

bool Char::StartItemEffects(NiNode* root, std::uint16_t handle) {
    StopItemEffects();
    if (!root) {
        return false;
    }
    ItemEffectsOfName(root, "NOOUTLINE", handle, m_kItemEffects);
    if (root->GetExtraData("#EF")) {
        ItemEffectsOfName(root, "Scene Root", handle, m_kItemEffects);
    }
    return !m_kItemEffects.empty();
}

void Char::StopItemEffects() {
    if (EffectMgr* effects = EffectMgr::GetInstance()) {
        for (Effect* effect : m_kItemEffects) {
            effects->RemoveEffect(effect);
        }
    }
    m_kItemEffects.clear();
}

void Char::ShowItemEffects(bool on) {
    if (EffectMgr* effects = EffectMgr::GetInstance()) {
        for (Effect* effect : m_kItemEffects) {
            effects->ShowEffect(effect, on, false);
        }
    }
}
