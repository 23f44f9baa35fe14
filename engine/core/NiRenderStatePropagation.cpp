// Property and effect states: rebuilt for a subtree and refined by each node on the way
// down, so that every geometry keeps the state that reaches it.

#include "engine/core/NiAVObject.h"
#include "engine/core/NiDynamicEffect.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiTextureEffect.h"

#include <vector>

// --- properties -----------------------------------------------------------------------

void NiAVObject::UpdateProperties() {
    // Starts from the parent's state, not this object's own, because
    // NiNode::PropagatePropertiesDown adds the local properties itself.
    NiPropertyStatePtr state =
        m_pkParent ? m_pkParent->GetPropertyState() : NiPropertyStatePtr(new NiPropertyState);
    PropagatePropertiesDown(state);
}

// Recurses up to the root, which starts a fresh state, and applies properties on the way back, so
// those nearest this object are set last. Nobody else holds that state, so it can be changed in
// place without a copy.
NiPropertyStatePtr NiAVObject::GetPropertyState() const {
    NiPropertyStatePtr state =
        m_pkParent ? m_pkParent->GetPropertyState() : NiPropertyStatePtr(new NiPropertyState);
    return PushLocalProperties(state, false);
}

// With copy set, the incoming state is left untouched because siblings share it. An object without
// properties passes the same state on, so a copy is paid for only where something changes.
NiPropertyStatePtr NiAVObject::PushLocalProperties(NiPropertyState* state, bool copy) const {
    if (m_kPropertyList.IsEmpty()) {
        return state;
    }
    NiPropertyStatePtr result = state;
    if (copy || !state) {
        result = state ? new NiPropertyState(*state) : new NiPropertyState;
    }
    for (const NiPropertyPtr& property : m_kPropertyList) {
        result->SetProperty(property);
    }
    return result;
}

void NiNode::PropagatePropertiesDown(NiPropertyState* state) {
    NiPropertyStatePtr local = PushLocalProperties(state, true);
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        // Slots in the child array can be empty.
        if (NiAVObject* child = m_kChildren.GetAt(i)) {
            child->PropagatePropertiesDown(local);
        }
    }
}

// --- effects --------------------------------------------------------------------------

void NiAVObject::UpdateEffects() {
    // Null stands for no effects at all; a state is first created in PushLocalEffects, at a node
    // that has effects of its own.
    NiDynamicEffectStatePtr state = m_pkParent ? m_pkParent->GetEffectState() : nullptr;
    PropagateEffectsDown(state);
}

NiDynamicEffectStatePtr NiNode::GetEffectState() const {
    NiDynamicEffectStatePtr state = m_pkParent ? m_pkParent->GetEffectState() : nullptr;
    return PushLocalEffects(state, false);
}

// Drops the inherited effects that do not apply to this node, then adds the node's own. Given
// lights A and B, a node unaffected by A that owns C ends up with B and C, while its siblings
// still see A and B.
NiDynamicEffectStatePtr NiNode::PushLocalEffects(NiDynamicEffectState* state, bool copy) const {
    NiDynamicEffectStatePtr result = state;
    bool privateCopy = false;
    if (state) {
        // Collect first: the state's lists must not change while they are walked.
        std::vector<NiDynamicEffect*> dropped;
        auto collect = [&](NiDynamicEffect* effect) {
            if (effect && effect->IsUnaffectedNode(this)) {
                dropped.push_back(effect);
            }
        };
        for (auto pos = state->GetLightHeadPos(); pos;) {
            collect(state->GetNextLight(pos));
        }
        for (auto pos = state->GetProjLightHeadPos(); pos;) {
            collect(state->GetNextProjLight(pos));
        }
        for (auto pos = state->GetProjShadowHeadPos(); pos;) {
            collect(state->GetNextProjShadow(pos));
        }
        // These are single slots that may be empty, hence the null test in collect.
        collect(state->GetEnvironmentMap());
        collect(state->GetFogMap());
        if (!dropped.empty()) {
            // Removal works on a copy even when copy is false. privateCopy then spares a second
            // copy when the node's own effects are added.
            result = state->Copy();
            privateCopy = true;
            for (NiDynamicEffect* effect : dropped) {
                result->RemoveEffect(effect);
            }
        }
    }
    if (m_kEffectList.IsEmpty()) {
        return result;
    }
    if (!result) {
        result = new NiDynamicEffectState;
    } else if (copy && !privateCopy) {
        result = result->Copy();
    }
    // Added after the filtering, so the node's own effects are not tested with IsUnaffectedNode
    // here.
    for (NiDynamicEffect* effect : m_kEffectList) {
        result->AddEffect(effect);
    }
    return result;
}

void NiNode::PropagateEffectsDown(NiDynamicEffectState* state) {
    NiDynamicEffectStatePtr local = PushLocalEffects(state, true);
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (NiAVObject* child = m_kChildren.GetAt(i)) {
            child->PropagateEffectsDown(local);
        }
    }
}
