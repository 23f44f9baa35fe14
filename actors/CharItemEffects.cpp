// The effects an item model carries in its own scene (glows that must not take the
// outline): they leave the model and run as effects attached where they hung. And the
// weapon trail of the hand item.

#include "actors/Char.h"
#include "app/GameFrameClock.h"
#include "effects/AfterImgEff.h"
#include "effects/EffectMgr.h"
#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/core/NiNode.h"
#include "world/WdSceneSearch.h"

namespace {

// Takes marked objects out of an item model to run them as effects, puts them back afterwards, and
// keeps one weapon trail for the hand. m_kItemEffects and m_kItemEffectSources run in parallel:
// entry i of the second holds the object and the parent that effect i came from. StartItemEffects
// begins by undoing the previous run, so objects return to their model before new ones are taken.
// The trail is kept between swings: StartWeaponTrail shows it and sets its end time, and
// UpdateWeaponTrail hides it when that has passed.
constexpr float kWeaponTrailLife = 60.0f;
constexpr float kDefaultTrailSeconds = 1.5f;

// Refers to the caller's three lists, which must grow together, because their indices tie an
// effect to its object and parent.
struct ItemEffectOut {
    std::vector<Effect*>& m_kEffects;
    std::vector<NiPointer<NiAVObject>>& m_kObjects;
    std::vector<NiPointer<NiNode>>& m_kParents;
};

// Every object of the name below the root becomes an attached effect of the handle.
void ItemEffectsOfName(NiNode* root, const char* name, std::uint16_t handle, ItemEffectOut out) {
    EffectMgr* effects = EffectMgr::GetInstance();
    WdFindObjectByName finder;
    if (!effects || !finder.Find(root, name)) {
        return;
    }
    for (unsigned int i = 0; i < finder.GetCount(); ++i) {
        // The smart pointers keep object and parent alive once DetachChild has dropped the
        // parent's own reference.
        NiPointer<NiAVObject> object = finder.GetAt(i);
        NiPointer<NiNode> parent = object ? object->GetParent() : nullptr;
        if (!parent) {
            continue;
        }
        parent->DetachChild(object);
        Effect* made = nullptr;
        // If no effect comes of it, the object goes back to its parent and the model stays
        // complete.
        if (effects->AttachNifToNode(made, object, parent, g_fAppTime, true, handle) && made) {
            out.m_kEffects.push_back(made);
            out.m_kObjects.push_back(object);
            out.m_kParents.push_back(parent);
        } else {
            parent->AttachChild(object);
        }
    }
}

} // namespace

bool Char::StartItemEffects(NiNode* root, std::uint16_t handle) {
    // Runs before the root is checked, so a null root still ends the old effects and restores
    // their objects.
    StopItemEffects();
    if (!root) {
        return false;
    }
    std::vector<NiPointer<NiAVObject>> objects;
    std::vector<NiPointer<NiNode>> parents;
    const ItemEffectOut out{m_kItemEffects, objects, parents};
    ItemEffectsOfName(root, "NOOUTLINE", handle, out);
    // Objects named "Scene Root" are taken only when the root carries the "#EF" extra data.
    if (root->GetExtraData("#EF")) {
        ItemEffectsOfName(root, "Scene Root", handle, out);
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        m_kItemEffectSources.push_back({objects[i], parents[i]});
    }
    return !m_kItemEffects.empty();
}

void Char::StopItemEffects() {
    EffectMgr* effects = EffectMgr::GetInstance();
    for (std::size_t i = 0; i < m_kItemEffects.size(); ++i) {
        // An effect may already have ended by itself, so the manager is asked before it is
        // removed. The object is put back either way.
        if (effects && effects->IsLive(m_kItemEffects[i])) {
            effects->RemoveEffect(m_kItemEffects[i]);
        }
        if (i < m_kItemEffectSources.size()) {
            ItemEffectSource& source = m_kItemEffectSources[i];
            // The object may still hang under another node and has to leave it before it returns
            // to its saved parent.
            if (NiNode* holder = source.m_spObject->GetParent()) {
                holder->DetachChild(source.m_spObject);
            }
            source.m_spParent->AttachChild(source.m_spObject);
        }
    }
    m_kItemEffects.clear();
    m_kItemEffectSources.clear();
}

void Char::ShowItemEffects(bool on) {
    if (EffectMgr* effects = EffectMgr::GetInstance()) {
        for (Effect* effect : m_kItemEffects) {
            effects->ShowEffect(effect, on, false);
        }
    }
}

// Without an actor manager or a node as model root this passes null, which only clears the old
// effects.
void Char::RestartItemEffects() {
    NiActorManager* actor = m_spActorManager;
    NiAVObject* model = actor ? actor->GetNIFRoot() : nullptr;
    StartItemEffects(NiDynamicCast<NiNode>(model), m_usHandle);
}

// ---- the weapon trail ----------------------------------------------------------------------

void Char::StartWeaponTrail(float seconds) {
    EffectMgr* effects = EffectMgr::GetInstance();
    NiAVObject* node = m_kShape.FindWeaponTrailNode();
    if (!effects || !node) {
        StopWeaponTrail();
        return;
    }
    // A live trail on the same node is used again; a changed node or an ended trail needs a new
    // one.
    if (!effects->IsLive(m_pkWeaponTrail) || m_pkWeaponTrailNode != node) {
        StopWeaponTrail();
        NiPointer<AfterImgEff> trail = AfterImgEff::CreateTrailFromNode(node);
        if (!trail) {
            return;
        }
        trail->SetActorManager(m_spActorManager);
        trail->SetLifeTime(kWeaponTrailLife);
        effects->AddEffect(trail);
        effects->AttachToScene(trail);
        m_pkWeaponTrail = trail;
        m_pkWeaponTrailNode = node;
    }
    m_pkWeaponTrail->SetVisible(true);
    m_pkWeaponTrail->Start(g_fAppTime);
    // Each call sets the end anew: at time 10 with 1.5 seconds the trail shows until 11.5.
    m_fWeaponTrailEnd = g_fAppTime + seconds;
}

// Gives the key length of the current action, or 1.5 seconds when there is no code, no sequence or
// no positive length.
float Char::CurrentActionSeconds() {
    const std::int32_t code = GetActionCode(false, nullptr, nullptr);
    const NiControllerSequence* sequence = code > 0 ? FindActionSequence(static_cast<std::uint32_t>(code)) : nullptr;
    const float length = sequence ? sequence->GetEndKeyTime() - sequence->GetBeginKeyTime() : 0.0f;
    return length > 0.0f ? length : kDefaultTrailSeconds;
}

void Char::StopWeaponTrail() {
    EffectMgr* effects = EffectMgr::GetInstance();
    if (effects && effects->IsLive(m_pkWeaponTrail)) {
        effects->RemoveEffect(m_pkWeaponTrail);
    }
    m_pkWeaponTrail = nullptr;
    m_pkWeaponTrailNode = nullptr;
}

void Char::UpdateWeaponTrail(float time) {
    EffectMgr* effects = EffectMgr::GetInstance();
    // The manager may have dropped the trail already, so both pointers are cleared here before
    // anything reads through them.
    if (!m_pkWeaponTrail || !effects || !effects->IsLive(m_pkWeaponTrail)) {
        m_pkWeaponTrail = nullptr;
        m_pkWeaponTrailNode = nullptr;
        return;
    }
    if (time > m_fWeaponTrailEnd && m_pkWeaponTrail->IsVisible()) {
        // The trail is hidden, not removed, so the next StartWeaponTrail on this node can show it
        // again.
        m_pkWeaponTrail->SetVisible(false);
    }
}
