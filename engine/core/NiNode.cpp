/*
 * Keeps the child array and effect list of a scene node and runs the recursive passes over its
 * subtree. Transforms and controllers are handled on the way down, and world bounds are gathered
 * from the children afterwards, with radius 0 standing for an empty bound. SetPartialUpdateFlags
 * decides which branches the selective passes visit, and UpdateRigidPass relies on the model bound
 * that UpdateModelBound stored earlier. Children are held by reference and point back to their
 * parent, while effects are plain pointers linked both ways, so a change must be made on both
 * sides.
 */
#include "engine/core/NiNode.h"

#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiDynamicEffect.h"
#include "engine/core/NiRenderer.h"

#include <cstring>
#include <utility>

NiImplementRTTI(NiNode, NiAVObject);

NiNode::NiNode(unsigned int initialChildCount) : m_kChildren(initialChildCount, 1) {}

// Back pointers are cleared before the references go, because an effect or a child held elsewhere
// can outlive this node and would keep pointing at it.
NiNode::~NiNode() {
    RemoveAllEffects();
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (NiAVObject* child = m_kChildren.GetAt(i)) {
            child->DetachParent();
        }
    }
    m_kChildren.RemoveAllRefCopy();
}

NiObject* NiNode::CreateObject() { return new NiNode; }

// --- children and effects -------------------------------------------------------------

void NiNode::AttachChild(NiAVObject* child, bool firstAvailable) {
    if (!child) {
        return;
    }
    // Holds the child alive while AttachParent takes it out of its old parent, whose slot may own
    // the last reference.
    NiAVObjectPtr held = child;
    child->AttachParent(this);
    const unsigned int index =
        firstAvailable ? m_kChildren.AddInFirstFreeSlot(held) : m_kChildren.Add(held);
    if (m_kChildren.GetAt(index) != child) {
        // An array that cannot grow (grow-by 0) refused it: it belongs to no one.
        child->DetachParent();
    }
}

NiAVObjectPtr NiNode::DetachChild(NiAVObject* child) {
    for (unsigned int i = 0; child && i < m_kChildren.GetSize(); ++i) {
        if (m_kChildren.GetAt(i) == child) {
            return DetachChildAt(i);
        }
    }
    return nullptr;
}

NiAVObjectPtr NiNode::DetachChildAt(unsigned int index) {
    if (index >= m_kChildren.GetSize()) {
        return nullptr;
    }
    NiAVObjectPtr child = m_kChildren.RemoveAt(index);
    if (child) {
        child->DetachParent();
    }
    return child;
}

NiAVObjectPtr NiNode::SetAt(unsigned int index, NiAVObject* child) {
    NiAVObjectPtr held = child;
    if (index < m_kChildren.GetSize()) {
        NiAVObjectPtr previous = m_kChildren.GetAt(index);
        if (previous) {
            previous->DetachParent();
        }
        if (child) {
            child->AttachParent(this);
        }
        m_kChildren.SetAt(index, std::move(held));
        return previous;
    }
    if (index >= m_kChildren.GetAllocatedSize()) {
        m_kChildren.SetSize(index + m_kChildren.GetGrowBy());
    }
    if (child) {
        child->AttachParent(this);
    }
    m_kChildren.SetAt(index, std::move(held));
    return nullptr;
}

void NiNode::AttachEffect(NiDynamicEffect* effect) {
    if (!effect || m_kEffectList.FindPos(effect)) {
        return;
    }
    m_kEffectList.AddHead(effect);
    effect->AddAffectedNode(this);
}

void NiNode::DetachEffect(NiDynamicEffect* effect) {
    if (effect && m_kEffectList.FindPos(effect)) {
        m_kEffectList.RemoveValue(effect);
        effect->RemoveAffectedNode(this);
    }
}

void NiNode::RemoveAllEffects() {
    while (!m_kEffectList.IsEmpty()) {
        NiDynamicEffect* effect = m_kEffectList.RemoveHead();
        effect->RemoveAffectedNode(this);
    }
}

// Searches depth-first in slot order, so with duplicate names the node itself wins, then the first
// match under the lowest slot.
NiAVObject* NiNode::GetObjectByName(const char* name) {
    if (NiAVObject* self = NiAVObject::GetObjectByName(name)) {
        return self;
    }
    for (unsigned int i = 0; name && i < m_kChildren.GetSize(); ++i) {
        if (NiAVObject* child = m_kChildren.GetAt(i)) {
            if (NiAVObject* found = child->GetObjectByName(name)) {
                return found;
            }
        }
    }
    return nullptr;
}

// --- update passes --------------------------------------------------------------------

void NiNode::MergeChildBound(const NiBound& bound) {
    if (bound.GetRadius() == 0.0f) {
        return;
    }
    // An empty bound's centre means nothing, so the first real bound replaces it; merging could
    // stretch the result to a stale point.
    if (m_kWorldBound.GetRadius() == 0.0f) {
        m_kWorldBound = bound;
    } else {
        m_kWorldBound.Merge(bound);
    }
}

void NiNode::ComputeModelBoundFromWorld() {
    NiTransform inverse;
    m_kWorld.Invert(inverse);
    m_kModelBound.SetTransformed(m_kWorldBound, inverse);
}

// Controllers run first since they may change the local transform, and the world transform comes
// before the recursion since children build on it.
void NiNode::UpdateDownPass(float time, bool runControllers) {
    if (runControllers) {
        RunObjectControllers(time, true);
    }
    ComputeWorldTransform();
    m_kWorldBound.SetRadius(0.0f);
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (NiAVObject* child = m_kChildren.GetAt(i)) {
            child->UpdateDownPass(time, runControllers);
            MergeChildBound(child->GetWorldBound());
        }
    }
}

void NiNode::UpdateSelectedPass(float time) {
    RunObjectControllers(time, GetSelectiveUpdatePropertyControllers());
    if (GetSelectiveUpdateTransforms()) {
        ComputeWorldTransform();
    }
    m_kWorldBound.SetRadius(0.0f);
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        NiAVObject* child = m_kChildren.GetAt(i);
        if (!child) {
            continue;
        }
        // A child left out of the pass still adds its stored bound below, or this node's bound
        // would shrink and culling could drop that child.
        if (child->GetSelectiveUpdate()) {
            if (child->GetSelectiveUpdateRigid()) {
                child->UpdateRigidPass(time);
            } else {
                child->UpdateSelectedPass(time);
            }
        }
        MergeChildBound(child->GetWorldBound());
    }
}

// No bounds are merged here: nothing below moves relative to this node, so the stored model bound
// is simply carried along by the new world transform.
void NiNode::UpdateRigidPass(float time) {
    RunObjectControllers(time, GetSelectiveUpdatePropertyControllers());
    if (GetSelectiveUpdateTransforms()) {
        ComputeWorldTransform();
        m_kWorldBound.SetTransformed(m_kModelBound, m_kWorld);
    }
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        NiAVObject* child = m_kChildren.GetAt(i);
        if (child && child->GetSelectiveUpdate()) {
            child->UpdateRigidPass(time);
        }
    }
}

void NiNode::ComputeWorldBound() {
    m_kWorldBound.SetRadius(0.0f);
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (NiAVObject* child = m_kChildren.GetAt(i)) {
            MergeChildBound(child->GetWorldBound());
        }
    }
}

// Reads the children's stored bounds without refreshing them, so they must be current before the
// walk to the root starts.
void NiNode::UpdateUpPass() {
    ComputeWorldBound();
    if (m_pkParent) {
        m_pkParent->UpdateUpPass();
    }
}

void NiNode::UpdateModelBound() {
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (NiAVObject* child = m_kChildren.GetAt(i)) {
            child->UpdateModelBound();
        }
    }
    ComputeModelBoundFromWorld();
}

void NiNode::UpdateAllControllers(float time) {
    RunObjectControllers(time, true);
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (NiAVObject* child = m_kChildren.GetAt(i)) {
            child->UpdateAllControllers(time);
        }
    }
}

// `transforms` is passed down by value, so one moving ancestor marks the whole branch, while
// `selective` and `rigid` carry the subtree's answer back up.
void NiNode::SetPartialUpdateFlags(bool& selective, bool transforms, bool& rigid) {
    const bool transformController = HasTransformController();
    if (!transforms) {
        transforms = transformController;
    }
    selective = transforms;
    rigid = true;
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        NiAVObject* child = m_kChildren.GetAt(i);
        if (!child) {
            continue;
        }
        bool childSelective = false;
        bool childRigid = true;
        child->SetPartialUpdateFlags(childSelective, transforms, childRigid);
        selective = selective || childSelective;
        rigid = rigid && childRigid;
    }
    const bool propertyController = HasPropertyController();
    if (propertyController || GetControllers()) {
        selective = true;
    }
    SetFlagBit(SELECTIVE_UPDATE_MASK, selective);
    SetFlagBit(SELECTIVE_XFORMS_MASK, transforms);
    SetFlagBit(SELECTIVE_PROP_CONTROLLER_MASK, propertyController);
    SetFlagBit(SELECTIVE_RIGID_MASK, rigid);
    // Changed only after the flag is stored: a node with a transform controller may be rigid
    // inside but moves within its parent. With root R, a controlled node A and a plain node B
    // below it, A and B are stored as rigid and R is not, so R merges bounds while A takes the
    // rigid pass.
    if (transformController) {
        rigid = false;
    }
}

void NiNode::OnVisible(NiCullingProcess& culler) {
    if (m_kWorldBound.GetRadius() == 0.0f) {
        return;
    }
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (NiAVObject* child = m_kChildren.GetAt(i)) {
            child->Cull(culler);
        }
    }
}

void NiNode::ApplyTransform(const NiMatrix3& rotation, const NiPoint3& translation,
                            bool applyHere) {
    NiMatrix3 childRotation = rotation;
    NiPoint3 childTranslation = translation;
    if (applyHere) {
        // A point x here sits at s r x + t in the parent's space. Solving s r x' + t = R (s r x +
        // t) + T for x' gives the rotation rᵀ R r and the translation rᵀ (R t + T - t) / s, so
        // this node's own transform stays as it is. With no rotation, t = (4, 0, 0), T = (6, 0, 0)
        // and s = 2, the children move by 3 along x. The scale must not be 0, and r must be a pure
        // rotation for its transpose to undo it.
        const NiMatrix3& r = m_kLocal.m_kRotate;
        const NiPoint3& t = m_kLocal.m_kTranslate;
        childRotation = r.TransposeTimes(rotation * r);
        childTranslation = r.MultiplyVectorTransposed(rotation * t + translation - t) / m_kLocal.m_fScale;
    }
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (NiAVObject* child = m_kChildren.GetAt(i)) {
            child->ApplyTransform(childRotation, childTranslation, true);
        }
    }
}

void NiNode::ReleaseRendererData(NiRenderer* renderer) {
    NiAVObject::ReleaseRendererData(renderer);
    for (NiDynamicEffect* effect : m_kEffectList) {
        if (renderer) {
            renderer->PurgeEffect(effect);
        }
    }
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (NiAVObject* child = m_kChildren.GetAt(i)) {
            child->ReleaseRendererData(renderer);
        }
    }
}
