#pragma once
// The interior object of a scene graph: an array of children (slots may be empty) and
// the dynamic effects that reach its subtree. Update passes go down through the
// children; bounds merge upward.

#include "engine/core/NiAVObject.h"
#include "engine/core/NiTArray.h"
#include "engine/core/NiTPointerList.h"

class NiDynamicEffect;

using NiDynamicEffectList = NiTPointerList<NiDynamicEffect*>;

class NiNode : public NiAVObject {
    NiDeclareRTTI;

public:
    // Deeper trees in a file are refused: real scenes are a few dozen levels deep.
    static constexpr unsigned int kMaxLoadedDepth = 1024;

    explicit NiNode(unsigned int initialChildCount = 0);
    ~NiNode() override;
    static NiObject* CreateObject();

    // Detaches the child from its old parent first; null is ignored.
    virtual void AttachChild(NiAVObject* child, bool firstAvailable = false);
    // The child's reference moves to the result; null when it is not a child.
    virtual NiAVObjectPtr DetachChild(NiAVObject* child);
    virtual NiAVObjectPtr DetachChildAt(unsigned int index);
    // Puts a child into a slot and returns the one it replaces.
    virtual NiAVObjectPtr SetAt(unsigned int index, NiAVObject* child);
    // Recomputes this node's bound, then its ancestors'.
    virtual void UpdateUpPass();

    unsigned int GetArrayCount() const { return m_kChildren.GetSize(); }
    unsigned int GetChildCount() const { return m_kChildren.GetEffectiveSize(); }
    NiAVObject* GetAt(unsigned int index) const { return m_kChildren.GetAt(index); }

    // Effects reach the whole subtree; the node does not own them.
    void AttachEffect(NiDynamicEffect* effect);
    void DetachEffect(NiDynamicEffect* effect);
    void RemoveAllEffects();
    const NiDynamicEffectList& GetEffectList() const { return m_kEffectList; }

    // The effects in force at this node: its ancestors' (none at the root), then its own.
    NiDynamicEffectStatePtr GetEffectState() const;
    // The inherited state without the effects that list this node as unaffected, then
    // with this node's effects added. The inherited state itself is never changed when
    // something must go; it comes back unchanged (shared) when nothing changes; with
    // `copy` false it may be changed to add this node's effects.
    NiDynamicEffectStatePtr PushLocalEffects(NiDynamicEffectState* state, bool copy) const;

    const NiBound& GetModelBound() const { return m_kModelBound; }

    void UpdateAllControllers(float time) override;
    void UpdateModelBound() override;
    void ApplyTransform(const NiMatrix3& rotation, const NiPoint3& translation,
                        bool applyHere) override;
    NiAVObject* GetObjectByName(const char* name) override;
    void SetPartialUpdateFlags(bool& selective, bool transforms, bool& rigid) override;
    void UpdateDownPass(float time, bool runControllers) override;
    void UpdateSelectedPass(float time) override;
    void UpdateRigidPass(float time) override;
    void PropagatePropertiesDown(NiPropertyState* state) override;
    void PropagateEffectsDown(NiDynamicEffectState* state) override;
    void ComputeWorldBound() override;
    void OnVisible(NiCullingProcess& culler) override;
    void ReleaseRendererData(NiRenderer* renderer) override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
    void FinishClone(NiCloneContext& context) override;

protected:
    void CopyFieldsInto(NiNode* clone, NiCloneContext& context) const;
    // The first non-empty bound is copied, later ones merged.
    void MergeChildBound(const NiBound& bound);
    // Model bound := world bound in the node's own space.
    void ComputeModelBoundFromWorld();
    // Whether a child read from a file may be linked here (see the load limits).
    bool AcceptsLinkedChild(const NiAVObject* child) const;


    NiTArray<NiAVObjectPtr> m_kChildren;
    NiDynamicEffectList m_kEffectList;
    NiBound m_kModelBound;
};

NiSmartPointer(NiNode);
