#pragma once
// Everything that has a place in a scene: a parent, local and world transforms, a world
// bounding sphere, render properties, a collision object and a flag word. The update
// passes that turn local transforms into world transforms and bounds start here;
// nodes carry them on through their children.

#include "engine/core/NiBound.h"
#include "engine/core/NiCollisionObject.h"
#include "engine/core/NiDynamicEffectState.h"
#include "engine/core/NiObjectNET.h"
#include "engine/core/NiProperty.h"
#include "engine/core/NiPropertyState.h"
#include "engine/core/NiTPointerList.h"
#include "engine/core/NiTransform.h"

#include <cstdint>

class NiCullingProcess;
class NiNode;
class NiRenderer;

using NiPropertyList = NiTPointerList<NiPropertyPtr>;

class NiAVObject : public NiObjectNET {
    NiDeclareRTTI;

public:
    // Flag bits.
    enum : std::uint16_t {
        APP_CULLED_MASK = 0x0001,
        SELECTIVE_UPDATE_MASK = 0x0002,
        SELECTIVE_XFORMS_MASK = 0x0004,
        SELECTIVE_PROP_CONTROLLER_MASK = 0x0008,
        SELECTIVE_RIGID_MASK = 0x0010,
        NO_SORT_MASK = 0x0040,
    };

    NiAVObject();
    ~NiAVObject() override;

    // --- update passes (virtual, nodes continue them) -------------------------------
    virtual void UpdateAllControllers(float time);
    virtual void UpdateModelBound() {}
    virtual void ApplyTransform(const NiMatrix3& rotation, const NiPoint3& translation,
                                bool applyHere) {
        (void)rotation, (void)translation, (void)applyHere;
    }
    // This object when `name` is not null and equals its name (case-sensitive).
    virtual NiAVObject* GetObjectByName(const char* name);
    virtual void SetPartialUpdateFlags(bool& selective, bool transforms, bool& rigid);
    virtual void UpdateDownPass(float time, bool runControllers);
    virtual void UpdateSelectedPass(float time);
    virtual void UpdateRigidPass(float time) { UpdateSelectedPass(time); }
    virtual void PropagatePropertiesDown(NiPropertyState* state) { (void)state; }
    virtual void PropagateEffectsDown(NiDynamicEffectState* state) { (void)state; }
    virtual void ComputeWorldTransform();
    virtual void ComputeWorldBound() {}
    virtual void OnVisible(NiCullingProcess& culler) { (void)culler; }
    virtual void ReleaseRendererData(NiRenderer* renderer);

    // Turns the object to face `target` in the camera convention (column 0 towards the
    // target, column 1 up, column 2 right); false, changing nothing, when the target is
    // at the object or `up` lies along the line of sight.
    bool LookAt(const NiPoint3& target, const NiPoint3& up);

    // Recomputes this subtree's world data, then the bounds of every ancestor.
    void Update(float time, bool runControllers = true);
    void UpdateSelected(float time);
    // Runs the object's controllers, and its properties' when asked.
    void RunObjectControllers(float time, bool withProperties);

    // --- culling ---------------------------------------------------------------------
    void Cull(NiCullingProcess& culler);
    bool GetAppCulled() const { return (m_usFlags & APP_CULLED_MASK) != 0; }
    void SetAppCulled(bool culled) { SetFlagBit(APP_CULLED_MASK, culled); }

    // --- properties ------------------------------------------------------------------
    // Adds a reference at the head of the list.
    void AddProperty(NiProperty* property);
    // The first property of the type from the head.
    NiProperty* GetProperty(int type) const;
    NiPropertyPtr RemoveProperty(int type);
    void DropProperty(NiProperty* property);
    void RemoveAllProperties() { m_kPropertyList.RemoveAll(); }
    NiPropertyList& GetPropertyList() { return m_kPropertyList; }
    const NiPropertyList& GetPropertyList() const { return m_kPropertyList; }
    bool HasTransformController() const;
    bool HasPropertyController() const;

    // --- inherited render state --------------------------------------------------------
    // Rebuild the property and effect states of this subtree (after the properties or
    // effects of a tree changed).
    void UpdateProperties();
    void UpdateEffects();
    // The properties in force at this object: its ancestors' (defaults at the root), then
    // its own. A new state: the caller may change it.
    NiPropertyStatePtr GetPropertyState() const;
    // The state with this object's properties stored into it, head to tail, so a later
    // property of a type replaces an earlier one. Without properties `state` itself; with
    // `copy` a new state copied from `state` is changed, else `state` itself.
    NiPropertyStatePtr PushLocalProperties(NiPropertyState* state, bool copy) const;

    // --- collision -------------------------------------------------------------------
    NiCollisionObject* GetCollisionObject() const { return m_spCollisionObject; }
    void SetCollisionObject(NiCollisionObject* collisionObject);

    // --- hierarchy and transforms ----------------------------------------------------
    NiNode* GetParent() const { return m_pkParent; }
    // Detaches from the current parent first. Only nodes call it.
    void AttachParent(NiNode* parent);
    void DetachParent() { m_pkParent = nullptr; }

    std::uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(std::uint16_t flags) { m_usFlags = flags; }
    bool GetSelectiveUpdate() const { return (m_usFlags & SELECTIVE_UPDATE_MASK) != 0; }
    bool GetSelectiveUpdateTransforms() const { return (m_usFlags & SELECTIVE_XFORMS_MASK) != 0; }
    bool GetSelectiveUpdatePropertyControllers() const {
        return (m_usFlags & SELECTIVE_PROP_CONTROLLER_MASK) != 0;
    }
    bool GetSelectiveUpdateRigid() const { return (m_usFlags & SELECTIVE_RIGID_MASK) != 0; }

    const NiTransform& GetLocalTransform() const { return m_kLocal; }
    void SetLocalTransform(const NiTransform& transform) { m_kLocal = transform; }
    const NiMatrix3& GetRotate() const { return m_kLocal.m_kRotate; }
    void SetRotate(const NiMatrix3& rotation) { m_kLocal.m_kRotate = rotation; }
    const NiPoint3& GetTranslate() const { return m_kLocal.m_kTranslate; }
    void SetTranslate(const NiPoint3& translation) { m_kLocal.m_kTranslate = translation; }
    float GetScale() const { return m_kLocal.m_fScale; }
    void SetScale(float scale) { m_kLocal.m_fScale = scale; }

    const NiTransform& GetWorldTransform() const { return m_kWorld; }
    void SetWorldTransform(const NiTransform& transform) { m_kWorld = transform; }
    const NiMatrix3& GetWorldRotate() const { return m_kWorld.m_kRotate; }
    const NiPoint3& GetWorldTranslate() const { return m_kWorld.m_kTranslate; }
    float GetWorldScale() const { return m_kWorld.m_fScale; }
    const NiBound& GetWorldBound() const { return m_kWorldBound; }
    void SetWorldBound(const NiBound& bound) { m_kWorldBound = bound; }

    // --- stream and clone ------------------------------------------------------------
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
    void FinishClone(NiCloneContext& context) override;

protected:
    void CopyFieldsInto(NiAVObject* clone, NiCloneContext& context) const;
    void SetFlagBit(std::uint16_t mask, bool set) {
        m_usFlags = static_cast<std::uint16_t>(set ? (m_usFlags | mask) : (m_usFlags & ~mask));
    }

    std::uint16_t m_usFlags = SELECTIVE_RIGID_MASK;
    NiNode* m_pkParent = nullptr; // not counted: the parent holds the child
    NiBound m_kWorldBound;
    NiTransform m_kLocal;
    NiTransform m_kWorld;
    NiPropertyList m_kPropertyList;
    NiCollisionObjectPtr m_spCollisionObject;
};

NiSmartPointer(NiAVObject);
